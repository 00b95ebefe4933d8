#include "sms/banned_words.h"

#include "core/atomic_file.h"
#include "core/gbk_text.h"
#include "core/program_folder.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPalette>

namespace {
const QString kPassed = QStringLiteral("通过");
const QString kFailed = QStringLiteral("未通过");

QByteArray without_line_end(QByteArray line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The first non-empty entry, in list order, that occurs in the text; empty when none does.
QString first_word_in(QIODevice& list, const QString& text) {
    while (!list.atEnd()) {
        const QString word = from_gbk(without_line_end(list.readLine()));
        if (!word.isEmpty() && text.contains(word))
            return word;
    }
    return {};
}

// The list is read from the file just written; when the file cannot be written or opened, the
// built-in list is searched as it stands so the check still means something.
QString first_listed_word_in(const QString& text) {
    const QString path = banned_words_file_path();
    QFile file(path);
    if (write_file_atomically(path, default_banned_words()) && file.open(QIODevice::ReadOnly))
        return first_word_in(file, text);
    QByteArray built_in = default_banned_words();
    QBuffer buffer(&built_in);
    buffer.open(QIODevice::ReadOnly);
    return first_word_in(buffer, text);
}
} // namespace

int init_banned_words_module() { return 0; }

QByteArray default_banned_words() {
    QFile resource(QStringLiteral(":/sms/default_banned_words.txt"));
    resource.open(QIODevice::ReadOnly);
    return resource.readAll();
}

QString banned_words_file_path() { return program_folder() + QStringLiteral("/屏蔽字.txt"); }

BannedWordsCheck check_banned_words_in(const QString& message_text) {
    BannedWordsCheck result;
    result.word = first_listed_word_in(message_text);
    result.passed = result.word.isEmpty();
    result.label_text = result.passed ? kPassed : kFailed;
    result.label_colour = result.passed ? QColor(0, 255, 0) : QColor(255, 0, 0);
    if (!result.passed)
        result.status_text = QStringLiteral("检测到屏蔽字:") + result.word + QStringLiteral(" 请修改！");
    return result;
}

BannedWordsCheck check_sms_banned_words(const QString& message_text, QLabel* result_label,
                                        const std::function<void(const QString&)>& show_status) {
    const BannedWordsCheck result = check_banned_words_in(message_text);
    result_label->setText(result.label_text);
    QPalette palette = result_label->palette();
    palette.setColor(QPalette::WindowText, result.label_colour);
    result_label->setPalette(palette);
    if (!result.passed && show_status)
        show_status(result.status_text);
    return result;
}
