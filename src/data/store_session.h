#pragma once
// Who is working at this front desk: the store, the operator, the server session and the store's
// settings read at start-up. Start-up and the login make it; windows and stores are handed it.
#include "protocol/command_catalogue.h"
#include "protocol/table_definitions.h"

#include <QString>

struct StoreSession {
    QString account;          // 授权账号
    QString store;            // 授权门店
    QString operator_name;    // 姓名 of the logged-in operator
    QString operator_post;    // 职务
    QString operator_account; // 用户名
    QString token;            // given by the login, carried by every later request
    bool offline = false;
    QString icon_size;        // 图标大小 of the store's settings
    QString stub_flag;        // 是否出存根: "是" prints the customer stub

    // The given values with the store's identity fields (授权账号, 授权门店).
    NamedFields with_identity(NamedFields values = {}) const {
        values.insert(kAccountField, account);
        values.insert(kStoreField, store);
        return values;
    }
};
