#include "members/card_type_chooser.h"

#include "app/messages.h"
#include "members/member_registration_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char* const kTagProperty = "card_type_tag";
const QString kNoCardTypes =
    QStringLiteral("这只是个例子，您还没有设置会员种类，请在系统设置中设置吧！");
constexpr int kPanelWidth = 300;
constexpr int kPanelGap = 20;
constexpr int kPanelColumns = 3;

QLabel* panel_label(const QString& text, QWidget* panel) {
    auto* label = new QLabel(text, panel);
    label->setWordWrap(true);
    return label;
}
} // namespace

CardTypeChooser::CardTypeChooser(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), tabs_(new QTabWidget), host_(new QWidget) {
    setWindowTitle(QStringLiteral("办理会员卡：选择卡种"));
    auto* grid = new QGridLayout(host_);
    grid->setSpacing(kPanelGap);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_ = new QScrollArea;
    scroll_->setWidget(host_);
    scroll_->setWidgetResizable(true);
    tabs_->addTab(scroll_, QStringLiteral("会员卡种"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    const auto types = card_types::list(session_);
    if (!types)
        show_failure(types.error());
    build_panels(types.value_or(QList<CardType>()));
    fit_to_panels();
    QCoreApplication::processEvents();
    setFocus();
}

// As large as the panels, within the screen; only more panels than the screen holds scroll.
void CardTypeChooser::fit_to_panels() {
    const QSize panels = host_->sizeHint();
    const QSize frame(2 * scroll_->frameWidth(), 2 * scroll_->frameWidth());
    scroll_->setMinimumSize(panels.boundedTo(QSize(kPanelColumns * (kPanelWidth + kPanelGap), 560)) + frame);
    adjustSize();
    if (const QScreen* screen = this->screen())
        resize(size().boundedTo(screen->availableGeometry().size()));
}

// Without card types the template panel stays as a sample with an empty tag.
void CardTypeChooser::build_panels(const QList<CardType>& types) {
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
    panel->setFixedWidth(kPanelWidth);
    static_cast<QGridLayout*>(host_->layout())->addWidget(panel, index / kPanelColumns, index % kPanelColumns);
    auto* button = new QPushButton(QStringLiteral("选择"), panel);
    button->setProperty(kTagProperty, tag);
    button->setAutoDefault(false);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(panel_label(name, panel));
    layout->addWidget(panel_label(price, panel));
    layout->addWidget(panel_label(description, panel), 1);
    layout->addWidget(button);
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
    tabs_->setFocus();
    button->setEnabled(true);
    MemberRegistrationWindow form(session_, type, this);
    if (form.exec() == QDialog::Accepted)
        accept();
}
