/*
 * Collects a receipt as lists of pictures and texts, one list for each page, and paints them in
 * end_job(). Positions are held in page units, and the roll's geometry turns these into
 * millimetres for the page size and into device pixels for the painter. Text is laid out twice by
 * the same helper: when it is written, to learn its height and move the current position, and
 * again when it is painted. A job runs from start_job() through the drawing calls to end_job(),
 * which reports a failure through error().
 */
#include "platform/print_device.h"

#include "core/settings.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <cmath>

namespace {
struct RollGeometry {
    qreal roll_mm;
    qreal printable_mm;
    int units;
};

RollGeometry geometry(PaperRoll roll) {
    if (roll == PaperRoll::mm80)
        return {80.0, 72.0, 785};
    return {58.0, 48.0, 565};
}

// 48 / 565 is about 0.085 mm a unit on the 58 mm roll, 72 / 785 about 0.092 mm on the 80 mm roll.
qreal mm_per_unit(PaperRoll roll) {
    const RollGeometry g = geometry(roll);
    return g.printable_mm / g.units;
}

// Receipt printers set 9 points in their 24-dot font, 3 mm high, so that 32 half-width characters (the
// receipts' lines of stars) fill a 58 mm roll. Points are sized on that grid, the same on either roll.
constexpr qreal kMmPerPoint = 3.0 / 9;

// A font sized in page units.
QFont unit_font(int points, PaperRoll roll) {
    QFont font(receipt_font_family());
    font.setHintingPreference(QFont::PreferNoHinting);
    // 9 points are 3 mm: 35 units on the 58 mm roll, 33 on the 80 mm roll. At least 1, because Qt
    // refuses a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(points * kMmPerPoint / mm_per_unit(roll))));
    return font;
}

// QTextLayout breaks a line at the Unicode line separator, not at "\n". The pair "\r\n" goes
// first; otherwise its "\r" would stay in the text.
QString with_line_separators(QString text) {
    text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    return text;
}

// Lines are fed at a fixed pitch, as a receipt printer does: the receipt layouts place the pictures
// below a text by this pitch, at either font size.
constexpr qreal kLinePitch = 45;

// Breaks the text into lines of at most `width`; gives the size the lines take.
QSizeF lay_out(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Centres the line in its pitch: one 41 units high starts 2 units down. The font's own
        // height never changes the distance between lines.
        line.setPosition(QPointF(0, height + (kLinePitch - line.height()) / 2));
        height += kLinePitch;
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

// Starts at 1 so that a page without items still has a height. An item at y 100 that is 45 high
// gives 145.
int used_height(const QList<PrintItem>& items) {
    int bottom = 1;
    for (const PrintItem& item : items)
        bottom = qMax(bottom, item.rect.y() + item.rect.height());
    return bottom;
}

// Wraps at the same width as write_text() did, from x to the page's right edge, so the lines fall
// as they were measured as long as the roll is the same.
void paint_item(QPainter& painter, const PrintItem& item, PaperRoll roll, int page_width) {
    if (item.kind == PrintItem::Kind::picture) {
        painter.drawImage(QRectF(item.rect), item.picture);
        return;
    }
    QTextLayout layout(with_line_separators(item.text), unit_font(item.font_size, roll));
    lay_out(layout, qMax(1, page_width - item.rect.x()));
    layout.draw(&painter, item.rect.topLeft());
}
} // namespace

QString receipt_font_family() {
    // Looked up once: every text item of every receipt asks.
    static const QString family = [] {
        const QString cjk = QStringLiteral("WenQuanYi Zen Hei Mono");
        // Without this font the desktop's general font is taken. The choice holds until the
        // program ends, so a font installed meanwhile is not noticed.
        if (QFontDatabase::families().contains(cjk))
            return cjk;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

PrintDevice::PrintDevice() = default;

// Belongs before the drawing: write_text() measures with the roll set at that moment, end_job()
// paints every item with the one set then.
void PrintDevice::set_roll(PaperRoll roll) { roll_ = roll; }

int PrintDevice::page_width() const { return geometry(roll_).units; }

// The roll and the font size carry over from the job before; only the drawing, the position and
// the error are reset.
void PrintDevice::start_job() {
    pages_ = {{}};
    position_ = QPoint(0, 0);
    error_.clear();
}

void PrintDevice::new_page() {
    pages_.append(QList<PrintItem>());
    position_ = QPoint(0, 0);
}

void PrintDevice::set_font_size(int points) { font_size_ = points; }

// Leaves the current position alone, so text written next without coordinates does not move below
// the picture.
void PrintDevice::draw_picture(int x, int y, int width, int height, const QImage& picture) {
    PrintItem item;
    item.kind = PrintItem::Kind::picture;
    item.rect = QRect(x, y, width, height);
    item.picture = picture;
    pages_.last().append(item);
}

void PrintDevice::write_text(int x, int y, const QString& text) {
    QTextLayout layout(with_line_separators(text), unit_font(font_size_, roll_));
    const QSizeF size = lay_out(layout, qMax(1, page_width() - x));
    PrintItem item;
    item.kind = PrintItem::Kind::text;
    item.rect = QRect(x, y, int(std::ceil(size.width())), int(std::ceil(size.height())));
    item.text = text;
    item.font_size = font_size_;
    pages_.last().append(item);
    // Three lines written at y 100 take 3 × 45 = 135 units, so the next text starts at y 235, at
    // the same x.
    position_ = QPoint(x, y + item.rect.height());
}

void PrintDevice::write_text(const QString& text) { write_text(position_.x(), position_.y(), text); }

// Leaves the collected pages in place whether it succeeds or not; start_job() is what clears them.
bool PrintDevice::end_job() {
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf_file = setting(QStringLiteral("printing/pdf_file"));
    if (!pdf_file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_file);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        error_ = QStringLiteral("没有默认打印机");
        return false;
    }
    const RollGeometry g = geometry(roll_);
    // Puts the painter's origin at the printable area, inside the side margins, so that x 0 is its
    // left edge.
    printer.setFullPage(false);
    // Set before the painter begins, because begin() opens the first page with the layout in
    // force.
    printer.setPageLayout(page_layout(pages_.first()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        error_ = QStringLiteral("无法开始打印: ") + (pdf_file.isEmpty() ? printer.printerName() : pdf_file);
        return false;
    }
    for (qsizetype page = 0; page < pages_.size(); ++page) {
        // The layout goes before newPage(): a change made during a job takes effect with the next
        // page, and each page has its own height.
        if (page > 0 && (!printer.setPageLayout(page_layout(pages_[page])) || !printer.newPage())) {
            error_ = QStringLiteral("打印未完成");
            return false;
        }
        // The painter keeps its transform across pages; without the reset the second page would be
        // scaled twice.
        painter.resetTransform();
        // Where the printable width is 384 device pixels, a 58 mm roll gives 384 / 565, about 0.68
        // pixels a unit.
        const qreal scale = printer.pageRect(QPrinter::DevicePixel).width() / g.units;
        painter.scale(scale, scale);
        for (const PrintItem& item : pages_[page])
            paint_item(painter, item, roll_, g.units);
    }
    if (!painter.end()) {
        error_ = QStringLiteral("打印未完成");
        return false;
    }
    return true;
}

// A page of the roll's width and the height its drawing uses.
QPageLayout PrintDevice::page_layout(const QList<PrintItem>& items) const {
    const RollGeometry g = geometry(roll_);
    // The unprinted rest is split evenly: (58 - 48) / 2 = 5 mm a side, or (80 - 72) / 2 = 4 mm.
    const qreal side = (g.roll_mm - g.printable_mm) / 2;
    const QSizeF page_mm(g.roll_mm, used_height(items) * mm_per_unit(roll_));
    // ExactMatch keeps the computed size; a fuzzy match could swap it for a standard paper size
    // close to it.
    return QPageLayout(QPageSize(page_mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(side, 0, side, 0), QPageLayout::Millimeter);
}
