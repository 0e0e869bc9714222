#include "tools/SeedStock.h"

#include "db/DbError.h"
#include "rules/LineAmount.h"
#include "tools/DemoWords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace tools {

namespace {
// One prepared INSERT reused with bound values, as a large load wants.
class Insert {
public:
    Insert(QSqlDatabase db, const QString& sql) : m_query(db) {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            throw db::failureFor(m_query.lastError());
    }
    void run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            throw db::failureFor(m_query.lastError());
    }

private:
    QSqlQuery m_query;
};

struct Group {
    int number;
    int parent; // its own number for a top group
    QString name;
    QString code;
};

// Top groups named as the demo products' groups, each with a few sub-groups.
QList<Group> groupTree() {
    const QList<std::pair<QString, QStringList>> tree = {
        {QStringLiteral("Cilt Bakım"),
         {QStringLiteral("Serumlar"), QStringLiteral("Kremler"), QStringLiteral("Maskeler")}},
        {QStringLiteral("Lazer"), {QStringLiteral("Jeller"), QStringLiteral("Sarf Malzemesi")}},
        {QStringLiteral("Vücut"), {QStringLiteral("Sıkılaştırıcılar"), QStringLiteral("Yağlar")}},
        {QStringLiteral("Saç Bakım"), {QStringLiteral("Şampuanlar"), QStringLiteral("Boyalar")}},
        {QStringLiteral("Spa"), {QStringLiteral("Masaj Yağları")}},
        {QStringLiteral("Diyet"), {QStringLiteral("Bitki Çayları")}},
        {QStringLiteral("Mezoterapi"), {QStringLiteral("Flakonlar"), QStringLiteral("Enjektörler")}},
    };
    QList<Group> out;
    int n = 0;
    for (const auto& [top, subs] : tree) {
        const int parent = ++n;
        out.append({parent, parent, top, QString::number(parent)});
        for (const QString& sub : subs) {
            ++n;
            out.append({n, parent, sub, QStringLiteral("%1.%2").arg(parent).arg(n)});
        }
    }
    return out;
}

const QStringList& productKinds() {
    static const QStringList k = {QStringLiteral("Krem"), QStringLiteral("Serum"),   QStringLiteral("Jel"),
                                  QStringLiteral("Yağ"),  QStringLiteral("Şampuan"), QStringLiteral("Flakon"),
                                  QStringLiteral("Sarf"), QStringLiteral("Çay")};
    return k;
}

const QStringList& firms() {
    static const QStringList f = {QStringLiteral("Nilüfer Kozmetik Dağıtım Ltd. Şti."),
                                  QStringLiteral("Ege Derma Medikal A.Ş."),
                                  QStringLiteral("Işık Laboratuvarı"), QStringLiteral("Çınar Saç Ürünleri"),
                                  QStringLiteral("Doğa Şifa Gıda")};
    return f;
}
} // namespace

void fillStock(QSqlDatabase db, const StockSeed& seed, DemoRandom& r, QMap<QString, int>& counts) {
    const QList<Group> groups = groupTree();
    {
        Insert ins(
            db, QStringLiteral(
                    "INSERT INTO TANIMLAR (SIRANO, TANIMNO, TANIM, ACIKLAMA, KOD) VALUES (?, ?, ?, ?, ?)"));
        for (const Group& g : groups)
            ins.run({g.number, QString::number(g.parent), g.name, QVariant(), g.code});
        counts[QStringLiteral("TANIMLAR")] += int(groups.size());
    }
    auto groupFor = [&](const QString& name) {
        for (const Group& g : groups)
            if (g.name == name)
                return g;
        return groups.at(r.below(int(groups.size())));
    };
    const int named = int(products().size());
    // The named products: their group, critical level, expiry date and kind, as the card screen keeps them.
    {
        Insert update(db,
                      QStringLiteral(
                          "UPDATE STOKKART SET GRUP_KOD = ?, DEPOADI = ?, MINIMUM = ?, SONKUL_TARIHI = ?, "
                          "CINSI = ?, FIRMA = 'Ürün Kartı', KAYDEDEN = 'Yeni', ONAY_KODU = ? WHERE SNO = ?"));
        for (int p = 0; p < named; ++p) {
            const Group g = groupFor(products().at(p).group);
            update.run({QString::number(g.number), g.name.left(20), double(r.between(5, 30)),
                        seed.today.addDays(r.between(-20, 400)), productKinds().at(p % productKinds().size()),
                        QStringLiteral("SN%1").arg(p + 1, 5, 10, QLatin1Char('0')), double(p + 1)});
        }
    }
    // Further cards: the named products' kinds in more brands and sizes.
    struct Card {
        QString code, name, brand, model, barcode;
        int vat;
        double buy, sell;
    };
    QList<Card> cards;
    for (int p = 0; p < named; ++p) {
        const Product& pr = products().at(p);
        cards.append({pr.code, pr.name, pr.brand, pr.model, pr.barcode, pr.vat, pr.buyPrice, pr.sellPrice});
    }
    if (seed.cards > named) {
        Insert ins(db,
                   QStringLiteral(
                       "INSERT INTO STOKKART (SNO, STOKKODU, STOKADI, MARKA, MODEL, BARKODU, BIRIMI, KDV, "
                       "FIYAT_ALIS, FIYAT_SATIS1, KAYIT_TARIHI, GRUP_KOD, DEPOADI, MINIMUM, "
                       "SONKUL_TARIHI, CINSI, FIRMA, KAYDEDEN, ONAY_KODU) VALUES (?, ?, ?, ?, ?, ?, "
                       "'Adet', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Ürün Kartı', 'Yeni', ?)"));
        for (int n = named + 1; n <= seed.cards; ++n) {
            const Product& base = products().at(r.below(named));
            const Group g = groups.at(r.below(int(groups.size())));
            const double buy = double(r.between(20, 600));
            const Card c{QStringLiteral("URN-%1").arg(n, 5, 10, QLatin1Char('0')),
                         QStringLiteral("%1 %2").arg(base.name.section(QLatin1Char(' '), 0, 2)).arg(n),
                         base.brand,
                         QStringLiteral("%1 ml").arg(r.between(1, 20) * 25),
                         QStringLiteral("869%1").arg(qint64(1000000000) + n, 10, 10, QLatin1Char('0')),
                         base.vat,
                         buy,
                         buy * 1.8};
            ins.run({double(n), c.code, c.name.left(60), c.brand, c.model, c.barcode, double(c.vat), c.buy,
                     c.sell, seed.today.addDays(-r.between(30, 1500)), QString::number(g.number),
                     g.name.left(20), double(r.between(0, 25)), seed.today.addDays(r.between(-30, 900)),
                     productKinds().at(r.below(int(productKinds().size()))),
                     QStringLiteral("SN%1").arg(n, 5, 10, QLatin1Char('0'))});
            cards.append(c);
        }
        counts[QStringLiteral("STOKKART")] += seed.cards - named;
    }
    if (seed.lines <= 0 || cards.isEmpty())
        return;
    // Purchases from the firms and sales to customers named as the customer cards are, over the
    // last three years; the purchases run ahead of the sales, so that most balances stay positive.
    Insert ins(db, QStringLiteral(
                       "INSERT INTO STOKHAREKETLERI (KARTID, ISLEMAD, ISLEMTIPI, URUNKODU, URUNAD, MARKA, "
                       "MODEL, BARKODU, URUNID, ODEMESEKLI, DURUMU, FIYATI, BIRIMI, KDV, ISKONTO, TUTAR, "
                       "TARIHI, CINSI, MIKTAR, GEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Ödendi', ?, 'TL', "
                       "?, 0, ?, ?, ?, ?, ?)"));
    const QStringList payments = {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"),
                                  QStringLiteral("Havale")};
    for (int i = 0; i < seed.lines; ++i) {
        const int p = r.below(int(cards.size()));
        const Card& c = cards.at(p);
        const bool purchase = r.percent(35);
        const double quantity =
            purchase ? double(r.between(5, 30)) : (r.percent(85) ? 1.0 : double(r.between(2, 3)));
        const double price = purchase ? c.buy : c.sell;
        const QDate day = seed.today.addDays(-r.below(3 * 365));
        const QString customer =
            r.pick(r.percent(82) ? femaleNames() : maleNames()) + QLatin1Char(' ') + r.pick(surnames());
        ins.run({purchase ? QVariant() : QVariant(QString::number(r.between(1, 100000))),
                 purchase ? QStringLiteral("Ürün Giriş İşlemi") : QStringLiteral("Ürün Çıkış İşlemi"),
                 purchase ? QStringLiteral("Giriş") : QStringLiteral("Çıkış"), c.code, c.name.left(120),
                 c.brand, c.model, c.barcode, p + 1, r.pick(payments), price, double(c.vat),
                 rules::LineAmount({price, c.vat, 0.0, QStringLiteral("TL"), {}, quantity}).total, day,
                 purchase ? QVariant() : QVariant(customer.left(80)), quantity,
                 purchase ? QVariant(r.pick(firms())) : QVariant()});
    }
    counts[QStringLiteral("STOKHAREKETLERI")] += seed.lines;
}

} // namespace tools
