#pragma once
#include "db/UnitOfWork.h"
#include "ui/Dataset.h"

#include <QSqlDatabase>
#include <QString>

// The SQL of the customer screens. Every typed value is a bound parameter; the lists read only the
// columns they show.
namespace customers {

// A dataset condition and its parameters.
struct Condition {
    QString where;
    db::Params params;
};

// The card's customer list: SIRA, CARIKODU, TCKIMLIKNO, ADI, SOYADI in CARIKODU, GRUBU order, read
// a page at a time.
ui::DatasetSpec cardListSpec();
// The lookup's customer list: the same columns in CARIKODU order.
ui::DatasetSpec lookupListSpec();

// Customers whose identity number, first name or surname contains the text, ignoring case by the
// Turkish rules of the columns' collation. The text is taken literally (quotes, % and _ are plain
// characters) and may be longer than the columns. An empty text gives no condition (all rows); a
// text with a character outside the Turkish code page (an emoji, Arabic) a condition no row meets.
Condition customerSearch(const QString& text);

// One KART row by SIRA, with the given columns (the card's fields).
ui::DatasetSpec cardSpec(const QStringList& columns);
Condition cardBySira(const QVariant& sira);

// The customer's treatment history (BORC by ISLEMTAR) and product movements (STOKHAREKETLERI by
// TARIHI: the customer's own sale lines, never a supplier's purchases under the same code), with
// the given columns. Conditions for a customer number (KART.SIRA).
ui::DatasetSpec treatmentHistorySpec(const QStringList& columns);
Condition treatmentHistoryOf(const QVariant& sira);
ui::DatasetSpec productMovementsSpec(const QStringList& columns);
Condition productMovementsOf(const QVariant& sira);

// The dataset's delete hook: the customer's BORC rows go in the same unit as the card. A number
// below 1 removes nothing (KARTID 0 holds the general income and expense entries).
void deleteCharges(db::Work& work, const QVariant& sira);

class CustomerStore {
public:
    explicit CustomerStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // True in *exists when a card has exactly this first name and surname.
    db::Outcome nameExists(const QString& name, const QString& surname, bool* exists) const;
    // The SIRA of the first card (in CARIKODU order) whose card number (PARSEL) equals the text;
    // a NULL value when none has.
    db::Outcome findByCardNumber(const QString& cardNumber, QVariant* sira) const;
    // The number NextNumber would hand out for a new card now, shown as "Müşteri No" before the
    // card is saved (the saving unit claims the real one).
    db::Outcome nextCardNumber(qint64* number) const;

private:
    QSqlDatabase m_db;
};

} // namespace customers
