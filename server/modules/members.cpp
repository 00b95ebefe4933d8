// Members and cards: the member list and registration, the card number check, the card types and the
// staff names the registration window offers.
#include "core/password_hash.h"
#include "server/modules/modules.h"

#include <QByteArray>

namespace {
// 会员资料表
const QString kCardNumber = QStringLiteral("卡号");
const QString kCardPassword = QStringLiteral("卡密码");
const QString kState = QStringLiteral("状态");
const QString kPoints = QStringLiteral("积分");
// 项目设置表
const QStringList kCardTypeFields{QStringLiteral("卡种名称"),     QStringLiteral("卡种价格"),
                                  QStringLiteral("卡种包含项目"), QStringLiteral("卡种场内折扣"),
                                  QStringLiteral("卡种使用期限"), QStringLiteral("卡种活动折扣"),
                                  QStringLiteral("卡类型")};
// 员工表
const QString kStaffName = QStringLiteral("姓名");

const TableDefinition& members() { return shop_table(table_names::members); }

// Whether a member of the request's store has the card number; nullopt when it cannot be read.
std::optional<bool> card_number_in_use(CommandContext& context, const QString& card_number) {
    const QList<FieldValue> where = QList<FieldValue>{{kCardNumber, card_number}} + store_of(context);
    const auto rows = context.storage.select_rows(members(), {kCardNumber}, where);
    if (!rows)
        return std::nullopt;
    return rows->record_count() > 0;
}

// The store's card types: the rows of 项目设置表 that name one.
CommandResult card_types(CommandContext& context) {
    return named_store_rows(context, shop_table(table_names::item_settings), kCardTypeFields);
}

// The names of the store's staff, nothing else of their rows.
CommandResult staff_names(CommandContext& context) {
    return store_rows(context, shop_table(table_names::staff), {kStaffName});
}

// 卡号 is empty when no member of the store has it.
CommandResult card_number_taken(CommandContext& context) {
    const QString card_number = context.field(kCardNumber);
    const std::optional<bool> taken = card_number_in_use(context, card_number);
    if (!taken)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(single_row({kCardNumber}, {*taken ? card_number : QString()}));
}

// Every member record of the store.
CommandResult member_list(CommandContext& context) { return store_rows(context, members(), {}); }

// A new member of state 正常 with no points, every field the request names as it came.
CommandResult add_member(CommandContext& context) {
    const QString card_number = context.field(kCardNumber), card_password = context.field(kCardPassword);
    if (card_number.isEmpty())
        return CommandResult::refused(QStringLiteral("请输入会员卡号！"));
    // Card passwords arrive as the hex text of their salted hash; a clear one is never stored.
    if (!card_password.isEmpty() && !is_password_hash(QString::fromUtf8(QByteArray::fromHex(card_password.toLatin1()))))
        return CommandResult::refused(QStringLiteral("卡密码未加密"));
    const std::optional<bool> taken = card_number_in_use(context, card_number);
    if (!taken)
        return CommandResult::refused(kWriteFailedMessage);
    if (*taken)
        return CommandResult::refused(QStringLiteral("卡号重复，请重新输入"));
    QList<FieldValue> member{{kState, QStringLiteral("正常")}, {kPoints, QStringLiteral("0")}};
    for (const QString& field : context.entry.fields)
        member.append({field, context.field(field)});
    return insert_store_row(context, members(), member) ? CommandResult{} : CommandResult::refused(kWriteFailedMessage);
}
} // namespace

void register_member_commands(HandlerTable& table) {
    table.insert(command::card_types, card_types);
    table.insert(command::staff_names, staff_names);
    table.insert(command::card_number_taken, card_number_taken);
    table.insert(command::member_list, member_list);
    table.insert(command::add_member, add_member);
}
