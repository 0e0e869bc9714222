#pragma once
#include <QStringList>

namespace reports {

// The 81 provinces of Turkey in the order of their official numbers (the vehicle plate codes):
// the province numbered n is at index n - 1.
const QStringList& turkishProvinces();

} // namespace reports
