#include "app/main_window.h"

#include "app/messages.h"
#include "checkout/quick_charge.h"
#include "core/field_rules.h"
#include "core/program_name.h"
#include "data/exit_handler.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "platform/hot_keys.h"
#include "sales/system_parameters_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr QSize kHomeSize(1000, 350);
constexpr int kGroupSpacing = 8;
constexpr int kMostButtonRows = 6; // of one group
constexpr int kShrinkStep = 5;     // of the icon side, while the groups do not fit the screen

const QStringList& group_order() {
    static const QStringList order{button_group::members,  button_group::checkout, button_group::goods,
                                   button_group::reports,  button_group::staff,    button_group::lockers,
                                   button_group::group_buy, button_group::messages, button_group::settings,
                                   button_group::help};
    return order;
}

int group_rank(const QString& group) {
    const qsizetype rank = group_order().indexOf(group);
    return rank < 0 ? int(group_order().size()) : int(rank);
}

QLabel* header_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 2);
    label->setFont(font);
    return label;
}
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), session_(program_session()), operator_label_(header_label(this, "operator")),
      store_label_(header_label(this, "store")), mode_label_(header_label(this, "mode")),
      scroll_(new QScrollArea(this)), panel_(new QWidget(this)), header_(new QHBoxLayout),
      status_(new QLabel(this)) {
    setWindowTitle(kProgramName);
    auto* centre = new QWidget(this);
    header_->addWidget(operator_label_);
    header_->addSpacing(24);
    header_->addWidget(store_label_);
    header_->addStretch();
    header_->addWidget(mode_label_);
    auto* layout = new QVBoxLayout(centre);
    layout->addLayout(header_);
    // The buttons scroll only when the groups outgrow the screen even with the smallest icons.
    scroll_->setWidget(panel_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll_, 1);
    setCentralWidget(centre);
    status_->setObjectName(QStringLiteral("status"));
    statusBar()->addWidget(status_, 1);
    set_status_field(status_);
    show_session();
    set_offline_listener([this](const QString& notice) {
        show_session();
        if (!notice.isEmpty())
            show_tip(notice);
    });
}

MainWindow::~MainWindow() { set_offline_listener({}); }

void MainWindow::show_session() {
    const QString post = session_.operator_post.isEmpty() ? QString() : QStringLiteral("（%1）").arg(session_.operator_post);
    operator_label_->setText(QStringLiteral("操作员：") + session_.operator_name + post);
    store_label_->setText(QStringLiteral("门店：") + session_.store);
    mode_label_->setText(session_.offline ? QStringLiteral("断网模式：数据存在本机，联网后上传")
                                          : QStringLiteral("在线"));
}

QGroupBox* MainWindow::group_box(const QString& group) {
    if (QGroupBox* box = groups_.value(group))
        return box;
    auto* box = new QGroupBox(group, panel_);
    new QGridLayout(box);
    groups_.insert(group, box);
    return box;
}

QList<QGroupBox*> MainWindow::ordered_groups() const {
    QList<QGroupBox*> boxes = groups_.values();
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](QGroupBox* a, QGroupBox* b) { return group_rank(a->title()) < group_rank(b->title()); });
    return boxes;
}

// Groups go in subsystem order, whatever order their buttons were added in: each holds its buttons in
// at most `rows` rows, and the groups stand side by side, a group that would pass `width` starting the
// next line. The size the groups take.
QSize MainWindow::place_groups(int rows, int width) {
    QPoint next(0, 0);
    int line_height = 0;
    QSize taken(0, 0);
    for (QGroupBox* box : ordered_groups()) {
        auto* grid = static_cast<QGridLayout*>(box->layout());
        const QList<QWidget*> buttons = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const int columns = std::max(1, int((buttons.size() + rows - 1) / rows));
        for (int i = 0; i < buttons.size(); ++i) {
            grid->removeWidget(buttons[i]);
            grid->addWidget(buttons[i], i / columns, i % columns);
        }
        grid->activate();
        const QSize size = box->sizeHint();
        if (next.x() > 0 && next.x() + size.width() > width) {
            next = QPoint(0, next.y() + line_height + kGroupSpacing);
            line_height = 0;
        }
        box->setGeometry(QRect(next, size));
        line_height = std::max(line_height, size.height());
        taken = taken.expandedTo(QSize(next.x() + size.width(), next.y() + size.height()));
        next.rx() += size.width() + kGroupSpacing;
    }
    panel_->setFixedSize(taken);
    return taken;
}
QWidget* MainWindow::add_window_button(const QString& group, const QString& caption, std::function<void()> open) {
    QGroupBox* box = group_box(group);
    auto* button = new QToolButton(box);
    button->setText(caption);
    button->setObjectName(caption);
    button->setFixedSize(icon_side_, icon_side_);
    connect(button, &QToolButton::clicked, this, [open = std::move(open)] { open(); });
    static_cast<QGridLayout*>(box->layout())->addWidget(button);
    icons_.append(button);
    if (isVisible())
        fit_to_content();
    return button;
}

void MainWindow::register_hot_keys() {
    if (hot_keys_)
        return;
    hot_keys_ = new HotKeys(this);
    // The keys are taken from the start, but charge nothing before an operator has logged in.
    connect(hot_keys_, &HotKeys::pressed, this, [this](int key) {
        if (!session_.operator_name.isEmpty())
            quick_charge_key(session_, print_device_, kFirstHotKeyId + key);
    });
}

void MainWindow::resize_icons(int side) {
    icon_side_ = std::clamp(side, kLeastIconSize, kMostIconSize);
    fit_to_content();
}

void MainWindow::show_icon_size_setting() { resize_icons(system_parameters::icon_side(session_.icon_size).value_or(icon_side_)); }

// A caption longer than the side widens its button rather than being cut.
void MainWindow::set_icon_side(int side) {
    for (QWidget* icon : icons_) {
        icon->setFixedSize(side, side);
        icon->setFixedWidth(std::max(side, icon->minimumSizeHint().width()));
    }
}

// The window at least the home size and at most the screen, the groups placed so that all of them show
// without scrolling: in as few button rows as the screen's width allows, the icons at the size set, or
// smaller where the screen would not hold them otherwise.
void MainWindow::fit_to_content() {
    const QScreen* screen = this->screen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 800);
    // The header, the status bar and the margins around the groups.
    centralWidget()->layout()->activate();
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    const QSize room(available.width() - margins.left() - margins.right(),
                     available.height() - margins.top() - margins.bottom() - centralWidget()->layout()->spacing()
                         - header_->sizeHint().height() - statusBar()->sizeHint().height());
    QSize taken;
    for (int side = icon_side_; side >= kLeastIconSize; side -= kShrinkStep) {
        set_icon_side(side);
        for (int rows = 1; rows <= kMostButtonRows; ++rows) {
            taken = place_groups(rows, room.width());
            if (taken.width() <= room.width() && taken.height() <= room.height())
                return resize_to(taken, margins, available);
        }
    }
    resize_to(taken, margins, available); // the smallest icons in the most rows; the groups scroll
}

void MainWindow::resize_to(const QSize& groups, const QMargins& margins, const QSize& available) {
    const QSize content(groups.width() + margins.left() + margins.right(),
                        groups.height() + margins.top() + margins.bottom() + centralWidget()->layout()->spacing()
                            + header_->sizeHint().height() + statusBar()->sizeHint().height());
    resize(content.expandedTo(kHomeSize).boundedTo(available));
}

QPoint MainWindow::centre_panel_origin(const QSize& screen) {
    return {(screen.width() - 1378) / 2, (screen.height() - 842) / 2};
}

void MainWindow::showEvent(QShowEvent* event) {
    fit_to_content();
    QMainWindow::showEvent(event);
}

QPoint MainWindow::centre_panel_position(const QRect& area, const QSize& window) {
    const QPoint origin = centre_panel_origin(area.size());
    const int x = std::clamp(origin.x(), 0, std::max(0, area.width() - window.width()));
    const int y = std::clamp(origin.y(), 0, std::max(0, area.height() - window.height()));
    return area.topLeft() + QPoint(x, y);
}

void MainWindow::place_on_screen() {
    if (const QScreen* screen = this->screen())
        move(centre_panel_position(screen->availableGeometry(), frameGeometry().size()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    exit_handler(session_);
    event->accept();
}
