/*
 * Builds the topic list and the page stack in one loop over help_topics(), so topic i has page i,
 * and adds a last item that closes the window. A selection is resolved by the item's text, not by
 * its row. Titles therefore have to differ: of two equal ones, both items would show the first
 * one's page.
 */
#include "app/help_topics_window.h"

#include "app/help_topics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

namespace {
// Compared before the topics are searched, so a topic with this title would close the window
// instead of showing its page.
const QString kQuit = QStringLiteral("退出");
constexpr QSize kPageSize(750, 400);

QLabel* make_page(const HelpTopic& topic) {
    auto* page = new QLabel;
    page->setFixedSize(kPageSize);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page->setWordWrap(true);
    page->setMargin(24);
    page->setTextFormat(Qt::RichText);
    // The page is rich text, so the topic texts are escaped; a "<" in them would otherwise start a
    // tag. The three texts go in with one arg call, so a "%2" inside a title is not taken for a
    // placeholder.
    page->setText(QStringLiteral("<h2>%1</h2><p>%2</p><p>菜单路径：%3</p><p>按 Esc 键退出帮助。</p>")
                      .arg(topic.title.toHtmlEscaped(), topic.explanation.toHtmlEscaped(),
                           topic.menu_path.toHtmlEscaped()));
    return page;
}
} // namespace

HelpTopicsWindow::HelpTopicsWindow(QWidget* parent)
    : QDialog(parent), topic_list_(new QTreeWidget), pages_(new QStackedWidget) {
    setWindowTitle(QStringLiteral("帮助"));
    topic_list_->setHeaderHidden(true);
    topic_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    topic_list_->setRootIsDecorated(false);
    for (const HelpTopic& topic : help_topics()) {
        topic_list_->addTopLevelItem(new QTreeWidgetItem(QStringList{topic.title}));
        pages_->addWidget(make_page(topic));
    }
    topic_list_->addTopLevelItem(new QTreeWidgetItem(QStringList{kQuit}));
    // Measures the items present at this moment, so it has to follow the last addTopLevelItem, the
    // quit item included.
    fit_list_to_topics();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(topic_list_);
    layout->addWidget(pages_, 1);
    connect(topic_list_, &QTreeWidget::itemSelectionChanged, this, &HelpTopicsWindow::on_selection_changed);
}

// Wide enough for the longest topic and the scroll bar beside it.
void HelpTopicsWindow::fit_list_to_topics() {
    int widest = 0;
    for (int i = 0; i < topic_list_->topLevelItemCount(); ++i)
        widest = qMax(widest, topic_list_->fontMetrics().horizontalAdvance(topic_list_->topLevelItem(i)->text(0)));
    const int scroll_bar = topic_list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A widest text of 200 pixels, a scroll bar of 16 and a frame of 1 give 200 + 16 + 2 + 24 =
    // 242.
    topic_list_->setFixedWidth(widest + scroll_bar + 2 * topic_list_->frameWidth() + 24);
}

// The item's text is the key, so an item that names no topic (a heading) leaves the page as it is.
void HelpTopicsWindow::on_selection_changed() {
    const QList<QTreeWidgetItem*> selected = topic_list_->selectedItems();
    // The signal also comes when a selection is cleared; the page then stays.
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* item = selected.first();
    const QString text = item->text(0);
    if (text == kQuit) {
        close();
        return;
    }
    const std::vector<HelpTopic>& topics = help_topics();
    for (size_t i = 0; i < topics.size(); ++i) {
        if (topics[i].title == text) {
            // Holds because the stack contains nothing but the topic pages, added in the order of
            // help_topics().
            pages_->setCurrentIndex(int(i));
            return;
        }
    }
}
