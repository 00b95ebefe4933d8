#pragma once
// The receipt settings window "小票设置": the receipt printer's paper width and the removal of the
// store's logo and QR picture, on the photo server, in the photo folder and in the settings record.
#include "core/result.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
struct StoreSession;

class ReceiptSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptSettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    // "清除logo>>": the logo goes; the settings record gets no logo and the chosen width.
    void clear_logo();
    // The chosen width into the settings record.
    void save_paper_width();
    // The QR picture goes from the photo server and the photo folder.
    void clear_qr();

    QRadioButton* width_58_button() const { return width_58_button_; }
    QRadioButton* width_80_button() const { return width_80_button_; }
    QLabel* logo_preview() const { return logo_preview_; }
    QLabel* qr_preview() const { return qr_preview_; }
    QPushButton* clear_logo_button() const { return clear_logo_button_; }
    QPushButton* clear_qr_button() const { return clear_qr_button_; }
    QPushButton* save_button() const { return save_button_; }

private:
    // "58mm" or "80mm" as checked; empty when neither is.
    QString chosen_width() const;
    // The server holds the settings, so offline nothing is saved.
    void save_settings(Result<void> (*save)(StoreSession&, const QString&));

    StoreSession& session_;
    QRadioButton* width_58_button_;
    QRadioButton* width_80_button_;
    QLabel* logo_preview_;
    QLabel* qr_preview_;
    QPushButton* clear_logo_button_;
    QPushButton* clear_qr_button_;
    QPushButton* save_button_;
};
