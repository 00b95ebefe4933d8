#include "data/set_aside_operations.h"

#include "core/date_text.h"
#include "core/atomic_file.h"
#include "data/local_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kRequestIdKey = QStringLiteral("请求编号");

Result<QJsonArray> read_set_aside() {
    QFile file(set_aside_path());
    if (!file.exists())
        return QJsonArray();
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    if (!document.isArray())
        return failure(QStringLiteral("搁置记录无法读取：") + set_aside_path());
    return document.array();
}
} // namespace

QString set_aside_path() { return data_folder() + QStringLiteral("/搁置记录.json"); }

Result<void> set_aside_operation(const RefusedOperation& operation) {
    auto kept = read_set_aside();
    if (!kept)
        return std::unexpected(kept.error());
    kept->append(QJsonObject{
        {QStringLiteral("时间"), time_text()},
        {QStringLiteral("操作"), operation.name},
        {QStringLiteral("原因"), operation.reason},
        {QStringLiteral("请求"), QJsonArray::fromStringList(operation.requests)},
        {kRequestIdKey, QString::fromLatin1(operation.request_id.toHex())},
    });
    if (!write_file_atomically(set_aside_path(), QJsonDocument(*kept).toJson(), FileAccess::owner_only))
        return failure(kSetAsideWriteFailedMessage);
    return {};
}

Result<QSet<QByteArray>> set_aside_request_ids() {
    const auto kept = read_set_aside();
    if (!kept)
        return std::unexpected(kept.error());
    QSet<QByteArray> ids;
    for (const QJsonValue& operation : *kept)
        ids.insert(QByteArray::fromHex(operation[kRequestIdKey].toString().toLatin1()));
    return ids;
}
