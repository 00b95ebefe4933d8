#pragma once
// "微信互动": the store's three WeChat pages (interaction home, ticket verification, line chart), each
// in a read-only field with a button that opens it in the default browser, and the showcase window.
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
struct StoreSession;

class WechatWindow : public QDialog {
    Q_OBJECT
public:
    explicit WechatWindow(StoreSession& session, QWidget* parent = nullptr);

    // The version (wechat_version), the account, the addresses and the notice; without a connection the
    // window stays empty.
    void show_pages();

    QLabel* account_label() const { return account_label_; }
    QLabel* version_label() const { return version_label_; }
    QLabel* notice_label() const { return notice_label_; }
    const QList<QLineEdit*>& page_fields() const { return page_fields_; }

private:
    StoreSession& session_;
    QLabel* account_label_;
    QLabel* version_label_;
    QLabel* notice_label_;
    QList<QLineEdit*> page_fields_;
};

// The three showcase pictures ("手机查账", "在线购买", "会员查询") beside their radio buttons.
class WechatShowcaseWindow : public QDialog {
    Q_OBJECT
public:
    explicit WechatShowcaseWindow(QWidget* parent = nullptr);
    QLabel* picture() const { return picture_; }

private:
    QLabel* picture_;
};

// Closes the group-buy details window first, so that the two are never open together.
void open_wechat_window(StoreSession& session, QWidget* parent = nullptr);
