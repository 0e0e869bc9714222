#pragma once
#include "db/UnitOfWork.h"
#include "session/DeskSecrets.h"
#include "session/SecretStore.h"

#include <QSqlDatabase>

// The SMTP password of an institution: one sealed copy per workstation (deskSecrets), never in
// clear. Values written before are still read: a clear text in KOOPERATIF.FAX, and a value sealed
// for one workstation alone in LAV_KOOP_GIZLI (which only the workstation that saved it opens);
// each is moved into the copies per workstation when the institution is saved.
namespace smtpPassword {

// The password of institution code as this workstation reads it; empty when none is stored. A
// password stored only for other workstations fails with a Turkish message (obtain asks for it).
db::Outcome read(QSqlDatabase db, SecretStore& secrets, double code, QString* password);
// The same, asking once (and keeping this workstation's copy) when the password is stored for
// other workstations only. Nothing when none is stored or the question is called off.
db::Outcome obtain(QSqlDatabase db, SecretStore& secrets, double code, const deskSecrets::Ask& ask,
                   std::optional<QString>* password);
// The question then asked.
QString question();
// Whether this workstation can open the institution's password (for the screen's hint).
db::Outcome state(QSqlDatabase db, SecretStore& secrets, double code, deskSecrets::Copy* copy);

// Inside the saving unit: the password sealed for every workstation, the legacy forms emptied. An
// empty password removes the stored one.
void write(db::Work& work, SecretStore& secrets, double code, const QString& password);
// Inside the saving unit: a legacy value this workstation can read (clear in KOOPERATIF.FAX, or
// sealed for it in LAV_KOOP_GIZLI) is moved into the copies per workstation, so that after a save
// no institution holds its password in clear or for one workstation only.
void protectLegacy(db::Work& work, SecretStore& secrets, double code);
// The longest password kept, in UTF-8 bytes.
inline constexpr int kMaxBytes = deskSecrets::kMaxBytes;
// Inside the deleting unit: the institution's stored password goes with its row.
void remove(db::Work& work, double code);

} // namespace smtpPassword
