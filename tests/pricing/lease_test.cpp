// The lease/buy calculator and the additional charges screen driven headless
// on the fixture disk, checked through the printed price summary and the
// message box. Line 0's first model: MSRP 12,995, package 210A at no charge;
// the defaults are tax 6 percent, lease 24 and loan 48 months at 9 percent
// (loan payment $343, total $13,775).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "e2e_support.h"

using pricing_test::Disk;
using pricing_test::Image;
using pricing_test::load_png;
using pricing_test::to_line0;

namespace {

const std::string W = "wait 6000\n";
const std::string quit = "key alt+f5\n";
const std::string kPointerAway = "move 5 470\n";

std::string keys(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key " + key + "\n";
    return s;
}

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
const std::string kTotal = "Total amount";

struct LeaseCase {
    const char* name;
    std::string script; // from the calculator's first field being edited
    std::vector<std::pair<std::string, std::string>> printed; // summary label, value
    const char* node = nullptr; // message node of the box in shot "box", if any
};

// Each case runs from the main menu on line 0: `open_lease`, the script, then
// the printed summary.
const LeaseCase lease_cases[] = {
    {"tax 10 accepted",
     tab_to(0, 1) + set("10") + "key alt+o\n" + W,
     {{kTaxRate, "10.00 percent"}, {"Sales tax", "$1,300"}, {kLoanPay, "$356"}}},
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
     {{kDown, "$12,994"}, {kTotal, "$781"}, {kLoanPay, "$19"}}},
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
     {{kLeaseTerm, "36 months"}, {kLoanTerm, "60 months"}, {kLoanPay, "$286"}}},
    {"lease term 48 accepted",
     tab_to(0, 3) + set("48") + "key alt+o\n" + W,
     {{kLeaseTerm, "48 months"}}},
    {"lease term 60 refused",
     tab_to(0, 3) + set("60") + refused("tab", "box") + "key alt+o\n" + W,
     {{kLeaseTerm, "24 months"}},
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
     {{kAddl, "$1,100"}, {kTotal, "$14,941"}}},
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
    {"the calculator's Cancel drops the charges",
     open_detail + set("250") + "key alt+o\n" + W + "key esc\nkey esc\n" + W,
     {{kAddl, "$0"}}},
};

void PrintTo(const LeaseCase& c, std::ostream* os) {
    *os << c.name;
}

// The message box: (160, 160) to (479, 279).
std::optional<Image> box_area(const Disk& d, const std::string& shot) {
    auto img = load_png(d.shot(shot));
    if (!img || img->width != 640 || img->height != 480) return std::nullopt;
    Image out;
    out.width = 320;
    out.height = 120;
    for (int y = 160; y < 280; ++y)
        for (int x = 160; x < 480; ++x)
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
// the same node, another one for each other node, and not the screen beneath.
TEST(PricingLeaseMessages, EachRefusedValueShowsItsFieldsNode) {
    std::map<std::string, std::vector<Image>> by_node;
    for (const LeaseCase& c : lease_cases) {
        if (c.node == nullptr) continue;
        Disk d;
        ASSERT_EQ(d.start(kPointerAway + W + to_line0() + W + open_lease + c.script + quit), 0)
            << c.name;
        const auto box = box_area(d, "box");
        ASSERT_TRUE(box) << c.name;
        by_node[c.node].push_back(*box);
    }
    ASSERT_EQ(by_node.size(), 6u);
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
        {"second visit keeps the amounts", commit_charges + again, {{kAddl, "$1,150"}}},
        {"a cancelled visit restores the committed amounts",
         commit_charges + cancelled + reopen,
         {{kAddl, "$1,100"}}},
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

} // namespace
