// A list filled page by page, the window's events let run after every page: with its repaints held,
// it is painted for its first page, then a few times a second at most, and once more at the end.
#include "app/repaint_pacer.h"

#include "support/qt_app.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

TEST(RepaintPacer, AHeldListIsNotPaintedPerPage) {
    test_application();
    QTreeWidget list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    PaintCount count;
    list.viewport()->installEventFilter(&count);
    constexpr int kPages = 60;
    QElapsedTimer filling;
    filling.start();
    {
        RepaintPacer pacer(&list);
        for (int page = 0; page < kPages; ++page) {
            list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(page)}));
            pacer.page_added();
            QCoreApplication::processEvents(); // as a pause between pages lets them run
            if (page == 0)
                EXPECT_EQ(count.paints, 1) << "the first page is shown at once";
        }
        // The first page, and one per 250 ms that the fill took (a loaded machine may take long).
        EXPECT_LE(count.paints, 2 + int(filling.elapsed() / 250));
    }
    const int before_the_end = count.paints;
    EXPECT_TRUE(list.updatesEnabled());
    QCoreApplication::processEvents();
    EXPECT_GT(count.paints, before_the_end) << "the whole list is shown at the end";
}
