#pragma once
// The column names of each shop table, one set for the front desk and the store server. The texts are
// the stored files' and the wire's own: a changed byte loses the column.
#include <QString>
#include <array>

// Every table but boss ends with these two: the store's account and the store.
inline const QString kAccountField = QStringLiteral("授权账号");
inline const QString kStoreField = QStringLiteral("授权门店");

// boss
namespace boss_columns {
inline const QString user_name = QStringLiteral("用户名");
inline const QString password = QStringLiteral("密码");
inline const QString mobile = QStringLiteral("手机号");
inline const QString code = QStringLiteral("验证码");
inline const QString store_name = QStringLiteral("门店名");
} // namespace boss_columns

// 员工表
namespace staff_columns {
inline const QString user_name = QStringLiteral("用户名");
inline const QString password = QStringLiteral("密码");
inline const QString name = QStringLiteral("姓名");
inline const QString post = QStringLiteral("职务");
} // namespace staff_columns

// 项目设置表: one row is an item, a voucher, a card type or a package ticket.
namespace item_columns {
inline const QString item_name = QStringLiteral("项目名称");
inline const QString item_price = QStringLiteral("项目价格");
inline const QString item_discount = QStringLiteral("项目折扣");
inline const QString voucher_name = QStringLiteral("代金券名称");
inline const QString voucher_amount = QStringLiteral("代金券金额");
inline const QString type_name = QStringLiteral("卡种名称");
inline const QString type_price = QStringLiteral("卡种价格");
inline const QString type_in_store_discount = QStringLiteral("卡种场内折扣");
inline const QString type_term = QStringLiteral("卡种使用期限");
inline const QString type_promotion_discount = QStringLiteral("卡种活动折扣");
inline const QString type_items = QStringLiteral("卡种包含项目");
inline const QString ticket_name = QStringLiteral("套票名称");
inline const QString ticket_amount = QStringLiteral("套票金额");
inline const QString ticket_items = QStringLiteral("套票包含项目");
inline const QString dianping_account = QStringLiteral("大众点评账号");
inline const QString dianping_password = QStringLiteral("大众点评密码");
inline const QString meituan_account = QStringLiteral("美团账号");
inline const QString meituan_password = QStringLiteral("美团密码");
inline const QString nuomi_account = QStringLiteral("百度糯米账号");
inline const QString nuomi_password = QStringLiteral("百度糯米密码");
inline const QString card_kind = QStringLiteral("卡类型");
} // namespace item_columns

// 会员资料表
namespace member_columns {
inline const QString card_number = QStringLiteral("卡号");
inline const QString name = QStringLiteral("客户姓名");
inline const QString mobile = QStringLiteral("客户手机号");
inline const QString birthday = QStringLiteral("客户生日");
inline const QString receptionist = QStringLiteral("接待客服");
inline const QString remark = QStringLiteral("备注");
inline const QString card_password = QStringLiteral("卡密码");
inline const QString card_name = QStringLiteral("卡名称");
inline const QString card_kind = QStringLiteral("卡类型");
inline const QString card_price = QStringLiteral("办卡价格");
inline const QString issue_date = QStringLiteral("办理日期");
inline const QString expiry_date = QStringLiteral("到期日期");
inline const QString in_store_discount = QStringLiteral("场内折扣");
inline const QString items = QStringLiteral("包含项目");
inline const QString balance = QStringLiteral("卡片余额");
inline const QString state = QStringLiteral("状态");
inline const QString points = QStringLiteral("积分");
inline const QString issuer = QStringLiteral("办理员");
inline const QString freeze_reason = QStringLiteral("冻结理由");
inline const QString follow_up = QStringLiteral("维护详情");
inline const QString photo = QStringLiteral("会员照片");
} // namespace member_columns

// 账目数据: the store's line of the day.
namespace account_columns {
inline const QString date = QStringLiteral("日期");
inline const QString cash_count = QStringLiteral("现金笔数");
inline const QString cash_sum = QStringLiteral("现金金额");
inline const QString pos_count = QStringLiteral("pos笔数");
inline const QString pos_sum = QStringLiteral("pos金额");
inline const QString group_buy_count = QStringLiteral("团购笔数");
inline const QString group_buy_sum = QStringLiteral("团购金额");
inline const QString voucher_count = QStringLiteral("代金券数");
inline const QString voucher_sum = QStringLiteral("代金券金额");
inline const QString trial_cards = QStringLiteral("体验卡数");
inline const QString new_members = QStringLiteral("新增会员");
inline const QString goods_sales = QStringLiteral("商品销售");
inline const QString float_cash = QStringLiteral("底钱");
inline const QString member_sale_count = QStringLiteral("会员消费数量");
inline const QString member_sale_sum = QStringLiteral("会员消费金额");
inline const QString walk_in_count = QStringLiteral("非会员消费数量");
inline const QString walk_in_sum = QStringLiteral("非会员消费金额");
inline const QString alipay_count = QStringLiteral("支付宝笔数");
inline const QString alipay_sum = QStringLiteral("支付宝金额");
inline const QString wechat_count = QStringLiteral("微信笔数");
inline const QString wechat_sum = QStringLiteral("微信金额");

// A payment method's pair on the day line: the count of its takings and their sum.
struct MethodFields {
    QString count;
    QString sum;
};
// 现金, 刷卡, 支付宝, 微信, 团购: the order of the cashier's payment buttons.
const std::array<MethodFields, 5>& payment_method_fields();
} // namespace account_columns

// 会员消费明细表
namespace consumption_columns {
inline const QString card_number = QStringLiteral("卡号");
inline const QString time = QStringLiteral("时间");
inline const QString item = QStringLiteral("消费项目");
inline const QString amount = QStringLiteral("消费金额");
inline const QString items_left = QStringLiteral("剩余项目");
inline const QString balance = QStringLiteral("卡片余额");
inline const QString points_added = QStringLiteral("增加积分");
inline const QString operator_name = QStringLiteral("操作员");
} // namespace consumption_columns

// 商品管理表
namespace goods_columns {
inline const QString kind = QStringLiteral("分类");
inline const QString category = QStringLiteral("类目");
inline const QString bar_code = QStringLiteral("条码");
inline const QString location = QStringLiteral("位置");
inline const QString name = QStringLiteral("商品名称");
inline const QString price = QStringLiteral("商品单价");
inline const QString stock = QStringLiteral("商品库存");
inline const QString remark = QStringLiteral("商品备注");
inline const QString shelf_life = QStringLiteral("保质期");
} // namespace goods_columns

// 商家信息表: the settlements with merchants.
namespace merchant_columns {
inline const QString date = QStringLiteral("日期");
inline const QString merchant = QStringLiteral("商家名称");
inline const QString ticket = QStringLiteral("票据号");
inline const QString amount = QStringLiteral("金额");
inline const QString method = QStringLiteral("收银方式");
} // namespace merchant_columns

// 操作日志表
namespace log_columns {
inline const QString time = QStringLiteral("时间");
inline const QString action = QStringLiteral("行为");
inline const QString amount = QStringLiteral("金额");
inline const QString operator_name = QStringLiteral("操作员");
inline const QString kind = QStringLiteral("类型");
inline const QString commission = QStringLiteral("提成人员");
} // namespace log_columns

// 储物柜管理表
namespace locker_columns {
inline const QString number = QStringLiteral("柜子编号");
inline const QString rent_date = QStringLiteral("租赁日期");
inline const QString state = QStringLiteral("柜子状态");
inline const QString renter = QStringLiteral("租赁人");
inline const QString term = QStringLiteral("租赁期限");
inline const QString rent = QStringLiteral("收取租金");
} // namespace locker_columns

// 在线购买表
namespace online_purchase_columns {
inline const QString item = QStringLiteral("购买项目");
inline const QString price = QStringLiteral("项目价格");
inline const QString date = QStringLiteral("购买日期");
inline const QString buyer_info = QStringLiteral("购买人预留信息");
inline const QString verified = QStringLiteral("是否验证");
inline const QString card_number = QStringLiteral("卡号");
} // namespace online_purchase_columns

// 短信提醒表
namespace reminder_columns {
inline const QString welcome = QStringLiteral("会员办理提醒");
inline const QString birthday = QStringLiteral("会员生日提醒");
inline const QString expiry = QStringLiteral("会员到期提醒");
} // namespace reminder_columns

// 系统设置表: the fields the front desk reads and writes.
namespace settings_fields {
inline const QString stub = QStringLiteral("是否出存根");
inline const QString icon_size = QStringLiteral("图标大小");
inline const QString logo = QStringLiteral("备用1");        // not empty: the store has a logo picture
inline const QString qr = QStringLiteral("备用2");          // not empty: the store has a QR picture
inline const QString paper_width = QStringLiteral("备用3"); // the receipt paper, "58mm" or "80mm"
inline const QString export_right = QStringLiteral("备用4"); // "否": the store may not export its members
inline const QString spare = QStringLiteral("备用5");
} // namespace settings_fields

// 记事本表
namespace note_columns {
inline const QString date = QStringLiteral("日期");
inline const QString author = QStringLiteral("录入者");
inline const QString content = QStringLiteral("内容");
} // namespace note_columns

// 支付宝微信明细表
namespace payment_detail_columns {
inline const QString time = QStringLiteral("时间");
inline const QString amount = QStringLiteral("金额");
inline const QString kind = QStringLiteral("类型"); // "支付宝支付" or "微信支付"
} // namespace payment_detail_columns

// 团购明细表
namespace group_buy_columns {
inline const QString time = QStringLiteral("时间");
inline const QString code = QStringLiteral("团购码");
inline const QString amount = QStringLiteral("金额");
inline const QString platform = QStringLiteral("类型");
} // namespace group_buy_columns

// 网络资金表
namespace online_funds_columns {
inline const QString available = QStringLiteral("可提现金额");
inline const QString withdrawn = QStringLiteral("累计提现金额");
inline const QString sold = QStringLiteral("卖出次数");
} // namespace online_funds_columns

// 提现记录表
namespace withdrawal_columns {
inline const QString date = QStringLiteral("提现日期");
inline const QString amount = QStringLiteral("提现金额");
inline const QString paid_out = QStringLiteral("实际到账");
inline const QString alipay_account = QStringLiteral("支付宝账号");
inline const QString alipay_name = QStringLiteral("支付宝姓名");
inline const QString password_owner = QStringLiteral("管理密码归属");
inline const QString state = QStringLiteral("状态");
} // namespace withdrawal_columns

// 续费记录表
namespace renewal_columns {
inline const QString date = QStringLiteral("日期");
inline const QString amount = QStringLiteral("续费金额");
inline const QString card_number = QStringLiteral("续费卡号");
inline const QString receptionist = QStringLiteral("接待客服");
} // namespace renewal_columns
