#pragma once
// The store's new online purchases, fetched from the platform (server/online_purchases_url) and
// stored in 在线购买表 once per 订单号.
struct CommandContext;

// On the request's first read: asks the platform and keeps what it sent; the store's kept purchases are then
// stored by the write the request becomes. False when they could not be stored (or on the read road,
// when there are some to store). Without the setting, or when the platform fails, nothing is kept.
bool store_new_purchases(CommandContext& context);
