/*
 * Describes the commands as data, each with a number, a name, an ordered field list and a kind,
 * and uses those entries to write, read and check request texts. The lists are joined and sorted
 * once, and find_command looks entries up by number. Values travel without their names:
 * encode_request writes them in the entry's order and decode_request pairs them with the names by
 * position, so the order of a field list is the wire format. The value checks field_value_refusal
 * and field_breaking_split are separate calls that neither of the two makes itself.
 */
#include "protocol/command_catalogue.h"

#include "core/included_items.h"
#include "protocol/table_definitions.h"

#include <QSet>
#include <QtGlobal>
#include <algorithm>

namespace {
// Short forms of the two names that the lists below repeat. A request carries a value at each
// place where a name stands: encode_request fills all of them from one named value, and
// decode_request refuses a text in which they differ.
const QString A = kAccountField;
const QString S = kStoreField;

// A, S, the given fields, A, S.
QStringList store_around(const QStringList& fields) { return QStringList{A, S} + fields + QStringList{A, S}; }
// A, S, A, S, the given fields.
QStringList store_first(const QStringList& fields = {}) { return QStringList{A, S, A, S} + fields; }

QStringList member_fields() {
    // The first 15 columns come from the table definition, so a column inserted or moved among
    // them changes the add_member request as well. The table must be defined, because the pointer
    // is used directly. With 15 columns the command has 2 + 15 + 1 + 2 + 1 = 21 values.
    QStringList fields = find_table(table_names::members)->fields.mid(0, 15);
    return QStringList{A, S} + fields + QStringList{QStringLiteral("办理员"), A, S, QStringLiteral("会员照片")};
}

// The common shape of the commands that book an amount on a day: six values, with the amount
// between the two account and store pairs and the date last. The entry is a Write whatever the
// number.
CommandEntry takings(int number, const QString& name) {
    return {number, name, QStringList{A, S, QStringLiteral("金额"), A, S, QStringLiteral("日期")}, CommandKind::Write};
}

// A card type's six fields in the order the add_*_card_type commands send them; card_type_list and
// delete_card_type list them in the order of the card type settings window's columns.
const QStringList kCardTypeFields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种使用期限", "卡种活动折扣", "卡种包含项目"};
// Differs from the list above only in the fourth and fifth places, where 卡种活动折扣 and 卡种使用期限 change
// sides. Code that works with named values does not notice this, but values put together by
// position must follow the list of their own command.
const QStringList kCardTypeColumns{"卡种名称", "卡种价格", "卡种场内折扣", "卡种活动折扣", "卡种使用期限", "卡种包含项目"};
// Used for adding and for deleting a package ticket. Adding puts the three fields between the
// account and store pairs, deleting puts them behind both, so the two requests have seven values
// each in a different order.
const QStringList kTicketFields{"套票名称", "套票金额", "套票包含项目"};
const QStringList kGroupBuyFields{"时间", "团购码", "金额", "类型"};

// The consumption line of a renewal (without points) or a recharge (with them), with the shop's table
// key or without.
QStringList consumption_fields(const QStringList& key, const QStringList& points = {}) {
    // key goes in front of the card number and points between the balance and the operator. This
    // gives 11 values for renewal_consumption, 10 for its copy, 12 for recharge_consumption and 11
    // for its copy. The number of values alone does not tell a renewal line from a recharge copy.
    return QStringList{A, S} + key + QStringList{"卡号", "时间", "消费金额", "剩余项目", "卡片余额"} + points
        + QStringList{"操作员", A, S};
}

// The text messages: contents and signatures by kind, the reminded numbers by year.
QList<CommandEntry> message_entries() {
    using K = CommandKind;
    using namespace command;
    const QStringList welcome{"会员办理提醒", "会员办理提醒签名"};
    const QStringList birthday{"会员生日提醒", "会员生日提醒签名"};
    const QStringList expiry{"会员到期提醒", "会员到期提醒签名"};
    // The contents come before the number. send_trial_message has the same shape but calls its
    // number 手机号, so its values must be stored under that name.
    const QStringList message{"短信内容", "号码"};
    // The year's place depends on the command: drop_reminded_year sends three values with the year
    // last, reminded_year five with the year last, and create_reminded_year five with the year in
    // the middle.
    const QStringList year{"年份"};
    // In each row the constant supplies the number and the text beside it the name. They are
    // written separately, so a renamed command needs both changed. Sending to many is a
    // PrivilegedWrite, while send_reminder and send_trial_message are plain writes.
    return {
        {sms_balance_on_open, "sms_balance_on_open", store_first(), K::Query},
        {reminder_settings, "reminder_settings", store_first(), K::Query},
        {welcome_reminder_set, "welcome_reminder_set", store_first(), K::Query},
        {clear_welcome_reminder, "clear_welcome_reminder", store_first(), K::Write},
        {create_welcome_reminder, "create_welcome_reminder", store_first(welcome), K::Write},
        {replace_welcome_reminder, "replace_welcome_reminder", store_first(welcome), K::Write},
        {birthday_reminder_set, "birthday_reminder_set", store_first(), K::Query},
        {save_birthday_reminder, "save_birthday_reminder", store_first(birthday), K::Write},
        {clear_expiry_reminder, "clear_expiry_reminder", store_first(), K::Write},
        {create_expiry_reminder, "create_expiry_reminder", store_first(expiry), K::Write},
        {replace_expiry_reminder, "replace_expiry_reminder", store_first(expiry), K::Write},
        {sms_balance, "sms_balance", store_first(), K::Query},
        {member_mobile_page, "member_mobile_page", store_around({"偏移"}), K::Query},
        {mass_send_message, "mass_send_message", store_around(message), K::PrivilegedWrite},
        {birthday_reminder_text, "birthday_reminder_text", store_first(), K::Query},
        {birthday_members, "birthday_members", store_first(), K::Query},
        {drop_reminded_year, "drop_reminded_year", QStringList{A, S} + year, K::Write},
        {reminded_year, "reminded_year", store_first(year), K::Query},
        {create_reminded_year, "create_reminded_year", store_around(year), K::Write},
        {birthday_reminded, "birthday_reminded", store_first(year), K::Query},
        {send_reminder, "send_reminder", store_around(message), K::Write},
        {add_birthday_reminded, "add_birthday_reminded", store_around({"号码"}) + year, K::Write},
        {expiry_reminder_text, "expiry_reminder_text", store_first(), K::Query},
        {expiry_members, "expiry_members", store_first(), K::Query},
        {expiry_reminded, "expiry_reminded", store_first(year), K::Query},
        {add_expiry_reminded, "add_expiry_reminded", store_around({"号码"}) + year, K::Write},
        {send_trial_message, "send_trial_message", store_around({"短信内容", "手机号"}), K::Write},
        {server_hour, "server_hour", store_first(), K::Query},
    };
}

// The store's lockers, each known by its 柜子编号.
QList<CommandEntry> locker_entries() {
    using K = CommandKind;
    using namespace command;
    // Commands that also store values keep the locker's number last, behind the second account and
    // store pair. rent_long_term_locker thus has 2 + 4 + 2 + 1 = 9 values and rent_locker 6.
    const QStringList number{"柜子编号"};
    // Renting out, taking back and marking as damaged are plain writes; creating and deleting
    // lockers are the privileged ones.
    return {
        {rent_long_term_locker, "rent_long_term_locker",
         store_around({"租赁日期", "租赁人", "租赁期限", "收取租金"}) + number, K::Write},
        {locker_counts, "locker_counts", store_first(), K::Query},
        {rent_locker, "rent_locker", store_around({"租赁日期"}) + number, K::Write},
        {take_back_locker, "take_back_locker", store_first(number), K::Write},
        {damage_locker, "damage_locker", store_first(number), K::Write},
        {locker_grid, "locker_grid", store_first(), K::Query},
        {long_term_lockers, "long_term_lockers", store_first(), K::Query},
        {take_back_long_term_locker, "take_back_long_term_locker", store_first(number), K::Write},
        {damage_long_term_locker, "damage_long_term_locker", store_first(number), K::Write},
        {create_lockers, "create_lockers", store_first({"柜子数量"}), K::PrivilegedWrite},
        {delete_locker, "delete_locker", store_first(number), K::PrivilegedWrite},
    };
}

// Goods (商品管理表) and their sale: a goods record's nine fields, the stock lowered by a quantity, the
// takings of a goods sale (the amount twice) and the log line naming the commission person.
QList<CommandEntry> goods_entries() {
    using K = CommandKind;
    using namespace command;
    // add_goods and change_goods share this order. A change adds the old name and the old stock at
    // the end, which makes 15 values against 13, so a field added here lengthens both requests.
    const QStringList record{"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期"};
    // 金额 and 商品金额 are two names, so repeats_agree does not compare them and the caller has to fill
    // in both. member_goods_takings goes through takings instead and carries 金额 alone.
    const QStringList goods_takings{A, S, "金额", "商品金额", A, S, "日期"};
    return {
        {goods_outbound, "goods_outbound", store_around({"商品名称", "数量"}), K::PrivilegedWrite},
        {change_goods, "change_goods", store_around(record) + QStringList{"原商品名称", "原商品库存"},
         K::PrivilegedWrite},
        {goods_categories, "goods_categories", store_first(), K::Query},
        {goods_list, "goods_list", store_first(), K::Query},
        {goods_by_name, "goods_by_name", store_first({"商品名称"}), K::Query},
        {goods_by_bar_code, "goods_by_bar_code", store_first({"条码"}), K::Query},
        {add_goods, "add_goods", store_around(record), K::Write},
        {checkout_goods, "checkout_goods", store_first(), K::Query},
        takings(member_goods_takings, "member_goods_takings"),
        {add_commission_log_line, "add_commission_log_line",
         store_around({"日志表", "时间", "行为", "金额", "操作员", "类型"}) + QStringList{"提成人员"}, K::Write},
        {goods_takings_cash, "goods_takings_cash", goods_takings, K::Write},
        {goods_takings_pos, "goods_takings_pos", goods_takings, K::Write},
        {goods_takings_alipay, "goods_takings_alipay", goods_takings, K::Write},
        {goods_takings_wechat, "goods_takings_wechat", goods_takings, K::Write},
        {goods_takings_group_buy, "goods_takings_group_buy", goods_takings, K::Write},
        {sell_goods, "sell_goods", QStringList{A, S, "数量", A, S, "商品名称", "离线"}, K::Write},
    };
}

// The member checkout and points: the card read, the debit and its lines; notes; a card paying a sale.
QList<CommandEntry> member_checkout_entries() {
    using K = CommandKind;
    using namespace command;
    // The card number stands behind the last account and store pair in the lookups and in the
    // commands that change the card, but among the stored values in the consumption lines below.
    const QStringList card{"卡号"};
    // 消费说明 goes to 消费金额: the checkout writes its amount text there.
    const QStringList line{"卡号", "时间", "消费项目", "消费说明", "剩余项目", "卡片余额", "增加积分", "操作员"};
    // A points line leaves out 消费项目 and 消费说明, so it has six fields where the checkout line has
    // eight. With the table key in front, points_consumption has 11 values and member_consumption
    // 13; each copy has one fewer because it names no table.
    const QStringList points_line{"卡号", "时间", "剩余项目", "卡片余额", "增加积分", "操作员"};
    return {
        {delete_settlement, "delete_settlement", store_first({"日期", "商家名称", "票据号", "金额", "收银方式"}),
         K::PrivilegedWrite},
        {points_card, "points_card", store_first(card), K::Query},
        {spend_points, "spend_points", store_around({"消费积分"}) + card, K::Write},
        {points_consumption, "points_consumption", store_around(QStringList{"明细表"} + points_line), K::Write},
        {points_consumption_copy, "points_consumption_copy", store_around(points_line), K::Write},
        {checkout_card, "checkout_card", store_first(card), K::Query},
        {checkout_debit, "checkout_debit",
         store_around({"备注", "使用项目", "余额消费", "增加积分", "状态", "冻结理由"}) + QStringList{"卡号", "日期"},
         K::Write},
        {member_consumption, "member_consumption", store_around(QStringList{"明细表"} + line), K::Write},
        {member_consumption_copy, "member_consumption_copy", store_around(line), K::Write},
        takings(member_sale_takings, "member_sale_takings"),
        {add_note, "add_note", store_around({"日期", "录入者", "内容"}), K::Write},
        {card_balance, "card_balance", store_first(card), K::Query},
        {card_payment, "card_payment", store_around({"金额", "增加积分"}) + card, K::Write},
        {consumption_notice, "consumption_notice", store_first(), K::Query},
        {member_mobile, "member_mobile", store_first(card), K::Query},
        {check_card_password, "check_card_password", store_first({"卡号", "卡片密码"}), K::Query},
    };
}

// The store's online purchases (在线购买表), each known by its 编号, and the Alipay/WeChat payment lines.
QList<CommandEntry> online_entries() {
    using K = CommandKind;
    using namespace command;
    // Shared by issue_online_ticket and mark_online_refund, whose requests look alike except for
    // the command number. A change for one of them would alter the other too.
    const QStringList purchase{"购买日期", "购买人预留信息", "编号"};
    const QStringList day{"日期"};
    return {
        {online_purchases, "online_purchases", store_first(), K::Query},
        {issue_online_ticket, "issue_online_ticket", store_first(purchase), K::Write},
        {online_purchases_range, "online_purchases_range", store_first({"起始日期", "结束日期"}), K::Query},
        {file_online_refund, "file_online_refund",
         store_around({"时间", "支付凭证", "支付方式", "客户姓名", "客户电话"}) + QStringList{"编号"}, K::Write},
        {mark_online_refund, "mark_online_refund", store_first(purchase), K::Write},
        {payment_details, "payment_details", store_first(day), K::Query},
        {alipay_details, "alipay_details", store_first(day), K::Query},
        {wechat_details, "wechat_details", store_first(day), K::Query},
        {wechat_version, "wechat_version", store_first(), K::Query},
    };
}

QList<CommandEntry> make_catalogue() {
    using K = CommandKind;
    using namespace command;
    // Four commands carry this field. manager_check and manager_post are queries, while
    // manager_account and manager_password_match are marked BeforeLogin, so the kind rather than
    // the field tells them apart.
    const QString manager_password = QStringLiteral("管理密码");
    // change_item puts the old name in front of these three, between the account and store pairs.
    // Other changes that send an old name or number, such as modify_staff and replace_card, put it
    // at the very end.
    const QStringList item_fields{"项目名称", "项目价格", "项目折扣"};
    const QString month = QStringLiteral("月份"); // a month text: "2024年5月"
    // Commands that change a row mostly send the new values between the two account and store
    // pairs and the row's key behind them: set_card_state has 2 + 2 + 2 + 1 = 7 values.
    // edit_member adds eight old values after 卡号 and reaches 21. The 原 names have no entry in
    // rules_by_field, so the number and item rules apply to the new values and not to the old
    // ones.
    QList<CommandEntry> entries = {
        {add_log_line, "add_log_line",
         store_around({"日志表", "时间", "行为", "金额", "操作员", "类型"}), K::Write},
        {day_log_lines, "day_log_lines", QStringList{A, S, "日志表", "日期", "偏移"}, K::Query},
        {card_types, "card_types", store_first(), K::Query},
        {send_message, "send_message", store_around({"短信内容", "手机号"}), K::Write},
        {manager_check, "manager_check", store_first({manager_password}), K::Query},
        {receipt_stub_off, "receipt_stub_off", store_first(), K::Write},
        {receipt_stub_on, "receipt_stub_on", store_first(), K::Write},
        {set_icon_size, "set_icon_size", store_first({"图标大小"}), K::Write},
        {add_group_buy_code, "add_group_buy_code", store_around(kGroupBuyFields), K::Write},
        {day_line, "day_line", store_first({"日期"}), K::Query},
        {create_day_line, "create_day_line", store_around({"日期"}), K::Write},
        takings(sale_takings_cash, "sale_takings_cash"),
        takings(sale_takings_pos, "sale_takings_pos"),
        takings(sale_takings_alipay, "sale_takings_alipay"),
        takings(sale_takings_wechat, "sale_takings_wechat"),
        takings(sale_takings_group_buy, "sale_takings_group_buy"),
        {alipay_detail, "alipay_detail", store_around({"时间", "金额"}), K::Write},
        {wechat_detail, "wechat_detail", store_around({"时间", "金额"}), K::Write},
        {manager_post, "manager_post", store_first({manager_password}), K::Query},
        {change_card_password, "change_card_password", store_around({"卡密码"}) + QStringList{"卡号", "原卡片密码"},
         K::PrivilegedWrite},
        {recharge_card, "recharge_card", store_around({"金额", "赠送积分"}) + QStringList{"卡号"}, K::Write},
        {recharged_card, "recharged_card", store_first({"卡号"}), K::Query},
        {recharge_consumption, "recharge_consumption", consumption_fields({"明细表"}, {"增加积分"}), K::Write},
        {recharge_consumption_copy, "recharge_consumption_copy", consumption_fields({}, {"增加积分"}), K::Write},
        {version_notice, "version_notice", {A, S}, K::Query},
        {card_state, "card_state", store_first({"卡号"}), K::Query},
        {set_card_state, "set_card_state", store_around({"状态", "冻结理由"}) + QStringList{"卡号"}, K::PrivilegedWrite},
        {member_list, "member_list", store_first(), K::Query},
        {member_count, "member_count", store_first(), K::Query},
        {member_record, "member_record", store_first({"卡号"}), K::Query},
        {edit_member, "edit_member",
         store_around({"客户姓名", "客户手机号", "客户生日", "卡片余额", "积分", "办理日期", "到期日期", "包含项目"})
             + QStringList{"卡号", "原客户姓名", "原客户手机号", "原客户生日", "原卡片余额", "原积分", "原办理日期",
                           "原到期日期", "原包含项目"},
         K::PrivilegedWrite},
        {card_type_exists, "card_type_exists", store_first({"卡种名称"}), K::Query},
        {renewal_card, "renewal_card", store_first({"卡号"}), K::Query},
        {renew_card, "renew_card", store_around({"卡种名称", "金额"}) + QStringList{"卡号"}, K::Write},
        {renewal_consumption, "renewal_consumption", consumption_fields({"明细表"}), K::Write},
        {renewal_consumption_copy, "renewal_consumption_copy", consumption_fields({}), K::Write},
        {renewal_record, "renewal_record", store_around({"日期", "续费金额", "续费卡号", "接待客服"}), K::Write},
        {member_card, "member_card", store_first({"卡号"}), K::Query},
        {card_type_by_name, "card_type_by_name", store_first({"卡种名称"}), K::Query},
        {staff_names, "staff_names", store_first(), K::Query},
        {staff_list, "staff_list", store_first(), K::Query},
        {delete_staff, "delete_staff", store_first({"用户名", "姓名", "职务"}), K::PrivilegedWrite},
        {account_taken, "account_taken", store_first({"用户名"}), K::BeforeLogin},
        {manager_account, "manager_account", store_first({manager_password}), K::BeforeLogin},
        {add_staff, "add_staff", store_around({"用户名", "密码", "姓名", "职务"}), K::PrivilegedWrite},
        {modify_staff, "modify_staff", store_around({"用户名", "密码", "姓名", "职务"}) + QStringList{"原用户名"},
         K::PrivilegedWrite},
        {cashier_items, "cashier_items", store_first(), K::Query},
        {group_buy_range, "group_buy_range", store_first({"起始日期", "结束日期"}), K::Query},
        {group_buy_platform, "group_buy_platform", store_first({"类型", "起始日期", "结束日期"}), K::Query},
        {group_buy_day, "group_buy_day", store_first({"日期"}), K::Query},
        {group_buy_search, "group_buy_search", store_first({"团购码"}), K::Query},
        {member_page, "member_page", store_around({"偏移"}), K::Query},
        {maintenance_page, "maintenance_page", store_around({"偏移"}), K::Query},
        {member_search, "member_search", store_around({"卡号", "客户姓名", "客户手机号"}), K::Query},
        {maintenance_search, "maintenance_search", store_first({"查找内容"}), K::Query},
        {maintenance_prefix_search, "maintenance_prefix_search", store_first({"查找内容"}), K::Query},
        {follow_up, "follow_up", store_first({"卡号"}), K::Query},
        {save_follow_up, "save_follow_up", store_around({"维护详情"}) + QStringList{"卡号"}, K::Write},
        {card_lookup, "card_lookup", store_first({"卡号"}), K::Query},
        {replace_card, "replace_card", store_around({"新卡号"}) + QStringList{"原卡号"}, K::PrivilegedWrite},
        {replace_card_consumption, "replace_card_consumption", store_around({"明细表", "新卡号"}) + QStringList{"原卡号"},
         K::PrivilegedWrite},
        {replace_card_records, "replace_card_records", store_around({"新卡号"}) + QStringList{"原卡号"}, K::PrivilegedWrite},
        {item_list, "item_list", store_first(), K::Query},
        {add_item, "add_item", store_around(item_fields), K::PrivilegedWrite},
        {delete_item, "delete_item", store_first({"项目名称"}), K::PrivilegedWrite},
        {change_item, "change_item", store_around(QStringList{"原项目名称"} + item_fields), K::PrivilegedWrite},
        {merchant_names, "merchant_names", store_first(), K::Query},
        {day_accounts, "day_accounts", store_first({"日期"}), K::Query},
        {month_takings, "month_takings", store_first({month}), K::Query},
        {merchant_month, "merchant_month", store_first({month, "商家名称"}), K::Query},
        {ticket_records, "ticket_records", store_first({"票据号"}), K::Query},
        {service_items, "service_items", store_first(), K::Query},
        {hot_key_row, "hot_key_row", store_first(), K::Query},
        {hot_key_row_exists, "hot_key_row_exists", store_first(), K::Query},
        {create_hot_key_row, "create_hot_key_row", store_first(), K::Write},
        {save_hot_keys, "save_hot_keys", store_around(hot_key_setting_fields()), K::Write},
        {vouchers, "vouchers", store_first(), K::Query},
        {add_voucher, "add_voucher", store_around({"代金券名称", "代金券金额"}), K::PrivilegedWrite},
        {queried_log_lines, "queried_log_lines", QStringList{A, S, "日志表", "日期", "偏移"}, K::Query},
        {delete_voucher, "delete_voucher", store_first({"代金券名称", "代金券金额"}), K::PrivilegedWrite},
        {settlement_merchants, "settlement_merchants", store_first(), K::Query},
        {merchant_day_amounts, "merchant_day_amounts", store_first({"日期", "商家名称"}), K::Query},
        {add_settlement, "add_settlement", store_around({"日期", "商家名称", "票据号", "金额", "收银方式"}), K::Write},
        {item_names, "item_names", store_first(), K::Query},
        {add_package_ticket, "add_package_ticket", store_around(kTicketFields), K::PrivilegedWrite},
        {delete_package_ticket, "delete_package_ticket", store_first(kTicketFields), K::PrivilegedWrite},
        {package_tickets, "package_tickets", store_first(), K::Query},
        {add_count_card_type, "add_count_card_type", store_around(kCardTypeFields), K::PrivilegedWrite},
        {add_stored_value_card_type, "add_stored_value_card_type", store_around(kCardTypeFields), K::PrivilegedWrite},
        {add_period_card_type, "add_period_card_type", store_around(kCardTypeFields), K::PrivilegedWrite},
        {card_type_list, "card_type_list", store_first(), K::Query},
        {delete_card_type, "delete_card_type", store_first(kCardTypeColumns), K::PrivilegedWrite},
        {cashier_tickets, "cashier_tickets", store_first(), K::Query},
        {cashier_vouchers, "cashier_vouchers", store_first(), K::Query},
        {ticket_contents, "ticket_contents", store_first({"套票名称", "套票金额"}), K::Query},
        takings(voucher_takings, "voucher_takings"),
        {trial_card_takings, "trial_card_takings", store_first({"日期"}), K::Write},
        takings(walk_in_takings, "walk_in_takings"),
        {goods_sales_by_day, "goods_sales_by_day", store_first({month}), K::Query},
        {add_member, "add_member", member_fields(), K::Write},
        takings(card_issue_takings_cash, "card_issue_takings_cash"),
        takings(card_issue_takings_pos, "card_issue_takings_pos"),
        takings(card_issue_takings_alipay, "card_issue_takings_alipay"),
        takings(card_issue_takings_wechat, "card_issue_takings_wechat"),
        takings(card_issue_takings_group_buy, "card_issue_takings_group_buy"),
        {remaining_messages, "remaining_messages", store_first(), K::Query},
        {welcome_settings, "welcome_settings", store_first(), K::Query},
        {card_number_taken, "card_number_taken", store_first({"卡号"}), K::Query},
        {exit_notice, "exit_notice", store_first(), K::Write},
        {login, "login", store_first({"用户名", "密码"}), K::BeforeLogin},
        {manager_password_match, "manager_password_match", store_first({manager_password}), K::BeforeLogin},
        {register_staff, "register_staff", store_around({"用户名", "密码", "姓名", "职务"}), K::PrivilegedWrite},
        {display_settings, "display_settings", store_first(), K::Query},
        {hot_key_setting, "hot_key_setting", store_around({"快捷键名"}), K::Query},
        {clear_receipt_logo, "clear_receipt_logo", store_around({"备用1", "备用3"}), K::Write},
        {set_paper_width, "set_paper_width", store_around({"备用1", "备用3"}), K::Write},
        {picture_settings, "picture_settings", store_first(), K::Query},
        {settings_record, "settings_record", store_first(), K::Query},
        {create_settings_record, "create_settings_record", store_first(), K::Write},
        {export_right, "export_right", store_first(), K::Query},
        {member_export_page, "member_export_page", store_around({"偏移"}), K::Query},
        {set_float_cash, "set_float_cash", store_around({"金额"}) + QStringList{"日期"}, K::PrivilegedWrite},
        {consumption_records, "consumption_records", QStringList{A, S, "明细表", A, S, "卡号"}, K::Query},
        {card_sales_commission, "card_sales_commission", store_first({month}), K::Query},
        {renewal_commission, "renewal_commission", store_first({month}), K::Query},
        {service_commission, "service_commission", QStringList{A, S, "日志表", month}, K::Query},
        {birthday_page, "birthday_page", store_around({"偏移"}), K::Query},
    };
    // The order of these additions has no effect on the result, because the whole list is sorted
    // next. A new group needs its own line here, or its commands stay unknown to find_command.
    entries += message_entries();
    entries += locker_entries();
    entries += goods_entries();
    entries += member_checkout_entries();
    entries += online_entries();
    // Numbers have to be unique across all groups. std::sort promises no order between equal
    // elements, so with a number used twice it would not be settled which entry find_command
    // keeps.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return entries;
}

// Every place of a repeated name must carry the same value.
bool repeats_agree(const QStringList& names, const QStringList& values) {
    // Compares each pair of places that bear the same name. For account, store, account, store
    // with the values u1, 1, u1, 2 the stores at places 1 and 3 differ and the result is false.
    // values must be at least as long as names, which decode_request makes sure of before the
    // call.
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j] && values[i] != values[j])
                return false;
    return true;
}
} // namespace

// Both conditions are needed: a write does not count as paged even if it has the offset field, nor
// does a query without one.
bool CommandEntry::pages() const { return kind == CommandKind::Query && fields.contains(kPageOffsetField); }

namespace {
// Without a message the rule is reported by field_value_refusal in its general form, the field's
// name followed by "输入错误！".
FieldRule number(const NumberRule& rule, const QString& message = {}) { return {FieldKind::Number, rule, message}; }

const QHash<QString, FieldRule>& rules_by_field() {
    // Built at the first call and then shared. The key is the field name alone, so a rule added
    // for one command also applies wherever else that name occurs, unless field_rule makes an
    // exception. Inserting a name a second time would replace its earlier rule.
    static const QHash<QString, FieldRule> rules = [] {
        QHash<QString, FieldRule> by_name;
        for (const char* money : {"金额", "代金券金额", "项目价格", "续费金额", "消费金额", "卡种价格", "套票金额", "余额消费",
                                  "商品单价", "商品金额", "办卡价格"})
            by_name.insert(QString::fromUtf8(money), number(kMoneyRule));
        // A line's 剩余项目 says the card's items again, as the card holds them: it is checked where the
        // card's items are written.
        for (const char* items : {"包含项目", "卡种包含项目"})
            by_name.insert(QString::fromUtf8(items), {FieldKind::Items});
        // Read by the same item rule as the card's items, but with a message of its own for a
        // wrong list of uses.
        by_name.insert(QStringLiteral("使用项目"), {FieldKind::Items, {}, kUsesWrongMessage});
        for (const char* discount : {"卡种场内折扣", "卡种活动折扣"})
            by_name.insert(QString::fromUtf8(discount), number(kDiscountRule));
        // The closing true marks the value as optional: an empty 场内折扣 passes, as does an empty
        // 卡片余额 on the next line. Discounts entered through number() have to be filled in.
        by_name.insert(QStringLiteral("场内折扣"), {FieldKind::Number, kDiscountRule, {}, true});
        // Balance is a kind apart from Number because one fixed text, kUnchangedBalance, is
        // accepted in place of an amount.
        by_name.insert(QStringLiteral("卡片余额"), {FieldKind::Balance, kMoneyRule, {}, true});
        by_name.insert(QStringLiteral("收取租金"), number(kMoneyRule, QStringLiteral("金额填写错误！")));
        by_name.insert(QStringLiteral("项目折扣"), number(kDiscountRule, QStringLiteral("项目折扣输入错误！不打折请输入10")));
        by_name.insert(QStringLiteral("增加积分"), number(kPointsRule));
        by_name.insert(QStringLiteral("积分"), number(kPointsRule));
        by_name.insert(QStringLiteral("赠送积分"), number(kPointsRule, QStringLiteral("请正确输入积分！")));
        by_name.insert(QStringLiteral("消费积分"), number(kPointsRule, QStringLiteral("请输入正数积分值")));
        by_name.insert(QStringLiteral("卡种使用期限"), number(kMonthsRule, QStringLiteral("卡种使用期限必须是整数月！")));
        by_name.insert(QStringLiteral("租赁期限"), number(kCountRule, QStringLiteral("请填写办理期限，例如20天！")));
        by_name.insert(QStringLiteral("商品库存"), number(kCountRule));
        // Has its own lower end of 1, so a quantity of 0 is refused, and borrows only the upper
        // end from kCountRule. If that limit is raised, quantities follow it.
        by_name.insert(QStringLiteral("数量"), number({0, {1, kCountRule.range.most}}, QStringLiteral("数量必须是不小于1的整数！")));
        by_name.insert(QStringLiteral("柜子数量"), number(kCountRule, QStringLiteral("请输入柜子数量！")));
        // 0 is within the range, so a first page can be asked for with offset 0.
        by_name.insert(kPageOffsetField, number({0, {0, 999999999999999}}, QStringLiteral("偏移错误")));
        by_name.insert(QStringLiteral("图标大小"), number({0, {kLeastIconSize, kMostIconSize}}));
        // The range applies to the figures alone; follows_field_rule takes the trailing 年 off
        // before it looks at them.
        by_name.insert(QStringLiteral("年份"), {FieldKind::Year, kYearRule, QStringLiteral("年份错误")});
        return by_name;
    }();
    return rules;
}
} // namespace

FieldRule field_rule(const CommandEntry& entry, const QString& field) {
    // These name a stored row by the values it holds, which are matched, not booked: a row stored in an
    // older form can still be found and deleted.
    using namespace command;
    // The exemption goes by command, not by field: 代金券金额 must follow the money rule in add_voucher
    // but is left unchecked in delete_voucher. A further command that finds a row by its stored
    // values belongs in this set.
    static const QSet<int> row_keys{delete_settlement, delete_voucher, delete_package_ticket, delete_card_type,
                                    ticket_contents};
    if (row_keys.contains(entry.number))
        return {};
    // A points line takes the points spent off: "-" and the points.
    const bool points_line = entry.number == points_consumption || entry.number == points_consumption_copy;
    // Applies to the two points commands alone. In a checkout or recharge line the same field
    // keeps the rule of the common table, so this test has to come before the lookup.
    if (points_line && field == QStringLiteral("增加积分"))
        return number(kPointsChangeRule);
    // A name without an entry gets a default-made rule from the hash, not an error. A new field
    // that holds a number therefore needs its own line in rules_by_field to be checked as one.
    return rules_by_field().value(field);
}

bool follows_field_rule(const FieldRule& rule, const QString& value) {
    // Tested before the kind, so an optional field left empty is accepted without being read as a
    // number.
    if (rule.may_be_empty && value.isEmpty())
        return true;
    switch (rule.kind) {
    case FieldKind::Text: return true;
    case FieldKind::Number: return ruled_number(value, rule.number).has_value();
    // The fixed text is compared first and exactly; anything else has to be a number within the
    // rule.
    case FieldKind::Balance: return value == kUnchangedBalance || ruled_number(value, rule.number).has_value();
    case FieldKind::Items: return included_items_rule(value).has_value();
    case FieldKind::Year:
        // "2024年" loses its last character and 2024 is checked against the year rule. "2024"
        // without the ending is refused before any number is read, and so is an empty text.
        return value.endsWith(QStringLiteral("年")) && ruled_number(value.chopped(1), rule.number).has_value();
    }
    // Reached only by a kind without a case above. It refuses, so a new kind lets nothing through
    // until its case is written.
    return false;
}

// Goes through the fields in the entry's order and returns the message for the first value that
// breaks its rule; later ones are not reported. An empty result means that all of them passed. A
// repeated name is checked again with the same value, which cannot change the outcome.
QString field_value_refusal(const CommandEntry& entry, const NamedFields& values) {
    for (const QString& field : entry.fields) {
        const FieldRule rule = field_rule(entry, field);
        if (!follows_field_rule(rule, values.value(field)))
            return rule.message.isEmpty() ? field + QStringLiteral("输入错误！") : rule.message;
    }
    return {};
}

// Made at the first call and constant from then on. find_command keeps pointers to its elements,
// so the list must stay where it is and must not be changed after it has been built.
const QList<CommandEntry>& command_catalogue() {
    static const QList<CommandEntry> entries = make_catalogue();
    return entries;
}

// Every request looks its command up: by number, in a table made once, the first entry of a number
// as the catalogue lists them.
const CommandEntry* find_command(int number) {
    // Stores addresses of the catalogue's own elements instead of copies. They remain valid
    // because that list is static and constant, so callers may keep the returned pointer but do
    // not own it.
    static const QHash<int, const CommandEntry*> by_number = [] {
        QHash<int, const CommandEntry*> entries;
        for (const CommandEntry& entry : command_catalogue())
            if (!entries.contains(entry.number))
                entries.insert(entry.number, &entry);
        return entries;
    }();
    // An unknown number gives nullptr. decode_request turns that into a refusal, catalogue_entry
    // into the end of the program.
    return by_number.value(number, nullptr);
}

// For numbers the program itself uses, where a lack of an entry is a programming mistake: qFatal
// ends the process, so the reference returned is valid. A number that arrives in a request belongs
// in find_command, which lets the caller refuse it.
const CommandEntry& catalogue_entry(int number) {
    const CommandEntry* entry = find_command(number);
    if (!entry)
        qFatal("command %d has no catalogue entry", number);
    return *entry;
}

// Command 7 with the values a and b becomes "{7}{a}{b}". An empty list gives "{7}{}", which reads
// back as one empty value, not as none. Nothing is escaped, so a value must not contain the
// separator "}{".
QString build_request_text(int command, const QStringList& fields) {
    return QStringLiteral("{") + QString::number(command) + QStringLiteral("}{") + fields.join(QStringLiteral("}{"))
        + QStringLiteral("}");
}

QString encode_request(const CommandEntry& entry, const NamedFields& values) {
    QStringList texts;
    // A name that stands twice in the entry is looked up twice and sends the same value, which is
    // what repeats_agree expects at the other end. The caller has to supply a value under each of
    // the entry's names.
    for (const QString& field : entry.fields)
        texts << values.value(field);
    return build_request_text(entry.number, texts);
}

// Returns the name of the first field whose value could be confused with the braces of the
// request, or an empty text. A value "a}{b" would be read back as two values and upset the count.
// A brace at the start or a closing one at the end is refused as well, while one inside, as in
// "a}b", passes. Meant to be asked before encode_request, which writes values as they are.
QString field_breaking_split(const CommandEntry& entry, const NamedFields& values) {
    for (const QString& field : entry.fields) {
        const QString value = values.value(field);
        if (value.contains(QStringLiteral("}{")) || value.startsWith(u'{') || value.endsWith(u'}'))
            return field;
    }
    return {};
}

std::expected<DecodedRequest, QString> decode_request(const QString& text) {
    // "{}" is too short and refused here; "{5}" is the shortest text that goes on, a number
    // without any values. The test also guarantees that the first and last characters cut off
    // below are the outer braces.
    if (text.size() < 3 || !text.startsWith(u'{') || !text.endsWith(u'}'))
        return std::unexpected(kMalformedRequestMessage);
    // Empty parts are kept, so "{5}{a}{}" yields 5, a and an empty value. Dropping them would
    // shift later values to the wrong names.
    QStringList values = text.mid(1, text.size() - 2).split(QStringLiteral("}{"));
    bool number_ok = false;
    // The split returns at least one part, so there is a first one to take. Afterwards values
    // holds just the fields, in line with the entry's list. Text that is no whole number, or one
    // too large for an int, clears number_ok.
    const int number = values.takeFirst().toInt(&number_ok);
    if (!number_ok || number < 0)
        return std::unexpected(kMalformedRequestMessage);
    const CommandEntry* entry = find_command(number);
    if (!entry)
        return std::unexpected(QStringLiteral("未知指令 %1").arg(number));
    // Has to come before the two steps below, since both use one index for the entry's names and
    // the values. It also catches a value that contained the separator and fell into two.
    if (values.size() != entry->fields.size())
        return std::unexpected(QStringLiteral("指令 %1 的字段数不对").arg(number));
    // A repeated name with two different values refuses the whole request, so one store cannot be
    // named in the first pair and another in the second. Without this the loop below would
    // silently keep the last value.
    if (!repeats_agree(entry->fields, values))
        return std::unexpected(kWrongStoreMessage);
    DecodedRequest request{entry, {}};
    // Repeated names end up as one stored value, and nothing is lost because they have just been
    // found equal. The values are not yet checked against their field rules; that is left to
    // field_value_refusal.
    for (int i = 0; i < values.size(); ++i)
        request.fields.insert(entry->fields[i], values[i]);
    return request;
}
