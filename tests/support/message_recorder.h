#pragma once
// Catches what would be shown to the operator, for the length of a test. Given a button to watch, it
// also notes for every message whether that button was enabled while the message showed.
#include "app/messages.h"

#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class MessageRecorder {
public:
    explicit MessageRecorder(std::function<const QPushButton*()> watched = {}) {
        set_message_sink([this, watched](MessageKind kind, const QString& text) {
            messages << text;
            kinds << kind;
            const QPushButton* button = watched ? watched() : nullptr;
            enabled_while_shown << (button && button->isEnabled());
        });
    }
    ~MessageRecorder() { set_message_sink(nullptr); }

    // Clicks the button on a fresh record: it must stay off while any message shows and be on again after.
    void click_and_check(QPushButton* button) {
        messages.clear();
        kinds.clear();
        enabled_while_shown.clear();
        button->click();
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(enabled_while_shown.contains(true));
    }

    QStringList messages;
    QList<MessageKind> kinds;
    QList<bool> enabled_while_shown;
};
