#include "settings/hot_key_settings_window.h"

#include "app/messages.h"
#include "settings/hot_key_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kSaved = QStringLiteral("设置完毕，回到主界面按下快捷键即可出票、记账！");
} // namespace

HotKeySettingsWindow::HotKeySettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("快捷键设置"));
    auto* layout = new QFormLayout(this);
    for (int key = 1; key <= kHotKeyListCount; ++key) {
        auto* list = new QComboBox;
        list->setEditable(true); // a key may be left empty
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setObjectName(QStringLiteral("hot_key_F%1").arg(key));
        layout->addRow(QStringLiteral("F%1").arg(key), list);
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
    const auto entries = hot_key_list_entries(session_);
    if (!entries) {
        show_failure(entries.error());
        return;
    }
    for (QComboBox* list : key_lists_)
        list->addItems(*entries);
    const auto texts = saved_hot_keys(session_);
    if (!texts) {
        show_failure(texts.error());
        return;
    }
    for (int key = 0; key < kHotKeyListCount; ++key)
        key_lists_[key]->setCurrentText(texts->at(key));
}

void HotKeySettingsWindow::save_hot_keys() {
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    if (const auto saved = ::save_hot_keys(session_, list_texts()); !saved) {
        show_failure(saved.error());
        return;
    }
    show_message(kSaved);
}
