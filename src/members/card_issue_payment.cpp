#include "members/card_issue_payment.h"

#include "app/messages.h"
#include "core/date_text.h"
#include "core/file_names.h"
#include "data/local_files.h"
#include "platform/ftp_client.h"
#include "platform/off_gui_thread.h"
#include "platform/print_device.h"
#include "printing/card_issue_receipt.h"

#include <QDir>
#include <QFile>

namespace {
void tell(CardIssueOutcome& outcome, const QString& text) {
    outcome.message = text;
    show_message(text);
}

// Keeps the taken picture as the member's photo and, online, puts it on the photo server. An empty
// result means done; otherwise the text that tells the operator why not.
QString save_photo(const StoreSession& session, const CardIssueInput& in, const QString& photo_name) {
    if (photo_name.isEmpty())
        return QStringLiteral("会员照片保存失败：卡号不能用作照片文件名");
    const QString path = QDir(member_photo_folder()).filePath(photo_name);
    QDir().mkpath(member_photo_folder());
    if (QFileInfo(in.photo_file).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        QFile::remove(path);
        if (!QFile::copy(in.photo_file, path))
            return QStringLiteral("会员照片保存失败");
    }
    if (session.offline)
        return {};
    const QString remote = member_photo_remote_name(session.account, session.store, in.card_number);
    FtpResult uploaded;
    run_off_gui_thread([&] { uploaded = ftp_upload_file(path, remote); });
    return uploaded.ok ? QString() : QStringLiteral("会员照片上传失败：") + uploaded.error;
}

QString print_receipt(const StoreSession& session, const CardIssueInput& in, const IssuedCard& issued) {
    const CardIssueReceipt receipt{
        session.store,        in.card_name, in.card_kind,      in.card_number,     in.amount,
        in.customer_name,     in.mobile,    issued.issue_date, issued.expiry_date, time_text(),
        session.operator_name};
    PrintDevice device;
    QString failure;
    print_issue_receipt(device, receipt, {session.account, session.store, session.stub_flag}, &failure);
    return failure;
}
} // namespace

bool issue_member_card(StoreSession& session, const CardIssueInput& input, CardIssueOutcome* outcome_out) {
    CardIssueOutcome local_outcome;
    CardIssueOutcome& outcome = outcome_out ? *outcome_out : local_outcome;
    outcome = {};
    const QString photo_name = member_photo_name(session.account, session.store, input.card_number);
    const auto issued = card_issues::record(session, input, photo_name);
    if (!issued) {
        outcome.message = issued.error().message;
        show_failure(issued.error());
        return false;
    }
    if (!input.photo_file.isEmpty()) {
        outcome.photo_error = save_photo(session, input, photo_name);
        if (!outcome.photo_error.isEmpty())
            tell(outcome, outcome.photo_error);
    }
    outcome.receipt_error = print_receipt(session, input, *issued);
    // The card is issued whatever the printer did; the operator learns why there is no receipt.
    if (!outcome.receipt_error.isEmpty())
        tell(outcome, outcome.receipt_error);
    outcome.success = true;
    tell(outcome, kCardIssuedMessage);
    return true;
}
