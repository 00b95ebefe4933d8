#include "members/card_type_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/field_rules.h"
#include "core/included_items.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "members/card_type_text.h"
#include "sales/manager_password_window.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const QString kChosen = QStringLiteral("选中");
const QString kNotChosen = QStringLiteral("取消选中");
const QString kSaved = QStringLiteral("卡种设置成功！您可在新增会员直接点选办理！");
constexpr int kStoredItemsRole = Qt::UserRole;

// Per kind, in kCardKinds order.
const QString kPageTitles[3][2] = {{QStringLiteral("次卡参数设置"), QStringLiteral("次卡项目设置")},
                                   {QStringLiteral("储值卡参数设定"), QStringLiteral("储值卡项目设置")},
                                   {QStringLiteral("年限卡参数设定"), QStringLiteral("年限卡项目设置")}};
const QString kNameMessages[3] = {QStringLiteral("请输入卡片的名字，例如10次卡！"),
                                  QStringLiteral("请输入卡片的名字，例如500元储值卡！"),
                                  QStringLiteral("请输入卡片的名字，例如vip年卡！")};
const QString kNoItemMessages[2] = {QStringLiteral("您还未设置任何项目的次数！如果没有设置项目，请移步项目设置！"),
                                    QStringLiteral("您还未选中任何项目！如果没有设置项目，请移步项目设置！")};
const QString kKindExplanations[3] = {
    QStringLiteral("次卡：一次付费，按次数使用，例如10次卡、20次卡"),
    QStringLiteral("储值卡：一次充入金额，消费时逐次扣减，例如500元储值卡、300元储值卡"),
    QStringLiteral("年限卡：一次付费，在期限内有效，到期后失效，例如月卡、季卡、年卡")};
const QString kPromotionHint = QStringLiteral(
    "活动折扣表示该会员卡在办理时是否打折，填写10表示不打折，填写5表示按照5折收取！方便您搞活动的时候设置！");
const QString kStoredValueInStoreHint = QStringLiteral("表示该储值卡在消费场内项目时，按照几折消费");
// Texts of the selection tag that carries a card type to the card issue; a name or item holding one
// would cut the tag.
const QString kPriceMark = QStringLiteral("价格:");
const QString kMonthsMark = QStringLiteral("！11！");

int parameter_page_of(int kind) { return CardTypeSettingsWindow::count_parameters + 2 * kind; }
int item_page_of(int kind) { return parameter_page_of(kind) + 1; }

constexpr NumberRule kPriceRule{kMoneyRule.places, {0, kAmountRange.most}};

QPushButton* hint_button(const QString& hint) {
    auto* button = new QPushButton(QStringLiteral("?"));
    button->setFixedWidth(28);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [hint] { show_tip(hint); });
    return button;
}

// An instructional clip's address from the settings; an empty URL unless it is http or https.
QUrl clip_address(int clip) {
    const QUrl address(setting(QStringLiteral("help/card_type_clip%1").arg(clip)));
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) ? address
                                                                                                        : QUrl();
}

QTreeWidget* make_list(const QStringList& headers) {
    auto* list = new QTreeWidget;
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}
} // namespace

CardTypeSettingsWindow::CardTypeSettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), panel_(new QScrollArea), tabs_(new QTabWidget) {
    setWindowTitle(QStringLiteral("卡种设置"));
    tabs_->addTab(make_kind_page(), QStringLiteral("类型"));
    for (int kind = 0; kind < 3; ++kind) {
        tabs_->addTab(make_parameter_page(kind), kPageTitles[kind][0]);
        tabs_->addTab(make_item_page(kind), kPageTitles[kind][1]);
    }
    tabs_->addTab(make_all_types_page(), QStringLiteral("所有卡种"));
    // The pages scroll when the window is lower than they are (small screens).
    panel_->setWidget(tabs_);
    panel_->setWidgetResizable(true);
    panel_->setFrameShape(QFrame::NoFrame);
    panel_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    // Every page's tab in sight: the window is as wide as the tabs need.
    tabs_->setUsesScrollButtons(false);
    const QMargins margins = layout->contentsMargins();
    resize(std::max(760, tabs_->minimumSizeHint().width() + margins.left() + margins.right()), 500);
}

// A wheel step the pages leave to the panel moves it by a fixed 200.
bool CardTypeSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_->viewport() && event->type() == QEvent::Wheel) {
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
        if (steps != 0)
            scroll_card_type_panel(steps);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CardTypeSettingsWindow::scroll_card_type_panel(int steps) {
    QScrollBar* bar = panel_->verticalScrollBar();
    bar->setValue(bar->value() - steps * kPanelWheelStep);
}

QWidget* CardTypeSettingsWindow::make_kind_page() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QPushButton(kCardKinds[kind]);
        button->setMinimumSize(120, 48);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, kind] { show_page(parameter_page_of(kind)); });
        auto* explanation = new QLabel(kKindExplanations[kind]);
        explanation->setWordWrap(true);
        grid->addWidget(button, kind, 0);
        grid->addWidget(explanation, kind, 1);
    }
    auto* clips = new QHBoxLayout;
    for (int clip = 1; clip <= 3; ++clip) {
        auto* button = new QPushButton(QStringLiteral("设置教程%1").arg(clip));
        button->setAutoDefault(false);
        const QUrl address = clip_address(clip);
        button->setVisible(!address.isEmpty());
        connect(button, &QPushButton::clicked, this, [address] { QDesktopServices::openUrl(address); });
        clip_buttons_ << button;
        clips->addWidget(button);
    }
    clips->addStretch();
    grid->addLayout(clips, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* CardTypeSettingsWindow::make_parameter_page(int kind) {
    ParameterPage fields{new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit,
                         new QLineEdit, new QLineEdit, new QPushButton(QStringLiteral("下一步"))};
    fields.password->setEchoMode(QLineEdit::Password);
    fields.next->setAutoDefault(false);
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡片名称"), fields.name);
    form->addRow(QStringLiteral("卡片价格"), fields.price);
    auto* in_store = new QHBoxLayout;
    in_store->addWidget(fields.in_store_discount);
    if (kind == 1)
        in_store->addWidget(hint_button(kStoredValueInStoreHint));
    form->addRow(QStringLiteral("场内折扣"), in_store);
    auto* months = new QHBoxLayout;
    months->addWidget(fields.months);
    months->addWidget(new QLabel(QStringLiteral("个月")));
    form->addRow(QStringLiteral("使用期限"), months);
    auto* promotion = new QHBoxLayout;
    promotion->addWidget(fields.promotion_discount);
    promotion->addWidget(hint_button(kPromotionHint));
    form->addRow(QStringLiteral("活动折扣"), promotion);
    form->addRow(QStringLiteral("管理密码"), fields.password);
    auto* back = new QPushButton(QStringLiteral("返回"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, [this] { show_page(kind_page); });
    connect(fields.next, &QPushButton::clicked, this, [this, kind] { check_parameters(kind); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(fields.next);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    parameter_pages_ << fields;
    return page;
}

QWidget* CardTypeSettingsWindow::make_item_page(int kind) {
    const bool counts = kind == 0;
    ItemPage items{make_list({QStringLiteral("项目"), counts ? QStringLiteral("次数") : QStringLiteral("选中状态")}),
                   new QPushButton(QStringLiteral("保存"))};
    items.save->setAutoDefault(false);
    connect(items.save, &QPushButton::clicked, this, [this, kind] { save_card_type(kind); });
    connect(items.list, &QTreeWidget::itemClicked, this, [this, kind](QTreeWidgetItem* row) { choose_item_row(kind, row); });
    auto* help = new QLabel(counts ? QStringLiteral("选中项目A并输入10，该卡可在项目A使用10次，每消费一次扣除一次；可设置一个或多个项目")
                                   : QStringLiteral("默认全部项目为选中状态，该卡可用于本店所有项目；点击项目可取消选中，该卡将不能用于该项目"));
    help->setWordWrap(true);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(help);
    layout->addWidget(items.list, 1);
    if (counts) {
        count_item_caption_ = new QLabel;
        count_field_ = new QLineEdit;
        connect(count_field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (QTreeWidgetItem* row = item_pages_[0].list->currentItem())
                row->setText(1, text);
        });
        auto* count_row = new QHBoxLayout;
        count_row->addWidget(new QLabel(QStringLiteral("选中项目并设置次数：")));
        count_row->addWidget(count_item_caption_, 1);
        count_row->addWidget(new QLabel(QStringLiteral("次数")));
        count_row->addWidget(count_field_);
        layout->addLayout(count_row);
    }
    layout->addWidget(items.save, 0, Qt::AlignRight);
    item_pages_ << items;
    return page;
}

QWidget* CardTypeSettingsWindow::make_all_types_page() {
    card_type_list_ = make_list({QStringLiteral("卡种名称"), QStringLiteral("卡种价格"), QStringLiteral("场内折扣"),
                                 QStringLiteral("活动折扣"), QStringLiteral("使用期限/月"), QStringLiteral("卡种包含项目")});
    card_type_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(card_type_list_, &QTreeWidget::customContextMenuRequested, this, &CardTypeSettingsWindow::show_card_type_menu);
    list_button_ = new QPushButton(QStringLiteral("查看现有已设卡种"));
    list_button_->setAutoDefault(false);
    connect(list_button_, &QPushButton::clicked, this, &CardTypeSettingsWindow::load_card_type_list);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("如卡种设置错误，可右键删除卡片")), 1);
    bottom->addWidget(list_button_);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(card_type_list_, 1);
    layout->addLayout(bottom);
    return page;
}

void CardTypeSettingsWindow::show_page(int page) {
    tabs_->setCurrentIndex(page);
    for (int kind = 0; kind < 3; ++kind)
        if (page == parameter_page_of(kind))
            parameter_pages_[kind].name->setFocus();
}

// In the order of the checks; a value that is no number of its rule (a term of whole months, money and
// discounts to two places, all in plain digits) gets its box's message too.
bool CardTypeSettingsWindow::parameters_valid(int kind) {
    const ParameterPage& p = parameter_pages_[kind];
    const QString name = p.name->text();
    return !refuse_empty(p.name, kNameMessages[kind])
        && !refuse_when(name.contains(kPriceMark) || name.contains(kMonthsMark), p.name,
                        QStringLiteral("卡片名称不能包含“价格:”或“！11！”！"))
        && !refuse_unruled(p.price, kPriceRule, QStringLiteral("请输入卡片的价格！"))
        && !refuse_unruled(p.months, kMonthsRule, QStringLiteral("请输入卡片的使用期限，单位为月！"))
        && !refuse_unruled(p.in_store_discount, kChargedDiscountRule,
                           QStringLiteral("请输入卡片的场内折扣，默认请输入10，表示不打折！"))
        && !refuse_unruled(p.promotion_discount, kChargedDiscountRule,
                           QStringLiteral("请输入卡片的活动折扣，默认请输入10，表示不打折！"))
        && !refuse_empty(p.password, QStringLiteral("请输入管理密码！"));
}

void CardTypeSettingsWindow::check_parameters(int kind) {
    if (!parameters_valid(kind))
        return;
    const ParameterPage& p = parameter_pages_[kind];
    p.next->setEnabled(false);
    const bool filled = manager_password_accepted(session_, p.password->text()) && fill_item_list(kind);
    p.next->setEnabled(true);
    if (filled)
        show_page(item_page_of(kind));
}

// The store's service items, each starting with the count 0 (count card) or chosen.
bool CardTypeSettingsWindow::fill_item_list(int kind) {
    QTreeWidget* list = item_pages_[kind].list;
    list->clear();
    const auto names = card_types::service_item_names(session_);
    if (!names) {
        show_failure(names.error());
        return false;
    }
    for (const QString& name : *names)
        list->addTopLevelItem(new QTreeWidgetItem({name, kind == 0 ? QStringLiteral("0") : kChosen}));
    return true;
}

QString CardTypeSettingsWindow::chosen_items(int kind) const {
    static const QString kCounts[3] = {{}, QStringLiteral("0"), QStringLiteral("9999")};
    QList<IncludedItem> items;
    const QTreeWidget* list = item_pages_[kind].list;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const int uses = int(text_to_number(row->text(1)));
        if (kind == 0 && uses > 0)
            items.append({row->text(0), QString::number(uses)});
        if (kind != 0 && row->text(1) == kChosen)
            items.append({row->text(0), kCounts[kind]});
    }
    return included_items_text(items);
}

void CardTypeSettingsWindow::save_card_type(int kind) {
    const QString items = chosen_items(kind);
    if (items.isEmpty()) {
        show_message(kNoItemMessages[kind == 0 ? 0 : 1]);
        return;
    }
    if (items.contains(kMonthsMark)) {
        show_message(QStringLiteral("项目名称不能包含“！11！”！"));
        return;
    }
    if (!parameters_valid(kind))
        return;
    const ParameterPage& p = parameter_pages_[kind];
    QPushButton* save = item_pages_[kind].save;
    save->setEnabled(false);
    // The approval of step 1 may have lapsed meanwhile: the password is checked again just before.
    const CardType type{p.name->text(), p.price->text(), p.in_store_discount->text(), p.promotion_discount->text(),
                        items, p.months->text(), kCardKinds[kind]};
    if (manager_password_accepted(session_, p.password->text()) && passed(card_types::add(session_, type))) {
        show_message(kSaved);
        reset_kind(kind);
        show_page(kind_page);
    }
    save->setEnabled(true);
}

void CardTypeSettingsWindow::reset_kind(int kind) {
    const ParameterPage& p = parameter_pages_[kind];
    for (QLineEdit* field : {p.name, p.price, p.in_store_discount, p.months, p.promotion_discount, p.password})
        field->clear();
    item_pages_[kind].list->clear();
    if (kind == 0) {
        count_item_caption_->clear();
        count_field_->clear();
    }
}

// A count card's row goes into the caption and the 次数 box; another kind's row toggles.
void CardTypeSettingsWindow::choose_item_row(int kind, QTreeWidgetItem* row) {
    if (kind == 0) {
        count_item_caption_->setText(row->text(0));
        count_field_->setText(row->text(1));
        count_field_->setFocus();
        count_field_->selectAll(); // a count typed replaces the shown one ("10", not "010")
        return;
    }
    row->setText(1, row->text(1) == kChosen ? kNotChosen : kChosen);
}

void CardTypeSettingsWindow::load_card_type_list() {
    card_type_list_->clear();
    list_button_->setEnabled(false);
    const auto types = card_types::listed(session_);
    list_button_->setEnabled(true);
    if (!types) {
        show_failure(types.error());
        return;
    }
    for (const CardType& type : *types) {
        auto* row = new QTreeWidgetItem(
            {type.name, type.price, type.in_store_discount, type.promotion_discount, type.months, card_type_items_shown(type)});
        row->setData(5, kStoredItemsRole, type.included_items); // the deletion names the type by its stored cells
        card_type_list_->addTopLevelItem(row);
    }
}

void CardTypeSettingsWindow::show_card_type_menu(const QPoint& position) {
    QTreeWidgetItem* row = card_type_list_->itemAt(position);
    if (!row)
        return;
    card_type_list_->setCurrentItem(row);
    QMenu menu(QStringLiteral("卡种菜单"), this);
    connect(menu.addAction(QStringLiteral("删除该卡种")), &QAction::triggered, this,
            &CardTypeSettingsWindow::delete_selected_card_type);
    menu.exec(card_type_list_->viewport()->mapToGlobal(position));
}

void CardTypeSettingsWindow::delete_selected_card_type() {
    QTreeWidgetItem* row = card_type_list_->currentItem();
    if (!row)
        return;
    if (!admin_gate_passed(session_, this))
        return;
    const CardType type{row->text(0), row->text(1), row->text(2), row->text(3),
                        row->data(5, kStoredItemsRole).toString(), row->text(4), {}};
    if (!passed(card_types::remove(session_, type)))
        return;
    delete row;
    show_message(QStringLiteral("卡种删除成功！"));
}

void open_card_type_settings(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    CardTypeSettingsWindow window(session, parent);
    window.exec();
}
