// Members and cards: the member list, pages and search, registration, the card number check, the card
// types and the staff names the registration window offers, and the card renewal and recharge with
// their records.
#include "core/card_renewal.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/included_items.h"
#include "core/member_search.h"
#include "core/number_text.h"
#include "core/password_hash.h"
#include "core/text_helpers.h"
#include "server/modules/modules.h"
#include "server/schema.h"
#include "server/sessions.h"

#include <QByteArray>
#include <QDate>
#include <optional>

namespace {
// Request fields of the renewal
const QString kAmount = QStringLiteral("金额");
const QString kBonus = QStringLiteral("赠送积分");
const QString kConsumptionKey = QStringLiteral("明细表"); // account + store + table name
const QString kCardGone = QStringLiteral("未找到该卡片，可能已经修改或者不存在了！");
const QString kMemberCount = QStringLiteral("数量"); // a reply field, never a column
// 项目设置表
const QStringList kCardTypeFields{item_columns::type_name,  item_columns::type_price,
                                  item_columns::type_items, item_columns::type_in_store_discount,
                                  item_columns::type_term,  item_columns::type_promotion_discount,
                                  item_columns::card_kind};

const TableDefinition& members() { return shop_table(table_names::members); }

// Card passwords arrive as the hex text of their salted hash, made exactly as the server makes one, so
// that no desk chooses what a later check costs; a clear one is never stored.
const QString kClearCardPassword = QStringLiteral("卡密码未加密");
QString card_password_hash(const QString& hex) { return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1())); }
QString card_password_text(const QString& hash) { return QString::fromLatin1(hash.toUtf8().toHex()); }
bool is_card_password_hash(const QString& hex) { return is_current_password_hash(card_password_hash(hex)); }

QList<FieldValue> card_of(const CommandContext& context) {
    return QList<FieldValue>{{member_columns::card_number, context.field(member_columns::card_number)}}
           + store_of(context);
}

// The given fields of the store's member of the request's card number: one row, or none.
CommandResult card_fields(CommandContext& context, const QStringList& fields) {
    const auto rows = context.storage.select_rows(members(), fields, card_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(rows->record_count() == 0 ? RecordSet(fields, {}) : single_row(fields, rows->rows().first()));
}

// Whether a member of the request's store has the card number; nullopt when it cannot be read.
std::optional<bool> card_number_in_use(CommandContext& context, const QString& card_number) {
    const QList<FieldValue> where =
        QList<FieldValue>{{member_columns::card_number, card_number}} + store_of(context);
    const auto rows = context.storage.select_rows(members(), {member_columns::card_number}, where);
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
    return store_rows(context, shop_table(table_names::staff), {staff_columns::name});
}

// 卡号 is empty when no member of the store has it.
CommandResult card_number_taken(CommandContext& context) {
    const QString card_number = context.field(member_columns::card_number);
    const std::optional<bool> taken = card_number_in_use(context, card_number);
    if (!taken)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(single_row({member_columns::card_number}, {*taken ? card_number : QString()}));
}

// The store's members by card number (never their card passwords).
CommandResult member_list(CommandContext& context) {
    return store_rows(context, members(), {member_columns::card_number});
}

// A new member of state 正常 with no points, every field the request names as it came.
CommandResult add_member(CommandContext& context) {
    const QString card_number = context.field(member_columns::card_number),
                  card_password = context.field(member_columns::card_password);
    if (card_number.isEmpty())
        return CommandResult::refused(QStringLiteral("请输入会员卡号！"));
    if (!card_password.isEmpty() && !is_card_password_hash(card_password))
        return CommandResult::refused(kClearCardPassword);
    const std::optional<bool> taken = card_number_in_use(context, card_number);
    if (!taken)
        return CommandResult::refused(kWriteFailedMessage);
    const QString duplicate = QStringLiteral("卡号重复，请重新输入");
    if (*taken)
        return CommandResult::refused(duplicate);
    QList<FieldValue> member{{member_columns::state, QStringLiteral("正常")},
                             {member_columns::points, QStringLiteral("0")}};
    for (const QString& field : context.entry.fields)
        member.append({field, context.field(field)});
    if (insert_store_row(context, members(), member))
        return {};
    // Another desk's issue of the number can land between the check and the insert.
    return CommandResult::refused(unique_violation(context.storage.last_error()) ? duplicate : kWriteFailedMessage);
}

CommandResult member_card(CommandContext& context) {
    return card_fields(context, {member_columns::card_name, member_columns::card_kind});
}

CommandResult renewal_card(CommandContext& context) {
    return card_fields(context,
                       {member_columns::expiry_date, member_columns::items, member_columns::balance});
}

// The renewal decided here, on the card as the server holds it: the card row is locked while the
// store's card type of the name adds its months and items (and a stored-value card the amount), so
// no other desk's change to the card is lost, and a renewal queued offline adds to the card as it
// stands when it arrives.
CommandResult renew_card(CommandContext& context) {
    const QString amount = context.field(kAmount), type_name = context.field(item_columns::type_name);
    if (!is_number_text(amount) || text_to_number(amount) <= 0)
        return CommandResult::refused(QStringLiteral("价格错误！"));
    const auto card =
        context.storage.select_rows_for_update(members(),
                                               {member_columns::expiry_date, member_columns::items,
                                                member_columns::balance, member_columns::card_kind},
                                               card_of(context));
    const QList<FieldValue> type_condition =
        QList<FieldValue>{{item_columns::type_name, type_name}} + store_of(context);
    const auto type =
        context.storage.select_rows(shop_table(table_names::item_settings),
                                    {item_columns::type_term, item_columns::type_items}, type_condition);
    if (!card || !type)
        return CommandResult::refused(kWriteFailedMessage);
    if (type_name.isEmpty() || card->record_count() == 0 || type->record_count() == 0)
        return CommandResult::refused(kCardGone);
    const auto renewed =
        renewed_card({card->field_of(0, member_columns::expiry_date),
                      card->field_of(0, member_columns::items), card->field_of(0, member_columns::balance)},
                     card->field_of(0, member_columns::card_kind), type->field_of(0, item_columns::type_term),
                     type->field_of(0, item_columns::type_items), amount, QDate::currentDate());
    if (!renewed)
        return CommandResult::refused(kTermWrongMessage);
    const QList<FieldValue> set{{member_columns::expiry_date, renewed->expiry},
                                {member_columns::items, renewed->items},
                                {member_columns::balance, renewed->balance}};
    return context.storage.update_rows(members(), set, card_of(context)) > 0 ? CommandResult{}
                                                                              : CommandResult::refused(kWriteFailedMessage);
}

// A consumption line of the card, in the store's table named by the request's key, written at the end
// of the request with the card's items and balance as the transaction leaves them (the values the desk
// sends are its own estimate) and the points a debit of the request credited.
CommandResult consumption_line(CommandContext& context, const QString& item, const QString& amount,
                               const QString& points, const QString& card_gone = kCardGone) {
    if (!context.names_store_table(kConsumptionKey, table_names::member_consumption))
        return CommandResult::refused(QStringLiteral("明细表名与门店不符"));
    const QString card_number = context.field(member_columns::card_number);
    // A fee line of a card the operation does not change (a lost card's replacement) says so.
    const bool unchanged = context.field(consumption_columns::items_left) == kUnchangedBalance
                           && context.field(member_columns::balance) == kUnchangedBalance
                           && !context.batch.points_credited.contains(card_number);
    const QList<FieldValue> line{
        {consumption_columns::card_number, card_number},
        {consumption_columns::time, context.field(consumption_columns::time)},
        {consumption_columns::item, item},
        {consumption_columns::amount, amount},
        {consumption_columns::items_left, QString()},
        {consumption_columns::balance, QString()},
        {consumption_columns::points_added, context.batch.points_credited.value(card_number, points)},
        {consumption_columns::operator_name, context.field(consumption_columns::operator_name)}};
    context.batch.consumption_lines.append({table_names::member_consumption, line + store_of(context), card_gone, unchanged});
    return {};
}

CommandResult renewal_consumption(CommandContext& context) {
    return consumption_line(context, QStringLiteral("办理卡片续费"),
                            context.field(consumption_columns::amount), QStringLiteral("0"));
}

// The same line without the table key (renewal and recharge): the line is kept once, by its keyed twin.
CommandResult renewal_consumption_copy(CommandContext&) { return {}; }

CommandResult renewal_record(CommandContext& context) {
    QList<FieldValue> record;
    for (const QString& field : {renewal_columns::date, renewal_columns::amount, renewal_columns::card_number,
                                 renewal_columns::receptionist})
        record.append({field, context.field(field)});
    return insert_store_row(context, shop_table(table_names::renewals), record) ? CommandResult{}
                                                                               : CommandResult::refused(kWriteFailedMessage);
}
// The recharge adds to the card as the server holds it, under a row lock, so that two desks'
// recharges both count and a recharge queued offline adds to the balance of its arrival.
CommandResult recharge_card(CommandContext& context) {
    const std::optional<double> amount = number_from_text(context.field(kAmount));
    if (!amount || *amount <= 0)
        return CommandResult::refused(QStringLiteral("金额输入错误！"));
    const std::optional<double> bonus = number_from_text(context.field(kBonus));
    if (!bonus || *bonus < 0)
        return CommandResult::refused(QStringLiteral("请正确输入积分！"));
    const auto card = context.storage.select_rows_for_update(
        members(), {member_columns::balance, member_columns::points}, card_of(context));
    if (!card)
        return CommandResult::refused(kWriteFailedMessage);
    if (card->record_count() == 0)
        return CommandResult::refused(kCardGone);
    // A balance that is no number would be read as 0 and lost.
    const QString balance = card->field_of(0, member_columns::balance);
    if (!balance.isEmpty() && !is_number_text(balance))
        return CommandResult::refused(QStringLiteral("卡片余额有误，无法充值！"));
    const QList<FieldValue> set{
        {member_columns::balance, number_to_text(text_to_number(balance) + *amount)},
        {member_columns::points,
         number_to_text(text_to_number(card->field_of(0, member_columns::points)) + *bonus)}};
    context.batch.points_credited.insert(context.field(member_columns::card_number), number_to_text(*bonus));
    return context.storage.update_rows(members(), set, card_of(context)) > 0 ? CommandResult{}
                                                                              : CommandResult::refused(kWriteFailedMessage);
}

CommandResult recharged_card(CommandContext& context) {
    return card_fields(context, {member_columns::balance, member_columns::items, member_columns::expiry_date,
                                 member_columns::points});
}

CommandResult recharge_consumption(CommandContext& context) {
    return consumption_line(context, QStringLiteral("充值会员卡"), context.field(consumption_columns::amount),
                            context.field(consumption_columns::points_added));
}

// The card list's fields of a member row; the maintenance list adds the balance.
const QStringList kListFields{member_columns::card_number, member_columns::name,
                              member_columns::mobile,      member_columns::card_kind,
                              member_columns::expiry_date, member_columns::state};

// The birthday list's fields of a member row.
const QStringList kBirthdayFields{member_columns::card_number, member_columns::card_kind,
                                  member_columns::name, member_columns::birthday, member_columns::mobile};

QStringList list_fields(const CommandContext& context) {
    if (context.entry.number == command::birthday_page)
        return kBirthdayFields;
    const bool maintenance =
        context.entry.number == command::maintenance_page || context.entry.number == command::maintenance_search
        || context.entry.number == command::maintenance_prefix_search;
    return maintenance ? kListFields + QStringList{member_columns::balance} : kListFields;
}

// The list's columns of the store's members, in row order.
QString listed_members_sql(const CommandContext& context, const QString& where) {
    QStringList columns;
    for (const QString& field : list_fields(context))
        columns << quoted_name(field);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY _id")
        .arg(columns.join(QStringLiteral(", ")), quoted_name(table_names::members), where);
}

QString store_keys_condition() {
    return QStringLiteral("%1 = ? AND %2 = ?").arg(quoted_name(kAccountField), quoted_name(kStoreField));
}

// How many members the store has, counted by the database: one row of 数量.
CommandResult member_count(CommandContext& context) {
    const auto counted = context.storage.select(QStringLiteral("SELECT COUNT(*) AS counted FROM %1 WHERE %2")
                                                    .arg(quoted_name(table_names::members), store_keys_condition()),
                                                {context.account, context.store});
    if (!counted || counted->record_count() == 0)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(single_row({kMemberCount}, {counted->field_of(0, QStringLiteral("counted"))}));
}

// One way of finding members: its condition on the row and the values it binds.
struct MemberMatch {
    QString condition;
    QVariantList binds;
};

// The store's members that any of the matches finds, in row order.
// The store's keys stand inside each match, so that each is a range of its own index: with the keys
// outside the OR the planner may walk all of the store's rows in row order instead.
CommandResult members_matching_any(CommandContext& context, const QList<MemberMatch>& matches) {
    QStringList terms;
    QVariantList binds;
    for (const MemberMatch& match : matches) {
        terms << QStringLiteral("(%1 AND %2)").arg(store_keys_condition(), match.condition);
        binds << context.account << context.store << match.binds;
    }
    const auto rows = context.storage.select(listed_members_sql(context, terms.join(QStringLiteral(" OR "))), binds);
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// A page of the store's members in row order; the birthday list's page holds only the active (正常) ones.
CommandResult member_page(CommandContext& context) {
    QString where = store_keys_condition();
    QVariantList binds{context.account, context.store};
    if (context.entry.number == command::birthday_page) {
        where += QStringLiteral(" AND %1 = ?").arg(quoted_name(member_columns::state));
        binds << QStringLiteral("正常");
    }
    QStringList columns;
    for (const QString& field : list_fields(context))
        columns << quoted_name(field);
    return paged_rows(context, {columns.join(QStringLiteral(", ")), quoted_name(table_names::members), where, binds});
}

// Card number, name and mobile each the text of its own, exactly.
QList<MemberMatch> exact_matches(const QString& card_number, const QString& name, const QString& mobile) {
    const auto equal = [](const QString& field, const QString& text) {
        return MemberMatch{quoted_name(field) + QStringLiteral(" = ?"), {text}};
    };
    return {equal(member_columns::card_number, card_number), equal(member_columns::name, name),
            equal(member_columns::mobile, mobile)};
}

// A card number that begins with the text, as a range of its index (no text is a pattern).
MemberMatch card_number_start(const CommandContext& context, const QString& text) {
    const QString field = quoted_name(member_columns::card_number) + log_time_collation(context.storage);
    MemberMatch range{field + QStringLiteral(" >= ?"), {text}};
    if (const QString upper = prefix_upper_bound(text); !upper.isEmpty()) {
        range.condition += QStringLiteral(" AND ") + field + QStringLiteral(" < ?");
        range.binds << upper;
    }
    return range;
}

// Whichever of the matches finds the member.
MemberMatch any_of(const QList<MemberMatch>& matches) {
    QStringList conditions;
    QVariantList binds;
    for (const MemberMatch& match : matches) {
        conditions << match.condition;
        binds << match.binds;
    }
    return {QStringLiteral("(%1)").arg(conditions.join(QStringLiteral(" OR "))), binds};
}

// The text anywhere in any of the fields, looked for as it is (never read as a pattern). SQLite tests
// all the fields in one call of the server's own holds().
MemberMatch holding(const CommandContext& context, const QStringList& fields, const QString& text) {
    QStringList names;
    for (const QString& field : fields)
        names << quoted_name(field);
    if (!context.storage.postgres())
        return {QStringLiteral("holds(%1, ?)").arg(names.join(QStringLiteral(", "))), {text}};
    QList<MemberMatch> each;
    for (const QString& name : names)
        each << MemberMatch{QStringLiteral("strpos(%1, ?) > 0").arg(name), {text}};
    return any_of(each);
}

// A name or a mobile that holds the text of its own; none when both texts are empty.
std::optional<MemberMatch> parts_held(const CommandContext& context, const QString& name, const QString& mobile) {
    if (!name.isEmpty() && name == mobile)
        return holding(context, {member_columns::name, member_columns::mobile}, name);
    QList<MemberMatch> each;
    for (const auto& [field, text] : {std::pair{member_columns::name, name}, std::pair{member_columns::mobile, mobile}})
        if (!text.isEmpty())
            each << holding(context, {field}, text);
    return each.isEmpty() ? std::nullopt : std::optional(any_of(each));
}

// The card number by its start, the name and the mobile by any part (as member_found has it): at most a
// page of members, in row order. The start is a range of the card number index. The parts are looked
// for over the store's entries of the index of ids, names and mobiles, in row order: no row is read
// before it is found, and the pass stops at a page of members found.
CommandResult members_by_part(CommandContext& context, const QString& card_number, const QString& name,
                              const QString& mobile) {
    const QString ids = QStringLiteral("SELECT _id FROM %1 WHERE %2 AND ").arg(quoted_name(table_names::members),
                                                                          store_keys_condition());
    QStringList found;
    QVariantList binds;
    if (!card_number.isEmpty()) {
        const MemberMatch start = card_number_start(context, card_number);
        found << ids + start.condition;
        binds << context.account << context.store << start.binds;
    }
    if (const auto parts = parts_held(context, name, mobile)) {
        found << QStringLiteral("SELECT _id FROM (%1%2 ORDER BY _id LIMIT %3) parts")
                     .arg(ids, parts->condition)
                     .arg(kMemberSearchRows);
        binds << context.account << context.store << parts->binds;
    }
    if (found.isEmpty())
        return CommandResult::rows(RecordSet(list_fields(context), {}));
    // The page is cut among the ids, so that only its rows are read whole.
    const QString page = QStringLiteral("_id IN (SELECT _id FROM (%1) found ORDER BY _id LIMIT %2)")
                             .arg(found.join(QStringLiteral(" UNION ")))
                             .arg(kMemberSearchRows);
    const auto rows = context.storage.select(listed_members_sql(context, page), binds);
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// The store's members whose card number begins with the text of its field, or whose name or mobile
// holds the text of its field.
CommandResult member_search(CommandContext& context) {
    return members_by_part(context, context.field(member_columns::card_number),
                           context.field(member_columns::name), context.field(member_columns::mobile));
}

const QString kSearchText = QStringLiteral("查找内容");

// The store's members whose card number, name or mobile is the text, exactly.
CommandResult maintenance_search(CommandContext& context) {
    const QString text = context.field(kSearchText);
    return members_matching_any(context, exact_matches(text, text, text));
}

// When nothing is the text exactly: the members whose card number begins with it or whose name or
// mobile holds it.
CommandResult maintenance_part_search(CommandContext& context) {
    const QString text = context.field(kSearchText);
    return members_by_part(context, text, text, text);
}

CommandResult card_state(CommandContext& context) {
    return card_fields(context, {member_columns::state, member_columns::freeze_reason});
}

// Frozen or normal, nothing else.
CommandResult set_card_state(CommandContext& context) {
    const QString state = context.field(member_columns::state);
    if (state != QStringLiteral("冻结") && state != QStringLiteral("正常"))
        return CommandResult::refused(QStringLiteral("卡片状态错误"));
    const int changed = context.storage.update_rows(
        members(),
        {{member_columns::state, state},
         {member_columns::freeze_reason, context.field(member_columns::freeze_reason)}},
        card_of(context));
    if (changed < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return changed == 0 ? CommandResult::refused(kCardGone) : CommandResult{};
}

// The new password's hash; a typed current password must match the stored one (empty: the manager's
// approval alone, for a forgotten password). The card is written only as it was checked.
CommandResult change_card_password(CommandContext& context) {
    const QString new_password = context.field(member_columns::card_password),
                  current = context.field(QStringLiteral("原卡片密码"));
    if (!is_card_password_hash(new_password))
        return CommandResult::refused(kClearCardPassword);
    const auto card =
        context.storage.select_rows(members(), {member_columns::card_password}, card_of(context));
    if (!card)
        return CommandResult::refused(kWriteFailedMessage);
    if (card->record_count() == 0)
        return CommandResult::refused(kCardGone);
    const QString stored = card->field_of(0, member_columns::card_password);
    if (!current.isEmpty() && !context.passwords.matches(current, card_password_hash(stored)))
        return CommandResult::refused(QStringLiteral("卡片密码输入错误，请重新输入"));
    const int changed = context.storage.update_rows(
        members(), {{member_columns::card_password, new_password}},
        card_of(context) + QList<FieldValue>{{member_columns::card_password, stored}});
    if (changed < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return changed > 0 ? CommandResult{} : CommandResult::refused(kCardGone);
}

// An entry of neither name nor count (a row added and left empty) is no item.
QString without_empty_entries(const QString& items) {
    QList<IncludedItem> kept;
    for (const IncludedItem& item : parse_included_items(items))
        if (!item.name.trimmed().isEmpty() || !item.count.trimmed().isEmpty())
            kept.append(item);
    return included_items_text(kept);
}

CommandResult member_record(CommandContext& context) {
    return card_fields(context,
                       {member_columns::card_name, member_columns::name, member_columns::mobile,
                        member_columns::birthday, member_columns::balance, member_columns::points,
                        member_columns::issue_date, member_columns::expiry_date, member_columns::items});
}

// The edit applies only while the card still holds every value the desk's window was filled with, so a
// recharge, renewal or checkout, or another desk's edit, made meanwhile is never overwritten.
CommandResult edit_member(CommandContext& context) {
    for (const QString& field : {member_columns::balance, member_columns::points})
        if (!context.field(field).isEmpty() && !is_number_text(context.field(field)))
            return CommandResult::refused(QStringLiteral("余额或积分输入错误！"));
    const QStringList held{member_columns::name,        member_columns::mobile, member_columns::birthday,
                           member_columns::balance,     member_columns::points, member_columns::issue_date,
                           member_columns::expiry_date, member_columns::items};
    const auto card = context.storage.select_rows_for_update(members(), held, card_of(context));
    if (!card)
        return CommandResult::refused(kWriteFailedMessage);
    if (card->record_count() == 0)
        return CommandResult::refused(kCardGone);
    for (const QString& field : held)
        if (card->field_of(0, field) != context.field(QStringLiteral("原") + field))
            return CommandResult::refused(QStringLiteral("会员资料已被修改，请重新打开！"));
    QList<FieldValue> set;
    for (const QString& field : held)
        set.append({field, field == member_columns::items ? without_empty_entries(context.field(field))
                                                          : context.field(field)});
    return context.storage.update_rows(members(), set, card_of(context)) > 0 ? CommandResult{}
                                                                              : CommandResult::refused(kWriteFailedMessage);
}

CommandResult follow_up(CommandContext& context) {
    return card_fields(context, {member_columns::follow_up});
}

// In 维护详情 only: 冻结理由 keeps the freeze's reason.
CommandResult save_follow_up(CommandContext& context) {
    const int changed = context.storage.update_rows(
        members(), {{member_columns::follow_up, context.field(member_columns::follow_up)}}, card_of(context));
    if (changed < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return changed == 0 ? CommandResult::refused(kCardGone) : CommandResult{};
}

// The member checkout, points and card payments. Every debit of a card goes through
// checked_debit_card: the card row locked, then the refusals in one order, so no debit takes more
// than the card holds, whichever desk asks and however late a queued one arrives.
const QString kNoCard = QStringLiteral("未找到卡片信息！");
const QString kPointsRefused = QStringLiteral("积分错误！");
const QString kNormal = QStringLiteral("正常");
const QString kFrozen = QStringLiteral("冻结");
const QString kExpiredReason = QStringLiteral("卡片过期");
const QString kNotNormal = QStringLiteral("卡片状态异常，可能已冻结！");
const QString kExpired = QStringLiteral("卡片已过期，请提示客人！");
const QString kWrongCardPassword = QStringLiteral("卡片密码输入错误，请重新输入");
const QStringList kDebitFields{member_columns::balance,     member_columns::items,
                               member_columns::points,      member_columns::state,
                               member_columns::expiry_date, member_columns::card_password};

struct DebitCheck {
    double balance = 0;     // taken from 卡片余额
    bool takes = false;     // balance, uses or points taken or points credited: a card password must have been matched
    QDate day;              // the card must not have expired on this day; invalid: no expiry check
    QString balance_short;  // the refusal when the balance is short; "%1" stands for the balance
};

struct DebitCard {
    QString balance, items, points;
    QString refusal; // empty when the debit may go on
};

QString short_balance_refusal(const QString& refusal, const QString& balance) {
    return refusal.contains(QStringLiteral("%1")) ? refusal.arg(balance) : refusal;
}

// The store's card of the request locked for its debit, checked in this order: there, "正常", not expired
// on the day, its password matched by a fresh check_card_password when it has one and something is
// taken, the balance covering what is taken. A passing check spends the password approval.
DebitCard checked_debit_card(CommandContext& context, const DebitCheck& check) {
    const auto card = context.storage.select_rows_for_update(members(), kDebitFields, card_of(context));
    if (!card)
        return {{}, {}, {}, kWriteFailedMessage};
    if (card->record_count() == 0)
        return {{}, {}, {}, kNoCard};
    DebitCard debit{card->field_of(0, member_columns::balance),
                    card->field_of(0, member_columns::items),
                    card->field_of(0, member_columns::points),
                    {}};
    const bool has_password = !card->field_of(0, member_columns::card_password).isEmpty();
    if (card->field_of(0, member_columns::state) != kNormal)
        debit.refusal = kNotNormal;
    else if (expired_on(card->field_of(0, member_columns::expiry_date), check.day))
        debit.refusal = kExpired;
    else if (check.takes && has_password
             && !card_recently_approved(context.session, context.field(member_columns::card_number)))
        debit.refusal = kWrongCardPassword;
    else if (check.balance > 0 && check.balance > text_to_number(debit.balance) + 1e-7)
        debit.refusal = short_balance_refusal(check.balance_short, debit.balance);
    if (!debit.refusal.isEmpty())
        return debit;
    if (check.takes && has_password)
        spend_card_approval(context.storage, context.session);
    return debit;
}

CommandResult update_card(CommandContext& context, const QList<FieldValue>& set) {
    return context.storage.update_rows(members(), set, card_of(context)) > 0 ? CommandResult{}
                                                                              : CommandResult::refused(kWriteFailedMessage);
}

// A non-negative number of a request field.
std::optional<double> amount_field(const CommandContext& context, const QString& field) {
    const std::optional<double> value = number_from_text(context.field(field));
    return value && *value >= 0 ? value : std::nullopt;
}

CommandResult checkout_card(CommandContext& context) {
    const QStringList fields{member_columns::card_number, member_columns::name,
                             member_columns::card_kind,   member_columns::balance,
                             member_columns::points,      member_columns::in_store_discount,
                             member_columns::expiry_date, member_columns::remark,
                             member_columns::items,       member_columns::state};
    const auto rows = context.storage.select_rows(
        members(), fields + QStringList{member_columns::card_password}, card_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    const QStringList reply = fields + QStringList{QStringLiteral("已设密码")};
    if (rows->record_count() == 0)
        return CommandResult::rows(RecordSet(reply, {}));
    QStringList values = rows->rows().first().mid(0, fields.size());
    values << (rows->field_of(0, member_columns::card_password).isEmpty() ? QString() : QStringLiteral("是"));
    return CommandResult::rows(single_row(reply, values));
}

// A member sale: the balance part, the uses and the points, relative to the card as it stands, and
// the new state (frozen only for an expired card).
CommandResult checkout_debit(CommandContext& context) {
    const std::optional<double> balance = amount_field(context, QStringLiteral("余额消费"));
    const std::optional<double> points = amount_field(context, QStringLiteral("增加积分"));
    const QString state = context.field(member_columns::state),
                  reason = context.field(member_columns::freeze_reason);
    const QString uses = context.field(QStringLiteral("使用项目"));
    if (!balance || !points)
        return CommandResult::refused(QStringLiteral("消费金额错误！"));
    if (!(state == kNormal && reason.isEmpty()) && !(state == kFrozen && reason == kExpiredReason))
        return CommandResult::refused(QStringLiteral("卡片状态错误"));
    const bool takes_uses = takes_item_uses(uses);
    const bool takes = *balance > 0 || takes_uses || *points > 0;
    QDate day = date_from_text(context.field(QStringLiteral("日期")));
    // An expired card may still be frozen, as long as nothing is taken and no points given.
    if (state == kFrozen && !takes)
        day = QDate();
    else if (!day.isValid())
        day = QDate::currentDate();
    const DebitCard card =
        checked_debit_card(context, {*balance, takes, day, QStringLiteral("卡片余额不足，请重新读卡！")});
    if (!card.refusal.isEmpty())
        return CommandResult::refused(card.refusal);
    // One point per unit of money of the sale: finish_batch holds them against the total it books.
    context.batch.sale_points += *points;
    context.batch.points_credited.insert(context.field(member_columns::card_number), number_to_text(*points));
    const TakenUses taken = take_item_uses(card.items, uses);
    if (!taken.refusal.isEmpty())
        return CommandResult::refused(taken.refusal);
    return update_card(context,
                       {{member_columns::remark, context.field(member_columns::remark)},
                        {member_columns::items, taken.items},
                        {member_columns::balance, number_to_text(text_to_number(card.balance) - *balance)},
                        {member_columns::points, number_to_text(text_to_number(card.points) + *points)},
                        {member_columns::state, state},
                        {member_columns::freeze_reason, reason}});
}

// A matched card password stamps the session for one debit of the card (an outdated hash is stored
// afresh); failures are counted per source address, as the manager checks are.
CommandResult check_card_password(CommandContext& context) {
    const QString card_number = context.field(member_columns::card_number);
    const QString typed = QString::fromUtf8(QByteArray::fromHex(context.field(QStringLiteral("卡片密码")).toLatin1()));
    const QString user = QStringLiteral("#卡片密码");
    if (password_checks_blocked(context.storage, context.account, context.store, user, context.source))
        return CommandResult::refused(QStringLiteral("密码错误次数过多，请%1秒后再试").arg(kPasswordBlockSeconds));
    const auto card =
        context.storage.select_rows(members(), {member_columns::card_password}, card_of(context));
    if (!card)
        return CommandResult::refused(kReadFailedMessage);
    const QString stored = card->record_count()
                               ? card_password_hash(card->field_of(0, member_columns::card_password))
                               : QString();
    const bool matched = !stored.isEmpty() && context.passwords.matches(typed, stored);
    record_password_check(context.storage, context.account, context.store, user, context.source, matched);
    if (!matched)
        return CommandResult::rows(RecordSet({member_columns::card_number}, {}));
    if (PasswordWork::outdated(stored))
        context.storage.update_rows(
            members(), {{member_columns::card_password, card_password_text(context.passwords.hash(typed))}},
            card_of(context));
    approve_card(context.storage, context.session, card_number);
    return CommandResult::rows(single_row({member_columns::card_number}, {card_number}));
}

CommandResult points_card(CommandContext& context) {
    return card_fields(context, {member_columns::points, member_columns::balance, member_columns::items});
}

CommandResult spend_points(CommandContext& context) {
    const std::optional<double> points = number_from_text(context.field(QStringLiteral("消费积分")));
    if (!points || *points <= 1e-7)
        return CommandResult::refused(QStringLiteral("请输入正数积分值"));
    const DebitCard card = checked_debit_card(context, {0, true, QDate(), {}});
    if (!card.refusal.isEmpty())
        return CommandResult::refused(card.refusal);
    if (*points - text_to_number(card.points) > 1e-7)
        return CommandResult::refused(QStringLiteral("输入积分大于现有积分"));
    return update_card(context,
                       {{member_columns::points, number_to_text(text_to_number(card.points) - *points)}});
}

CommandResult card_balance(CommandContext& context) {
    const auto rows = context.storage.select_rows(members(), {member_columns::balance}, card_of(context));
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// A sale paid from a stored-value card: 卡片余额 − 金额, 积分 + 增加积分.
CommandResult card_payment(CommandContext& context) {
    const std::optional<double> amount = number_from_text(context.field(kAmount));
    if (!amount || *amount <= 0)
        return CommandResult::refused(QStringLiteral("金额填写错误！"));
    // One point per unit of money paid, at most.
    const std::optional<double> points = amount_field(context, consumption_columns::points_added);
    if (!points || *points > *amount + 1e-7)
        return CommandResult::refused(kPointsRefused);
    const DebitCard card = checked_debit_card(
        context, {*amount, true, QDate::currentDate(), QStringLiteral("该储值卡片余额为:%1元 不足以支付本次商品价格！")});
    if (!card.refusal.isEmpty())
        return CommandResult::refused(card.refusal);
    context.batch.points_credited.insert(context.field(member_columns::card_number), number_to_text(*points));
    return update_card(context,
                       {{member_columns::balance, number_to_text(text_to_number(card.balance) - *amount)},
                        {member_columns::points, number_to_text(text_to_number(card.points) + *points)}});
}

CommandResult member_mobile(CommandContext& context) {
    return card_fields(context, {member_columns::mobile});
}

// The member checkout's and the points' lines.
CommandResult member_consumption(CommandContext& context) {
    const bool points_line = context.entry.number == command::points_consumption;
    return consumption_line(
        context, points_line ? QStringLiteral("积分消费") : context.field(consumption_columns::item),
        points_line ? QStringLiteral("0") : context.field(QStringLiteral("消费说明")),
        context.field(consumption_columns::points_added), kNoCard);
}
} // namespace

CommandResult finish_batch(Storage& storage, BatchState& batch) {
    if (batch.sale_points > batch.member_sale_total + 1e-7)
        return CommandResult::refused(kPointsRefused);
    for (BatchState::Line& line : batch.consumption_lines) {
        QList<FieldValue> card;
        for (const FieldValue& value : line.values)
            if (value.field == consumption_columns::card_number || value.field == kAccountField
                || value.field == kStoreField)
                card.append(value);
        const auto rows =
            storage.select_rows(members(), {member_columns::items, member_columns::balance}, card);
        if (!rows)
            return CommandResult::refused(kWriteFailedMessage);
        if (rows->record_count() == 0)
            return CommandResult::refused(line.card_gone);
        const TableDefinition& table = shop_table(line.table);
        QStringList row(table.fields.size());
        for (const FieldValue& value : line.values)
            row[table.fields.indexOf(value.field)] = value.value;
        row[table.fields.indexOf(consumption_columns::items_left)] =
            line.unchanged ? kUnchangedBalance : rows->field_of(0, member_columns::items);
        row[table.fields.indexOf(consumption_columns::balance)] =
            line.unchanged ? kUnchangedBalance : rows->field_of(0, member_columns::balance);
        if (!storage.insert_row(table, row))
            return CommandResult::refused(kWriteFailedMessage);
    }
    batch.consumption_lines.clear();
    return {};
}

void register_member_commands(HandlerTable& table) {
    table.insert(command::card_types, card_types);
    table.insert(command::staff_names, staff_names);
    table.insert(command::card_number_taken, card_number_taken);
    table.insert(command::card_lookup, card_number_taken);
    table.insert(command::member_list, member_list);
    table.insert(command::member_count, member_count);
    table.insert(command::add_member, add_member);
    table.insert(command::member_card, member_card);
    table.insert(command::renewal_card, renewal_card);
    table.insert(command::renew_card, renew_card);
    table.insert(command::renewal_consumption, renewal_consumption);
    table.insert(command::renewal_consumption_copy, renewal_consumption_copy);
    table.insert(command::renewal_record, renewal_record);
    table.insert(command::recharge_card, recharge_card);
    table.insert(command::recharged_card, recharged_card);
    table.insert(command::recharge_consumption, recharge_consumption);
    table.insert(command::recharge_consumption_copy, renewal_consumption_copy);
    table.insert(command::member_page, member_page);
    table.insert(command::member_search, member_search);
    table.insert(command::maintenance_page, member_page);
    table.insert(command::maintenance_search, maintenance_search);
    table.insert(command::maintenance_prefix_search, maintenance_part_search);
    table.insert(command::change_card_password, change_card_password);
    table.insert(command::card_state, card_state);
    table.insert(command::set_card_state, set_card_state);
    table.insert(command::member_record, member_record);
    table.insert(command::edit_member, edit_member);
    table.insert(command::follow_up, follow_up);
    table.insert(command::save_follow_up, save_follow_up);
    table.insert(command::birthday_page, member_page);
    table.insert(command::checkout_card, checkout_card);
    table.insert(command::checkout_debit, checkout_debit);
    table.insert(command::check_card_password, check_card_password);
    table.insert(command::member_consumption, member_consumption);
    table.insert(command::member_consumption_copy, renewal_consumption_copy);
    table.insert(command::points_card, points_card);
    table.insert(command::spend_points, spend_points);
    table.insert(command::points_consumption, member_consumption);
    table.insert(command::points_consumption_copy, renewal_consumption_copy);
    table.insert(command::card_balance, card_balance);
    table.insert(command::card_payment, card_payment);
    table.insert(command::member_mobile, member_mobile);
}
