// Many desks on one server: N workstations running the program's own screens and stores against a
// private Firebird server on 127.0.0.1, beside N raw clients running the same statements, for a
// bounded time; see Orchestra.h for what is measured and printed.
//
//   many_desks --database SEEDED.gdb [--desks 1,5,10,20] [--seconds 60] [--last-seconds 600]
//              [--mode own|shared|both] [--no-raw | --only-raw] [--kills 3] [--key-ms 150] [--think-ms 400]
//              [--bulk-every 40]
//
// The same program is one client when started with --client K (by the conductor).

#include "bench/many_desks/Desk.h"
#include "bench/many_desks/Orchestra.h"
#include "bench/many_desks/RawDesk.h"
#include "bench/many_desks/StatementLog.h"
#include "db/UnitOfWork.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

// Reads one set of options for two roles. With --client the process runs a single raw client or
// desk and ends with its status; otherwise it checks the database and the client counts and hands
// everything to the conductor. A command line it cannot use ends with 2.
int main(int argc, char** argv) {
    // Qt picks its platform when the QApplication is built, so this must come first. Offscreen
    // lets the screens run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Many desks on one server"));
    parser.addHelpOption();
    // Registers the option and returns it, so that its value is later asked for by the object and
    // not by a repeated name. Without a value name the option is a plain switch.
    auto option = [&parser](const char* name, const char* help, const char* value = nullptr,
                            const char* fallback = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        if (fallback)
            o.setDefaultValue(QString::fromLatin1(fallback));
        parser.addOption(o);
        return o;
    };
    const auto database = option("database", "Seeded database file (copied).", "path");
    const auto desks = option("desks", "Numbers of clients, comma-separated.", "list", "1,5,10,20");
    const auto seconds = option("seconds", "Length of each run.", "s", "60");
    const auto lastSeconds = option("last-seconds", "Length of the runs of the largest number.", "s", "0");
    const auto mode = option("mode", "own, shared or both.", "mode", "own");
    const auto noRaw = option("no-raw", "No raw clients.");
    const auto onlyRaw = option("only-raw", "Raw clients only, no desks.");
    const auto kills = option("kills", "Server kills during the largest run of desks.", "n", "0");
    const auto buffers =
        option("buffers", "Page buffers of the copy (gfix -buffers; 0: the default).", "n", "0");
    const auto keyMs = option("key-ms", "Pause between keystrokes.", "ms", "150");
    const auto thinkMs = option("think-ms", "Mean pause between operations.", "ms", "400");
    const auto bulkEvery = option("bulk-every", "One bulk list in so many cycles.", "n", "40");
    const auto headerEvery = option("header-every",
                                    "The notes saved with the line in one save of so many "
                                    "(client; 4 on shared customers).",
                                    "n", "0");
    const auto client = option("client", "Run as client K (started by the conductor).", "k");
    const auto path = option("path", "The server's database path (client).", "path");
    const auto run = option("run", "Number of the run (client).", "n", "1");
    const auto raw = option("raw", "A raw client (client).");
    const auto shared = option("shared", "On the shared customers (client).");
    parser.process(app);

    // Shared by both roles. toInt gives 0 for a text that is no number, without a message.
    manydesks::Plan plan;
    plan.keyMs = parser.value(keyMs).toInt();
    // Never below 2, so a --think-ms of 0 still gives a mean pause of 2 ms.
    plan.thinkMs = std::max(2, parser.value(thinkMs).toInt());
    plan.bulkEvery = parser.value(bulkEvery).toInt();
    plan.headerEvery = parser.value(headerEvery).toInt();
    plan.seconds = parser.value(seconds).toInt();

    // Decided before the database is checked, because a client is given --path and needs no
    // --database.
    if (parser.isSet(client)) {
        plan.desk = parser.value(client).toInt();
        plan.run = parser.value(run).toInt();
        plan.shared = parser.isSet(shared);
        if (parser.isSet(raw))
            return manydesks::runRawDesk(plan, parser.value(path));
        // Set before the desk starts, so that its first statements are counted too. A raw client
        // has returned by now; it times its operations itself.
        db::setStatementObserver(&manydesks::noteStatement);
        return manydesks::runDesk(plan, parser.value(path));
    }

    manydesks::Options options;
    options.seed = QFileInfo(parser.value(database)).absoluteFilePath();
    if (parser.value(database).isEmpty() || !QFileInfo::exists(options.seed)) {
        std::fprintf(stderr, "many_desks --database SEEDED.gdb (see --help)\n");
        return 2;
    }
    // The conductor starts its clients from this same executable.
    options.self = QCoreApplication::applicationFilePath();
    // The defaults of Options would otherwise stay in front of the numbers given. Entries that are
    // no positive number are dropped: "1,,x,5" leaves 1 and 5.
    options.counts.clear();
    for (const QString& n : parser.value(desks).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (n.toInt() > 0)
            options.counts.append(n.toInt());
    if (options.counts.isEmpty()) {
        std::fprintf(stderr, "--desks: no number of clients\n");
        return 2;
    }
    options.seconds = plan.seconds;
    options.lastSeconds = parser.value(lastSeconds).toInt();
    // Each flag is cleared only by the other mode's name: "own" gives own alone, "shared" gives
    // shared alone, and "both" leaves the two set.
    options.own = parser.value(mode) != QLatin1String("shared");
    options.shared = parser.value(mode) != QLatin1String("own");
    options.raw = !parser.isSet(noRaw);
    options.desks = !parser.isSet(onlyRaw);
    options.kills = parser.value(kills).toInt();
    options.buffers = parser.value(buffers).toInt();
    // Only the pauses, frequencies and seconds are filled in here; desk, run and shared keep their
    // defaults, as they are set from a client's own command line.
    options.plan = plan;
    return manydesks::runOrchestra(options);
}
