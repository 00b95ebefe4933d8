#pragma once
// The refund requests the front desks filed for online purchases, for the platform's operator.
#include <QList>
#include <QStringList>
#include <optional>

class Storage;

// One line per request, oldest first: 时间, 授权账号, 授权门店, 编号, 购买项目, 项目价格, 支付方式,
// 支付凭证, 客户姓名, 客户电话, 状态. None when the read failed.
std::optional<QList<QStringList>> refund_request_lines(Storage& storage);
