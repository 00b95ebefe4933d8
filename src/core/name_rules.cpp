#include "core/name_rules.h"

QString item_name_refusal(const QString& name) {
    if (name.contains(u' ') || name.contains(QStringLiteral("￥")))
        return QStringLiteral("项目名称不能包含空格或“￥”！");
    if (name.contains(u'='))
        return QStringLiteral("项目名称不能包含“=”！");
    return {};
}

QString goods_name_refusal(const QString& name) {
    for (const QString& mark : {QStringLiteral("￥"), QStringLiteral("_")})
        if (name.contains(mark))
            return QStringLiteral("商品名称不能包含“%1”！").arg(mark);
    return {};
}
