#pragma once
#include "db/UnitOfWork.h"
#include "session/SecretStore.h"

#include <QSqlDatabase>

// The SMTP password of an institution: stored protected by the secret store in the program's own
// table LAV_KOOP_GIZLI, never in clear. A value written before (clear text in KOOPERATIF.FAX) is
// still read as the password until the institution is saved with a password again.
namespace smtpPassword {

// The password of institution code; empty when none is stored. A protected value that cannot be
// opened (the key of another installation) fails with a Turkish message.
db::Outcome read(QSqlDatabase db, SecretStore& secrets, double code, QString* password);
// Inside the saving unit: stores the protected form and empties the clear-text column. An empty
// password removes the stored one.
void write(db::Work& work, SecretStore& secrets, double code, const QString& password);
// Inside the saving unit: a legacy clear value still in KOOPERATIF.FAX is moved into the protected
// store, so that after a save no institution holds its password in clear.
void protectLegacy(db::Work& work, SecretStore& secrets, double code);
// The longest password kept, in UTF-8 bytes (its sealed form must fit LAV_KOOP_GIZLI.PAROLA).
inline constexpr int kMaxBytes = 200;
// Inside the deleting unit: the institution's stored password goes with its row.
void remove(db::Work& work, double code);

} // namespace smtpPassword
