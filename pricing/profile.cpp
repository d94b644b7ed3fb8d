// The profile page: the labels and values of the chosen model line, each
// value wrapped beside its label, at most 13 rows and no paging.
#include "driver.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

int profile_button(Act_t action, btn_s* button);

namespace {

int profile_done = 0;
// The values' column: clear of the longest label ("EPA fuel economy (mpg)",
// 177 pixels from 118) by a blank and more.
constexpr int kValueX = 310;
constexpr int kProfileKeys[1] = {207};
btn_s profile_btns[1] = {
    {B_STD, B_NORMAL, 207, 0, 207, nullptr, profile_button, {0, 0, 0, 0, 0, 0}},
};
BtnGrp_s profile_group = {1, nullptr, profile_btns, 0};

} // namespace

int Get_Profile_DB() {
    char** labels = get_profile_labels();
    char** values = get_profile_data(MODEL_LINE);
    int count = 0;
    if (labels != nullptr && values != nullptr) {
        wrapped.clear();
        for (int i = 0; i < Num_Profile_Lines; ++i) {
            const char* value = values[i];
            if (value == nullptr || *value == '\0') continue;
            const std::string first = "\\c15\\" +
                                      std::string(labels[i] != nullptr ? labels[i] : "") +
                                      "\\c14\\\\x" + std::to_string(kValueX) + "\\";
            const std::string cont = "\\c14\\\\x" + std::to_string(kValueX) + "\\";
            word_wrap(value, kValueX, 620, first, cont, wrapped, kMaxWrapped);
        }
        count = static_cast<int>(wrapped.size());
    }
    kill_char_array(&labels, Num_Profile_Lines);
    kill_char_array(&values, Num_Profile_Lines);
    return count;
}

int profile_button(Act_t action, btn_s*) {
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_pic("ok1.ecl");
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_pic("ok1r.ecl");
        break;
    case B_CLICK:
    case B_CR:
        show_pic("ok1r.ecl");
        profile_done = 1;
        show_pic("ok1r.ecl");
        break;
    default:
        break;
    }
    return 1;
}

int profile(int) {
    profile_done = 0;
    delete_tp_list();
    show_pic("bb2.ecl");
    set_screen_keys({207});
    show_pic("PROFILE1.ECL");
    show_pic("PROFILE0.ECL");
    do_node("Profile tp");
    set_tp_on_rects(1, kProfileKeys, 0);
    const int n = Get_Profile_DB();
    if (n > 0) {
        // The page's picture holds the OK button's place: the button goes on
        // after the page.
        DispInfo("PROFILE1.ECL", "Profile setup", wrapped, 0, 13, n - 1, 118, 190);
        Buttons(B_INITALL, nullptr, &profile_group);
        while (!profile_done) Buttons(B_PROCESS, GetValid, &profile_group);
        Buttons(B_TERMALL, nullptr, &profile_group);
    }
    wrapped.clear();
    lastNode = 4;
    return profile_done;
}
