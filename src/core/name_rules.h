#pragma once
// Names that other texts are built from, refused at entry on the front desk and on the server alike:
// a service item name is a key of the sale file (项目.ini, "name=uses") and stands in the hot keys'
// and the cashier's "name price￥" texts; a goods name stands in the category tree's entries, which
// join name and price with "_" and end them with "￥". Each refusal names the character.
#include <QString>

// The refusal of a service item name, or empty when it may be saved.
QString item_name_refusal(const QString& name);
// The refusal of a goods name, or empty when it may be saved.
QString goods_name_refusal(const QString& name);
