#pragma once
#include <QString>
#include <QStringList>

// The fixed and offered values of the user and staff screens, and the staff screen's check.
namespace staff {

QStringList userEducations();         // "Öğrenim Durumu" of a user (fixed)
QStringList practitionerEducations(); // "Öğrenim Durumu" of a practitioner (offered, typing allowed)
QStringList nationalities();          // "Uyruğu"
QStringList employments();            // "İstihtam Durumu"
QStringList practitionerGroups();     // "Grubu" (offered, typing allowed)

// The refusal of a practitioner without a group or a name; empty when the row may be saved.
QString practitionerRefusal(const QString& group, const QString& name);

} // namespace staff

namespace staff {

// The refusal of a typed password the stored form cannot keep whole (bcrypt reads 72 bytes);
// empty when it may be stored.
QString passwordRefusal(const QString& typed);

} // namespace staff
