#pragma once
#include "reports/ReportTemplate.h"

#include <QString>
#include <QVariant>

namespace reports {

// The printed text of one stored value in a column format: the screens' formatter (ui/Formats),
// so a value prints as the grids show it. NULL prints empty.
QString formatValue(const QVariant& value, Format format);

} // namespace reports
