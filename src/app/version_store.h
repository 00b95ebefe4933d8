#pragma once
// The newest front-desk version as the store server names it (its settings server/latest_version,
// update_notes, update_forced and update_url).
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <QUrl>

struct VersionNotice {
    QString version;          // 版本号; empty when the server names none
    QString notes;            // 更新内容
    QString forced;           // 是否强制: "是" makes the update a must
    QString download_address; // 下载地址
};

namespace versions {

// The server's version_notice.
Result<VersionNotice> load(StoreSession& session);

// The download address as a web address; empty unless it is an http or https address.
QUrl download_url(const QString& address);

} // namespace versions
