/*
 * Replays the offline queue in passes until nothing is refused, the operator declines or a step
 * fails. Each pass shows its report first, then puts a refused operation to the question and the
 * password window. The next pass begins only after that operation is set aside and the rows are
 * refreshed.
 */
#include "app/data_sync_prompt.h"

#include "app/messages.h"
#include "app/set_aside_refresh_store.h"
#include "data/data_sync.h"
#include "sales/manager_password_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SetAsideQuestion::SetAsideQuestion(const QString& operation, QWidget* parent)
    : QDialog(parent), set_aside_button_(new QPushButton(QStringLiteral("搁置"))) {
    setWindowTitle(QStringLiteral("数据同步"));
    // The two-string arg() fills both places in one pass, so an operation name that itself holds
    // "%2" is shown unchanged.
    auto* text = new QLabel(QStringLiteral("是否搁置“%1”，继续同步其余记录？搁置需要管理密码，搁置的记录保存在%2。")
                                .arg(operation, set_aside_path()));
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    connect(set_aside_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(set_aside_button_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // Label and buttons were made without a parent; joining the dialog's layout gives them one, so
    // the dialog deletes them.
    layout->addLayout(buttons);
}

namespace {
bool set_aside_wanted(StoreSession& session, const RefusedOperation& operation, QWidget* parent) {
    SetAsideQuestion question(operation.name, parent);
    return question.exec() == QDialog::Accepted && confirm_manager_password(session, parent);
}
} // namespace

void run_data_sync(StoreSession& session, QWidget* parent) {
    const auto approve = [&] { return confirm_manager_password(session, parent); };
    for (;;) {
        const SyncReport report = synchronise_offline_queue(session, approve);
        if (!report.message.isEmpty())
            show_message(report.message);
        if (!report.refused || !set_aside_wanted(session, *report.refused, parent))
            return;
        if (auto kept = set_aside_operation(*report.refused); !kept) {
            show_failure(kept.error());
            return;
        }
        // The desk's rows no longer show what the server never took.
        if (auto refreshed = set_aside_refresh::refresh_rows(session, report.refused->requests); !refreshed) {
            // The operation is already set aside here and stays so; only the replay of the rest
            // waits for another run.
            show_failure(refreshed.error());
            return;
        }
    }
}
