#pragma once
#include "db/UnitOfWork.h"
#include "session/SecretStore.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>

// A secret of the installation kept as one sealed copy per workstation (LAV_GIZLI), each sealed
// for one workstation's public key (LAV_MASA_ANAHTAR), so that every workstation that shares the
// database opens its own copy with its own key and none ever needs another's. Storing the secret
// on one workstation seals it for every workstation known then; a workstation that joins later has
// no copy and is asked for the secret once, which stores its own copy and touches no other.
namespace deskSecrets {

// The scopes: one secret each.
QString smtpScope(double institutionCode);
QString smsScope(qint64 accountNumber);

// Whether this workstation can open the secret.
enum class Copy {
    Here,      // this workstation's copy opened
    Elsewhere, // stored, but sealed only for other workstations
    None,      // not stored at all
};

// Inside a unit: makes this workstation known (its public key), once.
void registerDesk(db::Work& work, SecretStore& secrets);

// Reads this workstation's copy of the secret. A copy that does not open (the settings file's key
// changed since) counts as Elsewhere.
db::Outcome read(QSqlDatabase db, SecretStore& secrets, const QString& scope, QString* value, Copy* copy);

// Inside the saving unit: the secret for every known workstation (this one made known first); the
// scope's earlier copies go. An empty value removes the secret.
void writeForAll(db::Work& work, SecretStore& secrets, const QString& scope, const QString& value);
// Inside a unit: this workstation's own copy only (it had none), the others' copies left as they are.
void writeOwn(db::Work& work, SecretStore& secrets, const QString& scope, const QString& value);
// Inside the deleting unit: every copy of the secret.
void remove(db::Work& work, const QString& scope);

// The longest secret kept, in UTF-8 bytes (its sealed form must fit LAV_GIZLI.DEGER).
inline constexpr int kMaxBytes = 200;

// Asks the user for a secret this workstation has no copy of: the text of the question, the
// answer typed (masked), nothing when called off.
using Ask = std::function<std::optional<QString>(const QString& question)>;

// The secret as this workstation needs it: its own copy; with none (sealed for other workstations
// only), the user is asked once and the answer kept as this workstation's copy. Nothing (and *copy
// says why) when it is not stored at all or the user called the question off.
db::Outcome obtain(QSqlDatabase db, SecretStore& secrets, const QString& scope, const QString& question,
                   const Ask& ask, std::optional<QString>* value, Copy* copy = nullptr);

} // namespace deskSecrets
