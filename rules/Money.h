#pragma once
#include <QVariant>

// Reading and rounding amounts as every rule of the program does.
namespace rules {

// A number as the rules read it: empty or not a number is 0.
double number(const QVariant& value);
// A percent as the rules read it: the nearest whole number, halves to the even neighbour
// (18.5 is 18, 19.5 is 20).
int wholePercent(const QVariant& value);

// Money rounded to kuruş, halves away from zero (2,345 is 2,35; -2,345 is -2,35), without a
// negative zero. Amounts are stored as typed and computed; they are shown and compared this way.
double roundedToKurus(double amount);
// Two amounts that show the same: equal once rounded to kuruş.
bool sameMoney(double a, double b);

} // namespace rules
