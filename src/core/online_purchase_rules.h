#pragma once
// Texts and rules the front desk and the server share for online purchases (在线购买表), their
// refunds and the withdrawal of the online funds.
#include <QString>

inline const QString kVerifiedState = QStringLiteral("是");   // 是否验证 once the ticket is issued
inline const QString kRefundedState = QStringLiteral("退款"); // 是否验证 once a refund is filed
inline const QString kTicketIssuedMessage = QStringLiteral("该票已经过验证！");
inline const QString kTicketRefundedMessage = QStringLiteral("该票已申请退款！");
inline const QString kTicketRefundRefusedMessage = QStringLiteral("该票已经验证过，无法退款！");
inline const QString kTicketAlreadyRefundedMessage = QStringLiteral("该票已经退款！");
inline const QString kNoSuchPurchaseMessage = QStringLiteral("没有找到这条网络购买记录，请刷新列表！");
inline const QString kRefundProofMissing = QStringLiteral("请输入支付凭证！");
inline const QString kRefundNameMissing = QStringLiteral("请输入客户姓名，已备Tovrin致电！");
inline const QString kRefundPhoneMissing = QStringLiteral("请输入客户电话，已备Tovrin致电！");

// Why a purchase in the state (是否验证) can no longer be refunded; empty when it can.
QString refund_state_refusal(const QString& state);

// The first of the form's three checks that fails, in the form's order; empty when all are filled.
QString refund_form_refusal(const QString& proof, const QString& name, const QString& phone);

// A withdrawal of `amount` from `available`: refused (nullopt) when it is more than there is; else the
// amount paid out after the 3 % fee, both rounded to one decimal place, half away from zero.
struct Withdrawal {
    bool allowed = false;
    double paid_out = 0;
};
Withdrawal withdrawal_of(double amount, double available);
