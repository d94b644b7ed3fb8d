// Fuzzes the picture program's 256-colour clip loader and shows what it
// returns by every effect on the 320x200x256 screen.
#include <cstddef>
#include <cstdint>
#include <span>

#include "clip13.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "variant.h"
#include "vmode.h"

namespace {

void fresh_machine() {
    pc::Config c;
    c.exit_throws = true;
    c.echo_console = false;
    c.script_settle_us = UINT32_MAX;
    pc::boot(c);
    lib_set_variant(LibVariant::picture);
    bios_mode_set(0x13);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool booted = (fresh_machine(), true);
    (void)booted;
    pc::machine().rec.console.clear();
    ecp256_head_type* clip = load_clip13_image(std::span<const uint8_t>(data, size));
    if (clip != nullptr) {
        clip_palette_to_table(clip, palette_table);
        for (int effect : {1, 2, 9, 10}) show_clip13(clip, 0, effect);
        reveal_from_centre(clip, 0);
        reveal_inward(clip, 0);
        free_clip13(clip);
    }
    return 0;
}
