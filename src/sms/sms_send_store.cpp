/*
 * Turns each text-message request into server calls and hands failures back as error values
 * instead of showing them. Numbers from the member pages and from a file pass through the same
 * add_number filter, so both sources agree on what is valid. The trial and the mass sending each
 * build a WriteOperation, commit it and then disconnect, whether or not the commit succeeded.
 */
#include "sms/sms_send_store.h"

#include "core/gbk_text.h"
#include "core/number_text.h"
#include "core/sms_rules.h"
#include "core/text_helpers.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/staff_store.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const QString kText = QStringLiteral("短信内容");

// Message texts travel percent-encoded as UTF-8, as the welcome message does.
QString wire_text(const QString& text) { return percent_encode(text, false, true); }

// Keeps the text mobile_number returns, not the raw one; an empty return means invalid and only
// raises the count. Duplicates are kept, so a number met twice is listed twice.
void add_number(MobileNumbers& found, const QString& text) {
    const QString number = mobile_number(text);
    if (number.isEmpty())
        ++found.invalid;
    else
        found.numbers << number;
}
} // namespace

namespace sms {

Result<SmsBalance> balance(StoreSession& session, BalanceRead read) {
    const auto reply =
        query_once(session, read == BalanceRead::on_opening ? command::sms_balance_on_open : command::sms_balance);
    if (!reply)
        return std::unexpected(reply.error());
    return SmsBalance{text_to_number(reply->field(QStringLiteral("短信条数"))), reply->field(QStringLiteral("短信群发价格"))};
}

Result<void> send_trial(StoreSession& session, const QString& full_text, const QString& mobile) {
    WriteOperation operation(session);
    operation.add(command::send_trial_message, {{kText, wire_text(full_text)}, {QStringLiteral("手机号"), mobile}});
    const auto sent = operation.commit();
    disconnect_server();
    return sent;
}

Result<MobileNumbers> member_mobile_numbers(StoreSession& session) {
    MobileNumbers found;
    const auto read = read_pages(session, command::member_mobile_page, {}, [&](const RecordSet& page) {
        ++found.pages;
        for (int row = 0; row < page.record_count(); ++row)
            add_number(found, page.field_of(row, member_columns::mobile));
        // User input is handled here too, so a caller's own slots may run before this function
        // returns.
        QCoreApplication::processEvents();
    });
    // A failure on a later page also discards the numbers gathered so far.
    if (!read)
        return std::unexpected(read.error());
    return found;
}

Result<MobileNumbers> read_number_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("号码文件无法读取"));
    MobileNumbers found;
    // Splitting at LF leaves the CR of a CRLF line in place; trimmed() serves only the test for
    // blank lines.
    for (const QString& line : from_gbk(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            add_number(found, line);
    }
    return found;
}

Result<void> send_mass(StoreSession& session, const QString& manager_password, const MassSending& sending) {
    // The server's approval of the password lasts a short while: it is asked for right before.
    if (auto approved = staff::check_manager_password(session, manager_password); !approved)
        return approved;
    WriteOperation operation(session);
    operation.add(command::mass_send_message,
                  {{kText, wire_text(sending.full_text)}, {QStringLiteral("号码"), join_mobile_numbers(sending.numbers)}});
    // Content "Hi" with a total of 3 gives "Hi数量: 3", which both log texts carry behind their own
    // prefix.
    const QString tail = sending.content + QStringLiteral("数量: ") + QString::number(sending.total);
    add_operation_log(operation, QStringLiteral("短信群发:") + tail, QStringLiteral("短信群发-") + tail,
                      QStringLiteral("0"), QStringLiteral("短信群发"), LocalLogRow::always);
    const auto sent = operation.commit();
    disconnect_server();
    return sent;
}

} // namespace sms
