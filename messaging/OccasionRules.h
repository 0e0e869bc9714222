#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace messaging {

// Whole days from today to the next anniversary of the occasion (0 when it is today); none
// without a date. An occasion on 29 February counts on 28 February in a year that has no 29th.
std::optional<int> daysToNextOccasion(const QDate& occasion, const QDate& today);

// The day whose appointments the reminder list proposes: tomorrow (the desk may choose another).
QDate reminderDate(const QDate& today);

// "Sayın <caption> <dd.MM.yyyy> tarihinde randevunuz bulunmaktadır. Bilginize <title>"
QString reminderText(const QString& caption, const QDate& start, const QString& institutionTitle);

// The two occasion lists.
enum class Occasion { Birthday, Wedding };
struct OccasionKind {
    Occasion occasion;
    QString dateColumn;  // of KART
    QString title;       // window caption
    QString dateCaption; // grid and card caption of the date
    QString labelPrefix; // "Doğum Gününe " ... days ... " Gün Kaldı"
    QString greeting;    // default text, three lines
    double smsOccasion;  // SmsOccasion handed to the single SMS screen
};
const OccasionKind& occasionKind(Occasion occasion);
QString dayLabel(const OccasionKind& kind, const QVariant& days);

} // namespace messaging
