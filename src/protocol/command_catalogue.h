#pragma once
// Every command of the store server: its number, a name, its fields by name in wire order and its kind.
// The front desk builds its requests from here and the server decodes them by the same entry, so the
// order of a command's fields is written down in this one place (docs/protocol.md lists it).
#include "core/field_rules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>

enum class CommandKind {
    BeforeLogin,     // served before login too: login and registration checks
    Query,           // a logged-in session of the store named by the identity fields; reads only
    Write,           // as Query; applied once per request id
    PrivilegedWrite, // a write that needs the server's own recent approval of the manager password
};

struct CommandEntry {
    int number;
    QString name;
    QStringList fields;
    CommandKind kind;
    bool writes() const { return kind == CommandKind::Write || kind == CommandKind::PrivilegedWrite; }
    // A paged list: its field 偏移 names the first row of the page (0 first); each reply names the next.
    bool pages() const;
};

// The field of a paged command that asks for a page: the row offset of its first row.
inline const QString kPageOffsetField = QStringLiteral("偏移");

// A request's values by field name. The identity fields (授权账号, 授权门店) stand more than once in
// most commands; each place of a name carries the one value.
using NamedFields = QHash<QString, QString>;

// The command numbers, by name.
namespace command {
inline constexpr int manager_check = 9;
inline constexpr int add_log_line = 1;
inline constexpr int day_log_lines = 3;
inline constexpr int card_types = 4;
inline constexpr int send_message = 8;
inline constexpr int receipt_stub_off = 32;
inline constexpr int receipt_stub_on = 33;
inline constexpr int set_icon_size = 34;
inline constexpr int add_group_buy_code = 26;
inline constexpr int rent_long_term_locker = 35;
inline constexpr int day_line = 36;
inline constexpr int create_day_line = 37;
inline constexpr int sale_takings_cash = 38;
inline constexpr int sale_takings_pos = 39;
inline constexpr int sale_takings_alipay = 40;
inline constexpr int sale_takings_wechat = 41;
inline constexpr int sale_takings_group_buy = 42;
inline constexpr int alipay_detail = 43;
inline constexpr int wechat_detail = 44;
inline constexpr int manager_post = 47;
inline constexpr int change_card_password = 49;
inline constexpr int recharge_card = 50;
inline constexpr int recharged_card = 51;
inline constexpr int recharge_consumption = 52;
inline constexpr int recharge_consumption_copy = 53;
inline constexpr int version_notice = 54;
inline constexpr int card_state = 61;
inline constexpr int set_card_state = 62;
inline constexpr int locker_counts = 79;
inline constexpr int rent_locker = 80;
inline constexpr int take_back_locker = 81;
inline constexpr int damage_locker = 82;
inline constexpr int locker_grid = 83;
inline constexpr int long_term_lockers = 84;
inline constexpr int take_back_long_term_locker = 85;
inline constexpr int damage_long_term_locker = 86;
inline constexpr int member_list = 63;
inline constexpr int member_record = 66;
inline constexpr int edit_member = 67;
inline constexpr int card_type_exists = 68;
inline constexpr int renewal_card = 69;
inline constexpr int renew_card = 70;
inline constexpr int renewal_consumption = 72;
inline constexpr int renewal_consumption_copy = 73;
inline constexpr int renewal_record = 74;
inline constexpr int member_card = 75;
inline constexpr int card_type_by_name = 76;
inline constexpr int staff_names = 77;
inline constexpr int staff_list = 87;
inline constexpr int delete_staff = 88;
inline constexpr int account_taken = 89;
inline constexpr int manager_account = 90;
inline constexpr int add_staff = 91;
inline constexpr int modify_staff = 92;
inline constexpr int cashier_items = 94;
inline constexpr int group_buy_range = 100;
inline constexpr int group_buy_platform = 101;
inline constexpr int group_buy_day = 102;
inline constexpr int group_buy_search = 103;
inline constexpr int member_page = 104;
inline constexpr int maintenance_page = 105;
inline constexpr int member_search = 106;
inline constexpr int maintenance_search = 113;
inline constexpr int maintenance_prefix_search = 114;
inline constexpr int follow_up = 115;
inline constexpr int save_follow_up = 116;
// A lost card's member moved to a new card number, with its records.
inline constexpr int card_lookup = 109;
inline constexpr int replace_card = 110;
inline constexpr int replace_card_consumption = 111;
inline constexpr int replace_card_records = 112;
inline constexpr int item_list = 121;
inline constexpr int add_item = 122;
inline constexpr int delete_item = 123;
inline constexpr int change_item = 124;
inline constexpr int merchant_names = 129;
inline constexpr int day_accounts = 130;
inline constexpr int month_takings = 131;
inline constexpr int merchant_month = 132;
inline constexpr int ticket_records = 133;
inline constexpr int service_items = 134;
inline constexpr int hot_key_row = 135;
inline constexpr int hot_key_row_exists = 136;
inline constexpr int create_hot_key_row = 137;
inline constexpr int save_hot_keys = 138;
inline constexpr int vouchers = 140;
inline constexpr int add_voucher = 141;
inline constexpr int delete_voucher = 142;
inline constexpr int settlement_merchants = 144;
inline constexpr int merchant_day_amounts = 145;
inline constexpr int add_settlement = 149;
inline constexpr int item_names = 150;
inline constexpr int add_package_ticket = 151;
inline constexpr int delete_package_ticket = 152;
inline constexpr int package_tickets = 153;
inline constexpr int add_count_card_type = 154;
inline constexpr int add_stored_value_card_type = 155;
inline constexpr int add_period_card_type = 156;
inline constexpr int card_type_list = 157;
inline constexpr int delete_card_type = 158;
inline constexpr int queried_log_lines = 143;
inline constexpr int cashier_tickets = 191;
inline constexpr int cashier_vouchers = 192;
inline constexpr int ticket_contents = 193;
inline constexpr int voucher_takings = 194;
inline constexpr int trial_card_takings = 195;
inline constexpr int walk_in_takings = 196;
inline constexpr int goods_sales_by_day = 181;
inline constexpr int sms_balance_on_open = 159;
inline constexpr int reminder_settings = 160;
inline constexpr int welcome_reminder_set = 161;
inline constexpr int clear_welcome_reminder = 162;
inline constexpr int create_welcome_reminder = 163;
inline constexpr int replace_welcome_reminder = 164;
inline constexpr int birthday_reminder_set = 165;
inline constexpr int save_birthday_reminder = 166;
inline constexpr int clear_expiry_reminder = 168;
inline constexpr int create_expiry_reminder = 169;
inline constexpr int replace_expiry_reminder = 170;
inline constexpr int sms_balance = 172;
inline constexpr int member_mobile_page = 173;
inline constexpr int mass_send_message = 174;
inline constexpr int add_member = 197;
inline constexpr int card_issue_takings_cash = 198;
inline constexpr int card_issue_takings_pos = 199;
inline constexpr int card_issue_takings_alipay = 200;
inline constexpr int card_issue_takings_wechat = 201;
inline constexpr int card_issue_takings_group_buy = 202;
inline constexpr int remaining_messages = 203;
inline constexpr int welcome_settings = 204;
inline constexpr int card_number_taken = 205;
inline constexpr int exit_notice = 207;
inline constexpr int login = 222;
inline constexpr int manager_password_match = 223;
inline constexpr int register_staff = 224;
inline constexpr int display_settings = 225;
inline constexpr int hot_key_setting = 227;
inline constexpr int birthday_reminder_text = 228;
inline constexpr int birthday_members = 229;
inline constexpr int drop_reminded_year = 230;
inline constexpr int reminded_year = 231;
inline constexpr int create_reminded_year = 232;
inline constexpr int birthday_reminded = 233;
inline constexpr int send_reminder = 234;
inline constexpr int add_birthday_reminded = 235;
inline constexpr int expiry_reminder_text = 236;
inline constexpr int expiry_members = 237;
inline constexpr int expiry_reminded = 238;
inline constexpr int add_expiry_reminded = 239;
inline constexpr int clear_receipt_logo = 247;
inline constexpr int set_paper_width = 248;
inline constexpr int picture_settings = 250;
inline constexpr int create_lockers = 801;
inline constexpr int delete_locker = 802;
inline constexpr int send_trial_message = 811;
inline constexpr int server_hour = 812;
inline constexpr int member_count = 813;
inline constexpr int settings_record = 30;
inline constexpr int create_settings_record = 31;
inline constexpr int export_right = 64;
inline constexpr int member_export_page = 65;
inline constexpr int set_float_cash = 139;
inline constexpr int consumption_records = 56;
inline constexpr int card_sales_commission = 126;
inline constexpr int renewal_commission = 127;
inline constexpr int service_commission = 128;
inline constexpr int birthday_page = 171;
// Goods and the supermarket checkout.
inline constexpr int goods_outbound = 46;
inline constexpr int change_goods = 48;
inline constexpr int goods_categories = 175;
inline constexpr int goods_list = 176;
inline constexpr int goods_by_name = 177;
inline constexpr int goods_by_bar_code = 178;
inline constexpr int add_goods = 179;
inline constexpr int checkout_goods = 182;
inline constexpr int member_goods_takings = 183;
inline constexpr int add_commission_log_line = 184;
inline constexpr int goods_takings_cash = 185;
inline constexpr int goods_takings_pos = 186;
inline constexpr int goods_takings_alipay = 187;
inline constexpr int goods_takings_wechat = 188;
inline constexpr int goods_takings_group_buy = 189;
inline constexpr int sell_goods = 190;
// The member checkout, points, notes, card payments and the settlement delete.
inline constexpr int delete_settlement = 45;
inline constexpr int points_card = 57;
inline constexpr int spend_points = 58;
inline constexpr int points_consumption = 59;
inline constexpr int points_consumption_copy = 60;
inline constexpr int checkout_card = 95;
inline constexpr int checkout_debit = 96;
inline constexpr int member_consumption = 97;
inline constexpr int member_consumption_copy = 98;
inline constexpr int member_sale_takings = 99;
inline constexpr int add_note = 120;
inline constexpr int card_balance = 147;
inline constexpr int card_payment = 148;
inline constexpr int consumption_notice = 245;
inline constexpr int member_mobile = 246;
inline constexpr int check_card_password = 803;
inline constexpr int online_purchases = 22;
inline constexpr int issue_online_ticket = 23;
inline constexpr int online_purchases_range = 25;
inline constexpr int file_online_refund = 7;
inline constexpr int mark_online_refund = 2;
inline constexpr int payment_details = 27;
inline constexpr int alipay_details = 28;
inline constexpr int wechat_details = 29;
inline constexpr int wechat_version = 93;
} // namespace command

// What a field's value must be, checked the same on the front desk (before a request is written,
// sent or queued) and on the server (before any command runs): numbers of their rule
// (core/field_rules.h); a card's balance, which may also be, on a consumption line that left the card
// as it was (a replaced card's fee), kUnchangedBalance; an included-items text entry by entry; a year
// text ("2024年"). A few may be empty: a card without a balance (as the member edit may leave it), a
// card issued from a type without an in-store discount.
enum class FieldKind { Text, Number, Balance, Items, Year };
struct FieldRule {
    FieldKind kind = FieldKind::Text;
    NumberRule number{0, {0, 0}};
    QString message; // the refusal, "<field>输入错误！" when empty
    bool may_be_empty = false;
};
inline const QString kUnchangedBalance = QStringLiteral("未改变");
// The rule of the entry's field: by the field's name, except where a command says its own (the
// commands that name a stored row by its values take them as they are).
FieldRule field_rule(const CommandEntry& entry, const QString& field);
// Whether the value keeps the rule.
bool follows_field_rule(const FieldRule& rule, const QString& value);
// The refusal for the first of the entry's fields whose value breaks its rule; empty when none does.
QString field_value_refusal(const CommandEntry& entry, const NamedFields& values);

// The entries in number order.
const QList<CommandEntry>& command_catalogue();
// nullptr for a number that is no command.
const CommandEntry* find_command(int number);
// The entry of a number that the program itself names; a number without an entry is a programming
// fault and stops the program.
const CommandEntry& catalogue_entry(int number);

// "{N}{field}{field}…{field}": the text form of a request.
QString build_request_text(int command, const QStringList& fields);
// The entry's fields in order, each taken from `values` by name (the empty text when `values` has none).
QString encode_request(const CommandEntry& entry, const NamedFields& values);

// The first of the entry's fields whose value would change how the request text splits ("}{" inside,
// "{" first or "}" last); empty when every value keeps its place.
QString field_breaking_split(const CommandEntry& entry, const NamedFields& values);

struct DecodedRequest {
    const CommandEntry* entry = nullptr;
    NamedFields fields;
};
// The command and its fields by name. Refused with the text the client is shown: not of the form
// "{N}{…}", no such command, the wrong number of fields, or identity fields whose repeats differ.
std::expected<DecodedRequest, QString> decode_request(const QString& text);

// Refusals of decode_request.
inline const QString kMalformedRequestMessage = QStringLiteral("请求格式错误");
inline const QString kWrongStoreMessage = QStringLiteral("门店身份不符");
// The refusal of a command that needs a live operator session; the front desk then asks the operator
// to log in again.
inline const QString kLoginNeededMessage = QStringLiteral("请先登录");
// The refusal of a batch holding a command that is no write before its last text.
inline const QString kQueryInsideBatchMessage = QStringLiteral("批量请求中只有最后一条可以是查询");
// The refusal of a request whose texts are no GBK (they are never altered to fit).
inline const QString kUndecodableTextMessage = QStringLiteral("请求文字不是有效的GBK编码");
