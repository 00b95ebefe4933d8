#include "members/card_issue_payment.h"

#include "app/messages.h"
#include "checkout/booking.h"
#include "core/byte_buffers.h"
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/number_text.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/operation_log.h"
#include "data/table_definitions.h"
#include "members/card_password.h"
#include "platform/ftp_client.h"
#include "platform/off_gui_thread.h"
#include "platform/print_device.h"
#include "printing/card_issue_receipt.h"
#include "printing/receipt_layout.h"
#include "sms/message_length.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

const QString kDuplicateCardMessage = QStringLiteral("卡号重复，请重新输入");
const QString kCardIssuedMessage = QStringLiteral("会员办理成功！");

namespace {
// Everything the confirm computes once, before any record is built.
struct IssueValues {
    PaymentMethod method = PaymentMethod::cash;
    QDate issue_date;
    QString issue_text;
    QString expiry_text;
    QString balance;
    QString password_hash;
    QString photo_name;
    QString account;
    QString store;
    QString operator_name;
};

void tell(CardIssueOutcome& outcome, const QString& text) {
    outcome.message = text;
    show_message(text);
}

IssueValues issue_values(const CardIssueInput& input, PaymentMethod method) {
    const RuntimeValues& runtime_values = runtime();
    IssueValues v;
    v.method = method;
    v.issue_date = input.issue_date.isValid() ? input.issue_date : QDate::currentDate();
    v.issue_text = date_text(v.issue_date);
    v.expiry_text = card_expiry_date(v.issue_date, input.months);
    v.balance = card_opening_balance(input.card_kind, input.price);
    v.password_hash = card_password_text(input.card_password);
    v.account = runtime_values.store_account;
    v.store = runtime_values.store_name;
    v.photo_name = member_photo_name(v.account, v.store, input.card_number);
    v.operator_name = runtime_values.operator_name;
    return v;
}

// The member row in 会员资料表 order, as the local table holds it.
QStringList member_row(const CardIssueInput& in, const IssueValues& v) {
    return {in.card_number, in.customer_name, in.mobile, in.birthday, in.reception_staff, in.remark,
            v.password_hash, in.card_name, in.card_kind, in.amount, v.issue_text, v.expiry_text,
            in.in_store_discount, in.included_items, v.balance, QStringLiteral("正常"), QStringLiteral("0"),
            v.operator_name, v.account, v.store, QString(), QString(), v.photo_name};
}

// 197 carries the row's first fifteen values; the server sets 状态 and 积分 itself.
void add_member_record(WriteOperation& operation, const CardIssueInput& in, const IssueValues& v) {
    const QStringList row = member_row(in, v);
    operation.add(197, QStringList{v.account, v.store} + row.mid(0, 15)
                           + QStringList{v.operator_name, v.account, v.store, v.photo_name});
    operation.after_commit([row] {
        LocalTable table;
        if (table.open(local_table_path(table_names::members), table_password()))
            table.append(row);
    });
}

void add_log_line(WriteOperation& operation, const CardIssueInput& in) {
    const QString tail = in.card_kind + QStringLiteral(" 卡号:") + in.card_number + QStringLiteral(" 办卡价格:")
                         + in.amount;
    add_operation_log(operation, QStringLiteral("新增会员卡:") + tail, QStringLiteral("新增会员卡-") + tail,
                      in.amount, QStringLiteral("办理会员/") + in.payment_method, LocalLogRow::always);
}

// Online only: the welcome message when the store has set one and has messages left for it.
void add_welcome_message(WriteOperation& operation, const CardIssueInput& in, const IssueValues& v) {
    const auto quota = request_record_set(build_request_text(203, identity_fields()));
    if (!quota)
        return;
    const double remaining = text_to_number(quota->field_of(0, QStringLiteral("短信条数")));
    const auto settings = request_record_set(build_request_text(204, identity_fields()));
    if (!settings)
        return;
    const QString welcome = settings->field_of(0, QStringLiteral("会员办理提醒"));
    const QString signature = settings->field_of(0, QStringLiteral("会员办理提醒签名"));
    const QString message = message_preview(signature, welcome);
    if (welcome.isEmpty() || signature.isEmpty() || remaining < text_message_count(message))
        return;
    operation.add(8, {v.account, v.store, print_receipt_helper2(message), in.mobile, v.account, v.store});
}

// Keeps the taken picture as the member's photo and, online, puts it on the photo server. An empty
// result means done; otherwise the text that tells the operator why not.
QString save_photo(const CardIssueInput& in, const IssueValues& v) {
    if (v.photo_name.isEmpty())
        return QStringLiteral("会员照片保存失败：卡号不能用作照片文件名");
    const QString path = QDir(member_photo_folder()).filePath(v.photo_name);
    QDir().mkpath(member_photo_folder());
    if (QFileInfo(in.photo_file).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        QFile::remove(path);
        if (!QFile::copy(in.photo_file, path))
            return QStringLiteral("会员照片保存失败");
    }
    if (runtime().offline_mode)
        return {};
    const QString remote = member_photo_remote_name(v.account, v.store, in.card_number);
    FtpResult uploaded;
    run_off_gui_thread([&] { uploaded = ftp_upload_file(path, remote); });
    return uploaded.ok ? QString() : QStringLiteral("会员照片上传失败：") + uploaded.error;
}

QString print_receipt(const CardIssueInput& in, const IssueValues& v) {
    const CardIssueReceipt receipt{v.store,         in.card_name, in.card_kind, in.card_number,
                                   in.amount,       in.customer_name, in.mobile, v.issue_text,
                                   v.expiry_text,   time_text(),  v.operator_name};
    PrintDevice device;
    QString failure;
    print_issue_receipt(device, receipt, {v.account, v.store, runtime().stub_flag}, &failure);
    return failure;
}

} // namespace

QString card_expiry_date(const QDate& issue_date, const QString& months) {
    return date_text(issue_date.addMonths(months.trimmed().toInt()));
}

QString card_opening_balance(const QString& card_kind, const QString& price) {
    return card_kind == QStringLiteral("储值卡") ? price : QStringLiteral("0");
}

QString member_photo_name(const QString& account, const QString& store, const QString& card_number) {
    const QString stem = account + store + card_number;
    const QString name = stem + QStringLiteral(".jpg");
    return !stem.isEmpty() && is_valid_remote_name(name) ? name : QString();
}

QString member_photo_remote_name(const QString& account, const QString& store, const QString& card_number) {
    if (member_photo_name(account, store, card_number).isEmpty())
        return {};
    QString name = base64_encode(to_gbk(account + store + card_number));
    name.replace(QLatin1Char('+'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".jpg");
}

std::optional<bool> local_card_number_taken(const QString& card_number) {
    LocalTable table;
    if (!table.open(local_table_path(table_names::members), table_password())) {
        show_message(table.error_text());
        return std::nullopt;
    }
    QCoreApplication::processEvents();
    for (bool found = table.go_to(1); found; found = table.skip())
        if (is_store_record(table)
            && table.field(QStringLiteral("卡号")) == card_number)
            return true;
    return false;
}


bool issue_member_card(const CardIssueInput& input, CardIssueOutcome* outcome_out) {
    CardIssueOutcome local_outcome;
    CardIssueOutcome& outcome = outcome_out ? *outcome_out : local_outcome;
    outcome = {};
    const auto method = payment_method_from_text(input.payment_method);
    if (!method) {
        tell(outcome, QStringLiteral("请选择收款方式！"));
        return false;
    }
    const bool offline = runtime().offline_mode;
    // Online the server refuses a taken number when the member record arrives.
    if (offline && local_card_number_taken(input.card_number).value_or(false)) {
        tell(outcome, kDuplicateCardMessage);
        return false;
    }
    const IssueValues values = issue_values(input, *method);
    WriteOperation operation;
    add_member_record(operation, input, values);
    add_log_line(operation, input);
    if (!add_booking(operation, {values.method, input.amount, values.issue_date, kCardIssueTakings, true}))
        return false;
    if (!offline)
        add_welcome_message(operation, input, values);
    if (!operation.commit()) {
        const QString reason = offline ? QString() : last_reply_message();
        tell(outcome, reason.isEmpty() ? QStringLiteral("会员办理失败！") : reason);
        return false;
    }
    if (!input.photo_file.isEmpty()) {
        outcome.photo_error = save_photo(input, values);
        if (!outcome.photo_error.isEmpty())
            tell(outcome, outcome.photo_error);
    }
    outcome.receipt_error = print_receipt(input, values);
    outcome.success = true;
    tell(outcome, kCardIssuedMessage);
    return true;
}
