#pragma once
// The program-wide objects: the server client, the shared record set and the run-time values that
// every request reads.
#include "data/record_set.h"
#include "data/server_client.h"

#include <QString>
#include <QStringList>

struct RuntimeValues {
    bool offline_mode = false;
    bool connected = false;
    QString store_account;   // 授权账号
    QString store_name;      // 授权门店
    QString request_text;
    int filter_pass = 1;
    QStringList header_texts;
    int record_count = 0;
    QString session_token;   // given by the login, carried by every later request
    QString operator_name;   // 姓名 of the logged-in operator
    QString operator_post;   // 职务
    QString operator_account;
    QString icon_size;       // 图标大小 of the store's settings
    QString stub_flag;       // 是否出存根: "是" prints the customer stub
};

void init_global_variables();
void free_global_variables();

ServerClient& server_client();
RecordSet& record_set_object();
RuntimeValues& runtime();
