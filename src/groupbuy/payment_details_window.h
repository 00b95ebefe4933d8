#pragma once
// "支付宝/微信明细": the store's Alipay and WeChat payments of a day, WeChat only, Alipay only or both,
// with the count and sum of each channel.
#include "groupbuy/payment_details_store.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QTreeWidget;

class PaymentDetailsWindow : public QDialog {
    Q_OBJECT
public:
    explicit PaymentDetailsWindow(StoreSession& session, QWidget* parent = nullptr);

    void query_wechat_details();
    void query_alipay_details();
    void query_all_payment_details();
    // Both channels without a busy indicator: the window's opening.
    void refresh_all_payment_details();

    QDateEdit* day_picker() const { return day_picker_; }
    QTreeWidget* detail_list() const { return detail_list_; }
    // Alipay count, Alipay sum, WeChat count, WeChat sum.
    const QList<QLabel*>& total_labels() const { return total_labels_; }
    // The WeChat, Alipay and both-channels queries' indicators.
    const QList<QLabel*>& busy_labels() const { return busy_labels_; }

private:
    void fill(PaymentChannel channel, QLabel* busy);

    StoreSession& session_;
    QDateEdit* day_picker_;
    QTreeWidget* detail_list_;
    QList<QLabel*> total_labels_;
    QList<QLabel*> busy_labels_;
};

void open_payment_details(StoreSession& session, QWidget* parent = nullptr);
