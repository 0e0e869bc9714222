/*
 * Creates the database file when it is missing and fills an empty database with invented salon
 * data: code lists, customers, treatment lines, sales and appointments. seedDatabaseFile prepares
 * the file and its write mode, then hands the open connection to fillDemoData, which refuses a
 * database with rows, switches indexes off and writes the tables in one unit. The fill functions
 * here write through Inserter, which checks rows against the declared schema and counts them in
 * the shared summary. Most of them draw from one random generator, so reordering them changes the
 * data. Customers must come before the lines, sales and appointments that copy from them.
 */
#include "tools/DemoData.h"

#include "db/DbError.h"
#include "rules/LineAmount.h"
#include "rules/ServiceLine.h"
#include "schema/Creation.h"
#include "schema/Schema.h"
#include "session/PasswordHash.h"
#include "tools/BulkLoad.h"
#include "tools/DemoRandom.h"
#include "tools/DemoWords.h"
#include "tools/SeedAccounts.h"
#include "tools/SeedStock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace tools {

namespace {

// Casing goes through this locale because Turkish pairs i with İ and ı with I, whereas
// QString::toUpper() would turn i into I. The object is built once, on first use, and shared by
// upper() and asciiLower().
const QLocale& turkish() {
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

QString upper(const QString& s) {
    return turkish().toUpper(s);
}

// Turkish letters to their plain Latin base, lower case: for e-mail addresses.
QString asciiLower(const QString& s) {
    // Lowering comes first because the fold table lists lower-case letters only. "Şükrü" becomes
    // "şükrü" and then "sukru".
    QString out = turkish().toLower(s);
    static const QHash<QChar, QChar> fold = {{u'ç', u'c'}, {u'ğ', u'g'}, {u'ı', u'i'}, {u'ö', u'o'},
                                             {u'ş', u's'}, {u'ü', u'u'}, {u'â', u'a'}, {u'î', u'i'}};
    QString result;
    result.reserve(out.size());
    for (const QChar c : out) {
        // Dropping dots and spaces leaves the dot that fillCustomers puts between first and last
        // name as the only one before the @. A character the table does not know passes through
        // unchanged.
        if (c.isSpace() || c == u'.')
            continue;
        result.append(fold.value(c, c));
    }
    return result;
}

// The width only pads and does not cut: 7 gives "07", but 100 would give "100", so callers have to
// stay within 0 to 99 to get two characters.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString threeDigits(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The groups are padded one by one so that small draws keep their zeros: prefix "0216" with 418, 7
// and 30 gives "0216 418 07 30".
QString phone(DemoRandom& r, const QString& prefix) {
    return prefix + QLatin1Char(' ') + threeDigits(r.between(200, 999)) + QLatin1Char(' ') +
           twoDigits(r.below(100)) + QLatin1Char(' ') + twoDigits(r.below(100));
}

// Paid amount of a line from its price basis, by the treatment screens' own rule: the
// foreign-currency lines are converted with their rate.
double lineCharge(double price, int vat, int discount, bool lira, double rate) {
    // fillServiceLines calls this once with the full price and once with the part that was paid,
    // so the amount owed and the amount paid follow the same rule and can be subtracted from each
    // other.
    return rules::LineCharge(
               {price, vat, discount, lira ? QStringLiteral("TL") : QStringLiteral("€"), rate, {}, {}})
        .paid;
}

// One multi-row insert: the statement is prepared on the first row and reused with bound values
// for every further row. Texts are measured against the declared column lengths first, so that a
// word list entry that is too long names its column instead of failing somewhere in the server.
class Inserter {
public:
    using Value = std::pair<const char*, QVariant>;

    // One Inserter serves one table. It keeps a reference to the caller's count map, so the map
    // has to outlive it.
    Inserter(QSqlDatabase db, QString table, QMap<QString, int>& counts)
        : m_query(db), m_table(std::move(table)), m_counts(counts) {
        // The lookup has to use m_table, as the parameter was moved from in the initializer list.
        // A table missing from the declared schema stops the load here, before any SQL is built.
        m_decl = schema::findTable(m_table);
        if (!m_decl)
            throw db::DbFailure(QStringLiteral("Tablo tanımı bulunamadı: %1").arg(m_table));
    }

    // Takes one row as column and value pairs and reports every failure by throwing DbFailure,
    // which leaves the fill functions without error handling of their own. The first row fixes the
    // columns and their order for all later ones.
    void insert(std::initializer_list<Value> values) {
        if (m_columns.isEmpty())
            prepare(values);
        // Binding is by position, so a row with fewer values would silently keep old ones from the
        // row before, and one in another order would put values into the wrong columns. The count
        // and each name are therefore compared with the first row.
        if (qsizetype(values.size()) != m_columns.size())
            throw db::DbFailure(QStringLiteral("%1: sütun sayısı değişti").arg(m_table));
        int i = 0;
        for (const Value& v : values) {
            if (m_columns.at(i) != QLatin1String(v.first))
                throw db::DbFailure(
                    QStringLiteral("%1: sütun sırası değişti (%2)").arg(m_table, QLatin1String(v.first)));
            // A limit of 0 means that the column has none. Only values held as QString are
            // measured; an empty QVariant is not one, so it skips the test and is bound as NULL.
            // Letters such as ş count as one character.
            if (m_limits.at(i) > 0 && v.second.typeId() == QMetaType::QString &&
                v.second.toString().size() > m_limits.at(i))
                throw db::DbFailure(
                    QStringLiteral("%1.%2 alanına sığmayan metin: \"%3\" (en fazla %4 karakter)")
                        .arg(m_table, m_columns.at(i), v.second.toString())
                        .arg(m_limits.at(i)));
            m_query.bindValue(i, v.second);
            ++i;
        }
        if (!m_query.exec())
            throw db::DbFailure(db::userTextFor(m_query.lastError()), m_query.lastError().text());
        // Reached only after a successful insert. The map entry appears with the first row, so a
        // table that received none is absent from the summary instead of being listed with 0.
        ++m_counts[m_table];
    }

private:
    // Checks each name against the schema and builds the statement with one placeholder per
    // column. m_columns and m_limits grow together, so index i means the same column in both and
    // in the bound values.
    void prepare(std::initializer_list<Value> values) {
        QStringList quoted;
        QStringList marks;
        for (const Value& v : values) {
            const QString name = QLatin1String(v.first);
            const schema::Column* c = m_decl->column(name);
            if (!c)
                throw db::DbFailure(QStringLiteral("%1 tablosunda %2 sütunu yok").arg(m_table, name));
            m_columns.append(name);
            m_limits.append(c->type == schema::Type::Varchar ? c->length : 0);
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
            marks.append(QStringLiteral("?"));
        }
        // Has to be set before the statement is prepared to take effect; an insert has no result
        // rows to scroll through.
        m_query.setForwardOnly(true);
        if (!m_query.prepare(
                QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                    .arg(m_table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
            throw db::DbFailure(db::userTextFor(m_query.lastError()), m_query.lastError().text());
    }

    QSqlQuery m_query;
    QString m_table;
    QMap<QString, int>& m_counts;
    const schema::Table* m_decl = nullptr;
    QStringList m_columns;
    QList<int> m_limits;
};

// What the service lines and sales copy from a customer card.
struct Customer {
    int number;
    // Both names are held in the upper-case form stored in KART, so the lines, sales and
    // appointments that copy them match the card exactly.
    QString first;
    QString last;
    QDate memberSince;
};

// Written to KOOPID of every customer; it is the text form of the BLGLKODU that fillInstitutions
// gives its first row.
const QString kInstitution = QStringLiteral("1");

void fillInstitutions(Inserter& ins) {
    ins.insert({{"BLGLKODU", 1.0},
                {"UNVANI", QStringLiteral("Işıltı Güzellik ve Estetik Merkezi")},
                {"ADI_SOYADI", QStringLiteral("Gülşen Ağaoğlu")},
                {"TEL1", QStringLiteral("OFLİNE")},
                {"TEL2", QStringLiteral("0216 418 22 33")},
                {"VERGI_DR", QStringLiteral("Kadıköy")},
                {"ADRESI", QStringLiteral("Caferağa Mah. Moda Caddesi No:48 Kadıköy / İstanbul")},
                {"TCKIMLIK", identityNumber(284619375)},
                {"DOGYER", QStringLiteral("muhasebe@isilti.example.com")},
                {"DOGTAR", QDate(1979, 4, 12)},
                {"VERGINO", QStringLiteral("4820193756")},
                {"ODA", QStringLiteral("C:\\LavGuzellik\\LavKoop1.GDB")},
                {"TEL", QStringLiteral("0216 418 22 30")},
                {"TEL3", QStringLiteral("TÜRKÇE")},
                {"CEP", QStringLiteral("0532 418 22 30")},
                {"EMAIL", QStringLiteral("info@isilti.example.com")},
                {"FAIZORANI", 5.0},
                {"FAIZTIPI", QStringLiteral("Aylık")},
                {"OPSIYONGUN", 0},
                {"DONEM", 2020}});
    // Fields without a value are passed as an empty QVariant instead of being left out, because
    // the Inserter demands the same columns in the same order as in the first row.
    ins.insert({{"BLGLKODU", 2.0},
                {"UNVANI", QStringLiteral("Çağla Spa ve Güzellik Salonu")},
                {"ADI_SOYADI", QStringLiteral("Çağla Öztürk")},
                {"TEL1", QVariant()},
                {"TEL2", QVariant()},
                {"VERGI_DR", QStringLiteral("Konak")},
                {"ADRESI", QStringLiteral("Alsancak Mah. Kıbrıs Şehitleri Caddesi No:117 Konak / İzmir")},
                {"TCKIMLIK", identityNumber(519283746)},
                {"DOGYER", QVariant()},
                {"DOGTAR", QDate(1986, 11, 3)},
                {"VERGINO", QStringLiteral("6370418295")},
                {"ODA", QStringLiteral("C:\\LavGuzellik\\LavKoop2.GDB")},
                {"TEL", QStringLiteral("0232 463 15 70")},
                {"TEL3", QVariant()},
                {"CEP", QStringLiteral("0544 463 15 70")},
                {"EMAIL", QStringLiteral("iletisim@cagla.example.com")},
                {"FAIZORANI", 5.0},
                {"FAIZTIPI", QStringLiteral("Aylık")},
                {"OPSIYONGUN", 0},
                {"DONEM", 2020}});
}

// Stores the passwords only in the form PasswordHashForm gives, but returns them as plain text,
// since the summary could not recover them from the table. The order matters: fillDemoData takes
// the full name of the last login as the user who entered the lines.
QList<DemoLogin> fillUsers(Inserter& ins) {
    const QList<std::pair<DemoLogin, Person>> users = {
        {{QStringLiteral("yonetici"), QStringLiteral("Yonetici.2024"), {}},
         {QStringLiteral("Gülşen"), QStringLiteral("Ağaoğlu")}},
        {{QStringLiteral("resepsiyon"), QStringLiteral("Resepsiyon.2024"), {}},
         {QStringLiteral("Işıl"), QStringLiteral("Çınar")}},
    };
    QList<DemoLogin> logins;
    int number = 0;
    for (const auto& [login, person] : users) {
        ++number;
        ins.insert(
            {{"SIRA", number},
             {"AD", person.first},
             {"SOYAD", person.last},
             {"CEPTEL", number == 1 ? QStringLiteral("0532 418 22 30") : QStringLiteral("0542 771 40 12")},
             {"EMAIL", login.user + QStringLiteral("@isilti.example.com")},
             {"KULLANICI", login.user},
             {"PAROLA", PasswordHashForm(login.password)},
             {"UYRUGU", QStringLiteral("TC")},
             {"ISTIHDAM", QStringLiteral("Çalışıyor")}});
        logins.append({login.user, login.password, person.first + QLatin1Char(' ') + person.last});
    }
    return logins;
}

// Fills the lookup tables that later rows refer to by value. The numbering restarts at 1 for each
// table but runs on across the kinds within one table, so SIRA stays unique there.
void fillCodeLists(QSqlDatabase db, QMap<QString, int>& counts) {
    Inserter kura(db, QStringLiteral("KURAGRUPTANIM"), counts);
    int n = 0;
    for (const QString& type : membershipTypes())
        kura.insert({{"SIRA", ++n}, {"KURAAD", type}, {"ACIKLAMA", type + QStringLiteral(" üyelik")}});

    Inserter regions(db, QStringLiteral("GRUPTANIM"), counts);
    n = 0;
    for (const Kind& kind : kinds())
        for (const QString& region : kind.regions)
            regions.insert({{"SIRA", ++n}, {"GRUPAD", kind.name}, {"ACIKLAMA", region}});

    Inserter groups(db, QStringLiteral("HIZMETGRUPTANIM"), counts);
    n = 0;
    for (const QString& group : operationGroups()) {
        ++n;
        // Only the last group of the list gets "False", so appending a group to operationGroups()
        // moves that value to the new entry and turns the former last one to "True".
        groups.insert(
            {{"SIRA", n},
             {"GRUPAD", group},
             {"ACIKLAMA", n == operationGroups().size() ? QStringLiteral("False") : QStringLiteral("True")}});
    }

    for (const auto& [table, items] : {std::pair{QStringLiteral("GIDERGRUPTANIM"), expenseItems()},
                                       std::pair{QStringLiteral("GELIRGRUPTANIM"), incomeItems()}}) {
        // Created inside the loop because an Inserter is tied to a single table and its prepared
        // statement. Both tables take the same three columns.
        Inserter list(db, table, counts);
        n = 0;
        for (const QString& item : items) {
            ++n;
            list.insert({{"SIRA", n}, {"GRUPAD", QString::number(n)}, {"ACIKLAMA", item}});
        }
    }

    Inserter staff(db, QStringLiteral("DOKTORTANIM"), counts);
    n = 0;
    for (const Practitioner& p : practitioners()) {
        ++n;
        staff.insert({{"SIRA", n},
                      {"GRUBU", p.group},
                      {"AD", p.first},
                      {"SOYAD", p.last},
                      {"UNVANI", p.title},
                      {"CEPTEL", QStringLiteral("0533 210 %1 %2").arg(twoDigits(10 + n), twoDigits(40 + n))},
                      {"EMAIL", asciiLower(p.first) + QStringLiteral("@isilti.example.com")},
                      {"HESAPNO", QStringLiteral("True")},
                      {"OGDURUMU", p.education},
                      {"UYRUGU", QStringLiteral("TC")},
                      {"ISTIHDAM", QStringLiteral("Çalışıyor")}});
    }

    // TURAD and GRUPAD take the same service code and kind name that fillServiceLines later writes
    // to ODEMETURU and ISLEMTIPI, so each demo line can be matched to its service here.
    Inserter services(db, QStringLiteral("TURTANIM"), counts);
    n = 0;
    for (const Kind& kind : kinds())
        for (const Service& s : kind.services)
            services.insert({{"SIRA", ++n},
                             {"TURAD", s.code},
                             {"ACIKLAMA", s.name},
                             {"GRUPAD", kind.name},
                             {"SEANSI", s.sessions},
                             {"FIYATI", s.price},
                             {"PARABIRIMI", QStringLiteral("TL")},
                             {"SEANSSURESI", s.minutes},
                             {"INDIRIM", s.discount},
                             {"KDV", s.vat},
                             {"PUAN", s.points}});

    // SNO counts from 1 in the order of products(). fillProductLines relies on this when it writes
    // URUNID as list index plus 1, so filtering or sorting this loop alone would attach movements
    // to the wrong product.
    Inserter stock(db, QStringLiteral("STOKKART"), counts);
    n = 0;
    for (const Product& p : products())
        stock.insert({{"SNO", double(++n)},
                      {"STOKKODU", p.code},
                      {"GRUP_ADI", p.group},
                      {"BIRIMI", p.unit},
                      {"KDV", double(p.vat)},
                      {"FIYAT_ALIS", p.buyPrice},
                      {"FIYAT_SATIS1", p.sellPrice},
                      {"KAYIT_TARIHI", QDate(2021, 1, 4)},
                      {"MARKA", p.brand},
                      {"MODEL", p.model},
                      {"BARKODU", p.barcode},
                      {"STOKADI", p.name}});
}

QList<Customer> fillCustomers(QSqlDatabase db, const DemoOptions& o, DemoRandom& r,
                              QMap<QString, int>& counts) {
    Inserter ins(db, QStringLiteral("KART"), counts);
    QList<Customer> customers;
    customers.reserve(o.customers);
    const QDate firstMember(2016, 1, 4);
    // Joining dates end 30 days before today. The max keeps the range from turning round when
    // today lies close to or before the first joining date; it then shrinks to that one day.
    const QDate lastMember = std::max(firstMember, o.today.addDays(-30));
    for (int number = 1; number <= o.customers; ++number) {
        const bool woman = r.percent(82);
        const QString first = r.pick(woman ? femaleNames() : maleNames());
        // Now and then a second given name, as on many identity cards.
        const QString second = r.percent(8) ? r.pick(woman ? femaleNames() : maleNames()) : QString();
        // Drawing the same name twice gives the single name, not a doubled one. The e-mail address
        // further down uses only the first of the two names.
        QString given = second.isEmpty() || second == first ? first : first + QLatin1Char(' ') + second;
        // Two names of 13 and 12 characters make 26 with the space between them, so the second is
        // dropped instead of being cut in the middle.
        if (given.size() > 25)
            given = first;
        const QString last = r.pick(surnames());
        const QString ADI = upper(given);
        const QString SOYADI = upper(last);
        const QDate born = r.dateBetween(QDate(1955, 1, 1), QDate(2006, 12, 31));
        // Dividing by 365 ignores leap days, so the age rises a few days before the birthday: at
        // 24 there are about six leap days, and the count moves on about six days early.
        const int age = born.daysTo(o.today) / 365;
        const bool married = age >= 24 && r.percent(age >= 30 ? 72 : 35);
        // The wedding falls between the 21st birthday and the one for the present age, at most the
        // 40th: a customer aged 30 gets 21 to 30, one aged 65 gets 21 to 40. As age can run a few
        // days ahead of the birthday, the min with today keeps the date out of the future.
        // Marriage needs an age of 24, so the range is never reversed.
        const QDate wedding =
            married ? r.dateBetween(born.addYears(21), std::min(o.today, born.addYears(std::min(age, 40))))
                    : QDate();
        // District, province and the area code of the home phone all come from this one draw, so
        // they agree with each other. The birthplace may be another province.
        const Province& home = r.pick(provinces());
        const QString district = r.pick(home.districts);
        const QString birthPlace = r.percent(60) ? home.name : r.pick(provinces()).name;
        const QDate since = r.dateBetween(firstMember, lastMember);
        QString mail;
        if (r.percent(70))
            mail = asciiLower(first) + QLatin1Char('.') + asciiLower(last) +
                   (r.percent(50) ? QString::number(r.between(1, 99)) : QString()) + QLatin1Char('@') +
                   r.pick(mailDomains());
        const QString address = r.pick(neighbourhoods()) + QLatin1Char(' ') + r.pick(streets()) +
                                QStringLiteral(" No:%1").arg(r.between(1, 180)) +
                                (r.percent(70) ? QStringLiteral(" D:%1").arg(r.between(1, 24)) : QString());
        const int height = woman ? r.between(150, 178) : r.between(165, 192);
        const int weight = woman ? r.between(47, 92) : r.between(60, 112);
        const QString mobile = phone(r, r.pick(mobilePrefixes()));
        const QString homePhone = r.percent(45) ? phone(r, home.areaCode) : QString();
        // Distinct, well-formed identity numbers: a step coprime to the range walks through it
        // without repeating, in an order that does not look sequential.
        const qint64 nine = 100000000 + (qint64(number) * 480194653 + qint64(o.seed % 1000003)) % 900000000;

        // With a non-negative seed, nine lies between 100000000 and 999999999, so identityNumber
        // neither pads nor replaces its first digit and the numbers stay distinct. With seed 0,
        // customer 1 gets 580194653 and customer 2 gets 160389306, after the product has wrapped
        // at 900000000. The customer number itself goes to SIRA and CARIKODU and is what the lines
        // refer to.
        ins.insert({{"SIRA", double(number)},
                    {"ADI", ADI},
                    {"SOYADI", SOYADI},
                    {"OZEL_KODU3", r.percent(55) ? membershipTypes().first() : r.pick(membershipTypes())},
                    {"KAYIT_TARIHI", since},
                    {"E_MAIL", mail.isEmpty() ? QVariant() : QVariant(mail)},
                    {"CARIKODU", number},
                    {"EVADRESI", address},
                    {"KABULTARIHI", wedding.isValid() ? QVariant(wedding) : QVariant()},
                    {"DEVIRTARIHI", since},
                    {"TCKIMLIKNO", identityNumber(nine)},
                    {"DOGUMYERI", birthPlace},
                    {"DOGUMTARIHI", born},
                    {"MEDENIHALI", married ? QStringLiteral("Evli") : QStringLiteral("Bekar")},
                    {"PARSEL", QString::number(100000 + number)},
                    {"ISLEM", QStringLiteral("NORMAL")},
                    {"EVILCE", district},
                    {"EVIL", home.name},
                    {"EVCEP", mobile},
                    {"BELGE4", age < 22   ? QStringLiteral("Öğrenci")
                               : age > 64 ? QStringLiteral("Emekli")
                                          : r.pick(occupations())},
                    {"KOOPID", kInstitution},
                    {"BOY", QString::number(height)},
                    {"KILO", QString::number(weight)},
                    {"EVTEL", homePhone.isEmpty() ? QVariant() : QVariant(homePhone)},
                    {"ISUNVAN", woman ? QStringLiteral("Kadın") : QStringLiteral("Erkek")},
                    {"YAPIALANI", QStringLiteral("100")}});
        customers.append({number, ADI, SOYADI, since});
    }
    return customers;
}

// Writes exactly linesPerCustomer lines for each customer, grouped into courses of one service.
// Price, discount, practitioner, device, regions and payment method are drawn once per course;
// payment state and date are settled for each session.
void fillServiceLines(QSqlDatabase db, const DemoOptions& o, const QList<Customer>& customers,
                      const QString& user, DemoRandom& r, QMap<QString, int>& counts) {
    Inserter ins(db, QStringLiteral("BORC"), counts);
    QHash<QString, QStringList> staffOf; // practitioners by the kind's staff group
    for (const Practitioner& p : practitioners())
        staffOf[p.group].append(p.first);
    QStringList everyone;
    for (const Practitioner& p : practitioners())
        everyone.append(p.first);

    int number = 0;
    for (const Customer& c : customers) {
        int remaining = o.linesPerCustomer;
        // Starts on the later of the joining date and three years ago, plus up to two months, so
        // no line is older than the membership.
        QDate day = std::max(c.memberSince, o.today.addYears(-3)).addDays(r.below(60));
        while (remaining > 0) {
            const Kind& kind = r.pick(kinds());
            const Service& service = r.pick(kind.services);
            // A course of sessions of one service, a week or more apart.
            const int course =
                std::min(remaining, service.sessions > 1 ? r.between(1, std::min(service.sessions, 6)) : 1);
            // The contains test comes first because operator[] on the hash would add an empty list
            // for an unknown group, leaving nobody to pick. Such a kind falls back to the whole
            // staff.
            const QStringList& staff =
                staffOf.contains(kind.staffGroup) ? staffOf[kind.staffGroup] : everyone;
            const QString practitioner = r.pick(staff);
            const QString device = kind.devices.isEmpty() ? QString() : r.pick(kind.devices);
            QStringList picked = {r.pick(kind.regions)};
            // A second region is added in under 30 percent of the courses, as a draw that repeats
            // the first is dropped. Two regions share one field, separated by a line break.
            if (r.percent(30)) {
                const QString more = r.pick(kind.regions);
                if (!picked.contains(more))
                    picked.append(more);
            }
            const QString regions = picked.join(QLatin1Char('\n'));
            const bool lira = !r.percent(3);
            // A service of 3500 lira becomes 100 euro, and a rate from 34.00 to just under 37.00
            // brings it back to between 3400 and 3700 lira before tax and discount. Lira lines
            // carry no rate, and KUR is stored as NULL for them.
            const double rate = lira ? 0.0 : 34.0 + r.below(300) / 100.0;
            const double fullPrice = lira ? service.price : std::round(service.price / 35.0);
            // One course in five gets 5 or 10 points on top of the service's own discount: 10
            // percent becomes 15 or 20.
            const int discount = r.percent(20) ? service.discount + 5 * r.between(1, 2) : service.discount;
            // Half of the courses take the first method outright and the rest draw from the whole
            // list, which includes it again. With a list of five, the first would reach about 60
            // percent.
            const QString method = r.percent(50) ? paymentMethods().first() : r.pick(paymentMethods());

            for (int session = 1; session <= course; ++session) {
                // Has to come before the insert, as the month fields are derived from the same day
                // as ISLEMTAR. Once a customer's dates pass today, every further line lands on
                // today too, since the steps below only move forward.
                if (day > o.today)
                    day = o.today;
                ++number;
                // Most lines are paid in full; some in part, a few not yet.
                const int payment = r.below(100);
                // Draws 0 to 79 pay in full, 80 to 91 pay half or a quarter, and 92 to 99 pay
                // nothing. A full price of 800 with a share of 0.25 gives a price of 200, and it
                // is this 200 that goes to FIYATI.
                const double share = payment < 80 ? 1.0 : payment < 92 ? (r.percent(50) ? 0.5 : 0.25) : 0.0;
                const double price = fullPrice * share;
                const double owed = lineCharge(fullPrice, service.vat, discount, lira, rate);
                const double paid = lineCharge(price, service.vat, discount, lira, rate);
                const double remainder = owed - paid;
                const bool last = session == course;
                QString state = QStringLiteral("İşlem Devam Ediyor");
                // A course is finished only when it has as many sessions as the service
                // prescribes. Courses stop at six, so the last line of a ten-session service stays
                // open or, in about 15 percent of cases, is put on hold.
                if (last && (course == service.sessions || service.sessions == 1))
                    state = QStringLiteral("İşlem Tamamlandı");
                else if (last && r.percent(15))
                    state = QStringLiteral("İşlem Beklemede");

                // SIRA and EVRAKNO share a number that runs on across all customers. BORCTUTAR is
                // TUTAR plus KALANTUTAR by construction. ODEME compares with half a hundredth
                // because the amounts are floating point; a line that owes nothing has no
                // remainder and therefore counts as paid.
                ins.insert({{"SIRA", number},
                            {"TUTAR", paid},
                            {"OZELKOD", rules::lineMonth(day).name},
                            {"EVRAKNO", number},
                            {"VADETAR", course > 1 ? QVariant(day) : QVariant()},
                            {"ISLEMTAR", day},
                            {"ISLEMTUR", method},
                            {"KARTID", c.number},
                            {"TUR", QStringLiteral("Borç")},
                            {"PARABIRIMI", lira ? QStringLiteral("TL") : QStringLiteral("€")},
                            {"ODEMETURU", service.code},
                            {"ODEMEAD", service.name},
                            {"KULLANICI", user},
                            {"KDV", service.vat},
                            {"ISKONTO", discount},
                            {"FIYATI", price},
                            {"GSEANS", 1},
                            {"PERSONEL", practitioner},
                            {"ISLEMTIPI", kind.name},
                            {"CIHAZ", device.isEmpty() ? QVariant() : QVariant(device)},
                            {"DURUMU", QStringLiteral("%1. Seans").arg(session)},
                            {"SONUC", state},
                            {"UYENO", QString::number(c.number)},
                            {"ADI", c.first},
                            {"SOYADI", c.last},
                            {"PUAN", service.points},
                            {"SURE", service.minutes},
                            // "Ödenmedi" is a line that has paid nothing; one paid in part is "Ödendi" with a
                            // remainder.
                            {"ODEME", paid <= 0.005 && remainder > 0.005 ? QStringLiteral("Ödenmedi")
                                                                         : QStringLiteral("Ödendi")},
                            {"BOLGELER", regions},
                            {"MAY", rules::lineMonth(day).number},
                            {"KUR", lira ? QVariant() : QVariant(rate)},
                            {"BORCTUTAR", owed},
                            {"KALANTUTAR", remainder}});
                day = day.addDays(r.between(7, 28));
            }
            // A course has at least one session and never more than remain, so the loop ends at
            // exactly 0. A long course at the end is cut short to fit.
            remaining -= course;
            day = day.addDays(r.between(10, 120));
        }
    }
}

void fillProductLines(QSqlDatabase db, const DemoOptions& o, const QList<Customer>& customers, DemoRandom& r,
                      QMap<QString, int>& counts) {
    // Without customers there is nobody to sell to, and picking from the empty list further down
    // would fail. The purchases are skipped as well, so the table stays empty.
    if (customers.isEmpty())
        return;
    Inserter ins(db, QStringLiteral("STOKHAREKETLERI"), counts);
    // One movement line of product p; the product's own fields are copied into it as the screens do.
    struct Movement {
        QVariant counterparty; // KARTID
        bool purchase;
        QString payment;
        QDate day;
        QVariant kind; // CINSI
        double quantity;
        QVariant supplier; // GEL
    };
    // Takes the position of the product in products() and derives both the stored price and the
    // total from it: purchases use the buying price, sales the selling price. URUNID is the
    // position plus 1, matching SNO in STOKKART.
    auto add = [&](int p, const Movement& m) {
        const Product& product = products().at(p);
        const double price = m.purchase ? product.buyPrice : product.sellPrice;
        const double amount =
            rules::LineAmount({price, product.vat, 0.0, QStringLiteral("TL"), {}, m.quantity}).total;
        ins.insert({{"KARTID", m.counterparty},
                    {"ISLEMAD",
                     m.purchase ? QStringLiteral("Ürün Giriş İşlemi") : QStringLiteral("Ürün Çıkış İşlemi")},
                    {"ISLEMTIPI", m.purchase ? QStringLiteral("Giriş") : QStringLiteral("Çıkış")},
                    {"URUNKODU", product.code},
                    {"URUNAD", product.name},
                    {"MARKA", product.brand},
                    {"MODEL", product.model},
                    {"BARKODU", product.barcode},
                    {"URUNID", p + 1},
                    {"ODEMESEKLI", m.payment},
                    {"DURUMU", QStringLiteral("Ödendi")},
                    {"FIYATI", price},
                    {"BIRIMI", QStringLiteral("TL")},
                    {"KDV", double(product.vat)},
                    {"ISKONTO", 0.0},
                    {"TUTAR", amount},
                    {"TARIHI", m.day},
                    {"CINSI", m.kind},
                    {"MIKTAR", m.quantity},
                    {"GEL", m.supplier}});
    };
    // Collects the quantity sold per product, which is why the purchases are written last. They
    // are dated a week before the earliest possible sale. A product sold 5 times is bought 29
    // times, and every product ends with 24 in stock.
    QList<int> sold(products().size(), 0);
    // One sale for every four customers, rounded down: 10 customers give 2 sales. The max keeps
    // one sale for fewer than four.
    const int sales = std::max(1, int(customers.size()) / 4);
    for (int i = 0; i < sales; ++i) {
        const Customer& c = r.pick(customers);
        const int p = r.below(int(products().size()));
        const int quantity = r.percent(80) ? 1 : r.between(2, 3);
        sold[p] += quantity;
        // Neither before the customer joined nor more than two years back, which keeps every sale
        // later than the purchase that covers it.
        const QDate day = r.dateBetween(std::max(c.memberSince, o.today.addYears(-2)), o.today);
        const QString payment = r.percent(60) ? QStringLiteral("Nakit") : QStringLiteral("Kredi Kartı");
        add(p, {QString::number(c.number), false, payment, day, c.first + QLatin1Char(' ') + c.last,
                double(quantity), QVariant()});
    }
    // One purchase per product that covers what was sold, so that every balance is positive.
    for (int p = 0; p < products().size(); ++p)
        add(p, {QVariant(), true, QStringLiteral("Havale"), o.today.addYears(-2).addDays(-7), QVariant(),
                double(sold[p] + 24), QStringLiteral("Nilüfer Kozmetik Dağıtım Ltd. Şti.")});
}

} // namespace

// fillDemoData counts the rows of each of these tables before it writes. A table that is filled
// but missing here would not be checked, and existing rows in it would go unnoticed.
QStringList demoTables() {
    return {QStringLiteral("KOOPERATIF"),
            QStringLiteral("PERSONEL"),
            QStringLiteral("KURAGRUPTANIM"),
            QStringLiteral("GRUPTANIM"),
            QStringLiteral("HIZMETGRUPTANIM"),
            QStringLiteral("GIDERGRUPTANIM"),
            QStringLiteral("GELIRGRUPTANIM"),
            QStringLiteral("DOKTORTANIM"),
            QStringLiteral("TURTANIM"),
            QStringLiteral("STOKKART"),
            QStringLiteral("SMSCONNECT"),
            QStringLiteral("KART"),
            QStringLiteral("BORC"),
            QStringLiteral("STOKHAREKETLERI"),
            QStringLiteral("RANDEVU"),
            QStringLiteral("TANIMLAR"),
            QStringLiteral("CARI"),
            QStringLiteral("CARIKART")};
}

// Appends the two check digits of a Turkish identity number to nine given digits. For 123456789
// the odd places sum to 25 and the even ones to 20; 25 * 7 - 20 = 155 gives 5, and the ten digits
// then sum to 50, which gives 0: 12345678950.
QString identityNumber(qint64 firstNine) {
    QString digits = QString::number(firstNine).rightJustified(9, QLatin1Char('0')).right(9);
    // Such a number may not begin with 0, so 42 becomes 000000042 and then 100000042. Callers that
    // need distinct results have to pass nine digits with a first digit other than 0.
    if (digits.at(0) == QLatin1Char('0'))
        digits[0] = QLatin1Char('1');
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = digits.at(i).digitValue();
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The difference can be negative, and % keeps the sign in C++: 190000000 gives 7 - 9 = -2.
    // Adding 10 and reducing again turns that into 8.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    return digits + QString::number(d[9]) + QString::number(d[10]);
}

// The appointment book: every practitioner who takes appointments gets a working day of
// appointments one after the other (Monday to Saturday), with customers of the demo, as the entry
// form writes them. A generator of its own keeps the other tables as they were.
void fillAppointments(QSqlDatabase db, const DemoOptions& o, const QList<Customer>& customers,
                      QMap<QString, int>& counts) {
    if (customers.isEmpty() || o.appointmentWeeks <= 0)
        return;
    DemoRandom r(o.seed * 7919 + 17);
    Inserter ins(db, QStringLiteral("RANDEVU"), counts);
    // Goes back to the Monday of this week, then by two thirds of the weeks in whole numbers. With
    // 12 weeks the book starts 8 weeks before this Monday and covers this week and the 3 after it;
    // with 1 week it covers only the current one.
    const QDate first = o.today.addDays(1 - o.today.dayOfWeek()).addDays(-7 * (o.appointmentWeeks * 2 / 3));
    const QList<int> lengths = {30, 45, 60, 60, 90};
    const QStringList notes = {QStringLiteral("Cilt bakımı"), QStringLiteral("Lazer epilasyon seansı"),
                               QStringLiteral("Kontrol"), QStringLiteral("Masaj"), QString()};
    int id = 0;
    for (QDate day = first; day < first.addDays(7 * o.appointmentWeeks); day = day.addDays(1)) {
        if (day.dayOfWeek() == 7)
            continue;
        for (const Practitioner& p : practitioners()) {
            QTime at(9, 0);
            const int count = r.between(2, 5);
            for (int k = 0; k < count; ++k) {
                // Leaves a gap of 0 to 60 minutes in steps of a quarter of an hour. Since at was
                // set to the end of the previous appointment, those of one practitioner never
                // overlap.
                at = at.addSecs(60 * 15 * r.between(0, 4));
                const QTime end = at.addSecs(60 * r.pick(lengths));
                // An appointment may end at 19:00 sharp: 18:15 plus 45 minutes is kept, 18:15 plus
                // 60 ends the day. Four of the longest with the longest gaps take 600 minutes from
                // 09:00, so only a fifth can ever be dropped.
                if (end > QTime(19, 0) || end < at)
                    break;
                const Customer& c = r.pick(customers);
                const QString note = r.pick(notes);
                // RESOURCEID holds the practitioner's first name, the same value that the service
                // lines carry in PERSONEL. ID runs on across days and practitioners.
                ins.insert({{"ID", ++id},
                            {"TYPE", 0},
                            {"START", QDateTime(day, at)},
                            {"FINISH", QDateTime(day, end)},
                            {"OPTIONS", 2},
                            {"CAPTION", c.first + QLatin1Char(' ') + c.last},
                            {"RECURRENCEINDEX", -1},
                            {"RESOURCEID", p.first},
                            {"LOCATION", QStringLiteral("05%1 %2 %3")
                                             .arg(r.between(30, 55))
                                             .arg(r.between(100, 999))
                                             .arg(r.between(1000, 9999))},
                            {"MESSAGE", note.isEmpty() ? QVariant() : QVariant(note)},
                            {"REMINDERDATE", day},
                            {"REMINDERMINUTES", 15},
                            {"STATE", 2},
                            {"LABELCOLOR", QStringLiteral("536870912")},
                            {"ACTUALSTART", day},
                            {"ACTUALFINISH", day},
                            {"SEANS", QStringLiteral("%1. Seans").arg(r.between(1, 8))},
                            {"ISLEMDURUM", QStringLiteral("İşlem Tamamlandı")}});
                at = end;
            }
        }
    }
}

namespace {
// Covers every table of both schema lists, not just those loaded here, so indexes left off
// elsewhere are found as well. The loop goes over pointers to avoid copying the two lists.
QStringList programTables() {
    QStringList names;
    for (const auto* tables : {&schema::storedTables(), &schema::ownTables()})
        for (const schema::Table& t : *tables)
            names.append(t.name);
    return names;
}
} // namespace

// Checks that the target tables are empty, switches the indexes of the three large ones off,
// writes everything in one unit and switches the indexes on again. The summary is written only on
// success; after a failure the caller's object is unchanged.
db::Outcome fillDemoData(QSqlDatabase database, const DemoOptions& options, DemoSummary* summary) {
    if (options.customers < 0 || options.linesPerCustomer < 0)
        return {false, QStringLiteral("Müşteri ve satır sayıları sıfır veya daha büyük olmalıdır."), {}};
    QStringList busy;
    db::Outcome checked = db::runUnit(database, [&](db::Work& w) {
        // The unit may run again after a failed attempt, and without this each table found before
        // would be listed twice in the message.
        busy.clear();
        for (const QString& table : demoTables()) {
            const int n = w.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
            if (n > 0)
                busy.append(QStringLiteral("%1 (%2 satır)").arg(table).arg(n));
        }
    });
    // Whatever happened before (a run killed between switching the indexes off and on again leaves
    // them off, and every query of the program then reads whole tables), a run ends with every index
    // of the program's tables active, also when it refuses or fails.
    const auto withIndexesActive = [&](db::Outcome outcome) {
        // The first failure wins: an error from switching the indexes on replaces the outcome only
        // if that was a success, so it cannot hide why the load itself failed.
        const db::Outcome on = tools::activateInactiveIndexes(database, programTables());
        return !on && outcome ? on : outcome;
    };
    if (!checked)
        return withIndexesActive(checked);
    if (!busy.isEmpty())
        return withIndexesActive(
            {false,
             QStringLiteral("Veritabanında zaten kayıt var: %1. Örnek veriler yalnızca boş bir veritabanına "
                            "yazılır.")
                 .arg(busy.join(QStringLiteral(", "))),
             {}});

    // The large tables load without their indexes, which are rebuilt once at the end.
    QStringList indexes;
    // Each index is switched off and committed by itself, so a failure halfway leaves some of them
    // off already. That is why this path, too, returns through withIndexesActive.
    if (db::Outcome off = tools::deactivateIndexes(
            database, {QStringLiteral("KART"), QStringLiteral("BORC"), QStringLiteral("STOKHAREKETLERI")},
            &indexes);
        !off)
        return withIndexesActive(off);

    // Declared outside the unit so that the counts and logins survive it. The Inserters inside
    // hold references to its rows.
    DemoSummary result;
    db::Outcome outcome = db::runUnit(database, [&](db::Work& w) {
        // Runs again from the start if the unit is retried: begin with the same generator state.
        result = {};
        DemoRandom random(options.seed);
        QSqlDatabase db = w.database();
        {
            Inserter ins(db, QStringLiteral("KOOPERATIF"), result.rows);
            fillInstitutions(ins);
        }
        {
            Inserter ins(db, QStringLiteral("PERSONEL"), result.rows);
            result.logins = fillUsers(ins);
        }
        fillCodeLists(db, result.rows);
        {
            // A gateway account so the SMS screens have something to send through; the gateway
            // hosts are settings, so nothing leaves the machine until one is configured.
            Inserter ins(db, QStringLiteral("SMSCONNECT"), result.rows);
            ins.insert({{"SIRA", 1},
                        {"KULLANICI", QStringLiteral("lavdemo")},
                        {"SIFRE", QStringLiteral("demo1234")},
                        {"CLIENT", QStringLiteral("LAVINTA")},
                        {"ORGIN", QStringLiteral("CMFCELL")}});
        }
        // Everything below that takes the customers copies number, names or joining date from this
        // list and does not read KART back.
        const QList<Customer> customers = fillCustomers(db, options, random, result.rows);
        // The last login is the reception user, so the lines appear as entered there. This needs
        // fillUsers to have run and returned at least one login.
        fillServiceLines(db, options, customers, result.logins.last().fullName, random, result.rows);
        fillProductLines(db, options, customers, random, result.rows);
        // Continues with the same generator, so the stock data depends on how many values the
        // customers, lines and sales have drawn before it.
        fillStock(db, {.cards = options.stockCards, .lines = options.stockLines, .today = options.today},
                  random, result.rows);
        // Does not receive the shared generator, so changing the number of appointment weeks
        // leaves the accounts below with the same draws.
        fillAppointments(db, options, customers, result.rows);
        fillAccounts(db, options, random, result.logins.last().fullName, result.rows);
    });
    // Has to wait until the unit has ended: the indexes are then rebuilt over the committed rows
    // in one pass, or simply switched back on if the load failed.
    outcome = withIndexesActive(outcome);
    if (outcome && summary)
        *summary = result;
    return outcome;
}

// Works in a fixed order: create the file, switch forced writes off, connect, fill, disconnect,
// switch them on. Both changes of the write mode need the connection closed. For a remote path
// only the connecting and filling take place, so that database has to exist already.
db::Outcome seedDatabaseFile(const db::ConnectionSpec& spec, const DemoOptions& options, DemoSummary* summary,
                             bool* created) {
    // Set at once so that an early return reports false. It turns true only when this call made
    // the file, and stays true if the load fails afterwards, in which case the file is left in
    // place.
    if (created)
        *created = false;
    QString error;
    const bool local = !db::isRemotePath(spec.path);
    if (local && !QFileInfo::exists(spec.path)) {
        // Creates the missing parent folders first. A failure here is not reported by itself but
        // shows when the database cannot be created.
        QDir().mkpath(QFileInfo(spec.path).absolutePath());
        if (!schema::createDatabase(spec, &error))
            return {false, error, {}};
        // Narrows the new file to reading and writing by its owner; a file that existed before
        // keeps its permissions.
        QFile::setPermissions(spec.path, QFile::ReadOwner | QFile::WriteOwner);
        if (created)
            *created = true;
    }
    // A local file loads without synchronous writes (an fsync per page otherwise). Nobody else can
    // have the file open on the embedded engine. They are switched on at the end of every run, also
    // when an earlier run was killed before it could do so and left them off.
    if (local) {
        bool forced = false;
        // Failing to read or clear the flag is not treated as an error, because the load gives the
        // same data with synchronous writes and only takes longer.
        if (tools::forcedWrites(spec, &forced, &error) && forced)
            tools::setForcedWrites(spec, false, &error);
    }
    // The connection is looked up again by this name and passed on as a temporary, so no handle to
    // it is left when closeConnection runs. The false keeps the lookup from opening it by itself.
    const QString name = QStringLiteral("lavinta-seed");
    db::Outcome outcome;
    if (db::openConnection(name, spec, &error))
        outcome = fillDemoData(QSqlDatabase::database(name, false), options, summary);
    else
        outcome = {false, error, {}};
    // Must come before the write mode is changed below, which attaches on its own and needs this
    // connection gone.
    db::closeConnection(name);
    // The call stands before the test of outcome so that forced writes are switched on after a
    // failed load too. Its own error is returned only if the load succeeded; otherwise the earlier
    // one is kept.
    if (local && !tools::setForcedWrites(spec, true, &error) && outcome)
        outcome = {false, error, {}};
    return outcome;
}

} // namespace tools
