#include "members/card_replacement_store.h"

#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"
#include "sales/consumption_line_store.h"
#include "sales/member_store.h"

namespace {
const QString kItem = QStringLiteral("补卡挂失");

Result<void> check_card_numbers(StoreSession& session, const CardReplacement& replacement) {
    const auto taken = members::card_number_taken(session, replacement.new_card, command::card_lookup);
    if (!taken)
        return std::unexpected(taken.error());
    if (*taken)
        return failure(kNewCardTakenMessage);
    const auto exists = members::card_number_taken(session, replacement.old_card, command::card_lookup);
    if (!exists)
        return std::unexpected(exists.error());
    if (!*exists)
        return failure(kOldCardMissingMessage);
    return {};
}

void add_renumbering(WriteOperation& operation, const CardReplacement& replacement) {
    const StoreSession& session = operation.session();
    const NamedFields cards{{QStringLiteral("新卡号"), replacement.new_card}, {QStringLiteral("原卡号"), replacement.old_card}};
    NamedFields keyed = cards;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    operation.add(command::replace_card, cards);
    operation.add(command::replace_card_consumption, keyed);
    operation.add(command::replace_card_records, cards);
}

// The fee's consumption line; the card's items and balance stay as they are.
ConsumptionLine fee_line(const CardReplacement& replacement, const QString& day) {
    return {replacement.new_card, day, kItem, replacement.fee, kUnchangedBalance, kUnchangedBalance, QStringLiteral("0")};
}

// The local rows: every row of the store under the old number renumbered, then the fee line.
void mirror_replacement(const StoreSession& session, const CardReplacement& replacement,
                        const ConsumptionLine& line) {
    const struct {
        const QString& table;
        QString field;
    } renumbered[]{{table_names::members, member_columns::card_number},
                   {table_names::member_consumption, consumption_columns::card_number},
                   {table_names::renewals, renewal_columns::card_number},
                   {table_names::online_purchases, online_purchase_columns::card_number}};
    for (const auto& [table, field] : renumbered)
        (void)modify_local_rows(table, store_filter(session, {{field, replacement.old_card}}),
                                {{field, replacement.new_card}});
    consumption_lines::append_local(session, line);
}
} // namespace

namespace card_replacements {

Result<QString> fee(const QString& typed) {
    const QString fee = typed.trimmed();
    if (fee.isEmpty())
        return QStringLiteral("0");
    const std::optional<double> value = number_from_text(fee);
    if (value && *value < 0)
        return failure(kNegativeFeeMessage);
    if (!value || !money_rule(fee, {0, kAmountRange.most}))
        return failure(kBadFeeMessage);
    return fee;
}

Result<void> replace_lost(StoreSession& session, const CardReplacement& replacement) {
    if (auto checked = check_card_numbers(session, replacement); !checked)
        return checked;
    const QDate today = QDate::currentDate();
    const QString day = date_text(today);
    WriteOperation operation(session);
    add_renumbering(operation, replacement);
    const ConsumptionLine line = fee_line(replacement, day);
    consumption_lines::add(operation, line);
    if (auto booked = bookings::add(operation, {PaymentMethod::cash, replacement.fee, today, kSaleTakings}); !booked) {
        disconnect_server();
        return booked;
    }
    const QString cards = replacement.old_card + QStringLiteral("新卡号:") + replacement.new_card;
    add_operation_log(operation, QStringLiteral("补卡挂失:原卡号:") + cards, QStringLiteral("补卡挂失-原卡号") + cards,
                      replacement.fee, kItem, LocalLogRow::always);
    operation.after_commit([&session, replacement, line] { mirror_replacement(session, replacement, line); });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace card_replacements
