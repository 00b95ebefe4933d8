/*
 * Builds the locker dialog with its two tabs and turns clicks and menu picks into calls of the
 * locker store. Data enters the views only through reload(), which reads the lockers once and
 * fills the grid, the long-term list and the counters from that one result. A change takes the
 * number and state from the current icon or row, is judged first by the state on show, then goes
 * to the store, and the views are read again whether it succeeded or not. Since reload() deletes
 * the items, handlers copy what they need out of an item beforehand.
 */
#include "lockers/locker_window.h"

#include "app/field_checks.h"
#include "app/list_highlight.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "data/store_session.h"
#include "lockers/locker_creation_window.h"
#include "lockers/long_term_rental_window.h"
#include "platform/help_link.h"
#include "sales/manager_password_window.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The order is shared with the column numbers below and with the values fill_long_term_list() puts
// into a row; a column moved here has to move in all three places.
const QStringList kColumns{QStringLiteral("柜子编号"), QStringLiteral("租赁日期"), QStringLiteral("租赁人"),
                           QStringLiteral("租赁期限"), QStringLiteral("收取租金"), QStringLiteral("柜子状态")};
constexpr int kNumberColumn = 0, kRenterColumn = 2, kStateColumn = 5;
// An icon shows only the number as text, so the state travels with the item under this role for
// change_grid_locker() to read back.
constexpr int kStateRole = Qt::UserRole;
constexpr int kGridPage = 0, kListPage = 1;

// Icon 0 free, 1 rented, 2 damaged; -1 for a state the grid does not show.
int icon_index(const QString& state) {
    if (state == kLockerFree)
        return 0;
    if (state == kLockerUsed)
        return 1;
    return state == kLockerDamaged ? 2 : -1;
}

// The index picks from three colours in the order icon_index() numbers the states, so it must be 0
// to 2; fill_short_term_grid() drops -1 before calling.
QIcon state_icon(int index) {
    static const QColor colours[] = {QColor(0x4c, 0xaf, 0x50), QColor(0xe5, 0x39, 0x35), QColor(0x75, 0x75, 0x75)};
    QPixmap picture(40, 40);
    // A new pixmap starts with undefined content; without this fill the area around the rounded
    // door would show it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[index]);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 2, 32, 36), 4, 4);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(29, 20), 2.5, 2.5);
    return QIcon(picture);
}

// Push buttons in a QDialog are auto-default, so Enter in the search box would press one of them.
// The button has no parent until a layout takes it in.
QPushButton* plain_button(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    return button;
}

// The texts of a refusal, or nothing shown for a change that went through.
bool committed(const Result<void>& result) {
    if (result)
        return true;
    show_failure(result.error());
    return false;
}
} // namespace

// The widgets are created without a parent and get their owner when a layout takes them in, so one
// that is no longer placed would never be deleted.
LockerWindow::LockerWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), pages_(new QTabWidget), grid_(new QListWidget), list_(new QTreeWidget),
      search_box_(new QLineEdit), all_label_(new QLabel), used_label_(new QLabel), free_label_(new QLabel),
      damaged_label_(new QLabel) {
    setWindowTitle(QStringLiteral("储物柜管理"));
    resize(820, 560);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(18);
    for (QLabel* label : {all_label_, used_label_, free_label_, damaged_label_})
        counters->addWidget(label);
    counters->addStretch();
    auto* help_button = plain_button(QStringLiteral("帮助视频"));
    counters->addWidget(help_button);
    // The order of these two calls fixes the page numbers: the grid becomes 0 (kGridPage) and the
    // list 1 (kListPage), which creation and deletion rely on.
    pages_->addTab(grid_page(), QStringLiteral("短租柜"));
    pages_->addTab(list_page(), QStringLiteral("长租柜"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counters);
    layout->addWidget(pages_, 1);
    connect(help_button, &QPushButton::clicked, this, [] { open_help_link(QStringLiteral("help/locker_video")); });
    // Comes last because the rows need the columns set up by list_page(). If the read fails, the
    // message appears before the window does, which then opens with empty views.
    reload();
}

QWidget* LockerWindow::grid_page() {
    grid_->setViewMode(QListView::IconMode);
    grid_->setIconSize(QSize(40, 40));
    grid_->setGridSize(QSize(64, 64));
    grid_->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the user drag icons about and out of the order of the list.
    grid_->setMovement(QListView::Static);
    // Without this policy the view does not emit customContextMenuRequested, and the menu would
    // not open.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &LockerWindow::show_grid_menu);
    auto* create = plain_button(QStringLiteral("创建柜子"));
    auto* rent = plain_button(QStringLiteral("租用"));
    auto* damage = plain_button(QStringLiteral("报损"));
    auto* take_back = plain_button(QStringLiteral("收回"));
    connect(create, &QPushButton::clicked, this, &LockerWindow::create_lockers);
    connect(rent, &QPushButton::clicked, this, &LockerWindow::rent_short_term);
    connect(damage, &QPushButton::clicked, this, &LockerWindow::damage_short_term);
    connect(take_back, &QPushButton::clicked, this, &LockerWindow::take_back_short_term);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {rent, damage, take_back})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(create);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* LockerWindow::list_page() {
    list_->setColumnCount(int(kColumns.size()));
    list_->setHeaderLabels(kColumns);
    list_->setRootIsDecorated(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &LockerWindow::show_list_menu);
    search_box_->setPlaceholderText(QStringLiteral("柜子编号或租赁人"));
    auto* find = plain_button(QStringLiteral("查找"));
    auto* clear = plain_button(QStringLiteral("清空"));
    auto* rent = plain_button(QStringLiteral("办理长租"));
    auto* damage = plain_button(QStringLiteral("报损"));
    auto* take_back = plain_button(QStringLiteral("收回"));
    connect(find, &QPushButton::clicked, this, &LockerWindow::search_long_term_list);
    connect(clear, &QPushButton::clicked, this, &LockerWindow::clear_search);
    connect(rent, &QPushButton::clicked, this, &LockerWindow::rent_long_term);
    connect(damage, &QPushButton::clicked, this, &LockerWindow::damage_long_term);
    connect(take_back, &QPushButton::clicked, this, &LockerWindow::take_back_long_term);
    auto* search = new QHBoxLayout;
    search->addWidget(search_box_, 1);
    search->addWidget(find);
    search->addWidget(clear);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {rent, damage, take_back})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(search);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    return page;
}

// The views are emptied before the read, so after a failed one they stay empty rather than show
// old rows, while the counters keep their previous texts.
void LockerWindow::reload() {
    grid_->clear();
    list_->clear();
    reset_list_cell_colours(*list_);
    // The local name hides the namespace for plain use only: before "::" C++ looks up just
    // namespaces and types, so lockers::counts(*lockers) below still finds the function.
    const auto lockers = lockers::list(session_);
    if (!lockers) {
        show_failure(lockers.error());
        return;
    }
    fill_short_term_grid(*lockers);
    fill_long_term_list(*lockers);
    show_counts(lockers::counts(*lockers));
}

// A locker whose state is none of the three gets no icon but still counts in the total: with 10
// lockers, one of them in another state, the grid shows 9 and the first counter says 10.
void LockerWindow::fill_short_term_grid(const QList<Locker>& lockers) {
    for (const Locker& locker : lockers) {
        const int icon = icon_index(locker.state);
        if (icon < 0)
            continue;
        // Passing the grid to the constructor both appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(state_icon(icon), locker.number, grid_);
        item->setData(kStateRole, locker.state);
    }
}

void LockerWindow::fill_long_term_list(const QList<Locker>& lockers) {
    // Taken once, so that all rows are judged against the same day even if midnight passes during
    // the loop.
    const QDate today = QDate::currentDate();
    for (const Locker& locker : lockers) {
        new QTreeWidgetItem(list_, {locker.number, locker.rent_date, locker.renter, locker.term, locker.rent, locker.state});
        // The new row is the last one, for example index 4 once five rows are in. This holds only
        // while the list is not sorted by the widget.
        if (lockers::rental_ends_soon(locker, today))
            highlight_row(list_->topLevelItemCount() - 1);
    }
}

void LockerWindow::show_counts(const LockerCounts& counts) {
    all_label_->setText(QStringLiteral("共有%1个储物柜").arg(counts.all));
    used_label_->setText(QStringLiteral("已使用%1个储物柜").arg(counts.used));
    free_label_->setText(QStringLiteral("剩余%1个储物柜").arg(counts.free));
    damaged_label_->setText(QStringLiteral("损坏%1").arg(counts.damaged));
}

void LockerWindow::highlight_row(int row) { highlight_list_row(*list_, row, int(kColumns.size())); }

// An empty number means nothing was selected. Both early refusals leave the views alone; once the
// store was asked, they are read again even after a failure, so a state that changed meanwhile
// comes into view. The success text waits until the new state is on show.
void LockerWindow::run_change(LockerChange change, const QString& number, const QString& state, const QString& done) {
    if (number.isEmpty()) {
        show_message(kNoLockerChosen);
        return;
    }
    if (const QString refusal = lockers::change_refusal(change, state); !refusal.isEmpty()) {
        show_message(refusal);
        return;
    }
    const bool changed = committed(lockers::change(session_, change, number));
    reload();
    if (changed && !done.isEmpty())
        show_message(done);
}

// Without a current icon both texts are empty and run_change() answers with the request to choose
// a locker. No success text is passed: the redrawn icon is the feedback.
void LockerWindow::change_grid_locker(LockerChange change) {
    const QListWidgetItem* item = grid_->currentItem();
    run_change(change, item ? item->text() : QString(), item ? item->data(kStateRole).toString() : QString(), {});
}

void LockerWindow::change_list_locker(LockerChange change, const QString& done) {
    const QTreeWidgetItem* item = list_->currentItem();
    run_change(change, item ? item->text(kNumberColumn) : QString(), item ? item->text(kStateColumn) : QString(), done);
}

void LockerWindow::damage_long_term() { change_list_locker(LockerChange::damage_long, QStringLiteral("已报损！")); }

// Does not go through run_change(), since the rental needs further entries first. Used and damaged
// lockers are refused by the state in the row, and an empty state opens nothing.
void LockerWindow::rent_long_term() {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item || item->text(kNumberColumn).isEmpty()) {
        show_message(kNoLockerChosen);
        return;
    }
    const QString state = item->text(kStateColumn);
    if (state == kLockerUsed) {
        show_message(QStringLiteral("错误！该柜子已经被使用！"));
    } else if (state == kLockerDamaged) {
        show_message(QStringLiteral("错误！该柜子损坏，如已修好请选择收回后再办理！"));
    } else if (!state.isEmpty()) {
        LongTermRentalWindow rental(session_, item->text(kNumberColumn), date_text(QDate::currentDate()), this);
        // The rental window accepts only after the rental went through, so closing it otherwise
        // needs no new read.
        if (rental.exec() == QDialog::Accepted)
            reload();
    }
}

void LockerWindow::create_lockers() {
    if (open_locker_creation(session_, this)) {
        reload();
        pages_->setCurrentIndex(kGridPage);
    }
}

// Serves both context menus, so the page in front decides: with 12 current in the grid and 7 in
// the list, the list page deletes 7. The number is checked before the password is asked for, and a
// gate not passed leaves everything as it was.
void LockerWindow::delete_selected_locker() {
    QString number;
    if (pages_->currentIndex() == kListPage) {
        if (const QTreeWidgetItem* item = list_->currentItem())
            number = item->text(kNumberColumn);
    } else if (const QListWidgetItem* item = grid_->currentItem()) {
        number = item->text();
    }
    if (number.isEmpty()) {
        show_message(kNoLockerChosen);
        return;
    }
    if (!admin_gate_passed(session_, this))
        return;
    const bool deleted = committed(lockers::remove(session_, number));
    reload();
    if (deleted)
        show_message(QStringLiteral("删除成功！"));
}

void LockerWindow::search_long_term_list() {
    // Stands before the empty check, so the colours are reset even when the search is then
    // refused.
    reset_list_cell_colours(*list_);
    const QString wanted = search_box_->text();
    if (refuse_empty(search_box_, QStringLiteral("请输入查找内容！")))
        return;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        // Whole texts are compared, so "1" finds locker 1 but not 10 or 21. The loop goes on after
        // a hit, because one renter may hold several lockers.
        if (item->text(kNumberColumn) == wanted || item->text(kRenterColumn) == wanted)
            highlight_row(row);
    }
}

void LockerWindow::clear_search() { search_box_->clear(); }

void LockerWindow::show_grid_menu(const QPoint& where) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("租用"), this, &LockerWindow::rent_short_term);
    menu.addAction(QStringLiteral("报损"), this, &LockerWindow::damage_short_term);
    menu.addAction(QStringLiteral("收回"), this, &LockerWindow::take_back_short_term);
    menu.addSeparator();
    menu.addAction(QStringLiteral("删除柜子"), this, &LockerWindow::delete_selected_locker);
    // The position arrives in viewport coordinates. The actions themselves go by the current item,
    // not by this point.
    menu.exec(grid_->viewport()->mapToGlobal(where));
}

void LockerWindow::show_list_menu(const QPoint& where) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("办理长租"), this, &LockerWindow::rent_long_term);
    menu.addAction(QStringLiteral("报损"), this, &LockerWindow::damage_long_term);
    menu.addAction(QStringLiteral("收回"), this, &LockerWindow::take_back_long_term);
    menu.addSeparator();
    menu.addAction(QStringLiteral("删除柜子"), this, &LockerWindow::delete_selected_locker);
    // Mapping from the list itself instead of its viewport would put the menu too high by the
    // height of the header.
    menu.exec(list_->viewport()->mapToGlobal(where));
}

// Blocks until the window is closed; the session is held by reference and has to outlive this
// call.
void open_locker_window(StoreSession& session, QWidget* parent) {
    LockerWindow window(session, parent);
    window.exec();
}
