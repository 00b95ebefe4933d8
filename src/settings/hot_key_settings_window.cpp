/*
 * Builds one drop-down list for each key from F1 to F8, fills them with the store's items and the
 * saved choices, and saves the eight texts back. The constructor makes the lists and loads them at
 * once. Loading keeps the items in entries_, and saving first checks each choice against them.
 * Offline the window is refused before it is made.
 */
#include "settings/hot_key_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "sales/hot_key_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kSaved = QStringLiteral("设置完毕，回到主界面按下快捷键即可出票、记账！");
constexpr int kWindowWidth = 360;

// A saved text that names no item of the store (any more) is shown, so that it is not lost unseen.
void show_saved_text(QComboBox* list, const QString& text) {
    // A list that cannot be edited only selects texts it already holds, so a missing one has to be
    // added before setCurrentText.
    if (list->findText(text) < 0)
        list->addItem(text);
    list->setCurrentText(text);
}
} // namespace

HotKeySettingsWindow::HotKeySettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("快捷键设置"));
    setMinimumWidth(kWindowWidth);
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (int key = 1; key <= kHotKeyListCount; ++key) {
        auto* list = new QComboBox;
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        list->setObjectName(QStringLiteral("hot_key_F%1").arg(key));
        layout->addRow(QStringLiteral("F%1").arg(key), list);
        // Appending in key order puts F1 at index 0; loading, checking and saving all rely on that
        // position.
        key_lists_ << list;
    }
    save_button_->setObjectName(QStringLiteral("save_button"));
    layout->addRow(save_button_);
    connect(save_button_, &QPushButton::clicked, this, &HotKeySettingsWindow::save_hot_keys);
    load_hot_key_lists();
}

QStringList HotKeySettingsWindow::list_texts() const {
    QStringList texts;
    for (const QComboBox* list : key_lists_)
        texts << list->currentText();
    return texts;
}

void HotKeySettingsWindow::load_hot_key_lists() {
    const auto entries = hot_keys::list_entries(session_);
    if (!entries) {
        show_failure(entries.error());
        return;
    }
    entries_ = *entries;
    for (QComboBox* list : key_lists_) {
        list->addItem(QString()); // a key may be left empty
        list->addItems(entries_);
    }
    const auto texts = hot_keys::saved(session_);
    // The lists already offer the items here, so when this read fails during the first load they
    // stay on the empty entry.
    if (!texts) {
        show_failure(texts.error());
        return;
    }
    for (int key = 0; key < kHotKeyListCount; ++key)
        show_saved_text(key_lists_[key], texts->at(key));
}

bool HotKeySettingsWindow::keys_listed() {
    // Stops at the first refused key, so the user sees one message at a time. A text that
    // show_saved_text added is not in entries_ and is checked like any other.
    for (int key = 0; key < kHotKeyListCount; ++key)
        if (refuse_unlisted(key_lists_[key], QStringLiteral("F%1").arg(key + 1), entries_, true))
            return false;
    return true;
}

void HotKeySettingsWindow::save_hot_keys() {
    if (!keys_listed())
        return;
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    // list_texts gives the texts in list order, F1 first, with an empty text for a key left free.
    if (const auto saved = hot_keys::save(session_, list_texts()); !saved) {
        show_failure(saved.error());
        return;
    }
    show_message(kSaved);
}

void open_hot_key_settings_window(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineFeatureRefused))
        return;
    // exec returns only when the window is closed, so the temporary lives long enough.
    HotKeySettingsWindow(session, parent).exec();
}
