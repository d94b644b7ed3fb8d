// The features page: the standard features of the chosen model under their
// category headings, each label wrapped in a left column beside its wrapped
// description, in pages of at most 20 rows. A page holds whole entries (an
// entry is a label with all the lines of its descriptions; a category heading
// goes with the entry after it) and the next page begins with the last entry
// of the one before. Alt-H opens the feature animations.
#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "ecp_func.h"
#include "ega_util.h"
#include "quoved.h"
#include "resfile.h"
#include "screen.h"
#include "validkey.h"

// Turns the model's feature records into one flat list of marked-up lines in wrapped, then pages
// through it by moving features_first. features sets up the screen, has Get_Features_DB build the
// lines, and loops on Buttons until OK or key 207 sets features_done. Paging can come from
// features_button or from a key result in the loop, and both use the same page functions. The
// label and text vectors are scratch space for one record, while wrapped must last the whole visit
// because each page is drawn from it.
int features_button(Act_t action, btn_s* button);
void features_setup();
int Get_Features_DB();
void do_label(const char* label);
void do_Text(const char* text);
void put_together();

namespace {

int features_done = 0;
int features_first = 0;
entry_pages features_pages;

constexpr size_t kWorkLines = 20;
std::vector<std::string> wrapped_label;
std::vector<std::string> wrapped_text;

constexpr int kFeatureKeys[4] = {174, 175, 200, 27};
struct feature_pic {
    const char* normal;
    const char* highlight;
    int dy; // moved from the picture's own row
};
// PgUp stays where its picture places it: the specifications page shows the
// same picture unmoved, and both pages keep their buttons on one row.
const feature_pic kFeaturePics[4] = {{"pageup.ecl", "pageupr.ecl", 0},
                                     {"pagedn.ecl", "pagednr.ecl", 0},
                                     {"highlit.ecl", "highlitr.ecl", -2},
                                     {"ok2.ecl", "ok2r.ecl", 0}};
// The targets form a ring in the order page up, page down, animations, OK, and back to page up.
btn_s feature_btns[4] = {
    {B_STD, B_NORMAL, 174, 0, 174, nullptr, features_button, {3, 1, 3, 1, 1, 3}},
    {B_STD, B_NORMAL, 175, 0, 175, nullptr, features_button, {0, 2, 0, 2, 2, 0}},
    {B_STD, B_NORMAL, 200, 0, 200, nullptr, features_button, {1, 3, 1, 3, 3, 1}},
    {B_STD, B_NORMAL, 27, 0, 27, nullptr, features_button, {2, 0, 2, 0, 0, 2}},
};
BtnGrp_s feature_group = {4, nullptr, feature_btns, 0};

void show_button(int i, bool highlight) {
    const feature_pic& p = kFeaturePics[i];
    ecp_head_type* clip = ecp_load(highlight ? p.highlight : p.normal);
    if (clip == nullptr) return;
    // Shifts only the clip loaded for this call. The sum is made as an int, so a negative dy moves
    // the picture up before the cast back to 16 bits.
    clip->y = static_cast<uint16_t>(clip->y + p.dy);
    show_effect(clip, 0, 9);
    ecp_kill(clip);
}

void show_page() {
    DispInfo("SPECS1.ECL", "Feat_Spec setup", wrapped, features_first,
             page_end(features_pages, features_first) - features_first + 1, features_pages.last, 32,
             60);
}

void page_up() {
    if (features_first == 0) return;
    features_first = previous_page(features_pages, features_first);
    show_page();
}

void page_down() {
    const int next = next_page(features_pages, features_first);
    if (next < 0) return;
    features_first = next;
    show_page();
}

void start_entry() {
    features_pages.starts.push_back(static_cast<int>(wrapped.size()));
}

void add_line(const std::string& line) {
    // Lines past kMaxWrapped are dropped without notice, so the line count never exceeds that
    // limit.
    if (wrapped.size() < kMaxWrapped) wrapped.push_back(line);
}

// A feature text "name - description": the label ends with a colon in place
// of the character before the first '-', the description starts two
// characters after it. Without a '-' it is all label.
void split_feature(const std::string& text, std::string& label, std::string& description) {
    const size_t dash = text.find('-');
    // When there is no '-', dash is npos and substr returns the whole text.
    label = text.substr(0, dash);
    description.clear();
    if (dash == std::string::npos) return;
    if (!label.empty()) label.back() = ':';
    // substr throws if its start lies past the end, so a text that ends at the '-' leaves the
    // description empty.
    if (dash + 2 <= text.size()) description = text.substr(dash + 2);
}

} // namespace

// The label column ends a blank and more before the descriptions start at
// 250, so that a long label wraps instead of running into its description.
constexpr int kLabelRight = 240;
// The descriptions end clear of the window's frame at 639.
constexpr int kTextRight = 628;

void do_label(const char* label) {
    wrapped_label.clear();
    word_wrap(label != nullptr ? label : "", 45, kLabelRight, "\\c15\\\\x45\\", "\\c15\\\\x45\\",
              wrapped_label, kWorkLines, " /");
}

void do_Text(const char* text) {
    wrapped_text.clear();
    word_wrap(text != nullptr ? text : "", 250, kTextRight, "\\c14\\\\x250\\", "\\c14\\\\x250\\",
              wrapped_text, kWorkLines);
}

// Joins label and description line by line, then adds what is left of the longer one. A label of 2
// lines and a text of 5 give 2 joined lines and 3 of text alone; at most one of the last two loops
// has work.
void put_together() {
    const size_t k = std::min(wrapped_label.size(), wrapped_text.size());
    for (size_t i = 0; i < k; ++i) add_line(wrapped_label[i] + wrapped_text[i]);
    for (size_t i = k; i < wrapped_text.size(); ++i) add_line(wrapped_text[i]);
    for (size_t i = k; i < wrapped_label.size(); ++i) add_line(wrapped_label[i]);
}

int Get_Features_DB() {
    const std::vector<feature_record> records = VDBGetFeatures(MODEL_LINE, 0, MODEL);
    if (records.empty()) return 0;
    wrapped.clear();
    features_pages.starts.clear();
    std::string category, label, this_label, description;
    for (const feature_record& r : records) {
        // A category or label is new when its whole text differs.
        const bool new_category = r.cat_text != category;
        if (new_category) {
            start_entry();
            add_line("\\n");
            add_line("\\c15\\" + r.cat_text);
            category = r.cat_text;
        }
        split_feature(r.feat_text, this_label, description);
        const bool new_label = this_label != label;
        if (new_label) {
            if (!new_category) start_entry();
            label = this_label;
            do_label(label.c_str());
        }
        do_Text(description.c_str());
        if (new_label) {
            put_together();
        } else {
            for (const std::string& l : wrapped_text) add_line(l);
        }
    }
    // Entries past the last line that fits were dropped.
    const int n = static_cast<int>(wrapped.size());
    std::erase_if(features_pages.starts, [n](int start) { return start >= n; });
    return n;
}

// Prepares everything but the feature lines. It runs on entry and again after the animations,
// which replace the touch areas, keys and background; wrapped and features_first are untouched, so
// the same page can be redrawn.
void features_setup() {
    wrapped_label.clear();
    wrapped_text.clear();
    delete_tp_list();
    set_screen_keys({213, 196, 200, 207, 174, 175, 27});
    four_part_wipe("subback");
    do_node("Feat title");
    do_node("Features tp");
    set_tp_on_rects(4, kFeatureKeys, 0);
    Buttons(B_INITALL, nullptr, &feature_group);
}

// Returns 1 in every case, so a button press never looks like one of the key results 213, 196 and
// 207 that the loop in features acts on.
int features_button(Act_t action, btn_s* button) {
    const int i = button_index(kFeatureKeys, 4, button);
    if (i < 0) return 1;
    switch (action) {
    case B_DESELECT:
    case B_INIT:
        show_button(i, false);
        break;
    case B_TOUCH:
    case B_KBD:
    case B_INITSELECT:
        show_button(i, true);
        break;
    case B_CLICK:
    case B_CR:
        show_button(i, true);
        if (i == 0) {
            page_up();
        } else if (i == 1) {
            page_down();
        } else if (i == 3) {
            features_done = 1;
        } else {
            // The animation screen runs its own loop inside this call, and this page is rebuilt
            // when it returns.
            animatio(0);
            features_setup();
            show_page();
        }
        show_button(i, true);
        break;
    default:
        break;
    }
    return 1;
}

int features(int) {
    features_done = 0;
    features_first = 0;
    features_pages.rows = 20;
    features_setup();
    const int n = Get_Features_DB();
    features_pages.last = n - 1;
    if (n > 0) {
        show_page();
        while (!features_done) {
            const int r = Buttons(B_PROCESS, GetValid, &feature_group);
            if (r == 213)
                page_up();
            else if (r == 196)
                page_down();
            else if (r == 207)
                features_done = 1;
        }
        Buttons(B_TERMALL, nullptr, &feature_group);
    }
    wrapped_label.clear();
    wrapped_text.clear();
    wrapped.clear();
    features_pages.starts.clear();
    lastNode = 6;
    return features_done;
}
