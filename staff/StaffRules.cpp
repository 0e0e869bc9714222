/*
 * Supplies the value lists of the user and practitioner screens and the checks made before a save.
 * Each check returns an empty string when the input passes and otherwise the Turkish message to
 * show, so callers test the result for emptiness.
 */
#include "staff/StaffRules.h"

namespace staff {

// Not interchangeable with the practitioner list: the entries differ, and so does the spelling of
// shared levels, "Ortaöğretim" here and "OrtaÖğrenim" there.
QStringList userEducations() {
    return {QStringLiteral("İlköğretim"), QStringLiteral("Ortaöğretim"), QStringLiteral("Lise"),
            QStringLiteral("Ön Lisans"),  QStringLiteral("Lisans"),      QStringLiteral("Yüksek Lisans"),
            QStringLiteral("Master")};
}

QStringList practitionerEducations() {
    return {QStringLiteral("İlköğretim"), QStringLiteral("OrtaÖğrenim"), QStringLiteral("Lise"),
            QStringLiteral("Yüksekokul"), QStringLiteral("Üniversite"),  QStringLiteral("Master"),
            QStringLiteral("Doktora"),    QStringLiteral("Uzman")};
}

QStringList nationalities() {
    return {QStringLiteral("TC"), QStringLiteral("Diğer")};
}

QStringList employments() {
    return {QStringLiteral("Çalışıyor"), QStringLiteral("Çalışmıyor")};
}

QStringList practitionerGroups() {
    return {QStringLiteral("Yönetici"),
            QStringLiteral("Genel Müdür"),
            QStringLiteral("Müdür"),
            QStringLiteral("Kuaför ve Cilt Bakım Personeli"),
            QStringLiteral("Lazer - Epilasyon Personeli"),
            QStringLiteral("Kavitasyon Personeli"),
            QStringLiteral("Akapunktur ve Diyet Personeli"),
            QStringLiteral("Spa ve Solarium Personeli"),
            QStringLiteral("Mezoterapi Personeli"),
            QStringLiteral("Biorezonans Personeli"),
            QStringLiteral("Lenf Dranej Personeli"),
            QStringLiteral("Power Plate Personeli"),
            QStringLiteral("Botox Personeli"),
            QStringLiteral("El Ayak Bakım Uzmanı"),
            QStringLiteral("İdare Personeli"),
            QStringLiteral("Dolgu Personeli"),
            QStringLiteral("Estetik Cerrahi"),
            QStringLiteral("Tıknak Batması"),
            QStringLiteral("Dermotolog Personeli")};
}

// Trimming is for the test only: a name made of spaces counts as empty, while the caller's texts
// stay unchanged. One message covers both fields, whichever is missing.
QString practitionerRefusal(const QString& group, const QString& name) {
    if (group.trimmed().isEmpty() || name.trimmed().isEmpty())
        return QStringLiteral("Lütfen Grubu, Adı ve Soyadı Alanını Boş Geçmeyiniz!");
    return {};
}

} // namespace staff

namespace staff {

// Counts UTF-8 bytes, not characters: 72 plain letters pass, 36 times "ş" is also 72 bytes and
// passes, and 37 times "ş" is 74 bytes and is refused. An empty text passes.
QString passwordRefusal(const QString& typed) {
    // Beyond 72 bytes two different passwords would hash alike; refuse rather than cut.
    if (typed.toUtf8().size() > 72)
        return QStringLiteral(
            "\"Parola\" alanı en fazla 72 bayt tutabilir (Türkçe harfler iki bayt sayılır). "
            "Lütfen daha kısa bir parola giriniz.");
    return {};
}

} // namespace staff
