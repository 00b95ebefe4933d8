#pragma once
// The print object of a window: a receipt job on the default printer (CUPS), without a dialog.
// Coordinates are page units: 565 across the printable width of a 58 mm roll, 785 across an 80 mm roll.
// Drawing is collected during the job and laid out at end_job(), each page of the job on a page of the
// roll's width and the height its content uses. With the setting "printing/pdf_file" set, the job goes
// to that PDF file instead (each job replaces the file; its pages are the job's pages).
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QString>

enum class PaperRoll { mm58, mm80 };

struct PrintItem {
    enum class Kind { picture, text };
    Kind kind = Kind::text;
    QRect rect;            // page units; a text's rect covers its wrapped lines
    QString text;          // text items
    QImage picture;        // picture items
    int font_size = 0;     // text items, in points
};

class PrintDevice {
public:
    PrintDevice();

    void set_roll(PaperRoll roll);
    PaperRoll roll() const { return roll_; }
    int page_width() const;            // 565 or 785

    // Starts a new job: forgets the drawing of the last one and goes back to the top left.
    void start_job();
    // Ends the page within the job: what follows goes on a new page, from its top left.
    void new_page();
    void set_font_size(int points);
    void draw_picture(int x, int y, int width, int height, const QImage& picture);
    // Writes text at x, y; lines break at "\r\n" and wrap at the page's right edge, 45 units apart.
    // The current position moves to the start of the line below the text.
    void write_text(int x, int y, const QString& text);
    void write_text(const QString& text);   // at the current position
    // Sends the page to the printer (or the PDF file). False with error() when it could not be printed.
    bool end_job();

    // The drawing of the page being drawn, and of every page of the job.
    const QList<PrintItem>& items() const { return pages_.last(); }
    const QList<QList<PrintItem>>& pages() const { return pages_; }
    QString error() const { return error_; }

private:
    QPageLayout page_layout(const QList<PrintItem>& items) const;

    PaperRoll roll_ = PaperRoll::mm58;
    int font_size_ = 9;
    QPoint position_;
    QList<QList<PrintItem>> pages_{{}};
    QString error_;
};

// Family of the receipt font: a CJK font, so that Chinese text does not print as boxes.
QString receipt_font_family();
