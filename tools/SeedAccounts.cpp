#include "tools/SeedAccounts.h"

#include "db/DbError.h"
#include "rules/GeneralEntry.h"
#include "tools/DemoWords.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tools {

namespace {

const QString kExpense = QStringLiteral("Genel Gider İşlemi");
const QString kIncome = QStringLiteral("Genel Gelir İşlemi");

const QStringList kTrades = {"Kozmetik", "Medikal", "Temizlik", "Kırtasiye",
                             "Elektrik", "Tekstil", "Gıda",     "Lazer Cihazları"};
const QStringList kForms = {"Ltd. Şti.", "A.Ş.", "Tic.", "San. ve Tic. Ltd. Şti."};
const QStringList kDebtKinds = {"Nakit", "Havale", "Eft", "Çek", "Senet", "Kredi Kartı"};
const QStringList kDebtItems = {"Sarf Malzemesi", "Cihaz Bakımı", "Ürün Alımı", "Kira", "Hizmet Bedeli"};
const QList<int> kVats = {0, 8, 18, 20};
const QList<int> kDiscounts = {0, 0, 0, 5, 10};

// One prepared insert reused with bound values for every row.
class Rows {
public:
    Rows(QSqlDatabase db, const QString& table, const QStringList& columns, QMap<QString, int>& counts)
        : m_query(db), m_table(table), m_counts(counts) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        if (!m_query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(u','), marks.join(u','))))
            throw db::DbFailure(db::userTextFor(m_query.lastError()), m_query.lastError().text());
    }
    void insert(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            throw db::DbFailure(db::userTextFor(m_query.lastError()), m_query.lastError().text());
        ++m_counts[m_table];
    }

private:
    QSqlQuery m_query;
    QString m_table;
    QMap<QString, int>& m_counts;
};

struct Firm {
    int number;
    QString title;
};

} // namespace

void fillAccounts(QSqlDatabase db, const DemoOptions& o, DemoRandom& r, const QString& user,
                  QMap<QString, int>& counts) {
    const QDate first = o.today.addYears(-2);
    QList<Firm> firms;
    {
        Rows cari(db, QStringLiteral("CARI"),
                  {"BLRSKODU", "CARIKODU", "UNVANI", "ADI", "SOYADI", "ILI", "ILCESI", "TEL1",
                   "VERGI_DAIRESI", "VERGI_NO", "KAYIT_TARIHI"},
                  counts);
        Rows debts(db, QStringLiteral("CARIKART"),
                   {"BILKOD", "CARINO", "UNVANI", "OZELKOD", "EVRAKNO", "AD", "SOYAD", "ISLEMTURU",
                    "ISLEMTAR", "TUTAR", "TUTARTUR"},
                   counts);
        for (int n = 1; n <= o.firms; ++n) {
            const QString surname = r.pick(surnames());
            const QString title =
                QStringLiteral("%1 %2 %3").arg(surname, r.pick(kTrades), r.pick(kForms)).left(80);
            const QString name = r.pick(femaleNames());
            const Province& p = r.pick(provinces());
            cari.insert({double(n), QStringLiteral("F%1").arg(n, 4, 10, QLatin1Char('0')), title, name,
                         surname, p.name, r.pick(p.districts),
                         QStringLiteral("%1 %2 %3")
                             .arg(p.areaCode)
                             .arg(r.between(200, 999))
                             .arg(r.between(1000, 9999)),
                         p.name,
                         QString::number(r.between(100000000, 999999999)) + QString::number(r.below(10)),
                         first});
            firms.append({n, title});
            const int lines = r.between(2, 6);
            for (int l = 0; l < lines; ++l)
                debts.insert({double(n), QString::number(n), title, r.pick(kDebtItems),
                              QString::number(r.between(1000, 99999)), name, surname, r.pick(kDebtKinds),
                              r.dateBetween(first, o.today), double(r.between(50, 5000) * 10),
                              QStringLiteral("TL")});
        }
    }

    Rows entries(db, QStringLiteral("BORC"),
                 {"SIRA",     "KARTID",     "ISLEMTIPI", "ISLEMTAR", "VADETAR", "ODEMETURU",
                  "ODEMEAD",  "GRUP",       "CARINO",    "ACIKLAMA", "EVRAKNO", "HIZMETTUR",
                  "ISLEMTUR", "ODEMETIPI",  "ODEME",     "FIYATI",   "KDV",     "ISKONTO",
                  "TUTAR",    "PARABIRIMI", "TUR",       "KULLANICI"},
                 counts);
    for (int n = 1; n <= o.generalEntries; ++n) {
        const bool expense = r.percent(65);
        const QStringList& items = expense ? expenseItems() : incomeItems();
        const int item = r.below(int(items.size()));
        const QDate day = r.dateBetween(first, o.today);
        const double price = r.between(20, 4000) * 5.0;
        const int vat = r.pick(kVats);
        const int discount = r.pick(kDiscounts);
        const bool named = !firms.isEmpty() && r.percent(50);
        const Firm firm = named ? r.pick(firms) : Firm{0, {}};
        entries.insert({n,
                        0,
                        expense ? kExpense : kIncome,
                        day,
                        day,
                        QString::number(item + 1),
                        items.at(item),
                        named ? QVariant(firm.title.left(60)) : QVariant(),
                        named ? QVariant(QString::number(firm.number)) : QVariant(),
                        QVariant(),
                        r.between(1, 99999),
                        QStringLiteral("Fatura"),
                        r.pick(paymentMethods()),
                        QStringLiteral("Nakit"),
                        QStringLiteral("Ödendi"),
                        price,
                        vat,
                        discount,
                        rules::GeneralEntryAmount(price, vat, discount),
                        QStringLiteral("TL"),
                        QStringLiteral("Borç"),
                        user.left(40)});
    }
}

} // namespace tools
