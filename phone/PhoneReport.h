#pragma once
#include "reports/ReportTemplate.h"

namespace phone {

// "Telefon Rapor Listesi": one line per call under the institution's header.
reports::ReportTemplate callReport();

} // namespace phone
