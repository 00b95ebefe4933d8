// Store settings: system parameters (系统设置表), the receipt paper and logo, hot keys (快捷键表), and
// the newest front-desk version from the server's own settings.
#include "core/settings.h"
#include "server/modules/modules.h"

namespace {
const TableDefinition& system_settings() { return shop_table(table_names::system_settings); }
const TableDefinition& hot_keys() { return shop_table(table_names::hot_keys); }

// A store's settings row is made with no stub and icons of 110, whichever command makes it.
const QList<FieldValue> kSettingsDefaults{{settings_fields::stub, QStringLiteral("否")},
                                         {settings_fields::icon_size, QStringLiteral("110")}};

CommandResult set_settings(CommandContext& context, const QList<FieldValue>& values) {
    return set_store_row(context, system_settings(), values, kSettingsDefaults);
}

// The first row of the store, or no row, with the given fields; nullopt when the read fails.
std::optional<RecordSet> first_store_row(CommandContext& context, const TableDefinition& table,
                                         const QStringList& fields) {
    const auto rows = context.storage.select_rows(table, fields, store_of(context));
    if (!rows)
        return std::nullopt;
    if (rows->record_count() == 0)
        return RecordSet(fields, {});
    return single_row(fields, rows->rows().first());
}

// The start-up reads answer no row when the read fails.
CommandResult start_up_settings(CommandContext& context, const QStringList& fields) {
    return CommandResult::rows(first_store_row(context, system_settings(), fields).value_or(RecordSet(fields, {})));
}

CommandResult display_settings(CommandContext& context) {
    return start_up_settings(context, {settings_fields::icon_size, settings_fields::stub});
}

CommandResult picture_settings(CommandContext& context) {
    return start_up_settings(context, {settings_fields::logo, settings_fields::qr, settings_fields::paper_width});
}

CommandResult stub_setting(CommandContext& context, const QString& value) {
    return set_settings(context, {{settings_fields::stub, value}});
}

CommandResult stub_off(CommandContext& context) { return stub_setting(context, QStringLiteral("否")); }
CommandResult stub_on(CommandContext& context) { return stub_setting(context, QStringLiteral("是")); }

CommandResult icon_size(CommandContext& context) {
    const QString& field = settings_fields::icon_size;
    return set_settings(context, {{field, context.field(field)}});
}

// The logo entry emptied and the paper width set.
CommandResult clear_logo_entry(CommandContext& context) {
    const QString& width = settings_fields::paper_width;
    const QList<FieldValue> values{{settings_fields::logo, QString()}, {width, context.field(width)}};
    return set_settings(context, values);
}

CommandResult paper_width(CommandContext& context) {
    const QString& width = settings_fields::paper_width;
    return set_settings(context, {{width, context.field(width)}});
}

CommandResult hot_key_reply(CommandContext& context, const QStringList& fields) {
    const auto row = first_store_row(context, hot_keys(), fields);
    return row ? CommandResult::rows(*row) : CommandResult::refused(kReadFailedMessage);
}

CommandResult hot_key_row(CommandContext& context) { return hot_key_reply(context, hot_key_setting_fields()); }

// 授权门店 is empty when the store has no hot-key row yet.
CommandResult hot_key_row_exists(CommandContext& context) { return hot_key_reply(context, {kStoreField}); }

// The empty hot-key row, made only when the store has none.
CommandResult create_hot_key_row(CommandContext& context) {
    return insert_store_row_if_absent(context, hot_keys(), {}) < 0 ? CommandResult::refused(kSettingFailedMessage)
                                                                    : CommandResult{};
}

// One key's text, in a field named like the setting the request names (快捷键设置F1 … F8); any other
// name is refused, so the request never chooses a column.
CommandResult hot_key_setting(CommandContext& context) {
    const QString name = context.field(QStringLiteral("快捷键名"));
    if (!hot_key_setting_fields().contains(name))
        return CommandResult::refused(QStringLiteral("没有这个快捷键设置"));
    return hot_key_reply(context, {name});
}

// The newest front-desk version as the server's settings give it; no row when none is set.
CommandResult version_notice(CommandContext&) {
    const QStringList fields{QStringLiteral("版本号"), QStringLiteral("更新内容"), QStringLiteral("是否强制"),
                             QStringLiteral("下载地址")};
    const QString version = setting(QStringLiteral("server/latest_version"));
    if (version.isEmpty())
        return CommandResult::rows(RecordSet(fields, {}));
    return CommandResult::rows(single_row(fields, {version, setting(QStringLiteral("server/update_notes")),
                                                   setting(QStringLiteral("server/update_forced")),
                                                   setting(QStringLiteral("server/update_url"))}));
}

// A new store's settings row with its defaults; a store that has its row keeps it as it is.
CommandResult create_settings_record(CommandContext& context) {
    return insert_store_row_if_absent(context, system_settings(), kSettingsDefaults) < 0
               ? CommandResult::refused(kSettingFailedMessage)
               : CommandResult{};
}

CommandResult save_hot_keys(CommandContext& context) {
    QList<FieldValue> values;
    for (const QString& field : hot_key_setting_fields())
        values.append({field, context.field(field)});
    return set_store_row(context, hot_keys(), values);
}
} // namespace

void register_settings_commands(HandlerTable& table) {
    table.insert(command::display_settings, display_settings);
    table.insert(command::picture_settings, picture_settings);
    table.insert(command::receipt_stub_off, stub_off);
    table.insert(command::receipt_stub_on, stub_on);
    table.insert(command::set_icon_size, icon_size);
    table.insert(command::clear_receipt_logo, clear_logo_entry);
    table.insert(command::set_paper_width, paper_width);
    table.insert(command::hot_key_row, hot_key_row);
    table.insert(command::hot_key_row_exists, hot_key_row_exists);
    table.insert(command::create_hot_key_row, create_hot_key_row);
    table.insert(command::save_hot_keys, save_hot_keys);
    table.insert(command::hot_key_setting, hot_key_setting);
    table.insert(command::version_notice, version_notice);
    table.insert(command::settings_record, display_settings);
    table.insert(command::create_settings_record, create_settings_record);
}
