#include "groupbuy/payment_details_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
const QString kAlipay = QStringLiteral("支付宝支付");
const QString kWechat = QStringLiteral("微信支付");
const QStringList kLineFields{payment_detail_columns::time, payment_detail_columns::amount,
                              payment_detail_columns::kind};

bool of_channel(const QString& type, PaymentChannel channel) {
    switch (channel) {
    case PaymentChannel::wechat:
        return type == kWechat;
    case PaymentChannel::alipay:
        return type == kAlipay;
    case PaymentChannel::both:
        return true;
    }
    return false;
}

int command_of(PaymentChannel channel) {
    switch (channel) {
    case PaymentChannel::wechat:
        return command::wechat_details;
    case PaymentChannel::alipay:
        return command::alipay_details;
    case PaymentChannel::both:
        break;
    }
    return command::payment_details;
}

Result<QList<QStringList>> server_rows(StoreSession& session, const QString& day, PaymentChannel channel) {
    const auto reply = request_record_set(session, command_of(channel), {{QStringLiteral("日期"), day}});
    if (!reply)
        return std::unexpected(reply.error());
    QList<QStringList> rows;
    for (int i = 0; i < reply->record_count(); ++i) {
        QStringList row;
        for (const QString& field : kLineFields)
            row << reply->field_of(i, field);
        rows << row;
    }
    return rows;
}
} // namespace

namespace payment_details {

Result<QList<PaymentLine>> lines(StoreSession& session, const QDate& day, PaymentChannel channel) {
    const QString day_text = date_text(day);
    const auto rows = session.offline ? read_local_rows_with_prefix(table_names::alipay_wechat, kLineFields,
                                                                    store_filter(session), kLineFields[0], day_text)
                                      : server_rows(session, day_text, channel);
    if (!rows)
        return std::unexpected(rows.error());
    QList<PaymentLine> lines;
    for (const QStringList& row : *rows)
        if (of_channel(row[2], channel))
            lines << PaymentLine{row[0], row[1], row[2]};
    return lines;
}

PaymentTotals totals(const QList<PaymentLine>& lines) {
    PaymentTotals totals;
    for (const PaymentLine& line : lines) {
        if (line.type == kAlipay) {
            totals.alipay_count += 1;
            totals.alipay_sum += text_to_number(line.amount);
        } else if (line.type == kWechat) {
            totals.wechat_count += 1;
            totals.wechat_sum += text_to_number(line.amount);
        }
    }
    return totals;
}

} // namespace payment_details
