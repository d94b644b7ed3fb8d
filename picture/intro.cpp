// The brand intro and the exit screen.
#include "clip13.h"
#include "getkey.h"
#include "vakoglim.h"
#include "vmode.h"

// Shows a background and then three logos in mode 13h, pausing after each picture, and reports
// Space; coming back from the game gives the same result without loading anything.
int brand_intro(int) {
    if (handover_block.back_from_game == 1) return KEY_SPACE;
    ecp256_head_type* background = load_clip13("vakobg.ecp");
    ecp256_head_type* logos[3] = {load_clip13("vakofin1.ecl"), load_clip13("corlfin1.ecl"),
                                  load_clip13("selvfin1.ecl")};
    vmode(4);
    clip_palette_to_table(background, palette_table);
    upload_palette(palette_table);
    show_clip13(background, 20, 10);
    wait_key(1, KEY_SPACE);

    // All three logos are revealed under the first one's palette.
    clip_palette_to_table(logos[0], palette_table);
    upload_palette(palette_table);
    static const int logo_delay[3] = {100, 200, 100};
    for (int i = 0; i < 3; ++i) {
        // Drawing the background again removes the previous logo before the next opens.
        if (i > 0) show_clip13(background, 0, 10);
        reveal_from_centre(logos[i], logo_delay[i]);
        wait_key(3, KEY_SPACE);
    }
    free_clip13(background);
    for (ecp256_head_type* logo : logos) free_clip13(logo);
    return KEY_SPACE;
}

int exit_screen(int) {
    return KEY_ESC;
}
