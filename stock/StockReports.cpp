/*
 * Prepares the stock lists as pairs of a ReportTemplate, which says what is printed, and
 * ReportData, which holds the rows. prepareLineReport takes movement lists from STOKHAREKETLERI
 * and balance lists from TEMPSTOK; prepareCardReport takes its lists from STOKKART. Template
 * columns refer to data columns by name, so the names on both sides must agree. Where a list is
 * grouped, its query sorts by what forms the group first, which keeps the rows of a group
 * together. The data may be used only when the returned Outcome is good.
 */
#include "stock/StockReports.h"

#include "rules/Money.h"
#include "stock/StockRules.h"

namespace stock {

using reports::Align;
using reports::CardField;
using reports::CardSection;
using reports::Column;
using reports::Field;
using reports::FieldBlock;
using reports::Format;
using reports::Group;
using reports::ReportData;
using reports::ReportTemplate;
using reports::SideBySide;
using reports::Table;

namespace {
// These words are also the ISLEMTIPI values the lines are selected by: readLines binds them in its
// query and builds the group title "Giriş İşlemi" from the value it reads. A changed spelling
// would make the lists miss their lines.
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");
const QString kListed = QStringLiteral("Toplam Listelenen Ürün : ");
// A line's amount and its sums, printed bold, run into millions: "12.345.678,90 TL" fits whole.
constexpr double kAmountWidth = 1.5;

Column text(const QString& caption, const QStringList& columns, double width = 1) {
    return {.caption = caption, .field = {columns, Format::Text}, .width = width};
}
Column number(const QString& caption, const QString& column, bool sum = false, double width = 0.7) {
    return {.caption = caption,
            .field = {{column}, Format::Number},
            .width = width,
            .align = Align::Right,
            .sum = sum};
}
Column money(const QString& caption, const QString& column, bool sum = false, double width = 1) {
    return {.caption = caption,
            .field = {{column}, Format::Money},
            .width = width,
            .align = Align::Right,
            .sum = sum};
}
Column day(const QString& caption, const QString& column) {
    return {.caption = caption, .field = {{column}, Format::Date}, .width = 0.9};
}

ReportTemplate titled(const QString& title, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    return {.name = title, .orientation = orientation, .titleLines = {title}};
}

// The line columns every line list reads; LISTTUTAR (the line's amount) and BASLIK (its
// direction's group title) are added to each row.
const QStringList kLineColumns = {"TARIHI",  "BARKODU",    "URUNAD", "MARKA",     "MODEL",   "GEL",
                                  "CINSI",   "ODEMESEKLI", "TAKSIT", "MIKTAR",    "FIYATI",  "KDV",
                                  "ISKONTO", "BIRIMI",     "KUR",    "ISLEMTIPI", "URUNKODU"};

// The columns of a line list's row, after the grouped one.
QList<Column> lineColumns(const QString& counterpartyCaption, const QString& counterpartyColumn,
                          bool withBarcode = true, bool withName = true) {
    // Columns are added in printed order, and prepareLineReport relies on the positions: without a
    // counterparty the date is 0, the barcode 1, the name 2 and the payment kind 3.
    QList<Column> c = {day(QStringLiteral("İşlem Tarihi"), QStringLiteral("TARIHI"))};
    if (!counterpartyCaption.isEmpty())
        c << text(counterpartyCaption, {counterpartyColumn}, 1.3);
    if (withBarcode)
        c << text(QStringLiteral("Barkodu"), {QStringLiteral("BARKODU")});
    if (withName)
        c << text(QStringLiteral("Ürünün Adı"),
                  {QStringLiteral("URUNAD"), QStringLiteral("MARKA"), QStringLiteral("MODEL")}, 1.8);
    // Only the amount is summed. LISTTUTAR is the value readLines works out for each row, not the
    // TUTAR column of the table.
    c << text(QStringLiteral("Ödeme Şekli"), {QStringLiteral("ODEMESEKLI")}, 0.8)
      << text(QStringLiteral("Taksit Sayısı"), {QStringLiteral("TAKSIT")}, 0.5)
      << number(QStringLiteral("Miktar"), QStringLiteral("MIKTAR"), false, 0.5)
      << money(QStringLiteral("Fiyat"), QStringLiteral("FIYATI"))
      << number(QStringLiteral("Kdv"), QStringLiteral("KDV"), false, 0.4)
      << number(QStringLiteral("İsk"), QStringLiteral("ISKONTO"), false, 0.4)
      << money(QStringLiteral("Tutar"), QStringLiteral("LISTTUTAR"), true, kAmountWidth);
    return c;
}

// Collects conditions together with their values. Each condition has exactly one ? and both lists
// must keep the same order, since values are bound by position.
struct Where {
    QStringList parts;
    db::Params params;
    void add(const QString& condition, const QVariant& value) {
        parts << condition;
        params << value;
    }
    // The leading AND means this text can only follow another condition. With both dates and a
    // brand filled it is " AND TARIHI >= ? AND TARIHI <= ? AND MARKA = ?" with three values; with
    // nothing filled it is empty.
    QString sql() const {
        return parts.isEmpty() ? QString() : QStringLiteral(" AND ") + parts.join(QStringLiteral(" AND "));
    }
};

// The conditions a mode takes from the filter, each only when its field is filled.
enum Condition {
    // Each value is a single bit, so a mode can join its conditions with |. The next free value is
    // 128.
    OnDate = 1,
    OnProduct = 2,
    OnCustomer = 4,
    OnFirm = 8,
    OnBrand = 16,
    OnModel = 32,
    CustomerEqual = 64
};

Where lineConditions(const LineFilter& f, int conditions) {
    Where w;
    // The period counts only when both ends are valid; one date alone filters nothing. Both end
    // days are included.
    if ((conditions & OnDate) && f.from.isValid() && f.to.isValid()) {
        w.add(QStringLiteral("TARIHI >= ?"), f.from);
        w.add(QStringLiteral("TARIHI <= ?"), f.to);
    }
    if ((conditions & OnProduct) && !f.product.isNull())
        w.add(QStringLiteral("URUNID = ?"), f.product.toLongLong());
    // LIKE gets the text as the filter holds it. No % is added here, so a search for part of a
    // name needs the wildcard in the filter's own text.
    if ((conditions & OnCustomer) && !f.customer.isEmpty())
        w.add(QStringLiteral("CINSI LIKE ?"), f.customer.left(80));
    // The exact form of the customer condition, which the sold side of the side-by-side list uses
    // in place of OnCustomer.
    if ((conditions & CustomerEqual) && !f.customer.isEmpty())
        w.add(QStringLiteral("CINSI = ?"), f.customer.left(80));
    if ((conditions & OnFirm) && !f.firm.isEmpty())
        w.add(QStringLiteral("GEL LIKE ?"), f.firm.left(140));
    if ((conditions & OnBrand) && !f.brand.isEmpty())
        w.add(QStringLiteral("MARKA = ?"), f.brand.left(80));
    if ((conditions & OnModel) && !f.model.isEmpty())
        w.add(QStringLiteral("MODEL = ?"), f.model.left(80));
    return w;
}

// Reads the lines of the given movements and adds two worked-out values to each. movements must
// not be empty, because IN () is not valid SQL. order becomes part of the statement's text, so it
// must be a column list fixed in the code, as it is in the calls below; the filter's values are
// bound instead.
db::Outcome readLines(QSqlDatabase db, const QStringList& movements, const Where& where, const QString& order,
                      ReportData* out) {
    QStringList marks;
    db::Params params;
    for (const QString& m : movements) {
        marks << QStringLiteral("?");
        params << m;
    }
    // The movement marks stand before the where text in the statement, so their values must come
    // first too. For both directions and one product the values are Giriş, Çıkış and then the
    // product number.
    params << where.params;
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db,
                     QStringLiteral("SELECT %1 FROM STOKHAREKETLERI WHERE ISLEMTIPI IN (%2)%3 ORDER BY %4")
                         .arg(kLineColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                              where.sql(), order),
                     params, rows);
    if (!o)
        return o;
    // out is changed only after the read has succeeded. The two added names must keep the order in
    // which the loop appends their values.
    out->columns = kLineColumns;
    out->columns << QStringLiteral("LISTTUTAR") << QStringLiteral("BASLIK");
    out->rows.clear();
    // The offsets below need FIYATI, KDV, ISKONTO, BIRIMI and KUR to stay next to each other in
    // kLineColumns. FIYATI is at 10, so BIRIMI is read from 13 and KUR from 14. MIKTAR stands
    // outside this run and is looked up by name.
    const int price = int(kLineColumns.indexOf(QStringLiteral("FIYATI")));
    for (db::Row r : rows) {
        r << lineListAmount(r.value(price), r.value(price + 1), r.value(price + 2),
                            r.value(price + 3).toString(), r.value(price + 4),
                            r.value(int(kLineColumns.indexOf(QStringLiteral("MIKTAR")))))
          << QVariant(r.value(int(kLineColumns.indexOf(QStringLiteral("ISLEMTIPI")))).toString() +
                      QStringLiteral(" İşlemi"));
        out->rows << r;
    }
    return o;
}

// Only reads TEMPSTOK, so the balances must already be there for this workstation, which LAV_MASA
// tells apart. The left join keeps a balance that has no card, with a null expiry date.
db::Outcome readBalances(QSqlDatabase db, const QString& workstation, const LineFilter& f, int mode,
                         ReportData* out) {
    QString sql =
        QStringLiteral("SELECT t.BARKODU, t.STOKKODU, t.URUNAD, t.MARKA, t.MODEL, t.GIRISMIKTAR, "
                       "t.CIKISMIKTAR, t.KALANMIKTAR, t.KRITIK, t.URUNID, k.SONKUL_TARIHI FROM TEMPSTOK t "
                       "LEFT JOIN STOKKART k ON k.SNO = t.URUNID WHERE t.LAV_MASA = ?");
    db::Params params{workstation};
    // A product counts as critical at the level itself: with KRITIK 5, a remainder of 5 is listed
    // and 6 is not.
    if (mode == CriticalList)
        sql += QStringLiteral(" AND t.KRITIK >= t.KALANMIKTAR");
    // Lists what has expired and what expires within the given days: with 30, each date up to
    // thirty days from today. A negative number counts as 0 and so ends at today. A product
    // without a date drops out, because a comparison with null does not hold.
    if (mode == ExpiryList) {
        sql += QStringLiteral(" AND k.SONKUL_TARIHI <= ?");
        params << f.today.addDays(qMax(0, f.days));
    }
    if (!f.product.isNull()) {
        sql += QStringLiteral(" AND t.URUNID = ?");
        params << f.product.toLongLong();
    }
    if (!f.brand.isEmpty()) {
        sql += QStringLiteral(" AND t.MARKA = ?");
        params << f.brand.left(100);
    }
    if (!f.model.isEmpty()) {
        sql += QStringLiteral(" AND t.MODEL = ?");
        params << f.model.left(100);
    }
    sql += mode == ExpiryList ? QStringLiteral(" ORDER BY k.SONKUL_TARIHI, t.SIRA")
                              : QStringLiteral(" ORDER BY t.SIRA");
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, sql, params, rows);
    if (!o)
        return o;
    // The first eleven names follow the SELECT, where SONKUL_TARIHI is at index 10, the one read
    // below. The last two belong to the values the loop appends.
    out->columns = {"BARKODU",       "STOKKODU",    "URUNAD",      "MARKA",  "MODEL",
                    "GIRISMIKTAR",   "CIKISMIKTAR", "KALANMIKTAR", "KRITIK", "URUNID",
                    "SONKUL_TARIHI", "KALANGUN",    "DURUM"};
    out->rows.clear();
    for (db::Row r : rows) {
        const QDate expiry = r.value(10).toDate();
        const Expiry state = expiryOf(expiry, f.today, qMax(0, f.days));
        // The days left go negative once the date has passed: an expiry three days ago gives -3,
        // today gives 0. Without a valid date the value is null. Both values are added in every
        // balance mode, though only the expiry template prints them.
        r << (expiry.isValid() ? QVariant(f.today.daysTo(expiry)) : QVariant())
          << (state == Expiry::Passed ? QStringLiteral("Süresi Geçti")
              : state == Expiry::Due  ? QStringLiteral("Süresi Yaklaşıyor")
                                      : QString());
        out->rows << r;
    }
    return o;
}

Column feature(const QString& caption) {
    return text(caption, {QStringLiteral("MARKA"), QStringLiteral("MODEL")}, 1.3);
}

// Chooses title and columns only; the rows come from readBalances with the same mode. A mode that
// is neither the critical nor the expiry list gets the status list.
ReportTemplate balanceReport(int mode) {
    if (mode == CriticalList) {
        ReportTemplate t = titled(QStringLiteral("KRİTİK SEVİYEDEKİ ÜRÜNLER LİSTESİ"));
        t.blocks = {Table{.columns = {text("Barkodu", {"BARKODU"}), text("Ürün Kodu", {"STOKKODU"}),
                                      text("Ürün Adı", {"URUNAD"}, 1.8), feature("Özelliği"),
                                      number("Giren", "GIRISMIKTAR"), number("Çıkan", "CIKISMIKTAR"),
                                      number("Kalan", "KALANMIKTAR"), number("Kritik Seviye", "KRITIK")},
                          .rowCountText = kListed}};
        return t;
    }
    if (mode == ExpiryList) {
        ReportTemplate t = titled(QStringLiteral("SON KULLANMA TARİHİ GEÇEN VE YAKLAŞAN ÜRÜNLER LİSTESİ"));
        t.blocks = {Table{.columns = {text("Barkodu", {"BARKODU"}), text("Ürün Kodu", {"STOKKODU"}),
                                      text("Ürün Adı", {"URUNAD"}, 1.8), feature("Özelliği"),
                                      day("Son Kul. Tar.", "SONKUL_TARIHI"), number("Kalan Gün", "KALANGUN"),
                                      number("Kalan", "KALANMIKTAR"), text("Durumu", {"DURUM"})},
                          .rowCountText = kListed}};
        return t;
    }
    ReportTemplate t = titled(QStringLiteral("ÜRÜN DURUM LİSTESİ"));
    t.blocks = {
        Table{.columns = {text("Barkodu", {"BARKODU"}), text("Ürün Kodu", {"STOKKODU"}),
                          text("Ürün Adı", {"URUNAD"}, 1.8), feature("Ürün Özelliği"),
                          number("Giren Miktar", "GIRISMIKTAR"), number("Çıkan Miktar", "CIKISMIKTAR"),
                          number("Kalan Miktar", "KALANMIKTAR")},
              .rowCountText = kListed}};
    return t;
}

// Carries its own rows, unlike the other tables here, because the two sides print different lines
// while a report has a single data set.
Table sideTable(const QString& caption, const QString& counterpartyCaption, const QString& counterpartyColumn,
                ReportData rows) {
    return {.caption = caption,
            .columns = {text("Kodu", {"URUNKODU"}, 0.7), text("Ürün Adı", {"URUNAD"}, 1.3),
                        text(counterpartyCaption, {counterpartyColumn}, 1.1),
                        number("Miktar", "MIKTAR", false, 0.5), money("Fiyat", "FIYATI", false, 1.1),
                        number("Kdv", "KDV", false, 0.4), money("Tutar", "LISTTUTAR", true, kAmountWidth)},
            .totalText = QStringLiteral("Toplam : "),
            .rows = std::move(rows)};
}
} // namespace

// These are the modes prepareLineReport can build. A new mode needs a case in both, and a place in
// isBalanceMode when it reads TEMPSTOK.
bool isLineReportMode(int mode) {
    switch (mode) {
    case CriticalList:
    case StatusList:
    case MovementDetail:
    case InAndOutSideBySide:
    case ExpiryList:
    case PurchaseList:
    case SaleList:
    case PurchasesByFirm:
    case SalesByCustomer:
    case PurchasesByProduct:
    case SalesByProduct:
        return true;
    default:
        return false;
    }
}

bool isBalanceMode(int mode) {
    return mode == CriticalList || mode == StatusList || mode == ExpiryList;
}

// Fills the template and the rows for one mode. Except in the side-by-side list, the template is
// set before the rows are read, so after a failed read out may hold a new template beside older
// data. Only a good Outcome makes the pair usable.
db::Outcome prepareLineReport(QSqlDatabase db, const QString& workstation, int mode, const LineFilter& f,
                              PreparedReport* out) {
    if (isBalanceMode(mode)) {
        out->report = balanceReport(mode);
        return readBalances(db, workstation, f, mode, &out->data);
    }
    const QList<Column> purchase = lineColumns(QStringLiteral("Firma Adı"), QStringLiteral("GEL"));
    // ISLEMTIPI leads the sort, so the lines of each direction stand together for the BASLIK
    // group, whose title is formed from it.
    const QString order = QStringLiteral("ISLEMTIPI, TARIHI");
    switch (mode) {
    case MovementDetail: {
        ReportTemplate t = titled(QStringLiteral("ÜRÜN HAREKET DETAY LİSTESİ"), QPageLayout::Landscape);
        QList<Column> c = lineColumns({}, {});
        // Starts without a counterparty and then puts in both, since this list mixes purchases
        // from firms with sales to customers. Positions 3 and 4 lie after the product name; the
        // two inserts move the payment kind from 3 to 5.
        c.insert(3, text(QStringLiteral("Alındığı Firma"), {QStringLiteral("GEL")}, 1.2));
        c.insert(4, text(QStringLiteral("Satıldığı Müşteri"), {QStringLiteral("CINSI")}, 1.2));
        t.blocks = {Table{
            .columns = c,
            .groups = {Group{.key = {{QStringLiteral("BASLIK")}}, .sumText = QStringLiteral("Tutar : ")}}}};
        out->report = t;
        return readLines(db, {kIn, kOut},
                         lineConditions(f, OnDate | OnProduct | OnCustomer | OnFirm | OnBrand | OnModel),
                         order, &out->data);
    }
    case PurchaseList:
    case SaleList: {
        const bool sale = mode == SaleList;
        ReportTemplate t =
            titled(sale ? QStringLiteral("STOK ÇIKIŞ LİSTESİ") : QStringLiteral("STOK ALIM LİSTESİ"),
                   QPageLayout::Landscape);
        t.blocks = {
            Table{.columns = sale ? lineColumns(QStringLiteral("Müşeri Adı Soyadı"), QStringLiteral("CINSI"))
                                  : purchase,
                  .totalText = QStringLiteral("Tutar : ")}};
        out->report = t;
        return readLines(db, {sale ? kOut : kIn},
                         lineConditions(f, sale ? OnDate | OnProduct | OnCustomer | OnBrand | OnFirm | OnModel
                                                : OnDate | OnProduct | OnCustomer | OnBrand | OnModel),
                         order, &out->data);
    }
    case InAndOutSideBySide: {
        ReportData in;
        ReportData sold;
        // Each side is filtered by its own counterparty, purchases by firm and sales by the exact
        // customer. The second read runs only when the first one succeeded, and a failure of
        // either leaves out as it was.
        db::Outcome o =
            readLines(db, {kIn}, lineConditions(f, OnDate | OnProduct | OnBrand | OnFirm | OnModel),
                      QStringLiteral("TARIHI"), &in);
        if (o)
            o = readLines(db, {kOut},
                          lineConditions(f, OnDate | OnProduct | OnBrand | OnModel | CustomerEqual),
                          QStringLiteral("TARIHI"), &sold);
        if (!o)
            return o;
        ReportTemplate t = titled(QStringLiteral("ÜRÜN HAREKET DETAY LİSTESİ"), QPageLayout::Landscape);
        out->data = in;
        out->data.rows << sold.rows; // the report prints when either side has lines
        t.blocks = {SideBySide{
            sideTable(QStringLiteral("Giriş İşlemi"), QStringLiteral("Firma Adı"), QStringLiteral("GEL"), in),
            sideTable(QStringLiteral("Çıkış İşlemi"), QStringLiteral("Müşteri Ad Soyad"),
                      QStringLiteral("CINSI"), sold)}};
        out->report = t;
        return o;
    }
    case PurchasesByFirm:
    case SalesByCustomer: {
        const bool sale = mode == SalesByCustomer;
        ReportTemplate t = titled(sale ? QStringLiteral("MÜŞTERİLERE GÖRE ÜRÜN SATIŞ LİSTESİ")
                                       : QStringLiteral("FİRMA ADINA STOK ALIM LİSTESİ"),
                                  QPageLayout::Landscape);
        // The counterparty is the group key, so it is left out of the columns. The sort below must
        // begin with the same column, CINSI or GEL, or the lines of one customer or firm would not
        // stand together.
        t.blocks = {Table{.columns = lineColumns({}, {}),
                          .groups = {Group{.key = {{sale ? QStringLiteral("CINSI") : QStringLiteral("GEL")}},
                                           .headerText = sale ? QStringLiteral("Müşteri Adı : ")
                                                              : QStringLiteral("Firma Adı : "),
                                           .sumText = QStringLiteral("Tutar : ")}},
                          .totalText = QStringLiteral("Tutar : ")}};
        out->report = t;
        return readLines(
            db, {sale ? kOut : kIn},
            lineConditions(f, sale ? OnDate | OnProduct | OnCustomer | OnBrand | OnModel
                                   : OnDate | OnProduct | OnCustomer | OnFirm | OnBrand | OnModel),
            sale ? QStringLiteral("CINSI, TARIHI") : QStringLiteral("GEL, TARIHI"), &out->data);
    }
    case PurchasesByProduct:
    case SalesByProduct: {
        const bool sale = mode == SalesByProduct;
        ReportTemplate t = titled(sale ? QStringLiteral("ÜRÜNLERE GÖRE ÜRÜN SATIŞ LİSTESİ")
                                       : QStringLiteral("ÜRÜNLERE GÖRE ÜRÜN ALIM LİSTESİ"),
                                  QPageLayout::Landscape);
        // Barcode and name are switched off because name, brand and model form the group key. The
        // same three lead the sort below, so the lines of one product stand together, by date.
        t.blocks = {Table{
            .columns = lineColumns(sale ? QStringLiteral("Satılan Müşteri") : QStringLiteral("Alınan Firma"),
                                   sale ? QStringLiteral("CINSI") : QStringLiteral("GEL"), false, false),
            .groups = {Group{
                .key = {{QStringLiteral("URUNAD"), QStringLiteral("MARKA"), QStringLiteral("MODEL")}},
                .sumText = QStringLiteral("Tutar : ")}},
            .totalText = QStringLiteral("Tutar : ")}};
        out->report = t;
        return readLines(db, {sale ? kOut : kIn},
                         lineConditions(f, sale ? OnDate | OnProduct | OnCustomer | OnBrand | OnModel
                                                : OnDate | OnProduct | OnFirm | OnBrand | OnModel),
                         QStringLiteral("URUNAD, MARKA, MODEL, TARIHI"), &out->data);
    }
    // Reached by a mode that isLineReportMode does not know. The caller gets a failed Outcome with
    // a text to show, and out stays unchanged.
    default:
        return {false, QStringLiteral("Bu liste yok."), {}, db::Fault::Error};
    }
}

// Makes the template only; the rows must come with these column names, as readBalances gives them.
// It sums the three quantities, which the status list of balanceReport does not.
ReportTemplate statusScreenReport() {
    ReportTemplate t = titled(QStringLiteral("Ürün Durum İşlemi"));
    t.blocks = {Table{
        .columns = {number("Kodu", "URUNID"), text("Barkodu", {"BARKODU"}), text("Ürün Adı", {"URUNAD"}, 1.8),
                    feature("Özelliği"), number("Giren Miktar", "GIRISMIKTAR", true),
                    number("Çıkan Miktar", "CIKISMIKTAR", true), number("Kalan Miktar", "KALANMIKTAR", true)},
        .totalText = QStringLiteral("Toplam : ")}};
    return t;
}

// 1 and 7 are card sheets with the picture, 2 is the plain list, and 3 to 6 are that list grouped
// by brand, model, kind and product group.
bool isCardReportMode(int mode) {
    return mode >= 1 && mode <= 7;
}

// NULLIF turns an empty GRUP_ADI into null, so COALESCE falls back to DEPOADI for an empty name as
// well as for a missing one.
QString cardGroupSql() {
    return QStringLiteral("COALESCE(NULLIF(GRUP_ADI, ''), DEPOADI)");
}

// where is a condition without the word WHERE, and its ? marks take params in order. An empty
// where lists all cards.
db::Outcome prepareCardReport(QSqlDatabase db, int mode, const QString& where, const db::Params& params,
                              PreparedReport* out) {
    // The three texts go in through one arg call, so a %1 inside where is left as it is. RESIM is
    // read only for the two modes that print it, which keeps pictures out of the long lists.
    QString sql =
        QStringLiteral("SELECT SNO, STOKKODU, STOKADI, BARKODU, ONAY_KODU, MARKA, MODEL, CINSI, %1 GRUP, "
                       "URETICI_FRM, BIRIM_CARPAN, BIRIMI, KDV, SONKUL_TARIHI, KAYIT_TARIHI, ACIKLAMA1, "
                       "ACIKLAMA2, ACIKLAMA3%2 FROM STOKKART%3")
            .arg(cardGroupSql(), mode == 1 || mode == 7 ? QStringLiteral(", RESIM") : QString(),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    // The position is the mode minus 1: mode 3 takes index 2, MARKA, which its group needs. GRUP
    // is the alias from the SELECT. A mode outside the list is sorted by SNO.
    static const QStringList orders = {"STOKKODU", "STOKKODU, STOKADI", "MARKA", "MODEL", "CINSI", "GRUP",
                                       "SNO"};
    sql += QStringLiteral(" ORDER BY ") + orders.value(mode - 1, QStringLiteral("SNO"));
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, sql, params, rows);
    if (!o)
        return o;
    out->data.columns = {"SNO",          "STOKKODU",  "STOKADI",  "BARKODU",       "ONAY_KODU",
                         "MARKA",        "MODEL",     "CINSI",    "GRUP",          "URETICI_FRM",
                         "BIRIM_CARPAN", "BIRIMI",    "KDV",      "SONKUL_TARIHI", "KAYIT_TARIHI",
                         "ACIKLAMA1",    "ACIKLAMA2", "ACIKLAMA3"};
    if (mode == 1 || mode == 7)
        out->data.columns << QStringLiteral("RESIM");
    out->data.rows = rows;

    const QList<Column> listColumns = {text("Kodu", {"STOKKODU"}, 0.7),
                                       text("Ürün Adı", {"STOKADI"}, 1.6),
                                       text("Barkodu", {"BARKODU"}),
                                       text("Seri No", {"ONAY_KODU"}, 0.7),
                                       text("Markası", {"MARKA"}),
                                       text("Modeli", {"MODEL"}),
                                       text("Cinsi", {"CINSI"}),
                                       text("Ürün Grubu", {"GRUP"}),
                                       text("Üretici Firma", {"URETICI_FRM"})};
    // Drops the column a grouped list already uses as its group key. The whole list of source
    // columns is compared, so only a printed column made of that one alone is removed.
    auto without = [&](const QString& column) {
        QList<Column> c;
        for (const Column& col : listColumns)
            if (col.field.columns != QStringList{column})
                c << col;
        return c;
    };
    // Builds modes 3 to 6, which differ only in title, key and header. column must be the one
    // orders sorts by for that mode.
    auto grouped = [&](const QString& title, const QString& column, const QString& header) {
        ReportTemplate t = titled(title, QPageLayout::Landscape);
        t.blocks = {Table{.columns = without(column),
                          .groups = {Group{.key = {{column}}, .headerText = header}},
                          .rowCountText = kListed}};
        return t;
    };
    switch (mode) {
    case 1: {
        ReportTemplate t = titled(QStringLiteral("STOK KARTI"));
        t.blocks = {FieldBlock{
            .sections = {CardSection{.left = {{"Barkodu", {{"BARKODU"}}},
                                              {"Seri No", {{"ONAY_KODU"}}},
                                              {"Ürün Kodu", {{"STOKKODU"}}},
                                              {"Ürün Adı", {{"STOKADI"}}},
                                              {"Markası", {{"MARKA"}}},
                                              {"Modeli", {{"MODEL"}}},
                                              {"Cinsi", {{"CINSI"}}},
                                              {"Üretici Firma", {{"URETICI_FRM"}}},
                                              {"Ürün Grubu", {{"GRUP"}}}},
                                     .right = {{"Miktarı", {{"BIRIM_CARPAN", "BIRIMI"}, Format::Number}},
                                               {"Kdv", {{"KDV"}, Format::Number}},
                                               {"Son Kullanma Tarihi", {{"SONKUL_TARIHI"}, Format::Date}},
                                               {"Kayıt Tarihi", {{"KAYIT_TARIHI"}, Format::Date}},
                                               {"Özel Kodu 1", {{"ACIKLAMA1"}}},
                                               {"Özel Kodu 2", {{"ACIKLAMA2"}}},
                                               {"Özel Kodu 3", {{"ACIKLAMA3"}}},
                                               {"Açıklama", {{"ACIKLAMA3"}}}}}},
            .pictureColumn = QStringLiteral("RESIM"),
            .framed = true,
            .everyRow = true}};
        out->report = t;
        break;
    }
    case 2: {
        ReportTemplate t = titled(QStringLiteral("STOK LİSTESİ"), QPageLayout::Landscape);
        t.blocks = {Table{.columns = listColumns, .rowCountText = kListed}};
        out->report = t;
        break;
    }
    case 3:
        out->report = grouped(QStringLiteral("MARKALARINA GÖRE STOK LİSTESİ"), QStringLiteral("MARKA"),
                              QStringLiteral("Marka --> "));
        break;
    case 4:
        out->report = grouped(QStringLiteral("MODELİNE GÖRE STOK LİSTESİ"), QStringLiteral("MODEL"),
                              QStringLiteral("Model --> "));
        break;
    case 5:
        out->report = grouped(QStringLiteral("CİNSİNE GÖRE STOK LİSTESİ"), QStringLiteral("CINSI"),
                              QStringLiteral("Cinsi --> "));
        break;
    case 6:
        out->report = grouped(QStringLiteral("GRUBUNA GÖRE STOK LİSTESİ"), QStringLiteral("GRUP"),
                              QStringLiteral("Grubu--> "));
        break;
    // Mode 7 comes here: a shorter sheet than mode 1, without quantity, Kdv and the ACIKLAMA
    // columns, although its rows hold them.
    default: {
        ReportTemplate t = titled(QStringLiteral("Stok Kartı"));
        t.blocks = {
            FieldBlock{.heading = QStringLiteral("Stok Kartı"),
                       .sections = {CardSection{.left = {{"Ürün Kodu", {{"STOKKODU"}}},
                                                         {"Barkodu", {{"BARKODU"}}},
                                                         {"Ürün Adı", {{"STOKADI"}}},
                                                         {"Özelliği", {{"MARKA", "MODEL", "CINSI"}}},
                                                         {"Ürün Grubu", {{"GRUP"}}}},
                                                .right = {{"Son Kul Tar", {{"SONKUL_TARIHI"}, Format::Date}},
                                                          {"Kayıt Tar.", {{"KAYIT_TARIHI"}, Format::Date}},
                                                          {"Üretici Firma", {{"URETICI_FRM"}}},
                                                          {"Seri No", {{"ONAY_KODU"}}}}}},
                       .pictureColumn = QStringLiteral("RESIM"),
                       .framed = true,
                       .everyRow = true}};
        out->report = t;
        break;
    }
    }
    return o;
}

} // namespace stock
