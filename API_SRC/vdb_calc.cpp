// Sales tax, loan and lease payments.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <span>

#include "vdb.h"

using namespace vdb;

const double LEASE_RATE_FACTORS[3] = {9.5, 9.75, 10.0};

namespace {

constexpr double percent_divisor = 100;
constexpr double monthly_rate_divisor = 1200;

// 1 for a 36-month term, 2 for 48, else 0.
int term_index(double term) {
    if (term == 36) return 1;
    if (term == 48) return 2;
    return 0;
}

// A term given as a double, in whole months within the int range.
int months_of(double term) {
    if (!(term > 0)) return 0;
    return term >= INT_MAX ? INT_MAX : static_cast<int>(term);
}

// MSRP, dealer charges, the package's options and its price when above 0.
double vehicle_base(int pkg, double dealer) {
    double base = MSRP + dealer + get_options_total(pkg);
    const double* prices = get_package_prices();
    if (prices != nullptr && pkg >= 0 && pkg < get_num_packages() && prices[pkg] > 0)
        base += prices[pkg];
    return base;
}

// Stores values[i] through each output pointer the caller passed (NULL: not wanted).
void store_outputs(std::span<double* const> outs, std::span<const double> values) {
    for (size_t i = 0; i < outs.size() && i < values.size(); ++i)
        if (outs[i] != nullptr) *outs[i] = values[i];
}

} // namespace

// The standard amortisation factor; a rate of 0 gives its limit 1/n. The
// divisor (1 + r)^n - 1 is taken through log1p/expm1 so that a rate too small
// to change 1 + r still gives 1/n, and a growth past the double range gives
// the factor's limit r rather than inf/inf.
double payment_factor(double monthly_rate, int months) {
    if (months <= 0) return 0;
    const double r = monthly_rate;
    if (r == 0) return 1.0 / months;
    const double g = std::pow(1 + r, months);
    if (std::isinf(g)) return r;
    const double gm1 = r > -1 ? std::expm1(months * std::log1p(r)) : g - 1;
    if (gm1 == 0) return 1.0 / months;
    const double f = r * g / gm1;
    return std::isnan(f) ? 0 : f;
}

// Whole dollars are cut to 1e9 before rounding, so that no payment outside
// the integer range reaches the conversion. Nothing to pay (0, below 0 or
// NaN) rounds to nothing, not to the first step of 25.
long rounded_payment(double p) {
    constexpr double limit = 1e9;
    if (!(p > 0)) return 0;
    p = std::min(p, limit);
    const long whole = static_cast<long>(p);
    return (whole + 25) / 25 * 25;
}

void vCalcPayments(double price, double down, double tax_rate, double* tax, double loan_rate,
                   int loan_term, double* loan_payment, int lease_term, double* lease_payment,
                   double* rounded_lease) {
    if (loan_term <= 0 || lease_term <= 0) return;
    const double t = tax_rate / percent_divisor * price;
    if (tax != nullptr) *tax = t;
    if (loan_payment != nullptr)
        *loan_payment =
            payment_factor(loan_rate / monthly_rate_divisor, loan_term) * (price + t - down);
    const int ti = term_index(lease_term);
    const double residual = Lease_Adj[ti] / percent_divisor;
    // A down payment above the amount leased leaves nothing to pay, not a credit.
    const double amount =
        std::max(0.0, (1 - residual) * price * (1 + tax_rate / percent_divisor) - down);
    const double lease =
        payment_factor(LEASE_RATE_FACTORS[ti] / monthly_rate_divisor, lease_term) * amount;
    if (lease_payment != nullptr) *lease_payment = lease;
    if (rounded_lease != nullptr) *rounded_lease = static_cast<double>(rounded_payment(lease));
}

double get_dealer_local_charges(double c1, double c2, double c3, double c4, double c5, double c6) {
    return c1 + c2 + c3 + c4 + c5 + c6;
}

int set_finance_vals(int pkg, double down, double credit, double c1, double c2, double c3,
                     double c4, double c5, double c6, double tax_rate, double loan_rate,
                     double term, double* tax, double* financed, double* payment, double* total,
                     double* charge, double* dealer) {
    double* const outs[] = {tax, financed, payment, total, charge, dealer};
    if (term == 0) {
        store_outputs(outs, std::array<double, 6>{});
        return 0;
    }
    const double d = get_dealer_local_charges(c1, c2, c3, c4, c5, c6);
    const double base = vehicle_base(pkg, d);
    const double tx = tax_rate / percent_divisor * base;
    const double tot = base + tx;
    const double fin = tot - down - credit;
    const double pay = payment_factor(loan_rate / monthly_rate_divisor, months_of(term)) * fin;
    store_outputs(outs, std::array{tx, fin, pay, tot, pay * term - fin, d});
    return 1;
}

int set_lease_vals(int pkg, double down, double credit, double c1, double c2, double c3, double c4,
                   double c5, double c6, double tax_rate, double term, double* payment_tax,
                   double* payment, double* cap_cost, double* charge, double* dealer,
                   double* rounded, double* residual) {
    double* const outs[] = {payment_tax, payment, cap_cost, charge, dealer};
    if (term == 0) {
        store_outputs(outs, std::array<double, 5>{});
        return 0;
    }
    const double d = get_dealer_local_charges(c1, c2, c3, c4, c5, c6);
    const double cap = vehicle_base(pkg, d);
    const int ti = term_index(term);
    const double res = Lease_Adj[ti] / percent_divisor * cap;
    const double amount = std::max(0.0, cap - res - down - credit);
    const double p =
        payment_factor(LEASE_RATE_FACTORS[ti] / monthly_rate_divisor, months_of(term)) * amount;
    const double pay = (tax_rate / percent_divisor + 1) * p;
    store_outputs(outs, std::array{p * tax_rate / percent_divisor, pay, cap, p * term - amount, d});
    if (rounded != nullptr) *rounded = static_cast<double>(rounded_payment(pay));
    if (residual != nullptr) *residual = res;
    return 1;
}
