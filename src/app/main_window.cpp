#include "app/main_window.h"

#include "app/messages.h"

#include "checkout/quick_charge.h"
#include "core/field_rules.h"
#include "core/program_name.h"
#include "data/exit_handler.h"
#include "data/global_objects.h"
#include "platform/hot_keys.h"
#include "settings/system_parameters_store.h"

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
constexpr int kGroupColumns = 3;  // group boxes side by side
constexpr int kButtonColumns = 3; // buttons in a row of a group
constexpr QSize kHomeSize(1000, 350);
constexpr int kStartIconSide = 105;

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
      scroll_(new QScrollArea(this)), panel_(new QWidget(this)), panel_layout_(new QGridLayout(panel_)),
      status_(new QLabel(this)) {
    setWindowTitle(kProgramName);
    auto* centre = new QWidget(this);
    auto* header = new QHBoxLayout;
    header->addWidget(operator_label_);
    header->addSpacing(24);
    header->addWidget(store_label_);
    header->addStretch();
    header->addWidget(mode_label_);
    auto* layout = new QVBoxLayout(centre);
    layout->addLayout(header);
    // The buttons scroll only when the groups outgrow the screen.
    scroll_->setWidget(panel_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll_, 1);
    setCentralWidget(centre);
    panel_layout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setObjectName(QStringLiteral("status"));
    statusBar()->addWidget(status_, 1);
    set_status_field(status_);
    show_session();
}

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
    place_groups();
    return box;
}

// Groups go in subsystem order, whatever order their buttons were added in.
void MainWindow::place_groups() {
    QList<QGroupBox*> boxes = groups_.values();
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](QGroupBox* a, QGroupBox* b) { return group_rank(a->title()) < group_rank(b->title()); });
    for (QGroupBox* box : boxes)
        panel_layout_->removeWidget(box);
    for (int i = 0; i < boxes.size(); ++i)
        panel_layout_->addWidget(boxes[i], i / kGroupColumns, i % kGroupColumns, Qt::AlignLeft | Qt::AlignTop);
}

QWidget* MainWindow::add_window_button(const QString& group, const QString& caption, std::function<void()> open) {
    QGroupBox* box = group_box(group);
    auto* button = new QToolButton(box);
    button->setText(caption);
    button->setObjectName(caption);
    button->setFixedSize(kStartIconSide, kStartIconSide);
    connect(button, &QToolButton::clicked, this, [open = std::move(open)] { open(); });
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int position = grid->count();
    grid->addWidget(button, position / kButtonColumns, position % kButtonColumns);
    icons_.append(button);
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
    side = std::clamp(side, kLeastIconSize, kMostIconSize);
    for (QWidget* icon : icons_)
        icon->setFixedSize(side, side);
    fit_to_content();
}

void MainWindow::show_icon_size_setting() {
    const int shown = icons_.isEmpty() ? kStartIconSide : icons_.first()->width();
    resize_icons(icon_side(session_.icon_size).value_or(shown));
}

// At least the home size, at most the screen: larger icons widen the window, smaller ones shrink it back.
void MainWindow::fit_to_content() {
    // Inner layouts first, so that the window's minimum follows the icons before it is resized.
    for (QGroupBox* box : groups_)
        box->layout()->activate();
    panel_layout_->activate();
    const QSize panel = panel_->sizeHint();
    scroll_->setMinimumWidth(panel.width() + scroll_->verticalScrollBar()->sizeHint().width());
    centralWidget()->layout()->activate();
    layout()->activate();
    QSize size = sizeHint();
    size.setHeight(size.height() - scroll_->sizeHint().height() + panel.height());
    size = size.expandedTo(kHomeSize);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

QPoint MainWindow::centre_panel_origin(const QSize& screen) {
    return {(screen.width() - 1378) / 2, (screen.height() - 842) / 2};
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
