#include "stock/StockRules.h"

#include "rules/LineAmount.h"
#include "rules/Money.h"

#include <cmath>

namespace stock {

QString GroupCode(const QString& parentCode, qint64 node) {
    const QString own = QString::number(node);
    const QString parent = parentCode.trimmed();
    if (parent.isEmpty() || parent == QLatin1String("0"))
        return own;
    return parent + QLatin1Char('.') + own;
}

QString cardGroupName(const QString& groupName) {
    return groupName.left(kCardGroupNameLength);
}

CardStatus cardStatus(const QVariant& number, const QVariant& barcode, const QVariant& code,
                      const QVariant& name, const QVariant& expiry) {
    if (number.isNull() || number.toString().isEmpty())
        return {};
    const QDate day = expiry.toDate();
    return {QStringLiteral("Barkodu : ") + barcode.toString(),
            QStringLiteral("Ürün Kodu : ") + code.toString(), QStringLiteral("Ürün Adı : ") + name.toString(),
            QStringLiteral("Son Kul. Tarihi : ") +
                (day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : QString()) +
                QStringLiteral("      ")};
}

qint64 wholeQuantity(double quantity) {
    // The default rounding mode of the floating-point unit goes to the even neighbour.
    return qint64(std::nearbyint(quantity));
}

bool isCritical(double criticalLevel, double balance) {
    return criticalLevel >= balance;
}

Expiry expiryOf(const QDate& expiry, const QDate& today, int days) {
    if (!expiry.isValid())
        return Expiry::None;
    if (expiry < today)
        return Expiry::Passed;
    if (expiry <= today.addDays(days))
        return Expiry::Due;
    return Expiry::None;
}

double lineListAmount(const QVariant& price, const QVariant& vat, const QVariant& discount,
                      const QString& currency, const QVariant& rate, const QVariant& quantity) {
    return rules::LineAmount({price, vat, discount, currency, rate, quantity}).total;
}

const StockDirection& purchaseDirection() {
    static const StockDirection d{.className = QStringLiteral("Tfrmstokgiris"),
                                  .title = QStringLiteral("Ürün Alım İşlemi"),
                                  .movement = QStringLiteral("Giriş"),
                                  .operationName = QStringLiteral("Ürün Giriş İşlemi"),
                                  .counterpartyCaption = QStringLiteral("Firma Adı"),
                                  .counterpartyShown = QStringLiteral("GEL"),
                                  .priceColumn = QStringLiteral("FIYAT_ALIS"),
                                  .barcodeTakesKind = true,
                                  .customers = false,
                                  .focusBarcodeOnNew = false,
                                  .asksBelowZero = false,
                                  .reportsCaption = QStringLiteral("Raporlar {Dökümler}"),
                                  .reports = {{QStringLiteral("Ürün Durum Listesi"), 2},
                                              {QStringLiteral("Kritik Ürün Listesi"), 1},
                                              {QStringLiteral("Son Kullanma Tarihi Listesi"), 13},
                                              {QStringLiteral("Ürün Alım Listesi"), 30},
                                              {QStringLiteral("Ürün Alım-Satış Listesi"), 12},
                                              {QStringLiteral("Ürün Detay Listesi"), 11},
                                              {QStringLiteral("Firmalara Göre Ürün Alım Listesi"), 41},
                                              {QStringLiteral("Ürünlere Göre Ürün Alım Listesi"), 43}}};
    return d;
}

const StockDirection& saleDirection() {
    static const StockDirection d{.className = QStringLiteral("Tfrmstokcikis"),
                                  .title = QStringLiteral("Ürün Satış İşlemi"),
                                  .movement = QStringLiteral("Çıkış"),
                                  .operationName = QStringLiteral("Ürün Çıkış İşlemi"),
                                  .counterpartyCaption = QStringLiteral("Müşteri No"),
                                  .counterpartyShown = QStringLiteral("CINSI"),
                                  .priceColumn = QStringLiteral("FIYAT_SATIS1"),
                                  .barcodeTakesKind = false,
                                  .customers = true,
                                  .focusBarcodeOnNew = true,
                                  .asksBelowZero = true,
                                  .reportsCaption = QStringLiteral("Raporlar"),
                                  .reports = {{QStringLiteral("Ürün Durum Listesi"), 2},
                                              {QStringLiteral("Kritik Ürün Listesi"), 1},
                                              {QStringLiteral("Son Kullanma Tarihi Listesi"), 13},
                                              {QStringLiteral("Ürün Detay Listesi"), 11},
                                              {QStringLiteral("Ürün Satış Listesi"), 31},
                                              {QStringLiteral("Ürün Alım-Satış Listesi"), 12},
                                              {QStringLiteral("Müşterilere Göre Ürün Satış Listesi"), 42},
                                              {QStringLiteral("Ürünlere Göre Ürün Satış Listesi"), 44}}};
    return d;
}

QStringList paymentKinds() {
    return {QStringLiteral("Nakit"),      QStringLiteral("Kredi Kartı"),
            QStringLiteral("Havale"),     QStringLiteral("EFT"),
            QStringLiteral("Çek"),        QStringLiteral("Senet"),
            QStringLiteral("Mail Order"), QStringLiteral("Banka"),
            QStringLiteral("Elden"),      QString()};
}

QStringList paymentStates() {
    return {QStringLiteral("Ödendi"), QStringLiteral("Ödenmedi"), QString()};
}

QStringList lineCurrencies() {
    return {QStringLiteral("TL"), QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("GPD"), QString()};
}

QStringList instalments() {
    QStringList out;
    for (int i = 1; i <= 12; ++i)
        out << QString::number(i);
    out << QString();
    return out;
}

QStringList cardConditions() {
    return {QStringLiteral("Yeni"),
            QStringLiteral("İkinci El"),
            QStringLiteral("Onarılmış"),
            QStringLiteral("Hurda"),
            QStringLiteral("Serviste"),
            QStringLiteral("Kayıp"),
            QString()};
}

} // namespace stock
