/*
 * Builds the goods window's four tabs and runs the entry, list and search actions behind them. The
 * constructor wires the buttons, then loads the categories and the goods through the shared
 * session. The tree rows are the window's only copy of the goods: search, marks and the settings
 * window work on them, and refresh_goods_list throws them away and builds new ones. The drop-down
 * of the entry form doubles as the category list, so a reload has to spare what is typed in it.
 */
#include "goods/goods_list_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "goods/goods_form.h"
#include "goods/goods_outbound_window.h"
#include "goods/goods_sales_view.h"
#include "goods/goods_settings_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each row is filled from GoodsRecord::values(), so these captions must keep its order, and the
// two column numbers below must move with them: "条码" is at 2 and "商品名称" at 4, counted from 0.
const QStringList kListColumns{"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期"};
// Indexed by the section number: 0 while the categories load, 1 for the first load of the goods
// and 2 for a later one.
const QStringList kSectionTexts{"类目", "商品列表", "商品列表"};
constexpr int kBarCodeColumn = 2;
constexpr int kNameColumn = 4;

// Buttons in a QDialog are auto-default, so Enter in a line edit such as the search box would also
// press one of them.
QPushButton* plain_button(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    return button;
}
} // namespace

GoodsListWindow::GoodsListWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), tabs_(new QTabWidget), entry_form_(new GoodsForm),
      with_bar_code_button_(plain_button(kGoodsWithBarCode)), without_bar_code_button_(plain_button(kGoodsWithoutBarCode)),
      save_button_(plain_button(QStringLiteral("保存"))), goods_list_(new QTreeWidget),
      list_button_(plain_button(QStringLiteral("刷新列表"))), settings_button_(plain_button(QStringLiteral("修改商品"))),
      outbound_button_(plain_button(QStringLiteral("商品批量出库"))), search_box_(new QLineEdit),
      search_button_(plain_button(QStringLiteral("搜索"))), section_indicator_(new QPushButton),
      sales_view_(new GoodsSalesView(session)) {
    setWindowTitle(QStringLiteral("商品管理"));
    resize(980, 620);
    // Flat and disabled, the button serves as a mere label for the section.
    section_indicator_->setFlat(true);
    section_indicator_->setEnabled(false);
    search_box_->setPlaceholderText(QStringLiteral("条码/商品名称"));
    auto* top = new QHBoxLayout;
    top->addWidget(section_indicator_);
    top->addStretch(1);
    top->addWidget(search_box_);
    top->addWidget(search_button_);

    tabs_->addTab(make_entry_page(), QStringLiteral("入库"));
    tabs_->addTab(make_list_page(), QStringLiteral("修改"));
    auto* outbound_page = new QWidget;
    auto* outbound_layout = new QVBoxLayout(outbound_page);
    outbound_layout->addWidget(new QLabel(QStringLiteral("从门店商品中选择出库数量，输入管理员密码后打印出库单。")));
    outbound_layout->addWidget(outbound_button_, 0, Qt::AlignLeft);
    outbound_layout->addStretch(1);
    tabs_->addTab(outbound_page, QStringLiteral("出库"));
    tabs_->addTab(sales_view_, QStringLiteral("统计"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);

    connect(search_button_, &QPushButton::clicked, this, &GoodsListWindow::search_goods);
    connect(search_box_, &QLineEdit::returnPressed, this, &GoodsListWindow::search_goods);
    connect(list_button_, &QPushButton::clicked, this, [this] { refresh_goods_list(2); });
    connect(settings_button_, &QPushButton::clicked, this, &GoodsListWindow::open_goods_settings);
    connect(outbound_button_, &QPushButton::clicked, this, &GoodsListWindow::open_goods_outbound);
    // While the takings load, the other sections wait.
    connect(sales_view_, &GoodsSalesView::sections_enabled, this, [this](bool enabled) {
        tabs_->tabBar()->setEnabled(enabled);
        for (QPushButton* button : {save_button_, list_button_, settings_button_, outbound_button_, search_button_})
            button->setEnabled(enabled);
    });

    // The order decides what the indicator shows at the start: the categories set section 0, then
    // the goods list sets 1. Both run after the connections and pages are in place, since they use
    // the form, the list and the buttons.
    load_goods_categories();
    refresh_goods_list(1);
}

// The form and buttons already exist from the constructor's initializers; this page places and
// connects them, and its layout makes them children of the page.
QWidget* GoodsListWindow::make_entry_page() {
    auto* page = new QWidget;
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(with_bar_code_button_);
    kinds->addWidget(without_bar_code_button_);
    kinds->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(kinds);
    layout->addWidget(entry_form_);
    layout->addWidget(save_button_, 0, Qt::AlignRight);
    layout->addStretch(1);
    entry_form_->setMaximumWidth(520);
    connect(with_bar_code_button_, &QPushButton::clicked, this, [this] { choose_entry_kind(kGoodsWithBarCode); });
    connect(without_bar_code_button_, &QPushButton::clicked, this, [this] { choose_entry_kind(kGoodsWithoutBarCode); });
    connect(save_button_, &QPushButton::clicked, this, &GoodsListWindow::enter_goods);
    return page;
}

QWidget* GoodsListWindow::make_list_page() {
    auto* page = new QWidget;
    goods_list_->setColumnCount(kListColumns.size());
    goods_list_->setHeaderLabels(kListColumns);
    goods_list_->setRootIsDecorated(false);
    // Lets the tree measure one row instead of all, which holds as long as every row has the same
    // height.
    goods_list_->setUniformRowHeights(true);
    goods_list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(list_button_);
    buttons->addWidget(settings_button_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(goods_list_, 1);
    connect(goods_list_, &QTreeWidget::itemDoubleClicked, this, &GoodsListWindow::open_goods_settings);
    make_goods_menu();
    return page;
}

void GoodsListWindow::make_goods_menu() {
    // The dialog owns the menu. The mark action is kept in a member because show_goods_menu
    // enables or disables it at each opening.
    goods_menu_ = new QMenu(this);
    goods_menu_->addAction(QStringLiteral("刷新列表"), this, [this] { refresh_goods_list(2); });
    goods_menu_->addAction(QStringLiteral("修改商品"), this, &GoodsListWindow::open_goods_settings);
    mark_action_ = goods_menu_->addAction(QStringLiteral("标记/取消标记"), this, &GoodsListWindow::toggle_row_mark);
    // The tree emits customContextMenuRequested only under this policy.
    goods_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(goods_list_, &QWidget::customContextMenuRequested, this, &GoodsListWindow::show_goods_menu);
}

void GoodsListWindow::show_goods_menu(const QPoint& position) {
    // Marking needs a current row. The settings action stays enabled, as open_goods_settings
    // itself tells when no row is selected.
    mark_action_->setEnabled(goods_list_->currentItem() != nullptr);
    // For a scroll area such as the tree the position is relative to the viewport, so the viewport
    // maps it; the widget itself would put the menu off by the header.
    goods_menu_->popup(goods_list_->viewport()->mapToGlobal(position));
}

// A mark is the first cell's check: set on an unmarked row, taken off (box and all) a marked one.
void GoodsListWindow::toggle_row_mark() {
    // The mark lives in the tree item alone, so the next refresh_goods_list drops it with the row.
    QTreeWidgetItem* row = goods_list_->currentItem();
    if (!row)
        return;
    // An invalid QVariant removes the check state and with it the box; Qt::Unchecked would leave
    // an empty box behind.
    if (row_marked(row))
        row->setData(0, Qt::CheckStateRole, QVariant());
    else
        row->setCheckState(0, Qt::Checked);
}

bool GoodsListWindow::row_marked(const QTreeWidgetItem* row) {
    // A row that never had a check state gives 0, the same as Qt::Unchecked, and so counts as
    // unmarked.
    return row->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

QComboBox* GoodsListWindow::category_list() const { return entry_form_->category_box(); }

void GoodsListWindow::set_section(int section) {
    // Sections 1 and 2 show the same text, so the number itself is kept as a property.
    section_indicator_->setProperty("section", section);
    section_indicator_->setText(kSectionTexts.value(section));
}

void GoodsListWindow::load_goods_categories() {
    set_section(0);
    // The typed text is put back twice: after clear, so that it survives a failed load, and after
    // addItems, which makes the first category current in the empty list.
    const QString typed = category_list()->currentText();
    category_list()->clear();
    category_list()->setCurrentText(typed);
    save_button_->setEnabled(false);
    // The guard enables the button again on every way out, the failure return included.
    const auto enable = qScopeGuard([this] { save_button_->setEnabled(true); });
    const auto categories = goods::categories(session_);
    if (!categories) {
        show_failure(categories.error());
        return;
    }
    category_list()->addItems(*categories);
    category_list()->setCurrentText(typed);
}

void GoodsListWindow::refresh_goods_list(int section) {
    list_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { list_button_->setEnabled(true); });
    set_section(section);
    // Emptied before the request, so after a failure the list stays empty rather than showing old
    // goods. The current row goes too, and pointers to the old items end here.
    goods_list_->clear();
    const auto list = goods::list(session_);
    if (!list) {
        show_failure(list.error());
        return;
    }
    // The rows are collected and added in one call, which spares the tree an update for each; from
    // then on the tree owns them.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(list->size());
    for (const GoodsRecord& record : *list)
        rows << new QTreeWidgetItem(record.values());
    goods_list_->addTopLevelItems(rows);
}

void GoodsListWindow::choose_entry_kind(const QString& kind) {
    entry_form_->set_kind(kind);
    if (kind == kGoodsWithoutBarCode)
        entry_form_->category_box()->setFocus();
}

void GoodsListWindow::enter_goods() {
    GoodsForm& form = *entry_form_;
    const bool with_bar_code = form.with_bar_code();
    // The checks run left to right and stop at the first refusal, so one message appears at a
    // time. Empty boxes come before refuse_typed_values, which gives a missing price its own
    // message instead of the number rule's.
    if (refuse_when(!with_bar_code && form.category_box()->currentText().isEmpty(), form.category_box(),
                    QStringLiteral("非扫码商品请输入一个类目，比如衣服，方便收银时查找！"))
        || (with_bar_code
            && refuse_empty(form.bar_code_box(), QStringLiteral("扫码类商品需使用扫码枪扫描商品条码！")))
        || refuse_empty(form.name_box(), QStringLiteral("请输入商品名称！"))
        || refuse_empty(form.price_box(), QStringLiteral("请输入商品价格！"))
        || refuse_empty(form.stock_box(), QStringLiteral("请输入商品库存！"))
        || form.refuse_typed_values())
        return;
    save_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { save_button_->setEnabled(true); });
    // On failure the function returns before the boxes are cleared, so the operator can save again
    // without retyping.
    if (const auto entered = goods::enter_record(session_, form.record()); !entered) {
        show_failure(entered.error());
        return;
    }
    // Category and location keep their text, ready for the next goods of the same kind and place.
    for (QLineEdit* box : {form.bar_code_box(), form.name_box(), form.price_box(), form.stock_box(),
                           form.shelf_life_box(), form.remark_box()})
        box->clear();
    show_message(QStringLiteral("商品录入成功！"));
    add_category(form.category_box(), form.category_box()->currentText());
    form.bar_code_box()->setFocus();
}

void GoodsListWindow::search_goods() {
    // The switch comes before the check for an empty text, so an empty search still opens the
    // list's tab.
    tabs_->setCurrentIndex(1);
    tabs_->tabBar()->setFocus();
    const QString text = search_box_->text();
    if (text.isEmpty())
        return;
    for (int i = 0; i < goods_list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = goods_list_->topLevelItem(i);
        // The whole cell must equal the text, case included: "可乐" does not find "可乐瓶". Only loaded
        // rows are searched, and without a match the current row stays as it was.
        if (row->text(kBarCodeColumn) == text || row->text(kNameColumn) == text) {
            goods_list_->setCurrentItem(row);
            goods_list_->scrollToItem(row);
            return;
        }
    }
}

void GoodsListWindow::open_goods_settings() {
    QTreeWidgetItem* row = goods_list_->currentItem();
    if (!row || row->text(kNameColumn).isEmpty()) {
        show_message(QStringLiteral("未选中项目！"));
        return;
    }
    // The settings window works on the tree's own item and on the category list, not on copies. It
    // is modal and ends with this statement.
    GoodsSettingsWindow(session_, row, category_list(), goods_list_, this).exec();
}

void GoodsListWindow::open_goods_outbound() {
    GoodsOutboundWindow(session_, this).exec();
    // Refreshed however the window was closed, since an outbound may have been completed in it
    // before and the stocks shown would be old.
    refresh_goods_list(2);
}

void open_goods_window(StoreSession& session, QWidget* parent) {
    // Checked before the window is built, because its constructor already loads from the server.
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    GoodsListWindow(session, parent).exec();
}
