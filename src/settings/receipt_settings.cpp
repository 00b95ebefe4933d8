#include "settings/receipt_settings.h"

#include "app/messages.h"
#include "app/offline_guard.h"
#include "data/local_files.h"
#include "data/store_session.h"
#include "platform/ftp_client.h"
#include "platform/off_gui_thread.h"
#include "settings/receipt_settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kWidth58 = QStringLiteral("58mm");
const QString kWidth80 = QStringLiteral("80mm");
constexpr int kPreviewSize = 120;

// A store picture leaves the photo server and the photo folder; an empty path (an account that could
// leave the folder) touches neither. Neither result is examined: a missing file is no error.
void remove_store_picture(const QString& local_path) {
    if (local_path.isEmpty())
        return;
    const QString remote_name = QFileInfo(local_path).fileName();
    run_off_gui_thread([remote_name] { ftp_delete_file(remote_name); });
    QFile::remove(local_path);
}

void show_picture(QLabel* preview, const QString& path) {
    const QPixmap picture(path);
    if (!picture.isNull())
        preview->setPixmap(picture.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
}
} // namespace

ReceiptSettingsWindow::ReceiptSettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), width_58_button_(new QRadioButton(QStringLiteral("58MM小票机"))),
      width_80_button_(new QRadioButton(QStringLiteral("80MM小票机"))), logo_preview_(new QLabel),
      qr_preview_(new QLabel), clear_logo_button_(new QPushButton(QStringLiteral("清除logo>>"))),
      clear_qr_button_(new QPushButton(QStringLiteral("清除二维码>>"))),
      save_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("小票设置"));
    const bool wide = receipt_settings::paper_width(session_.account, session_.store) == kWidth80;
    (wide ? width_80_button_ : width_58_button_)->setChecked(true);
    for (QLabel* preview : {logo_preview_, qr_preview_})
        preview->setFixedSize(kPreviewSize, kPreviewSize);
    show_picture(logo_preview_, store_logo_path(session_.account));
    show_picture(qr_preview_, store_qr_path(session_.account));

    auto* layout = new QGridLayout(this);
    layout->addWidget(width_58_button_, 0, 0);
    layout->addWidget(width_80_button_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("需选用正方形图案")), 1, 0, 1, 2);
    layout->addWidget(logo_preview_, 2, 0);
    layout->addWidget(clear_logo_button_, 2, 1);
    layout->addWidget(qr_preview_, 3, 0);
    layout->addWidget(clear_qr_button_, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("扫一扫加关注")), 4, 0);
    layout->addWidget(save_button_, 5, 0, 1, 2);
    for (QPushButton* button : {clear_logo_button_, clear_qr_button_, save_button_})
        button->setAutoDefault(false);
    connect(clear_logo_button_, &QPushButton::clicked, this, &ReceiptSettingsWindow::clear_logo);
    connect(clear_qr_button_, &QPushButton::clicked, this, &ReceiptSettingsWindow::clear_qr);
    connect(save_button_, &QPushButton::clicked, this, &ReceiptSettingsWindow::save_paper_width);
}

QString ReceiptSettingsWindow::chosen_width() const {
    QString width;
    if (width_58_button_->isChecked())
        width = kWidth58;
    if (width_80_button_->isChecked())
        width = kWidth80;
    return width;
}

void ReceiptSettingsWindow::clear_logo() {
    clear_logo_button_->setEnabled(false);
    remove_store_picture(store_logo_path(session_.account));
    save_settings(receipt_settings::clear_logo);
    logo_preview_->clear();
    clear_logo_button_->setEnabled(true);
}

void ReceiptSettingsWindow::save_paper_width() {
    save_button_->setEnabled(false);
    save_settings(receipt_settings::set_paper_width);
    save_button_->setEnabled(true);
}

void ReceiptSettingsWindow::clear_qr() {
    clear_qr_button_->setEnabled(false);
    remove_store_picture(store_qr_path(session_.account));
    qr_preview_->clear();
    clear_qr_button_->setEnabled(true);
}

void ReceiptSettingsWindow::save_settings(Result<void> (*save)(StoreSession&, const QString&)) {
    if (!offline_guard(session_, kOfflineOperationRefused))
        return;
    if (const auto saved = save(session_, chosen_width()); !saved)
        show_failure(saved.error());
}
