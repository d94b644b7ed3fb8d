// The main menu of five picture buttons over the current vehicle.
#include <array>
#include <cstdio>

#include "clip13.h"
#include "delay.h"
#include "fnt_func.h"
#include "getkey.h"
#include "gfx13.h"
#include "pc/pc.h"
#include "screens.h"
#include "vakoglim.h"
#include "validkey.h"
#include "vmode.h"

namespace {

// Shows five buttons over the current vehicle's picture and returns the index of the one chosen, 0
// to 4. main_menu_screen sets the video mode, draws the background, loads each button in three
// looks, takes the touch areas from those clips and then loops on keys. Space moves to the next
// vehicle and redraws without leaving the menu. The choice is kept between calls, so the menu
// reopens on the button last used.
constexpr int kButtons = 5;
constexpr int kExitButton = 4;
// File numbers, not indexes: the fifth button uses number 6, as in basehi6.ecl.
static const int button_picture[kButtons] = {1, 2, 3, 4, 6};
// The first four codes must stay consecutive, since the key loop subtracts 193 from them. The
// fifth button sends KEY_ESC and so shares the Esc key's branch.
static const int button_touch[kButtons] = {193, 194, 195, 196, KEY_ESC};

// The order must match the patterns in load_buttons, because a look is used directly as the clip
// index.
enum Look { highlighted, normal, pressed };

int16_t menu_choice = 0;

// Holds plain pointers with no destructor, so each load_buttons needs a matching free_buttons.
struct button_clips {
    std::array<std::array<ecp256_head_type*, 3>, kButtons> clip{};
};

void load_buttons(button_clips& b) {
    static const char* const patterns[3] = {"basehi%d.ecl", "baseno%d.ecl", "baseprs%d.ecl"};
    for (int i = 0; i < kButtons; ++i)
        for (int look = 0; look < 3; ++look) {
            char name[16];
            std::snprintf(name, sizeof name, patterns[look], button_picture[i]);
            b.clip[static_cast<size_t>(i)][static_cast<size_t>(look)] = load_clip13(name);
        }
}

void free_buttons(button_clips& b) {
    for (auto& looks : b.clip)
        for (ecp256_head_type*& c : looks) {
            free_clip13(c);
            c = nullptr;
        }
}

void show_button(const button_clips& b, int i, Look look) {
    show_clip13(b.clip[static_cast<size_t>(i)][look], 0, 9);
}

void set_button_touch(const button_clips& b) {
    for (int i = 0; i < kButtons; ++i) {
        const ecp256_head_type* c = b.clip[static_cast<size_t>(i)][highlighted];
        const size_t at = static_cast<size_t>(2 * i);
        // A button without a clip still fills its two entries, so the later buttons keep their
        // places: button 2 is always at entries 4 and 5.
        if (c == nullptr) {
            fnt_pos_table[at] = {-1, -1};
            fnt_pos_table[at + 1] = {-1, -1};
            continue;
        }
        fnt_pos_table[at] = {c->x, c->y};
        fnt_pos_table[at + 1] = {c->x + c->width, c->y + c->height};
    }
    delete_tp_list();
    set_tp_on_rects(kButtons, button_touch, 0);
}

} // namespace

void draw_menu_bottom() {
    ecp256_head_type* car = load_clip13(pc::format("t%s.ecl", current_stem()).c_str());
    ecp256_head_type* bottom = load_clip13("bottom.ecl");
    ecp256_head_type* show = load_clip13("show.ecl");
    closing_wipe(0, 20);
    // The vehicle clip supplies the palette, which is uploaded before any of the three clips is
    // shown.
    clip_palette_to_table(car, palette_table);
    upload_palette(palette_table);
    show_clip13(car, 10, 9);
    show_clip13(show, 10, 9);
    show_clip13(bottom, 10, 9);
    show_ui_node("mainui");
    free_clip13(car);
    free_clip13(bottom);
    free_clip13(show);
}

int main_menu_screen(int previous) {
    if (previous == KEY_SPACE) menu_choice = handover_block.state;
    // Guards the index taken from the handover block: a state of 7 becomes 0.
    if (menu_choice < 0 || menu_choice >= kButtons) menu_choice = 0;
    vmode(4);
    draw_menu_bottom();
    button_clips b;
    load_buttons(b);
    set_button_touch(b);
    show_button(b, menu_choice, highlighted);
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_SPACE})
        valid_add(static_cast<unsigned char>(k));
    for (bool done = false; !done;) {
        const int key = get_valid();
        if (key == KEY_SPACE) {
            // Wraps after the last vehicle: with three vehicles, 2 is followed by 0.
            cur_vehicle =
                static_cast<int16_t>(cur_vehicle + 1 >= vehicle_count ? 0 : cur_vehicle + 1);
            draw_menu_bottom();
            // The background was drawn again, so the selected button has to be put back on top.
            show_button(b, menu_choice, highlighted);
        } else if (key == KEY_LEFT || key == KEY_RIGHT) {
            show_button(b, menu_choice, normal);
            if (key == KEY_LEFT)
                menu_choice =
                    static_cast<int16_t>(menu_choice == 0 ? kButtons - 1 : menu_choice - 1);
            else
                menu_choice =
                    static_cast<int16_t>(menu_choice == kButtons - 1 ? 0 : menu_choice + 1);
            show_button(b, menu_choice, highlighted);
        } else if (key == KEY_ENTER) {
            show_button(b, menu_choice, pressed);
            jdelay(200);
            done = true;
        } else if (key == KEY_ESC) {
            // The old button is reset before menu_choice changes, as its index is lost afterwards.
            show_button(b, menu_choice, normal);
            menu_choice = kExitButton;
            show_button(b, menu_choice, pressed);
            jdelay(200);
            done = true;
        } else if (key >= 193 && key <= 196) {
            show_button(b, menu_choice, normal);
            // Code 195 gives button 2.
            menu_choice = static_cast<int16_t>(key - 193);
            show_button(b, menu_choice, pressed);
            jdelay(200);
            done = true;
        }
    }
    free_buttons(b);
    return menu_choice;
}
