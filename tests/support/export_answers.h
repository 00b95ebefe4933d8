#pragma once
// What the exports' tests need around a handler: the save dialog answered with a path (or cancelled),
// the desktop's opening of files caught instead of starting a program, and a home folder of the
// test's own.
#include "support/modal_dialogs.h"
#include "support/own_home.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // From now on the desktop opens no file: the handler named cannot be called.
    void refuse() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "no_such_slot"); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// Chooses the path in the open save dialog and accepts it. The dialog keeps its name field as it is
// while that field has the focus, which the window system gives at a moment of its own: the focus is
// taken away first, so that the choice always takes. `before_accept` runs between the choice and the
// accepting.
inline void choose_file(QFileDialog* dialog, const QString& path, const std::function<void()>& before_accept = {}) {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    dialog->selectFile(path);
    EXPECT_TRUE(dialog->selectedFiles().value(0).startsWith(path))
        << "the save dialog did not take " << path.toStdString() << ": "
        << dialog->selectedFiles().value(0).toStdString();
    if (before_accept)
        before_accept();
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept() is protected
}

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
        choose_file(dialog, path);
    });
}
