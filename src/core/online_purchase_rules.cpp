#include "core/online_purchase_rules.h"

#include <cmath>

namespace {
double one_place(double value) { return std::round(value * 10.0) / 10.0; }
} // namespace

QString refund_state_refusal(const QString& state) {
    if (state == kVerifiedState)
        return kTicketRefundRefusedMessage;
    if (state == kRefundedState)
        return kTicketAlreadyRefundedMessage;
    return {};
}

QString refund_form_refusal(const QString& proof, const QString& name, const QString& phone) {
    if (proof.trimmed().isEmpty())
        return kRefundProofMissing;
    if (name.trimmed().isEmpty())
        return kRefundNameMissing;
    if (phone.trimmed().isEmpty())
        return kRefundPhoneMissing;
    return {};
}

Withdrawal withdrawal_of(double amount, double available) {
    if (amount - available > 0.0000001)
        return {};
    const double fee = one_place(amount * 0.03);
    return {true, one_place(amount - fee)};
}
