#include "app/main_window.h"

#include "checkout/quick_charge.h"
#include "core/program_name.h"
#include "data/exit_handler.h"
#include "data/global_objects.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPanelColumns = 6;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), session_(program_session()), panel_(new QWidget(this)),
      panel_layout_(new QGridLayout(panel_)), status_(new QLabel(this)) {
    setWindowTitle(kProgramName);
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(panel_);
    layout->addStretch();
    setCentralWidget(centre);
    status_->setObjectName(QStringLiteral("status"));
    statusBar()->addWidget(status_, 1);
}

QWidget* MainWindow::add_window_button(const QString& caption, std::function<void()> open) {
    auto* button = new QToolButton(panel_);
    button->setText(caption);
    button->setObjectName(caption);
    button->setFixedSize(105, 105);
    connect(button, &QToolButton::clicked, this, [open = std::move(open)] { open(); });
    const int position = int(icons_.size());
    panel_layout_->addWidget(button, position / kPanelColumns, position % kPanelColumns);
    icons_.append(button);
    return button;
}

void MainWindow::register_hot_keys() {
    if (!hot_keys_.isEmpty())
        return;
    for (int i = 0; i < kHotKeyCount; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1 + i), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        const int id = kFirstHotKeyId + i;
        connect(shortcut, &QShortcut::activated, this,
                [this, id] { quick_charge_key(session_, print_device_, id); });
        hot_keys_.append(shortcut);
    }
}

void MainWindow::resize_icons(int side) {
    for (QWidget* icon : icons_)
        icon->setFixedSize(side, side);
}

QPoint MainWindow::centre_panel_origin(const QSize& screen) {
    return {(screen.width() - 1378) / 2, (screen.height() - 842) / 2};
}

void MainWindow::closeEvent(QCloseEvent* event) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    exit_handler(session_);
    event->accept();
}
