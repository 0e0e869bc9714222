#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"
#include "ui/FilterConditions.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace reports {

enum class CustomerOrder {
    Number,         // "Müşteri No'ya Göre Sırala": CARIKODU
    Name,           // "Ad Soyad'a Göre Sırala": ADI, then SOYADI
    MembershipType, // "Üyelik Tipine Göre Sırala": OZEL_KODU3
    None,           // the empty entry: no order
};

// The query panel of the customer reports. An empty or blank field adds no condition; every filled
// text is a LIKE pattern taken as typed without its outer blanks (no wildcard added), the number
// range applies only when both ends are filled. A text with a character the database cannot store
// finds nothing.
struct CustomerFilter {
    QString numberFrom = {};
    QString numberTo = {};
    QString name = {};
    QString surname = {};
    QString identityNumber = {};
    QString motherName = {};
    QString fatherName = {};
    QString membershipType = {};
    QString province = {};
    QString district = {};
    QString gender = {};
    CustomerOrder order = CustomerOrder::Number;
};

struct CustomerQuery {
    QString sql;
    db::Params params;
};

// True for a customer number the range can take: digits only, within the integer column.
bool isCustomerNumber(const QString& text);

// The customer query of the report screen: the given KART columns (names from code only), one
// bound condition per filled field, the chosen order. The number range needs both ends to be
// customer numbers (isCustomerNumber); callers check before.
CustomerQuery customerQuery(const QStringList& columns, const CustomerFilter& filter);
// The panel's conditions as the filter screen declares them: the number range over the fields NO1
// and NO2 (both needed), and one LIKE per text field, named after the KART column it tests.
QList<ui::FilterCondition> customerConditions();
// The order of "Sıralama Şekli" (empty for none).
QString customerOrderBy(CustomerOrder order);

// Reads the customers of the report screen and the rows of the customer detail card.
class CustomerReportStore {
public:
    explicit CustomerReportStore(QSqlDatabase db) : m_db(std::move(db)) {}

    db::Outcome readCustomers(const QStringList& columns, const CustomerFilter& filter,
                              ReportData& out) const;
    // One customer by KART.SIRA (the card's detail report).
    db::Outcome readCustomer(const QStringList& columns, double sira, ReportData& out) const;
    // The membership types (KURAGRUPTANIM.KURAAD), in name order.
    db::Outcome membershipTypes(QStringList& out) const;

private:
    QSqlDatabase m_db;
};

} // namespace reports
