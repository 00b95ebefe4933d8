#pragma once
// What the exports' tests need around a handler: the save dialog answered with a path (or cancelled),
// and the desktop's opening of files caught instead of starting a program.
#include "support/modal_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QObject>
#include <QStringList>
#include <QUrl>

class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// Answers the next save dialog with the path, or cancels it when the path is empty; `proposed` gets
// the file name the dialog proposed.
[[nodiscard]] inline std::unique_ptr<QTimer> answer_save_dialog(const QString& path, QString* proposed = nullptr) {
    return when_modal<QFileDialog>([path, proposed](QFileDialog* dialog) {
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept() is protected
    });
}
