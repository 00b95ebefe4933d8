/*
 * Lists group-buy codes with a count and amount per platform, for a day, a date range, one
 * platform or a single code. Each query turns its inputs into a GroupBuyFilter and hands it to
 * fill, which remembers the filter, asks for the codes and renews list and totals together.
 * Refresh repeats the remembered filter, so changing the pickers does not affect it.
 * open_group_buy_details runs the first query before the window is shown.
 */
#include "groupbuy/group_buy_details_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/number_text.h"
#include "platform/help_link.h"
#include "sales/group_buy_store.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kHelpVideoSetting = QStringLiteral("help/group_buy_video");

QDateEdit* date_picker() {
    auto* picker = new QDateEdit(QDate::currentDate());
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return picker;
}
} // namespace

GroupBuyDetailsWindow::GroupBuyDetailsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), day_picker_(date_picker()), to_picker_(date_picker()),
      platform_list_(new QComboBox), code_field_(new QLineEdit), code_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("团购明细"));
    resize(720, 520);
    platform_list_->addItems(group_buy_platforms());
    code_field_->setPlaceholderText(QStringLiteral("团购码"));
    code_list_->setColumnCount(4);
    code_list_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("团购码"), QStringLiteral("金额"),
                                 QStringLiteral("类型")});
    code_list_->setRootIsDecorated(false);
    code_list_->header()->setSectionResizeMode(QHeaderView::Stretch);

    // Registers each query button, the refresh button included, in query_buttons_, so fill can
    // disable them all for the length of a query. The help button is made separately and is not
    // disabled with them.
    const auto button = [this](const QString& caption, void (GroupBuyDetailsWindow::*query)()) {
        auto* made = new QPushButton(caption);
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, query);
        query_buttons_ << made;
        return made;
    };
    auto* queries = new QGridLayout;
    queries->addWidget(new QLabel(QStringLiteral("日期：")), 0, 0);
    queries->addWidget(day_picker_, 0, 1);
    queries->addWidget(button(QStringLiteral("查询当天"), &GroupBuyDetailsWindow::show_day), 0, 2);
    queries->addWidget(new QLabel(QStringLiteral("至：")), 0, 3);
    queries->addWidget(to_picker_, 0, 4);
    queries->addWidget(button(QStringLiteral("查询时间段"), &GroupBuyDetailsWindow::show_range), 0, 5);
    queries->addWidget(new QLabel(QStringLiteral("平台：")), 1, 0);
    queries->addWidget(platform_list_, 1, 1);
    queries->addWidget(button(QStringLiteral("按平台查询"), &GroupBuyDetailsWindow::show_platform), 1, 2);
    queries->addWidget(code_field_, 1, 3, 1, 2);
    queries->addWidget(button(QStringLiteral("查找团购码"), &GroupBuyDetailsWindow::show_code), 1, 5);
    refresh_button_ = button(QStringLiteral("刷新"), &GroupBuyDetailsWindow::refresh);
    queries->addWidget(refresh_button_, 0, 6);

    auto* figures = new QHBoxLayout;
    // One pair of labels per platform, in group_buy_platforms() order. fill writes the totals by
    // the same index, so platform_totals has to keep that order and return no more entries than
    // there are labels.
    for (int i = 0; i < group_buy_platforms().size(); ++i) {
        count_labels_ << new QLabel(QStringLiteral("0"));
        amount_labels_ << new QLabel(QStringLiteral("0"));
        figures->addWidget(new QLabel(group_buy_platforms()[i] + QStringLiteral("：")));
        figures->addWidget(count_labels_[i]);
        figures->addWidget(new QLabel(QStringLiteral("笔，金额：")));
        figures->addWidget(amount_labels_[i]);
        figures->addSpacing(24);
    }
    figures->addStretch(1);
    auto* help = new QPushButton(QStringLiteral("帮助视频"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] {
        if (!open_help_link(kHelpVideoSetting))
            show_message(QStringLiteral("未设置视频地址！"));
    });
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(figures, 1);
    bottom->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(queries);
    layout->addWidget(code_list_, 1);
    layout->addLayout(bottom);
}

void GroupBuyDetailsWindow::show_day() {
    // The filter takes first day, last day, platform and code. Using one day at both ends limits
    // the query to it; the empty platform and code set no condition.
    fill({day_picker_->date(), day_picker_->date(), {}, {}});
}

void GroupBuyDetailsWindow::show_range() {
    fill({day_picker_->date(), to_picker_->date(), {}, {}});
}

void GroupBuyDetailsWindow::show_platform() {
    fill({day_picker_->date(), to_picker_->date(), platform_list_->currentText(), {}});
}

// Leaves both dates unset, so the code is sought over all days and the pickers have no effect. An
// empty or blank field is refused before shown_filter_ changes.
void GroupBuyDetailsWindow::show_code() {
    if (refuse_when(code_field_->text().trimmed().isEmpty(), code_field_, QStringLiteral("请输入团购码！")))
        return;
    fill({{}, {}, {}, code_field_->text()});
}

void GroupBuyDetailsWindow::refresh() { fill(shown_filter_); }

void GroupBuyDetailsWindow::fill(const GroupBuyFilter& filter) {
    // Stored before the request, so refresh can repeat a query that failed. When refresh is the
    // caller, filter refers to shown_filter_ itself and this assigns it to itself.
    shown_filter_ = filter;
    for (QPushButton* button : query_buttons_)
        button->setEnabled(false);
    const auto enable = qScopeGuard([this] {
        for (QPushButton* button : query_buttons_)
            button->setEnabled(true);
    });
    code_list_->clear();
    const auto codes = group_buys::codes(session_, filter);
    // A failed query counts as an empty list of codes here, and this comes before the error
    // return, so the totals are not skipped on failure.
    const QList<PlatformTotal> totals = group_buys::platform_totals(codes ? *codes : QList<GroupBuyCode>());
    for (int i = 0; i < totals.size(); ++i) {
        count_labels_[i]->setText(QString::number(totals[i].count));
        amount_labels_[i]->setText(number_to_text(totals[i].amount));
    }
    if (!codes) {
        show_failure(codes.error());
        return;
    }
    for (const GroupBuyCode& code : *codes)
        code_list_->addTopLevelItem(new QTreeWidgetItem({code.time, code.code, code.amount, code.platform}));
}

void open_group_buy_details(StoreSession& session, QWidget* parent) {
    GroupBuyDetailsWindow window(session, parent);
    // Both pickers start at today, so the window opens with today's codes and refresh has a filter
    // to repeat.
    window.show_day();
    window.exec();
}
