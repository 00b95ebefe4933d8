#include "members/card_type_chooser.h"

#include "app/messages.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "members/card_issue_window.h"
#include "members/member_registration_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char* const kTagProperty = "card_type_tag";
const QString kNoCardTypes =
    QStringLiteral("这只是个例子，您还没有设置会员种类，请在系统设置中设置吧！");
constexpr int kPanelWidth = 420;
constexpr int kPanelHeight = 360;
constexpr int kPanelGap = 20;

// The card type of a record read field by field, from a reply or from a local record.
template <typename Field>
CardType card_type_of(Field field) {
    return {field(QStringLiteral("卡种名称")),     field(QStringLiteral("卡种价格")),
            field(QStringLiteral("卡种场内折扣")), field(QStringLiteral("卡种活动折扣")),
            field(QStringLiteral("卡种包含项目")), field(QStringLiteral("卡种使用期限")),
            field(QStringLiteral("卡类型"))};
}

QList<CardType> local_card_types() {
    QList<CardType> types;
    LocalTable table;
    if (!table.open(local_table_path(table_names::item_settings), table_password()))
        return types;
    for (bool found = table.go_to(1); found; found = table.skip()) {
        const CardType type = card_type_of([&table](const QString& name) { return table.field(name); });
        if (is_store_record(table) && !type.name.isEmpty())
            types << type;
    }
    return types;
}

QList<CardType> server_card_types() {
    QList<CardType> types;
    if (!connect_server())
        return types;
    const auto reply = request_record_set(build_request_text(4, identity_fields()));
    disconnect_server();
    for (int row = 0; reply && row < reply->record_count(); ++row)
        types << card_type_of([&](const QString& name) { return reply->field_of(row, name); });
    return types;
}

QLabel* panel_label(const QString& text, QWidget* panel) {
    auto* label = new QLabel(text, panel);
    label->setWordWrap(true);
    return label;
}

// The store's card types: online by request 4, offline from the local 项目设置表.
QList<CardType> store_card_types() { return runtime().offline_mode ? local_card_types() : server_card_types(); }
} // namespace

CardTypeChooser::CardTypeChooser(QWidget* parent) : QDialog(parent), tabs_(new QTabWidget), host_(new QWidget) {
    setWindowTitle(QStringLiteral("办理会员卡"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(host_);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tabs_->addTab(scroll, QStringLiteral("会员卡种"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(kPanelWidth + 60, 2 * (kPanelHeight + kPanelGap));
    build_panels(store_card_types());
    QCoreApplication::processEvents();
    setFocus();
}

// Without card types the template panel stays as a sample with an empty tag.
void CardTypeChooser::build_panels(const QList<CardType>& types) {
    host_->setFixedSize(kPanelWidth, card_host_height(int(types.size())));
    if (types.isEmpty())
        add_panel(0, QStringLiteral("vip尊贵300元储值卡"), QStringLiteral("￥1280"), QString(), QString());
    for (int i = 0; i < types.size(); ++i)
        add_panel(i, types[i].name, types[i].price, card_type_description(types[i]),
                  card_type_selection_tag(types[i]));
}

void CardTypeChooser::add_panel(int index, const QString& name, const QString& price, const QString& description,
                                const QString& tag) {
    auto* panel = new QFrame(host_);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(0, index * (kPanelHeight + kPanelGap), kPanelWidth, kPanelHeight);
    auto* button = new QPushButton(QStringLiteral("选择"), panel);
    button->setProperty(kTagProperty, tag);
    button->setAutoDefault(false);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(panel_label(name, panel));
    layout->addWidget(panel_label(price, panel));
    layout->addWidget(panel_label(description, panel), 1);
    layout->addWidget(button);
    panel->show();
    connect(button, &QPushButton::clicked, this, [this, button] { choose_card_type(button); });
    choose_buttons_ << button;
}

void CardTypeChooser::choose_card_type(QPushButton* button) {
    button->setEnabled(false);
    const CardType type = card_type_from_tag(button->property(kTagProperty).toString());
    if (type.name.isEmpty()) {
        show_message(kNoCardTypes);
        button->setEnabled(true);
        return;
    }
    card_issue_hand_over().card_type = type;
    tabs_->setFocus();
    button->setEnabled(true);
    MemberRegistrationWindow form(this);
    if (form.exec() == QDialog::Accepted)
        accept();
}
