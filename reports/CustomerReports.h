#pragma once
#include "reports/ReportTemplate.h"

#include <optional>

// The printed customer lists of "Müşteri Raporları", one per report mode.
namespace reports {

constexpr int kFirstCustomerReport = 1;
constexpr int kLastCustomerReport = 12;

// The template of a customer report mode, 1 to 12; nothing for any other mode.
//  1 customer card (one framed card per customer, no page header)
//  2 customer detail card, also printed by the customer card screen for its current customer
//  3 directory list, 4 height and weight, 5 mobile phones, 6 by gender, 7 birth dates,
//  8 addresses, 9 wedding dates, 10 home phones, 11 e-mail addresses, 12 by occupation
std::optional<ReportTemplate> customerReport(int mode);

// The customer detail card (mode 2).
ReportTemplate customerDetailCard();

} // namespace reports
