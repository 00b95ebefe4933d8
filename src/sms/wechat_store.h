#pragma once
// The WeChat interaction pages of the signed-in store: the version text the server holds (wechat_version) and
// the three page addresses on the web service's base address (the setting "wechat/base_address").
#include "core/result.h"
#include "data/store_session.h"

#include <QStringList>

inline const QString kWechatBaseSetting = QStringLiteral("wechat/base_address");

namespace wechat {

// 版本号 of the server's reply.
Result<QString> version_text(StoreSession& session);

// The interaction home, ticket verification and line chart addresses, account and store each as the
// percent-encoded bytes of its GBK form; refused when the base address is no http or https address.
Result<QStringList> page_addresses(const StoreSession& session);

} // namespace wechat
