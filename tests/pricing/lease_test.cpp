// The lease/buy calculator and the additional charges screen driven headless
// on the fixture disk, checked through the printed price summary and the
// message box. Line 0's first model: MSRP 12,995, package 210A at no charge;
// the defaults are tax 6 percent, lease 24 and loan 48 months at 9 percent
// (loan payment $343, total $13,775).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "drawlog.h"
#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::Image;
using pricing_test::keys;
using pricing_test::load_png;
using pricing_test::to_line0;

namespace {

const std::string W = "wait 6000\n";
const std::string quit = "key alt+f5\n";
const std::string kPointerAway = "move 5 470\n";

// The calculator from the main menu; its first field is being edited.
const std::string open_lease = "key alt+l\n" + W;
const std::string open_detail = "key alt+d\n" + W;
const std::string print_summary = "key alt+t\n" + W + "key alt+o\n" + W;

// From field `from` to field `to` of a screen's fields with Tab.
std::string tab_to(int from, int to) {
    return keys("tab", to - from);
}

// The field's text cleared and `v` typed.
std::string set(const std::string& v) {
    return "key ctrl+d\ntext " + v + "\n";
}

// A refused text: the key that tries to leave the field, a shot of the box,
// any key to close it, then Esc, which puts back the value the edit began with.
std::string refused(const std::string& leave_key, const std::string& shot) {
    return "key " + leave_key + "\nshot " + shot + "\nkey space\nkey esc\n";
}

// Whether the summary's line of `label` shows `value` after its dots, as a
// whole word.
bool shows(const std::string& printed, const std::string& label, const std::string& value) {
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  " + label + " .", 0) != 0) continue;
        const size_t at = line.find(" " + value, label.size() + 2);
        if (at == std::string::npos) return false;
        const size_t end = at + 1 + value.size();
        return end == line.size() || line[end] == ' ';
    }
    return false;
}

const std::string kAddl = "Additional charges";
const std::string kTaxRate = "Sales tax rate";
const std::string kDown = "Down payment";
const std::string kLeaseTerm = "Lease term";
const std::string kLoanTerm = "Loan term";
const std::string kLoanPay = "Monthly loan payment";
const std::string kLeasePay = "Monthly lease payment";
const std::string kTotal = "Total amount";

struct LeaseCase {
    const char* name;
    std::string script; // from the calculator's first field being edited
    std::vector<std::pair<std::string, std::string>> printed; // summary label, value
    const char* node = nullptr; // message node of the box in shot "box", if any
};

// Each case runs from the main menu on line 0: `open_lease`, the script, then
// the printed summary. Lease payments: 24 months at 9.5 percent with a 57
// percent residual, 36 at 9.75 with 53, 48 at 10 with 45, of the price with
// its tax less the down payment (6 percent tax: $272, $208, $192).

const LeaseCase lease_cases[] = {
    {"tax 10 accepted",
     tab_to(0, 1) + set("10") + "key alt+o\n" + W,
     {{kTaxRate, "10.00 percent"},
      {"Sales tax", "$1,300"},
      {kLoanPay, "$356"},
      {kLeasePay, "$282"}}},
    {"tax 10.01 refused",
     tab_to(0, 1) + set("10.01") + refused("tab", "box") + "key alt+o\n" + W,
     {{kTaxRate, "6.00 percent"}},
     "inv_salestax"},
    {"negative tax refused",
     tab_to(0, 1) + set("-1") + refused("tab", "box") + "key alt+o\n" + W,
     {{kTaxRate, "6.00 percent"}},
     "inv_salestax"},
    {"loan rate 25 accepted", tab_to(0, 5) + set("25") + "key alt+o\n" + W, {{kLoanPay, "$457"}}},
    {"loan rate 25.5 refused",
     tab_to(0, 5) + set("25.5") + refused("tab", "box") + "key alt+o\n" + W,
     {{kLoanPay, "$343"}},
     "inv_loanrate"},
    {"loan rate 0 pays principal over the term",
     tab_to(0, 5) + set("0") + "key alt+o\n" + W,
     {{kLoanPay, "$287"}}},
    {"down payment one below the price accepted",
     tab_to(0, 2) + set("12994") + "key alt+o\n" + W,
     {{kDown, "$12,994"}, {kTotal, "$781"}, {kLoanPay, "$19"}, {kLeasePay, "$0"}}},
    {"down payment at the price refused",
     tab_to(0, 2) + set("12995") + refused("tab", "box") + "key alt+o\n" + W,
     {{kDown, "$0"}, {kTotal, "$13,775"}},
     "inv_dnpay"},
    {"down payment with commas",
     tab_to(0, 2) + set("1,500") + "key alt+o\n" + W,
     {{kDown, "$1,500"}, {kLoanPay, "$305"}}},
    {"down payment with a dollar sign refused",
     tab_to(0, 2) + set("$100") + refused("tab", "box") + "key alt+o\n" + W,
     {{kDown, "$0"}},
     "inv_dnpay"},
    {"down payment with an exponent refused",
     tab_to(0, 2) + set("1e3") + refused("tab", "box") + "key alt+o\n" + W,
     {{kDown, "$0"}},
     "inv_dnpay"},
    {"additional charges at the price refused",
     set("12995") + refused("tab", "box") + "key alt+o\n" + W,
     {{kAddl, "$0"}},
     "inv_addlch"},
    {"additional charges one below the price accepted",
     set("12994") + "key alt+o\n" + W,
     {{kAddl, "$12,994"}}},
    {"lease term 36 and loan term 60 accepted",
     tab_to(0, 3) + set("36") + "key tab\n" + set("60") + "key alt+o\n" + W,
     {{kLeaseTerm, "36 months"},
      {kLoanTerm, "60 months"},
      {kLoanPay, "$286"},
      {kLeasePay, "$208"}}},
    {"lease term 48 accepted",
     tab_to(0, 3) + set("48") + "key alt+o\n" + W,
     {{kLeaseTerm, "48 months"}, {kLeasePay, "$192"}}},
    {"lease term 60 refused",
     tab_to(0, 3) + set("60") + refused("tab", "box") + "key alt+o\n" + W,
     {{kLeaseTerm, "24 months"}, {kLeasePay, "$272"}},
     "inv_leaseterm"},
    {"lease term 12 refused",
     tab_to(0, 3) + set("12") + refused("down", "box") + "key alt+o\n" + W,
     {{kLeaseTerm, "24 months"}},
     "inv_leaseterm"},
    {"loan term 72 refused",
     tab_to(0, 4) + set("72") + refused("tab", "box") + "key alt+o\n" + W,
     {{kLoanTerm, "48 months"}},
     "inv_purchterm"},
    {"loan term 0 refused",
     tab_to(0, 4) + set("0") + refused("up", "box") + "key alt+o\n" + W,
     {{kLoanTerm, "48 months"}},
     "inv_purchterm"},
    {"loan term 24 accepted",
     tab_to(0, 4) + set("24") + "key alt+o\n" + W,
     {{kLoanTerm, "24 months"}}},
    // Esc inside a field puts back the value the edit began with; OK then
    // commits the value that was checked.
    {"Esc inside a field keeps the old value",
     tab_to(0, 1) + set("8") + "key esc\nkey alt+o\n" + W,
     {{kTaxRate, "6.00 percent"}}},
    {"Esc inside a field, then Esc cancels",
     tab_to(0, 1) + set("8") + "key tab\n" + set("500") + "key esc\nkey esc\n" + W,
     {{kTaxRate, "6.00 percent"}, {kDown, "$0"}}},
    {"Alt-O inside a field checks, then commits",
     tab_to(0, 1) + set("8") + "key alt+o\n" + W,
     {{kTaxRate, "8.00 percent"}}},
    {"Alt-O inside a field with a bad text stays in the field",
     tab_to(0, 1) + set("12") + "key alt+o\nshot box\nkey space\n" + set("7") + "key alt+o\n" + W,
     {{kTaxRate, "7.00 percent"}},
     "inv_salestax"},
    {"Alt-C inside a field cancels",
     tab_to(0, 1) + set("8") + "key alt+c\n" + W,
     {{kTaxRate, "6.00 percent"}}},
    {"Alt-C inside a field with a bad text stays in the field",
     tab_to(0, 1) + set("12") + "key alt+c\nshot box\nkey space\n" + set("8") + "key alt+c\n" + W,
     {{kTaxRate, "6.00 percent"}},
     "inv_salestax"},
    {"Cancel after accepted edits",
     tab_to(0, 1) + set("8") + "key tab\n" + set("500") + "key tab\nkey esc\nkey esc\n" + W,
     {{kTaxRate, "6.00 percent"}, {kDown, "$0"}}},
    // A click on another field ends the edit as Esc does, but checks the text.
    {"a click on another field checks the text and keeps it",
     tab_to(0, 1) + set("8") + "click 440 140\nmove 5 470\nkey alt+o\n" + W,
     {{kTaxRate, "8.00 percent"}}},
    // The additional charges: six amounts, their sum the calculator's field.
    {"additional charges from their six amounts",
     open_detail + set("100.25") + tab_to(0, 5) + set("1000") + "key tab\nshot sum\nkey alt+o\n" +
         W + "key alt+o\n" + W,
     {{kAddl, "$1,100.25"}, {kTotal, "$14,941"}}},
    // Charges to the cent print with their cents, never rounded to a dollar
    // (an exact half would have gone to the even dollar).
    {"charges that end in 50 cents",
     set("690.50") + "key tab\nkey alt+o\n" + W,
     {{kAddl, "$690.50"}, {kTotal, "$14,507"}}},
    {"an amount at the price is refused",
     open_detail + set("12995") + refused("tab", "box") + "key alt+o\n" + W + "key alt+o\n" + W,
     {{kAddl, "$0"}},
     "inv_addlch"},
    {"a negative amount never reaches the sum",
     open_detail + set("-5") + refused("tab", "box") + "key tab\n" + set("40") + "key alt+o\n" + W +
         "key alt+o\n" + W,
     {{kAddl, "$40"}},
     "inv_addlch"},
    {"six amounts each checked alone",
     open_detail +
         [] {
             std::string s;
             for (int k = 0; k < 6; ++k) s += set("2000") + "key tab\n";
             return s;
         }() +
         "key alt+o\n" + W + "key alt+o\n" + W,
     {{kAddl, "$12,000"}}},
    {"the charges' Cancel drops the amounts",
     open_detail + set("100") + "key tab\nkey esc\nkey esc\n" + W + "key alt+o\n" + W,
     {{kAddl, "$0"}}},
    {"Alt-C inside an amount cancels the charges only",
     open_detail + set("100") + "key alt+c\n" + W + tab_to(0, 1) + set("7") + "key alt+o\n" + W,
     {{kAddl, "$0"}, {kTaxRate, "7.00 percent"}}},
    {"Alt-O inside an amount takes it",
     open_detail + set("250") + "key alt+o\n" + W + "key alt+o\n" + W,
     {{kAddl, "$250"}}},
    {"Esc inside an amount keeps the old amount",
     open_detail + set("250") + "key tab\n" + set("80") + "key esc\nkey alt+o\n" + W +
         "key alt+o\n" + W,
     {{kAddl, "$250"}}},
    // Six amounts just below the price each: their sum, above the price,
    // comes back into the first field whole, and Tab keeps it unchanged.
    {"a sum of charges above the price kept by Tab",
     open_detail +
         [] {
             std::string s;
             for (int k = 0; k < 6; ++k) s += set("9999.99") + "key tab\n";
             return s;
         }() +
         "key alt+o\n" + W + "key tab\n" + set("7") + "key alt+o\n" + W,
     {{kAddl, "$59,999.94"}, {kTaxRate, "7.00 percent"}}},
    {"the calculator's Cancel drops the charges",
     open_detail + set("250") + "key alt+o\n" + W + "key esc\nkey esc\n" + W,
     {{kAddl, "$0"}}},
};

void PrintTo(const LeaseCase& c, std::ostream* os) {
    *os << c.name;
}

// The message boxes: the calculator's in the band below its total, (64, 198)
// to (575, 281); the additional charges' at (160, 160) to (479, 279).
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kLeaseBox = {64, 198, 576, 282};
constexpr Box kDetailBox = {160, 160, 480, 280};

std::optional<Image> box_area(const Disk& d, const std::string& shot, Box b = kDetailBox) {
    auto img = load_png(d.shot(shot));
    if (!img || img->width != 640 || img->height != 480) return std::nullopt;
    Image out;
    out.width = b.x1 - b.x0;
    out.height = b.y1 - b.y0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            for (int c = 0; c < 3; ++c)
                out.rgb.push_back(img->rgb[static_cast<size_t>((y * img->width + x) * 3 + c)]);
    return out;
}

class PricingLease : public ::testing::TestWithParam<LeaseCase> {};

TEST_P(PricingLease, PrintedSummary) {
    const LeaseCase& c = GetParam();
    Disk d;
    ASSERT_EQ(
        d.start(kPointerAway + W + to_line0() + W + open_lease + c.script + print_summary + quit),
        0)
        << d.records;
    const std::string p = d.printer();
    for (const auto& [label, value] : c.printed)
        EXPECT_TRUE(shows(p, label, value)) << label << ": " << value << "\n" << p;
    EXPECT_EQ(box_area(d, "box").has_value(), c.node != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PricingLease, ::testing::ValuesIn(lease_cases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The box of a refused value shows its field's message: the same picture for
// the same node on the same screen, another one for each other node, and not
// the screen beneath.
TEST(PricingLeaseMessages, EachRefusedValueShowsItsFieldsNode) {
    std::map<std::string, std::vector<Image>> by_node;
    for (const LeaseCase& c : lease_cases) {
        if (c.node == nullptr) continue;
        Disk d;
        ASSERT_EQ(d.start(kPointerAway + W + to_line0() + W + open_lease + c.script + quit), 0)
            << c.name;
        const bool on_detail = c.script.rfind(open_detail, 0) == 0;
        const auto box = box_area(d, "box", on_detail ? kDetailBox : kLeaseBox);
        ASSERT_TRUE(box) << c.name;
        by_node[std::string(c.node) + (on_detail ? " (additional charges)" : "")].push_back(*box);
    }
    ASSERT_EQ(by_node.size(), 7u);
    std::vector<const Image*> firsts;
    for (const auto& [node, boxes] : by_node) {
        for (const Image& b : boxes) EXPECT_TRUE(b == boxes.front()) << node;
        for (const Image* other : firsts) EXPECT_FALSE(*other == boxes.front()) << node;
        firsts.push_back(&boxes.front());
    }
}

// Entering the charges again shows the amounts last committed; a model change
// resets the financing and the next visit starts from six zero amounts.
TEST(PricingLeaseVisits, AmountsKeptAcrossVisitsAndResetByAModelChange) {
    const std::string commit_charges = open_lease + open_detail + set("100.25") + tab_to(0, 5) +
                                       set("1000") + "key alt+o\n" + W + "key alt+o\n" + W;
    // The second visit adds 50 in the second amount: the sum keeps the first two.
    const std::string again =
        open_lease + open_detail + tab_to(0, 1) + set("50") + "key alt+o\n" + W + "key alt+o\n" + W;
    // A visit whose charges are edited and then the calculator cancelled: the
    // next visit shows the committed amounts again.
    const std::string cancelled =
        open_lease + open_detail + set("900") + "key alt+o\n" + W + "key esc\nkey esc\n" + W;
    const std::string reopen = open_lease + open_detail + "key alt+o\n" + W + "key alt+o\n" + W;
    const std::string change_model = "key alt+m\nclick 300 220\nmove 5 470\nkey alt+o\n" + W;
    const std::string tax8 = open_lease + tab_to(0, 1) + set("8") + "key alt+o\n" + W;
    const struct {
        const char* name;
        std::string script;
        std::vector<std::pair<std::string, std::string>> printed;
    } cases[] = {
        {"second visit keeps the amounts", commit_charges + again, {{kAddl, "$1,150.25"}}},
        {"a cancelled visit restores the committed amounts",
         commit_charges + cancelled + reopen,
         {{kAddl, "$1,100.25"}}},
        {"a model change resets the financing",
         commit_charges + tax8 + change_model,
         {{kAddl, "$0"},
          {kTaxRate, "6.00 percent"},
          {kLeaseTerm, "24 months"},
          {kLoanTerm, "48 months"}}},
        {"after a model change the charges start from zero",
         commit_charges + change_model + open_lease + open_detail + tab_to(0, 1) + set("50") +
             "key alt+o\n" + W + "key alt+o\n" + W,
         {{kAddl, "$50"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disk d;
        ASSERT_EQ(d.start("move 5 470\n" + W + to_line0() + W + c.script + print_summary + quit), 0)
            << d.records;
        const std::string p = d.printer();
        for (const auto& [label, value] : c.printed)
            EXPECT_TRUE(shows(p, label, value)) << label << ": " << value << "\n" << p;
    }
}

// What the screens draw, from the draw record of their shots: the figures in
// their wells and panels, whole and with their commas.
struct DrawnCase {
    const char* name;
    std::string script; // from the main menu on line 0; its shots are checked
    std::vector<std::pair<std::string, std::string>> texts; // shot, a text drawn whole
    const char* rounded = nullptr; // the rounded lease payment shown in shot "lease"
};

const std::string nine_thousands = [] {
    std::string s;
    for (int k = 0; k < 6; ++k) s += set("9999.99") + "key tab\n";
    return s;
}();

const DrawnCase drawn_cases[] = {
    // A down payment that covers the amount leased: nothing to pay, rounded too.
    {"nothing to lease",
     open_lease + tab_to(0, 2) + set("12994") + "key tab\nshot lease\n",
     {{"lease", "12,994"}},
     "0"},
    {"charges with commas",
     open_lease + set("1500.5") + "key tab\n" + set("7") + "key tab\n" + set("1500") +
         "key tab\nshot lease\n",
     {{"lease", "1,500.50"}, {"lease", "1,500"}}},
    // The main menu shows the charges as the calculator does.
    {"charges that end in 50 cents on the calculator and the menu",
     open_lease + set("690.50") + "key tab\nshot lease\nkey alt+o\n" + W + "shot menu\n",
     {{"lease", "690.50"}, {"menu", "690.50"}}},
    {"a large sum of charges",
     open_lease + open_detail + nine_thousands + "shot detail\nkey alt+o\n" + W + "shot lease\n",
     {{"detail", "9,999.99"}, {"detail", "59,999.94"}, {"lease", "59,999.94"}}},
};

std::optional<draw_record> record_of(const Disk& d, const std::string& shot) {
    const std::string text = pricing_test::read_file(d.shots + "/" + shot + ".draw");
    if (text.empty()) return std::nullopt;
    return drawlog_parse(text);
}

// The texts of a record drawn after the calculator's background, with the
// glyphs that the field editor draws one by one joined into the texts of their
// rows (cells that meet), blanks at both ends cut.
std::vector<draw_text_run> screen_texts(const draw_record& rec) {
    uint32_t background = 0;
    for (const draw_picture& p : rec.pictures)
        if (p.name.rfind("lease1", 0) == 0) background = std::max(background, p.order);
    std::vector<draw_text_run> runs;
    for (const draw_text_run& t : rec.texts)
        if (t.order > background) runs.push_back(t);
    std::sort(runs.begin(), runs.end(), [](const draw_text_run& a, const draw_text_run& b) {
        return a.cell.y0 != b.cell.y0 ? a.cell.y0 < b.cell.y0 : a.cell.x0 < b.cell.x0;
    });
    std::vector<draw_text_run> out;
    for (const draw_text_run& t : runs) {
        draw_text_run* last = out.empty() ? nullptr : &out.back();
        if (last != nullptr && last->cell.y0 == t.cell.y0 && t.cell.x0 == last->cell.x1) {
            last->text += t.text;
            last->cell.x1 = t.cell.x1;
            if (t.ink.x1 > t.ink.x0) {
                if (last->ink.x1 <= last->ink.x0) last->ink = t.ink;
                last->ink.x0 = std::min(last->ink.x0, t.ink.x0);
                last->ink.x1 = std::max(last->ink.x1, t.ink.x1);
                last->ink.y0 = std::min(last->ink.y0, t.ink.y0);
                last->ink.y1 = std::max(last->ink.y1, t.ink.y1);
            }
        } else {
            out.push_back(t);
        }
    }
    for (draw_text_run& t : out) {
        t.text.erase(0, t.text.find_first_not_of(' '));
        t.text.erase(t.text.find_last_not_of(' ') + 1);
    }
    return out;
}

bool inside(const draw_box& in, const draw_box& out) {
    return in.x0 >= out.x0 && in.x1 <= out.x1 && in.y0 >= out.y0 && in.y1 <= out.y1;
}

TEST(PricingLeaseScreens, FiguresKeepToTheirWellsAndPanels) {
    for (const DrawnCase& c : drawn_cases) {
        SCOPED_TRACE(c.name);
        Disk d;
        ASSERT_EQ(
            d.start(kPointerAway + W + to_line0() + W + c.script + quit, {}, {"VPC_DRAWLOG=1"}), 0)
            << d.records;
        for (const auto& [shot, text] : c.texts) {
            const auto rec = record_of(d, shot);
            ASSERT_TRUE(rec) << shot;
            const auto texts = screen_texts(*rec);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const draw_text_run& t) { return t.text == text; }))
                << shot << ": " << text;
        }
        for (const char* shot : {"lease", "detail"}) {
            const auto rec = record_of(d, shot);
            if (!rec) continue;
            const auto texts = screen_texts(*rec);
            // Texts in a field's dark grey well keep 3 pixels from its edges
            // (the well's box holds its one-pixel rim).
            for (const draw_fill& well : rec->fills) {
                // the sunken wells (the field editor's own box inside is lower)
                if (well.colour != 8 || well.box.y1 - well.box.y0 < 18) continue;
                for (const draw_text_run& t : texts) {
                    if (t.ink.x1 <= t.ink.x0 || !inside(t.ink, well.box)) continue;
                    EXPECT_GE(t.ink.x0 - well.box.x0, 4) << shot << ": " << t.text;
                    EXPECT_GE(well.box.x1 - t.ink.x1, 3) << shot << ": " << t.text;
                }
            }
            if (std::string(shot) != "lease") continue;
            // Texts that begin in the lease and finance panels end inside them.
            for (const draw_text_run& t : texts) {
                if (t.ink.y0 < 244 || t.ink.y1 > 412 || t.ink.x1 <= t.ink.x0) continue;
                const int right = t.ink.x0 >= 328 ? 623 : 311;
                EXPECT_LE(t.ink.x1, right - 2) << shot << ": " << t.text;
            }
            for (const draw_fill& f : rec->fills) {
                if (f.colour == 0 && f.box.y0 >= 244 && f.box.y1 <= 412 && f.box.x0 >= 328) {
                    EXPECT_LE(f.box.x1, 623 - 3) << shot << ": a black box at " << f.box.x0;
                }
            }
        }
        if (c.rounded != nullptr) {
            const auto rec = record_of(d, "lease");
            ASSERT_TRUE(rec);
            const auto texts = screen_texts(*rec);
            const auto at = std::find_if(texts.begin(), texts.end(), [](const draw_text_run& t) {
                return t.cell.x0 == 45 && t.cell.y0 == 370;
            });
            ASSERT_NE(at, texts.end());
            EXPECT_EQ(at->text, c.rounded);
        }
        // The sum's dollar sign stands apart from its box.
        if (const auto rec = record_of(d, "detail")) {
            const auto dollar =
                std::find_if(rec->texts.begin(), rec->texts.end(), [](const draw_text_run& t) {
                    return t.text == "$" && t.ink.y0 >= 296 && t.ink.y1 <= 318;
                });
            ASSERT_NE(dollar, rec->texts.end());
            for (const draw_fill& f : rec->fills) {
                if (f.colour == 0 && f.box.y0 == 298) {
                    EXPECT_GE(f.box.x0 - dollar->ink.x1, 4);
                }
            }
        }
    }
}

} // namespace
