#pragma once
// Esc closes a window of the program without a word only while nothing has been typed into it: once
// the operator typed into one of its boxes, Esc asks first, and "否" keeps the window as it is.
#include <QString>

class QApplication;

inline const QString kDiscardQuestion = QStringLiteral("已输入的内容尚未保存，是否放弃并关闭窗口？");

// Watches the key presses of the whole program (once, however often it is called).
void ask_before_discarding_typed_input(QApplication& application);
