// lavinta-seed: creates a database with the program's schema when missing and fills it with demo
// data (customers, service lines, product sales, the code lists, two users).
#include "db/Connection.h"
#include "tools/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
// Despite the name, 0 passes: it means none for the counts read below. A text that is no integer,
// or one too large for an int, leaves 0 in *value and returns false, while "-5" leaves -5 there
// and returns false. The value is therefore meaningful only after a true return.
bool positive(const QString& text, int* value) {
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0;
}
} // namespace

int main(int argc, char** argv) {
    db::useOwnLockFolder();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lavinta-seed"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Örnek veri üretici: veritabanı yoksa programın şemasıyla oluşturur ve boş tabloları "
                       "gerçekçi Türkçe örnek verilerle doldurur."));
    parser.addHelpOption();
    // No default is given here, so the value is an empty string when the option is absent. The
    // check after parsing depends on that.
    const QCommandLineOption database(
        QStringLiteral("database"), QStringLiteral("Veritabanı dosyası (zorunlu)."), QStringLiteral("PATH"));
    const QCommandLineOption customers(QStringLiteral("customers"),
                                       QStringLiteral("Müşteri sayısı (varsayılan 1000)."),
                                       QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption lines(QStringLiteral("lines"),
                                   QStringLiteral("Müşteri başına hizmet satırı (varsayılan 3)."),
                                   QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Rastgele üretecin başlangıç değeri (varsayılan 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Veritabanı kullanıcısı (varsayılan SYSDBA)."),
                                  QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Veritabanı parolası (varsayılan masterkey)."),
                                      QStringLiteral("PASSWORD"), QStringLiteral("masterkey"));
    // The default "0" asks for no extra cards: a number below that of the named demo products
    // still leaves those in place.
    const QCommandLineOption stockCards(
        QStringLiteral("stock-cards"),
        QStringLiteral("Ürün kartı sayısı (varsayılan: yalnızca 8 örnek ürün)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption stockLines(
        QStringLiteral("stock-lines"),
        QStringLiteral("Müşteri satışlarına ek ürün alım ve satış satırı sayısı (varsayılan 0)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption firms(QStringLiteral("firms"),
                                   QStringLiteral("Firma (cari hesap) sayısı (varsayılan 10)."),
                                   QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption entries(QStringLiteral("general-entries"),
                                     QStringLiteral("Genel gelir ve gider kaydı sayısı (varsayılan 200)."),
                                     QStringLiteral("N"), QStringLiteral("200"));
    parser.addOptions(
        {database, customers, lines, seed, user, password, stockCards, stockLines, firms, entries});
    // process() ends the program itself for --help and for an unknown option or a missing value,
    // so the code below sees only a command line that could be parsed. What the values say is
    // still unchecked here.
    parser.process(app);

    tools::DemoOptions options;
    bool seedOk = false;
    // The seed is read apart from the counts because it is an unsigned 64-bit number, wider than
    // the int that positive() fills. A text such as "-1" or "abc" clears seedOk, which the
    // condition below tests last.
    options.seed = parser.value(seed).toULongLong(&seedOk);
    // The chain stops at the first bad value and leaves the later options unfilled, which does no
    // harm because the branch returns before options is used. The isEmpty() test also catches a
    // path given as an empty string.
    if (!parser.isSet(database) || parser.value(database).isEmpty() ||
        !positive(parser.value(customers), &options.customers) ||
        !positive(parser.value(lines), &options.linesPerCustomer) ||
        !positive(parser.value(stockCards), &options.stockCards) ||
        !positive(parser.value(stockLines), &options.stockLines) ||
        !positive(parser.value(firms), &options.firms) ||
        !positive(parser.value(entries), &options.generalEntries) || !seedOk) {
        err << "Kullanım: lavinta-seed --database PATH [--customers N] [--lines N] [--seed N] "
               "[--stock-cards N] [--stock-lines N] [--firms N] [--general-entries N]\n";
        // Exit codes for scripts: 2 for a wrong command line, 1 for a failed database step, 0 for
        // success.
        return 2;
    }

    // Started after parsing, so the time printed at the end covers creating and filling the
    // database.
    QElapsedTimer timer;
    timer.start();
    tools::DemoSummary summary;
    bool created = false;
    const db::Outcome outcome = tools::seedDatabaseFile(
        {parser.value(database), parser.value(user), parser.value(password)}, options, &summary, &created);
    if (!outcome) {
        err << "Hata: " << outcome.error << '\n';
        // The server's own text is printed as a second line only when it adds something to the
        // first.
        if (!outcome.serverError.isEmpty() && outcome.serverError != outcome.error)
            err << outcome.serverError << '\n';
        return 1;
    }
    if (created)
        out << "Veritabanı oluşturuldu: " << parser.value(database) << '\n';
    // The order comes from demoTables(), not from the rows map, and a table without an entry there
    // prints 0. The width -16 pads names on the right, so an 8-letter name gets 8 spaces before
    // the separating one.
    for (const QString& table : tools::demoTables())
        out << QStringLiteral("%1 %2\n").arg(table, -16).arg(summary.rows.value(table));
    // Milliseconds become seconds with one decimal: 12345 ms prints as 12.3.
    out << QStringLiteral("Süre: %1 sn\n").arg(timer.elapsed() / 1000.0, 0, 'f', 1);
    out << "Kullanıcılar (kullanıcı adı / parola):\n";
    for (const tools::DemoLogin& login : summary.logins)
        out << "  " << login.user << " / " << login.password << "  (" << login.fullName << ")\n";
    return 0;
}
