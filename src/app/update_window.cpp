#include "app/update_window.h"

#include "app/messages.h"
#include "app/version_store.h"
#include "core/text_helpers.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

UpdateWindow::UpdateWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session),
      running_version_(new QLabel(QStringLiteral("v") + QCoreApplication::applicationVersion())),
      latest_version_(new QLabel), notes_(new QPlainTextEdit),
      update_button_(new QPushButton(QStringLiteral("立即更新"))) {
    setWindowTitle(QStringLiteral("版本更新"));
    notes_->setReadOnly(true);
    auto* close = new QPushButton(QStringLiteral("关闭"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前版本："), running_version_);
    form->addRow(QStringLiteral("最新版本："), latest_version_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(update_button_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("更新内容：")));
    layout->addWidget(notes_, 1);
    layout->addLayout(buttons);
    connect(update_button_, &QPushButton::clicked, this, &UpdateWindow::open_download);
    connect(close, &QPushButton::clicked, this, &UpdateWindow::reject);
    resize(420, 320);
    update_button_->hide(); // until the server names a version
    load_version_notice();
}

void UpdateWindow::load_version_notice() {
    const auto notice = versions::load(session_);
    if (!notice) {
        show_failure(notice.error());
        return;
    }
    update_forced_flag_ = notice->forced;
    if (notice->version.isEmpty())
        return;
    latest_version_->setText(notice->version);
    notes_->setPlainText(notice->notes);
    download_address_ = notice->download_address;
    other_version_ = text_compare(latest_version_->text(), running_version_->text()) != 0;
    update_button_->setVisible(other_version_);
}

void UpdateWindow::reject() {
    if (update_forced_flag_ == QStringLiteral("是") && other_version_)
        show_message(kForcedUpdateMessage);
    QDialog::reject();
}

void UpdateWindow::open_download() {
    const QUrl url = versions::download_url(download_address_);
    if (url.isEmpty()) {
        show_message(QStringLiteral("新版本没有可用的下载地址！"));
        return;
    }
    QDesktopServices::openUrl(url);
}
