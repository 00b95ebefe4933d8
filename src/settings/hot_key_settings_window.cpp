#include "settings/hot_key_settings_window.h"

#include "app/messages.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "settings/hot_key_settings.h"
#include "settings/settings_save.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kLogText = QStringLiteral("快捷键设置");
const QString kSaved = QStringLiteral("设置完毕，回到主界面按下快捷键即可出票、记账！");
} // namespace

HotKeySettingsWindow::HotKeySettingsWindow(QWidget* parent)
    : QDialog(parent), save_button_(new QPushButton(QStringLiteral("保存"))) {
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
    if (!connect_server())
        return;
    const auto guard = qScopeGuard([] { disconnect_server(); });
    const auto items = request_record_set(service_items_request());
    if (!items)
        return;
    const QStringList entries = hot_key_list_entries(*items);
    for (QComboBox* list : key_lists_)
        list->addItems(entries);
    const auto row = request_record_set(hot_key_row_request());
    if (!row)
        return;
    const QStringList& fields = hot_key_setting_fields();
    for (int key = 0; key < kHotKeyListCount; ++key)
        key_lists_[key]->setCurrentText(row->field(fields[key]));
}

void HotKeySettingsWindow::save_hot_keys() {
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    if (!connect_server())
        return;
    const auto row = request_record_set(hot_key_row_exists_request());
    if (!row) {
        disconnect_server();
        report_request_failure();
        return;
    }
    const QStringList texts = list_texts();
    WriteOperation operation;
    if (row->field(kStoreField).isEmpty())
        operation.add(create_hot_key_row_request());
    operation.add(save_hot_keys_request(texts));
    bool mirrored = false;
    operation.after_commit([&] {
        const QStringList& fields = hot_key_setting_fields();
        FieldTexts field_texts;
        for (int key = 0; key < kHotKeyListCount; ++key)
            field_texts.append({fields[key], texts[key]});
        mirrored = write_store_record(table_names::hot_keys, field_texts);
    });
    add_operation_log(operation, kLogText, kLogText, QStringLiteral("0"), kLogText, LocalLogRow::always);
    const bool applied = operation.commit();
    disconnect_server();
    if (!applied) {
        report_request_failure();
        return;
    }
    if (mirrored)
        show_message(kSaved);
}
