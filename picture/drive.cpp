// The driving-game set-up: skill, sound and one of seven cars on the
// background picture; the answers become the game argument "/%c%c%d".
#include <cstdio>

#include "clip13.h"
#include "getkey.h"
#include "quest.h"
#include "resfile.h"
#include "screens.h"
#include "vakoglim.h"
#include "vmode.h"

namespace {

const char* skill_list[] = {"Beginner", "Advanced", nullptr};
const char* sound_list[] = {"Yes", "No", nullptr};
// The row chosen here goes into the game argument as a number, so reordering the cars changes what
// the game is told.
const char* car_list[] = {"Vako Arvel GT",
                          "Vako Brisko GT",
                          "Vako Cendro GT (automatic)",
                          "Vako Dovani QZV (automatic)",
                          "Vako Thalvori YQ",
                          "Selvane Fenwix JL5 (automatic)",
                          "Corlask Dravonel (automatic)",
                          nullptr};

// `rows` leaves out the closing null. The cast is there only to match choose_one's parameter type;
// the strings are literals and must not be written to.
int ask(const char** list, int rows, int x, int y, int w, int h, const char* title) {
    return choose_one(const_cast<char**>(list), rows, x, y, w, h, title);
}

} // namespace

// The argument for a skill row, a sound row and a car row.
void make_game_args(int skill, int sound, int car, char* out, size_t size) {
    // Skill 1, sound 0 and car 3 give "/hy3". Any skill other than 1 gives 'e' and any sound other
    // than 1 gives 'y'. snprintf cuts the text to fit `size`.
    std::snprintf(out, size, "/%c%c%d", skill == 1 ? 'h' : 'e', sound == 1 ? 'n' : 'y', car);
}

int drive_setup(int) {
    int result = KEY_ESC;
    vmode(4);
    ecp256_head_type* background = load_clip13("vakobg.ecp");
    closing_wipe(0, 10);
    clip_palette_to_table(background, palette_table);
    upload_palette(palette_table);
    show_clip13(background, 10, 10);
    wait_key(1, KEY_SPACE);
    // The lists take the showroom's small font and gaps, also when the program
    // starts at this screen, before any other screen has set them.
    do_node("ui_setup");

    // Each panel is high enough for the return button under its rows to end
    // above the down arrow and clear of the panel's lower edge.
    const int skill = ask(skill_list, 2, 90, 72, 140, 55, "Choose Skill Level");
    if (skill != KEY_ESC) {
        const int sound = ask(sound_list, 2, 90, 72, 140, 55, "Do you want sound?");
        if (sound != KEY_ESC) {
            const int car = ask(car_list, 7, 65, 53, 190, 94, "Choose Vehicle");
            if (car != KEY_ESC) {
                result = 3;
                make_game_args(skill, sound, car, game_args, sizeof game_args);
            }
        }
    }
    free_clip13(background);
    closing_wipe(0, 10);
    return result;
}
