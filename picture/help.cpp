// The F1 help overlay of the 256-colour screens.
#include "clip13.h"
#include "getkey.h"
#include "gfx13.h"
#include "resfile.h"
#include "screens.h"
#include "vakoglim.h"
#include "vmode.h"

namespace {

constexpr long kPlaneBytes = 8000;

} // namespace

int help_overlay() {
    // The save area holds the frame as 320x200x256 bytes; other modes keep F1 out.
    if (vmode_ask() != 4) return 0;
    ecp256_head_type* save = new_clip13(4, 0, 0, kScreen13W, kScreen13H);
    if (save == nullptr) return 0;
    for (long off = 0; off < kScreen13Bytes; ++off)
        save->data[off / kPlaneBytes][off % kPlaneBytes] = static_cast<uint8_t>(read_pixel13(off));
    // The panel ends above the legend's last rows: the legend goes while the
    // help shows, and comes back with the saved screen.
    clear_ui_strip();
    draw_panel(5, 27, 310, 169, kPanelColour);
    do_node("help");
    get_key();
    for (long off = 0; off < kScreen13Bytes; ++off)
        put_pixel_offset(save->data[off / kPlaneBytes][off % kPlaneBytes], off);
    free_clip13(save);
    return 0;
}
