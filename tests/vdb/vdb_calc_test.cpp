// Loan and lease payments against the closed amortisation formula.
#include <algorithm>
#include <climits>
#include <cmath>

#include "vdb_test_util.h"

using namespace vdbtest;

namespace {

// Monthly payment of `amount` over n months at annual rate `apr` percent.
double closed_form(double amount, double apr, int n) {
    // A zero rate needs its own branch: the formula below would give 0 / 0, which is NaN. 12000
    // over 48 months is then a plain 250 a month.
    if (apr == 0) return amount / n;
    // 1200 is 12 months times 100 percent, so 6 percent a year becomes 0.005 a month.
    const double r = apr / 1200;
    return amount * r / (1 - std::pow(1 + r, -n));
}

// Figures worked out apart from the code (the standard amortisation of the
// amount at the rate over the term; a lease amount of (1 - residual) x price
// x (1 + tax) - down, never below 0; the rounded lease payment: whole dollars
// plus 25, down to a multiple of 25), with residuals 56, 52 and 45 percent.
struct PaymentCase {
    double price, down, tax_rate, loan_rate;
    int loan_term, lease_term;
    double tax, loan, lease;
    double rounded;
};

class Payments : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(Payments, KnownFigures) {
    const PaymentCase& c = GetParam();
    Lease_Adj[0] = 56, Lease_Adj[1] = 52, Lease_Adj[2] = 45;
    double tax = -1, loan = -1, lease = -1, rounded = -1;
    vCalcPayments(c.price, c.down, c.tax_rate, &tax, c.loan_rate, c.loan_term, &loan, c.lease_term,
                  &lease, &rounded);
    EXPECT_NEAR(tax, c.tax, 0.005);
    EXPECT_NEAR(loan, c.loan, 0.005);
    EXPECT_NEAR(lease, c.lease, 0.005);
    EXPECT_EQ(rounded, c.rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, Payments,
    ::testing::Values(
        // 24 months: 9.5 percent and the first residual; the lease amount 9,328
        PaymentCase{20000, 0, 6, 6, 60, 24, 1200, 409.86, 428.29, 450},
        // 36 months: 9.75 percent and the second residual; 8,176
        PaymentCase{20000, 2000, 6, 8.9, 48, 36, 1200, 476.88, 262.86, 275},
        // 48 months: 10 percent and the third residual; 7,935.05
        PaymentCase{15995, 1500, 7.25, 9.5, 36, 48, 1159.64, 501.46, 201.25, 225},
        // 60 months leases at 9.5 percent and the first residual; 9,300
        PaymentCase{32500, 5000, 0, 3.9, 24, 60, 0, 1192.96, 195.32, 200},
        // the down payment passes the amount leased: nothing to pay
        PaymentCase{10000, 5000, 0, 6, 48, 36, 0, 117.43, 0, 0}));

// The factor is the payment per unit borrowed, so it is multiplied by the amount. The expected
// payments are rounded to cents, hence the tolerance of half a cent.
TEST(PaymentFactor, KnownLoanPayments) {
    struct Case {
        double amount, apr;
        int months;
        double payment;
    };
    for (const Case& c :
         {Case{10000, 12, 12, 888.49}, Case{20000, 6, 60, 386.66}, Case{25000, 9, 48, 622.13},
          Case{12000, 0, 24, 500.00}, Case{3600, 0, 36, 100.00}})
        EXPECT_NEAR(c.amount * payment_factor(c.apr / 1200, c.months), c.payment, 0.005)
            << c.amount << " at " << c.apr << " for " << c.months;
}

// Nothing to pay rounds to nothing.
TEST(RoundedPayment, AddsTwentyFiveThenTruncatesToTwentyFive) {
    struct Case {
        double p;
        long r;
    };
    for (const Case& c : {Case{249.99, 250}, Case{250, 275}, Case{251, 275}, Case{300, 325},
                          Case{300.40, 325}, Case{0, 0}, Case{-0.0, 0}, Case{-40, 0},
                          Case{0.01, 25}, Case{32742.5, 32750}, Case{40000.99, 40025}})
        EXPECT_EQ(rounded_payment(c.p), c.r) << c.p;
}

// Terms and rates far outside what the screens allow give finite figures.
TEST(PaymentFactor, ExtremeTermsAndRatesStayFinite) {
    struct Case {
        double rate;
        int months;
        double factor; // expected, within 1e-9 relative
    } cases[] = {
        {0.01, INT_MAX, 0.01}, // (1 + r)^n past the double range: the limit r
        {1e300, 12, 1e300},    // a huge rate: r
        {1e-20, 12, 1.0 / 12}, // a rate too small to change 1 + r: 1/n
        {1e-12, 360, 1.0 / 360}, {0.005, 60, 0.019332802}, // an ordinary loan, for comparison
    };
    for (const Case& c : cases) {
        const double f = payment_factor(c.rate, c.months);
        EXPECT_TRUE(std::isfinite(f)) << c.rate << " " << c.months;
        // The expected factors run from under 0.01 to 1e300, so the ratio is compared; one
        // absolute tolerance could not suit them all.
        EXPECT_NEAR(f / c.factor, 1.0, 1e-6) << c.rate << " " << c.months;
    }
}

TEST(RoundedPayment, NaNAndInfinityNeverReachTheConversion) {
    EXPECT_EQ(rounded_payment(std::nan("")), 0);
    EXPECT_EQ(rounded_payment(HUGE_VAL), 1000000025);
    EXPECT_EQ(rounded_payment(-HUGE_VAL), 0);
    EXPECT_EQ(rounded_payment(1e300), 1000000025);
}

TEST(Payments, HugeTermsAndRatesGiveFiniteFigures) {
    Lease_Adj[0] = 56, Lease_Adj[1] = 52, Lease_Adj[2] = 45;
    const struct {
        double tax_rate, loan_rate;
        int loan_term, lease_term;
        bool payments_finite; // false: only the rounded lease must stay finite
    } cases[] = {{6, 8, INT_MAX, INT_MAX, true},
                 {6, 1e100, 60, 1000000, true},
                 {6, 1e-18, 48, 36, true},
                 {1e308, 8, 48, 36, false}};
    for (const auto& c : cases) {
        double tax = 0, loan = 0, lease = 0, rounded = 0;
        vCalcPayments(20000, 0, c.tax_rate, &tax, c.loan_rate, c.loan_term, &loan, c.lease_term,
                      &lease, &rounded);
        // In the last case 20000 times the tax rate passes the largest double, about 1.8e308, so
        // figures built on the tax may be infinite. The rounded lease must be finite even then.
        if (c.payments_finite) {
            EXPECT_TRUE(std::isfinite(loan)) << c.loan_rate << " " << c.loan_term;
            EXPECT_TRUE(std::isfinite(lease)) << c.lease_term;
        }
        EXPECT_TRUE(std::isfinite(rounded)) << c.lease_term;
        // This also rejects NaN, since a comparison with NaN is false; an infinite lease would
        // pass.
        EXPECT_GE(lease, 0);
    }
}

TEST(Payments, ATermOfZeroLeavesTheOutputs) {
    // One bad term, zero or negative, stops the whole calculation. The tax stays at 7 too,
    // although it does not depend on a term and would otherwise be 1200.
    for (auto [loan_term, lease_term] : {std::pair{0, 36}, std::pair{48, 0}, std::pair{-1, 36}}) {
        double tax = 7, loan = 7, lease = 7, rounded = 7;
        vCalcPayments(20000, 0, 6, &tax, 8, loan_term, &loan, lease_term, &lease, &rounded);
        EXPECT_EQ(tax, 7);
        EXPECT_EQ(loan, 7);
        EXPECT_EQ(lease, 7);
        EXPECT_EQ(rounded, 7);
    }
}

TEST(Payments, DealerChargesAreSummed) {
    EXPECT_EQ(get_dealer_local_charges(1, 2, 3, 4, 5, 6.5), 21.5);
}

class FullCalculators : public VdbTest {};

TEST_F(FullCalculators, FinanceAndLeaseOfAPackage) {
    ASSERT_EQ(open_db(), 0);
    // The price is not an argument of the two calculators below. They work on the model loaded
    // here, so this call has to come before them and before the option is chosen.
    ASSERT_NE(get_option_pack_data(0, 0, 0, nullptr), nullptr); // MSRP 15995
    handle_option_menu_interaction(1, 1);                       // the phone, 400
    struct Case {
        int pkg;
        double base; // MSRP + dealer + options + package price when above 0
    };
    // Package 1 gives a base of 17495. Package 0 gives 16145: it leaves out the phone as well as
    // the package price.
    for (const Case& c : {Case{1, 15995 + 150 + 400 + 950}, Case{0, 15995 + 150}}) {
        double tax, financed, payment, total, charge, dealer;
        // The 1000 and 500 are both taken off the taxed total, and the 100 and 50 add up to the
        // dealer charge of 150. For package 1, 17495 * 1.06 = 18544.70, of which 17044.70 is
        // financed.
        ASSERT_EQ(set_finance_vals(c.pkg, 1000, 500, 100, 0, 0, 0, 0, 50, 6, 8, 48, &tax, &financed,
                                   &payment, &total, &charge, &dealer),
                  1);
        EXPECT_EQ(dealer, 150);
        EXPECT_NEAR(tax, c.base * 0.06, 1e-9);
        EXPECT_NEAR(total, c.base * 1.06, 1e-9);
        EXPECT_NEAR(financed, c.base * 1.06 - 1500, 1e-9);
        EXPECT_NEAR(payment, closed_form(financed, 8, 48), 1e-6);
        EXPECT_NEAR(charge, payment * 48 - financed, 1e-6);

        double ptax, pay, cap, lcharge, ldealer, rounded, residual;
        // No lease rate is passed: the term of 36 selects 9.75 percent and the 52 percent
        // residual.
        ASSERT_EQ(set_lease_vals(c.pkg, 1000, 500, 100, 0, 0, 0, 0, 50, 6, 36, &ptax, &pay, &cap,
                                 &lcharge, &ldealer, &rounded, &residual),
                  1);
        EXPECT_EQ(cap, c.base);
        EXPECT_NEAR(residual, c.base * 0.52, 1e-9);
        // For package 1 this is 17495 - 9097.40 - 1500 = 6897.60. Tax is not part of it; unlike in
        // vCalcPayments, it is charged on each payment.
        const double l = c.base - residual - 1500;
        const double p = closed_form(l, 9.75, 36);
        EXPECT_NEAR(ptax, p * 0.06, 1e-6);
        EXPECT_NEAR(pay, p * 1.06, 1e-6);
        // The lease charge is counted from the payment before tax.
        EXPECT_NEAR(lcharge, p * 36 - l, 1e-6);
        EXPECT_EQ(rounded, (static_cast<long>(pay) + 25) / 25 * 25);
    }
}

// A down payment and credit above the amount leased: nothing to pay, no charge.
// Terms too large for an int are taken as the largest.
TEST_F(FullCalculators, LeaseNeverBelowZeroAndHugeTermsStayFinite) {
    ASSERT_EQ(open_db(), 0);
    ASSERT_NE(get_option_pack_data(0, 0, 0, nullptr), nullptr);
    double ptax, pay, cap, charge, dealer, rounded, residual;
    ASSERT_EQ(set_lease_vals(0, 20000, 5000, 0, 0, 0, 0, 0, 0, 6, 36, &ptax, &pay, &cap, &charge,
                             &dealer, &rounded, &residual),
              1);
    EXPECT_EQ(pay, 0);
    EXPECT_EQ(ptax, 0);
    EXPECT_EQ(charge, 0);
    EXPECT_EQ(rounded, 0);
    for (double term : {1e12, 1e300}) {
        ASSERT_EQ(set_lease_vals(0, 0, 0, 0, 0, 0, 0, 0, 0, 6, term, &ptax, &pay, &cap, &charge,
                                 &dealer, &rounded, &residual),
                  1);
        EXPECT_TRUE(std::isfinite(pay) && std::isfinite(rounded)) << term;
        double tax, financed, payment, total, fcharge, fdealer;
        ASSERT_EQ(set_finance_vals(0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 8, term, &tax, &financed, &payment,
                                   &total, &fcharge, &fdealer),
                  1);
        EXPECT_TRUE(std::isfinite(payment)) << term;
    }
}

// Unlike vCalcPayments, which leaves its outputs alone, these two return 0 and set their figures
// to zero. Starting the arrays at 1 tells a cleared output from an untouched one.
TEST_F(FullCalculators, ATermOfZeroClearsTheFigures) {
    ASSERT_EQ(open_db(), 0);
    get_option_pack_data(0, 0, 0, nullptr);
    double v[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(set_finance_vals(0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 8, 0, &v[0], &v[1], &v[2], &v[3],
                               &v[4], &v[5]),
              0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], 0) << i;
    double w[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(set_lease_vals(0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, &w[0], &w[1], &w[2], &w[3], &w[4],
                             &w[5], &w[6]),
              0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w[i], 0) << i;
    EXPECT_EQ(w[5], 1) << "rounded is not written";
    EXPECT_EQ(w[6], 1) << "residual is not written";
}

} // namespace

namespace {

class PackagePrice : public VdbTest {};

TEST_F(PackagePrice, CountsOnlyWhenAboveZero) {
    ASSERT_EQ(open_db(), 0);
    ASSERT_NE(get_option_pack_data(0, 0, 0, nullptr), nullptr);
    // The pointer leads to the prices the calculators read, so a write to entry 1 changes package
    // 1 for the next call.
    double* prices = get_package_prices();
    // The 0.5 shows that the limit is zero and not one; negative prices must not lower the total.
    for (double price : {-4.0, -2.0, -1.0, 0.0, 0.5, 950.0}) {
        prices[1] = price;
        double tax, financed, payment, total, charge, dealer;
        set_finance_vals(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 36, &tax, &financed, &payment, &total,
                         &charge, &dealer);
        // With no tax, charges or options the total is the bare price plus the package, so 950
        // gives exactly 16945.
        EXPECT_EQ(total, 15995 + (price > 0 ? price : 0)) << price;
        double ptax, pay, cap, lcharge, ldealer, rounded, residual;
        set_lease_vals(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 36, &ptax, &pay, &cap, &lcharge, &ldealer,
                       &rounded, &residual);
        EXPECT_EQ(cap, 15995 + (price > 0 ? price : 0)) << price;
    }
}

} // namespace
