/*
 * Gathers the rows that several tables hold on one customer and writes them out, and separately
 * clears the customer's card. For a dump, readPersonalData fills a PersonalDataDump, dumpJson and
 * dumpDocument turn that one snapshot into JSON and a printable document, and writePersonalData
 * saves both under the same base name. For the clearing, anonymiseWithQuestion asks first and then
 * runs anonymise in a unit, which also adds a row to the consent log. Sections are filled by
 * index, so their order in readPersonalData must match the calls that read them.
 */
#include "consent/PersonalData.h"

#include "consent/ConsentStore.h"
#include "schema/Schema.h"
#include "session/Tdm.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSqlRecord>

namespace consent {

namespace {

// Takes the column names from the result, not from a fixed list, so a table with more or fewer
// columns is still read whole. The table, where and order parts go into the SQL as text and must
// be written in code; values belong in params. Rows are appended, so s.rows has to be empty on
// entry.
void readSection(db::Work& w, DumpSection& s, const QString& where, const db::Params& params,
                 const QString& order = {}) {
    QSqlQuery q =
        w.exec(QStringLiteral("SELECT * FROM %1 WHERE %2%3")
                   .arg(s.table, where, order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order),
               params);
    const QSqlRecord rec = q.record();
    s.columns.clear();
    for (int i = 0; i < rec.count(); ++i)
        s.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        s.rows << row;
    }
}

// A byte array does not show whether it holds text, so the schema decides. A table or column the
// schema does not know counts as binary.
bool isTextBlob(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    return c && c->type == schema::Type::TextBlob;
}

QJsonValue jsonValue(const QString& table, const QString& column, const QVariant& v) {
    // Null is tested first, since the conversions below would turn it into 0 or an empty string.
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        if (isTextBlob(table, column))
            return QString::fromUtf8(v.toByteArray());
        // Wrapped in an object, so a reader of the JSON can tell encoded bytes from an ordinary
        // string.
        return QJsonObject{{QStringLiteral("base64"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return v.toLongLong();
    default:
        return v.toString();
    }
}

// An empty result makes dumpDocument leave the field out, which is how nulls, blank text and empty
// blobs stay off the printed page. The JSON still lists those columns.
QString printedValue(const QString& table, const QString& column, const QVariant& v) {
    if (v.isNull())
        return {};
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QByteArray:
        if (isTextBlob(table, column))
            return QString::fromUtf8(v.toByteArray()).trimmed();
        return v.toByteArray().isEmpty()
                   ? QString()
                   : QStringLiteral("(ikili veri, %1 bayt; JSON dosyasında base64 olarak)")
                         .arg(v.toByteArray().size());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole numbers lose their decimals and others get two in Turkish form: 150.0 prints as
        // 150, 150.5 as 150,50 and 1234.5 as 1.234,50.
        return d == double(qint64(d)) ? QString::number(qint64(d)) : tr.toString(d, 'f', 2);
    }
    default:
        return v.toString().trimmed();
    }
}

} // namespace

// The pointer leads into sections, so it holds only while the dump lives and its list is
// unchanged. An unknown key gives null.
const DumpSection* PersonalDataDump::section(const QString& key) const {
    for (const DumpSection& s : sections)
        if (s.key == key)
            return &s;
    return nullptr;
}

QString dumpTitle() {
    return QStringLiteral("Kişisel Veri Dökümü");
}

// The customer is read first because the sections below are looked up by the name, mobile and code
// found there. A failure part of the way can leave some sections filled, so out is meaningful only
// when the outcome is good.
db::Outcome readPersonalData(QSqlDatabase db, int customer, PersonalDataDump& out) {
    out = {};
    db::Outcome o = readCustomer(db, customer, out.customer);
    if (!o)
        return o;
    out.at = QDateTime::currentDateTime();
    const CustomerInfo& c = out.customer;
    o = db::runUnit(db, [&](db::Work& w) {
        // The readSection calls below address this list by number, from 0 for the card to 6 for
        // the consent history. A section inserted in the middle shifts the numbers after it.
        out.sections = {
            {QStringLiteral("KART"), QStringLiteral("Müşteri Kartı"), QStringLiteral("KART"), {}, {}},
            {QStringLiteral("BORC"),
             QStringLiteral("Hizmet ve Ödeme Satırları"),
             QStringLiteral("BORC"),
             {},
             {}},
            {QStringLiteral("STOKHAREKETLERI"),
             QStringLiteral("Ürün Satışları"),
             QStringLiteral("STOKHAREKETLERI"),
             {},
             {}},
            {QStringLiteral("RANDEVU"), QStringLiteral("Randevular"), QStringLiteral("RANDEVU"), {}, {}},
            {QStringLiteral("TEMPSMS"),
             QStringLiteral("SMS Çalışma Listesi"),
             QStringLiteral("TEMPSMS"),
             {},
             {}},
            {QStringLiteral("TEMPKART"),
             QStringLiteral("Doğum Günü ve Yıl Dönümü Listesi"),
             QStringLiteral("TEMPKART"),
             {},
             {}},
            {QStringLiteral("LAV_IZIN"),
             QStringLiteral("İzin ve Açık Rıza Geçmişi"),
             QStringLiteral("LAV_IZIN"),
             {},
             {}},
        };
        for (DumpSection& s : out.sections) // a retried unit starts again from empty sections
            s.rows.clear();
        readSection(w, out.sections[0], QStringLiteral("SIRA = ?"), {double(customer)});
        readSection(w, out.sections[1], QStringLiteral("KARTID = ?"), {customer},
                    QStringLiteral("ISLEMTAR, SIRA"));
        // KARTID is text in this table, so the number is bound as a string, and ISLEMTIPI narrows
        // the stock movements to the outgoing ones.
        readSection(w, out.sections[2], QStringLiteral("KARTID = ? AND ISLEMTIPI = ?"),
                    {QString::number(customer), QStringLiteral("Çıkış")}, QStringLiteral("SIRA"));
        // An empty name would match appointments whose CAPTION is empty, whoever they are for. The
        // condition 1 = 0 returns no rows, yet the section still gets its column names.
        const QString name = c.fullName();
        if (name.isEmpty())
            readSection(w, out.sections[3], QStringLiteral("1 = 0"), {});
        else
            readSection(w, out.sections[3],
                        QStringLiteral("CAPTION = ? AND (CAST(? AS VARCHAR(30)) = '' OR LOCATION IS NULL OR "
                                       "LOCATION = '' OR LOCATION = ?)"),
                        {name.left(120), c.mobile, c.mobile.left(200)}, QStringLiteral("\"START\", ID"));
        // The same guard as for the name: without a code, rows with an empty UYENO must not be
        // taken for this customer's.
        if (c.code.isEmpty())
            readSection(w, out.sections[4], QStringLiteral("1 = 0"), {});
        else
            readSection(w, out.sections[4], QStringLiteral("UYENO = ?"), {c.code}, QStringLiteral("SIRA"));
        readSection(w, out.sections[5], QStringLiteral("KARTID = ?"), {customer}, QStringLiteral("SIRA"));
        readSection(w, out.sections[6], QStringLiteral("KARTID = ?"), {customer}, QStringLiteral("SIRA"));
    });
    return o;
}

QByteArray dumpJson(const PersonalDataDump& dump) {
    QJsonObject root;
    root.insert(QStringLiteral("baslik"), dumpTitle());
    root.insert(QStringLiteral("musteriNo"), dump.customer.sira);
    root.insert(QStringLiteral("olusturma"), dump.at.toString(Qt::ISODate));
    root.insert(QStringLiteral("not"),
                QStringLiteral(
                    "Program gönderilen SMS ve e-postaların ayrı bir kaydını tutmaz; müşterinin yer aldığı "
                    "SMS çalışma listeleri (TEMPSMS, TEMPKART) dökümdedir."));
    QJsonObject tables;
    for (const DumpSection& s : dump.sections) {
        QJsonArray rows;
        for (const QVariantList& r : s.rows) {
            // Walks the columns rather than the row's values, so the rows of a table share the
            // same keys and a null shows as JSON null. QJsonObject sorts its keys, so the column
            // order of the table is not kept here, unlike in the document.
            QJsonObject o;
            for (int i = 0; i < s.columns.size(); ++i)
                o.insert(s.columns[i], jsonValue(s.table, s.columns[i], r.value(i)));
            rows.append(o);
        }
        tables.insert(s.key, rows);
    }
    root.insert(QStringLiteral("tablolar"), tables);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Document dumpDocument(const PersonalDataDump& dump, const Centre& centre) {
    Document d;
    d.title = dumpTitle();
    d.institutionTitle = centre.title;
    d.institutionLines = {centre.address};
    d.footer =
        QStringLiteral("%1 · Müşteri No %2 · %3")
            .arg(dumpTitle(), dump.customer.code, dump.at.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // A single arg call with several values replaces the markers in one pass, so a percent sign
    // followed by a digit inside the customer's name is printed as it is.
    d.paragraph(
        QStringLiteral("%1 (Müşteri No %2) hakkında veritabanında kayıtlı bütün bilgiler, %3 tarihi "
                       "itibarıyla aşağıdadır. Boş alanlar yazdırılmamıştır; aynı bilgiler eksiksiz olarak "
                       "JSON dosyasında da verilmiştir. Program gönderilen SMS ve e-postaların ayrı bir "
                       "kaydını tutmaz.")
            .arg(dump.customer.fullName(), dump.customer.code,
                 dump.at.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    for (const DumpSection& s : dump.sections) {
        d.heading(QStringLiteral("%1 (%2 kayıt)").arg(s.caption).arg(s.rows.size()));
        if (s.rows.isEmpty())
            d.paragraph(QStringLiteral("Kayıt yok."));
        // A section with one row, as the card normally is, gets no record number; with more, the
        // printed numbers start at 1.
        for (int r = 0; r < s.rows.size(); ++r) {
            if (s.rows.size() > 1)
                d.paragraph(QStringLiteral("— %1. kayıt").arg(r + 1));
            for (int i = 0; i < s.columns.size(); ++i) {
                const QString v = printedValue(s.table, s.columns[i], s.rows[r].value(i));
                if (!v.isEmpty())
                    d.field(s.columns[i], v);
            }
        }
    }
    return d;
}

db::Outcome writePersonalData(Tdm& dm, int customer, const QString& folder, QString* pdf, QString* json) {
    PersonalDataDump dump;
    db::Outcome o = readPersonalData(dm.database(), customer, dump);
    if (!o)
        return o;
    const QString base = QDir(folder).filePath(QStringLiteral("%1 %2").arg(dumpTitle(), dump.customer.code));
    const QString pdfPath = base + QStringLiteral(".pdf"), jsonPath = base + QStringLiteral(".json");
    // QSaveFile writes to a temporary file and moves it into place at commit, so a failed write
    // leaves no partial JSON under the final name. The chained test below keeps commit from
    // running after a failed open or write.
    QSaveFile file(jsonPath);
    QString error;
    if (!file.open(QIODevice::WriteOnly) || file.write(dumpJson(dump)) < 0 || !file.commit()) {
        o.ok = false;
        o.error = QStringLiteral("Döküm dosyası yazılamadı: %1").arg(jsonPath);
        return o;
    }
    if (!writeDocumentPdf(dumpDocument(dump, Centre::fromInstitution(dm.IBKOOP())), pdfPath, &error)) {
        // The JSON is already in place by now; it is removed so that a failed PDF does not leave
        // it alone in the folder.
        QFile::remove(jsonPath);
        o.ok = false;
        o.error = error;
        return o;
    }
    // The paths are handed out only after both files are written; on failure the caller's strings
    // keep their old values.
    if (pdf)
        *pdf = pdfPath;
    if (json)
        *json = jsonPath;
    return o;
}

// anonymise compares these names with those of the live table, case included, so they must be
// spelled as stored there. A column missing from this list is emptied, and that includes a column
// added to the table later.
QStringList keptCardColumns() {
    return {QStringLiteral("SIRA"),        QStringLiteral("CARIKODU"),    QStringLiteral("KOOPID"),
            QStringLiteral("ISLEM"),       QStringLiteral("GRUBU"),       QStringLiteral("OZEL_KODU3"),
            QStringLiteral("DEVIRTARIHI"), QStringLiteral("IPTALTARIHI"), QStringLiteral("YAPIALANI")};
}

QString anonymousFirstName() {
    return QStringLiteral("ANONİM");
}

QString anonymousLastName() {
    return QStringLiteral("MÜŞTERİ");
}

// Builds one UPDATE from the live column list, then clears the work lists and logs the step.
// Everything runs through work, so the steps stand or fall together with the caller's unit.
void anonymise(db::Work& work, int customer, const QString& user) {
    // TEMPSMS refers to the customer by code and not by SIRA, so the code is fetched for the
    // delete further down. A null code skips that delete.
    const QVariant code =
        work.scalar(QStringLiteral("SELECT FIRST 1 CARIKODU FROM KART WHERE SIRA = ?"), {double(customer)});
    // The live table's columns: older files have other sets, and every column not kept is emptied.
    const QList<db::Row> fields =
        work.rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                 "RDB$RELATION_NAME = 'KART' ORDER BY RDB$FIELD_POSITION"));
    const QStringList kept = keptCardColumns();
    QStringList sets;
    for (const db::Row& f : fields) {
        // Firebird pads the names in its system tables with blanks; without the TRIM in the query,
        // the comparisons with kept, ADI and SOYADI would fail.
        const QString name = f.value(0).toString();
        if (kept.contains(name))
            continue;
        // Quoting keeps a column name valid even when it is a reserved word or holds unusual
        // characters. A quote inside the name is doubled: A"B becomes "A""B".
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
        if (name == QStringLiteral("ADI") || name == QStringLiteral("SOYADI"))
            sets << quoted + QStringLiteral(" = ?");
        else
            sets << quoted + QStringLiteral(" = NULL");
    }
    // ADI comes before SOYADI in every layout of the table.
    db::Params params;
    // Goes through fields in the same order as the loop above, so each marker meets its own
    // placeholder. With ADI before SOYADI the values are ANONİM, MÜŞTERİ and then the card number,
    // which belongs to the WHERE at the end.
    for (const db::Row& f : fields) {
        const QString name = f.value(0).toString();
        if (name == QStringLiteral("ADI"))
            params << anonymousFirstName();
        else if (name == QStringLiteral("SOYADI"))
            params << anonymousLastName();
    }
    params << double(customer);
    // The SET list is never limited to filled columns: one that is already null is simply set to
    // null again, so a second run on the same card gives the same card.
    work.exec(QStringLiteral("UPDATE KART SET %1 WHERE SIRA = ?").arg(sets.join(QStringLiteral(", "))),
              params);
    work.exec(QStringLiteral("DELETE FROM TEMPKART WHERE KARTID = ?"), {customer});
    if (!code.isNull())
        work.exec(QStringLiteral("DELETE FROM TEMPSMS WHERE UYENO = ?"),
                  {QString::number(code.toLongLong())});
    // Logged in the same unit as the changes above, so the consent row remains only if they do.
    recordAnonymised(work, customer, user, QDateTime::currentDateTime());
}

// False covers three cases: the card could not be read, the answer was no, or the unit failed. The
// first and the last show an error message; a no ends silently.
bool anonymiseWithQuestion(Tdm& dm, int customer) {
    CustomerInfo c;
    db::Outcome o = readCustomer(dm.database(), customer, c);
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    const QString question =
        QStringLiteral(
            "%1 (Müşteri No %2) müşterisinin kişisel verileri (adı soyadı, kimlik numarası, telefonları, "
            "adresi, e-posta adresi, sağlık yanıtları ve fotoğrafı) kalıcı olarak silinecek. Hizmet ve ödeme "
            "satırları ile izin geçmişi saklanır. Bu işlem geri alınamaz. Devam edilsin mi?")
            .arg(c.fullName().isEmpty() ? QStringLiteral("Adı boş") : c.fullName(), c.code);
    if (!dm.messages().question(question))
        return false;
    // Started after the answer, so this unit is not held open while the dialog waits. The name of
    // the signed-in user goes into the consent row.
    o = db::runUnit(dm.database(), [&](db::Work& w) { anonymise(w, customer, dm.UserFullName); });
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    dm.messages().information(QStringLiteral("Müşterinin kişisel verileri anonimleştirildi."));
    return true;
}

} // namespace consent
