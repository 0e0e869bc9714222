/*
 * Holds the province names in one constant list, built on first use and handed to callers by
 * reference.
 */
#include "reports/Provinces.h"

namespace reports {

// The position in the list is the only link between a name and its number, so the entries must not
// be sorted, removed or added in the middle. The order is not quite alphabetical: "Mersin" at
// index 32 (number 33) stands before "İstanbul" at index 33, and after "Zonguldak" at index 66 the
// list starts again with "Aksaray".
const QStringList& turkishProvinces() {
    // A function-local static is initialized once, on the first call, and the language makes that
    // step safe when several threads call at the same time. The letters outside ASCII need the
    // compiler to read this source as UTF-8.
    static const QStringList provinces = {
        QStringLiteral("Adana"),         QStringLiteral("Adıyaman"),  QStringLiteral("Afyonkarahisar"),
        QStringLiteral("Ağrı"),          QStringLiteral("Amasya"),    QStringLiteral("Ankara"),
        QStringLiteral("Antalya"),       QStringLiteral("Artvin"),    QStringLiteral("Aydın"),
        QStringLiteral("Balıkesir"),     QStringLiteral("Bilecik"),   QStringLiteral("Bingöl"),
        QStringLiteral("Bitlis"),        QStringLiteral("Bolu"),      QStringLiteral("Burdur"),
        QStringLiteral("Bursa"),         QStringLiteral("Çanakkale"), QStringLiteral("Çankırı"),
        QStringLiteral("Çorum"),         QStringLiteral("Denizli"),   QStringLiteral("Diyarbakır"),
        QStringLiteral("Edirne"),        QStringLiteral("Elazığ"),    QStringLiteral("Erzincan"),
        QStringLiteral("Erzurum"),       QStringLiteral("Eskişehir"), QStringLiteral("Gaziantep"),
        QStringLiteral("Giresun"),       QStringLiteral("Gümüşhane"), QStringLiteral("Hakkari"),
        QStringLiteral("Hatay"),         QStringLiteral("Isparta"),   QStringLiteral("Mersin"),
        QStringLiteral("İstanbul"),      QStringLiteral("İzmir"),     QStringLiteral("Kars"),
        QStringLiteral("Kastamonu"),     QStringLiteral("Kayseri"),   QStringLiteral("Kırklareli"),
        QStringLiteral("Kırşehir"),      QStringLiteral("Kocaeli"),   QStringLiteral("Konya"),
        QStringLiteral("Kütahya"),       QStringLiteral("Malatya"),   QStringLiteral("Manisa"),
        QStringLiteral("Kahramanmaraş"), QStringLiteral("Mardin"),    QStringLiteral("Muğla"),
        QStringLiteral("Muş"),           QStringLiteral("Nevşehir"),  QStringLiteral("Niğde"),
        QStringLiteral("Ordu"),          QStringLiteral("Rize"),      QStringLiteral("Sakarya"),
        QStringLiteral("Samsun"),        QStringLiteral("Siirt"),     QStringLiteral("Sinop"),
        QStringLiteral("Sivas"),         QStringLiteral("Tekirdağ"),  QStringLiteral("Tokat"),
        QStringLiteral("Trabzon"),       QStringLiteral("Tunceli"),   QStringLiteral("Şanlıurfa"),
        QStringLiteral("Uşak"),          QStringLiteral("Van"),       QStringLiteral("Yozgat"),
        QStringLiteral("Zonguldak"),     QStringLiteral("Aksaray"),   QStringLiteral("Bayburt"),
        QStringLiteral("Karaman"),       QStringLiteral("Kırıkkale"), QStringLiteral("Batman"),
        QStringLiteral("Şırnak"),        QStringLiteral("Bartın"),    QStringLiteral("Ardahan"),
        QStringLiteral("Iğdır"),         QStringLiteral("Yalova"),    QStringLiteral("Karabük"),
        QStringLiteral("Kilis"),         QStringLiteral("Osmaniye"),  QStringLiteral("Düzce"),
    };
    // The reference stays valid until static objects are destroyed at program exit, so callers
    // need no copy of their own.
    return provinces;
}

} // namespace reports
