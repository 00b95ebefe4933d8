#pragma once
// The banned-words check of text messages: the built-in list is written to "屏蔽字.txt" in the program
// folder on every check and read back line by line; the first listed word found in the message wins.
#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

class QLabel;

struct BannedWordsCheck {
    bool passed = true;
    QString word;         // the first word of the list, in list order, that the message holds
    QString label_text;   // "通过" or "未通过"
    QColor label_colour;  // green or red
    QString status_text;  // "检测到屏蔽字:" word " 请修改！" on a hit, empty when passed
};

// Module initialiser; the list is read only by the check, so there is nothing to load.
int init_banned_words_module();

// The built-in list as shipped: GBK, one entry a line, lines ended by CR LF.
QByteArray default_banned_words();
// Program folder + "/屏蔽字.txt".
QString banned_words_file_path();

BannedWordsCheck check_banned_words_in(const QString& message_text);

// Runs the check on a message-content text and shows the result: the label gets "通过" in green or
// "未通过" in red; on a hit show_status receives the status text (untouched when passed).
BannedWordsCheck check_sms_banned_words(const QString& message_text, QLabel* result_label,
                                        const std::function<void(const QString&)>& show_status);
