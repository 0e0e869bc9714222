/*
 * Works out the dates and texts of the occasion and reminder lists from plain values, without a
 * database or a screen. The next occasion is found by moving the stored month and day into the
 * current year and, when that day has passed, into the following one. The two occasion kinds are
 * static records handed out by reference, so a caller may keep the reference.
 */
#include "messaging/OccasionRules.h"

#include "messaging/SmsRequests.h"

#include <QVariant>

namespace messaging {

namespace {
QDate inYear(const QDate& occasion, int year) {
    // QDate refuses 29 February in a plain year; the day before stands for it.
    if (occasion.month() == 2 && occasion.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, occasion.month(), occasion.day());
}
} // namespace

// With today 10.12.2024, an occasion of 05.03.1990 first becomes 05.03.2024; that has passed, so
// 05.03.2025 is taken and the result is 85.
std::optional<int> daysToNextOccasion(const QDate& occasion, const QDate& today) {
    if (!occasion.isValid() || !today.isValid())
        return std::nullopt;
    QDate next = inYear(occasion, today.year());
    // The comparison is strict, so an occasion that falls today is not pushed on by a year.
    if (next < today)
        next = inYear(occasion, today.year() + 1);
    return int(today.daysTo(next));
}

QDate reminderDate(const QDate& today) {
    return today.addDays(1);
}

QString reminderText(const QString& caption, const QDate& start, const QString& institutionTitle) {
    return QStringLiteral("Sayın ") + caption + QLatin1Char(' ') + shortDate(start) +
           QStringLiteral(" tarihinde randevunuz bulunmaktadır. Bilginize ") + institutionTitle;
}

const OccasionKind& occasionKind(Occasion occasion) {
    static const OccasionKind birthday{
        Occasion::Birthday,
        QStringLiteral("DOGUMTARIHI"),
        QStringLiteral("Doğum Günü Yaklaşan Müşteriler"),
        QStringLiteral("Doğum Tarihi"),
        QStringLiteral("Doğum Gününe "),
        QStringLiteral("Bugün bir yaşını daha doldurmanın mutluluğunu \r\nyaşarken geleceğin sana kalbindeki "
                       "tüm dilekleri \r\nvermesini diliyoruz."),
        -2};
    static const OccasionKind wedding{
        Occasion::Wedding,
        QStringLiteral("KABULTARIHI"),
        QStringLiteral("Evlilik Yıldönümü Yaklaşan Müşteriler"),
        QStringLiteral("Evlilik Tarihi"),
        QStringLiteral("Evlilik Gününe "),
        QStringLiteral(
            "Tüm yaşantınız boyunca en güzel günleri, en neşeli \r\nanları ve sevginin doruklarını "
            "beraber yaşamanızı \r\ndileriz. Mutluluklar"),
        -3};
    // A value other than Birthday gets the wedding record.
    return occasion == Occasion::Birthday ? birthday : wedding;
}

// 5 days for a birthday give "Doğum Gününe 5 Gün Kaldı"; a null count leaves the number out and
// keeps the words around it.
QString dayLabel(const OccasionKind& kind, const QVariant& days) {
    return kind.labelPrefix + (days.isNull() ? QString() : days.toString()) + QStringLiteral(" Gün Kaldı");
}

} // namespace messaging
