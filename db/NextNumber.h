#pragma once
#include "db/UnitOfWork.h"

namespace db {

// Our own table of handed-out row numbers; the unique key on (scope, number) is what serialises
// two workstations asking for the same number at the same moment.
inline constexpr const char* kClaimsTable = "LAV_NUMARA";
inline constexpr const char* kClaimsIndex = "LAV_NUMARA_KAPSAM";

// Which number: a table's number column, optionally restricted to the rows where another column
// equals a value (BORC rows with KARTID 0, ISLEM rows of one ISLEMAD).
struct NumberScope {
    QString table;
    QString column;
    QString whereColumn = {};
    QVariant whereValue = {};
    QString key() const;
};

// Highest number in use plus one (1 for an empty table), claimed for the caller's unit of work:
// the claim is committed at once on its own, so that units of other workstations asking for the
// same scope never wait for this one, and is taken back when the unit fails. A number once claimed
// by a unit that succeeded is never handed out again, even when its row is later deleted.
[[nodiscard]] qint64 NextNumber(Work& work, const NumberScope& scope);

// The number NextNumber would hand out now, without claiming it: what a new row shows until its
// save claims the real one (another workstation may claim it first). Honours the claims, so a
// number whose row was deleted is not shown again.
[[nodiscard]] qint64 PreviewNextNumber(Work& work, const NumberScope& scope);
Outcome previewNextNumber(QSqlDatabase db, const NumberScope& scope, qint64* number);

} // namespace db
