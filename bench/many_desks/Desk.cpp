/*
 * Plays a receptionist at one workstation by driving the program's screens and stores, timing
 * every operation and printing the results as tab-separated lines. runDesk opens a data module,
 * lets Reception read the names it needs, then has it repeat rounds drawn by drawCycle until the
 * time is up. Operations on screens are judged by the messages recorded since they began,
 * operations on stores by the db::Outcome they return; both end as a Status in an R line. Rows
 * that are written carry a token, and W lines tell what the desk was told about them.
 */
#include "bench/many_desks/Desk.h"

#include "appointments/AppointmentStore.h"
#include "appointments/CalendarRules.h"
#include "bench/many_desks/StatementLog.h"
#include "customers/Tfrmkart.h"
#include "customers/Tfrmkartarama.h"
#include "db/UnitOfWork.h"
#include "messaging/SmsStore.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "tests/ui/Typing.h"
#include "treatments/TreatmentKind.h"
#include "treatments/TreatmentKindScreens.h"
#include "ui/Dataset.h"
#include "ui/ListBesideCard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace manydesks {

namespace {

using testsupport::RecordingMessages;

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs the event loop for ms milliseconds, sleeping while no event comes (twenty desks share the
// machine with their server: a desk that polled would take the server's processors).
void pause(int ms) {
    // A nested event loop: timers, repaints and queued signals of the open screens are handled
    // during the pause.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds or the time is up, looking every millisecond;
// whether it holds.
template <class Condition> bool waitUntil(Condition done, int limitMs) {
    // The condition is tested before the first pause, so one that already holds costs no wait, and
    // once more at the end, so one that comes true during the last pause still counts.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        pause(1);
    return done();
}

// A text of the data layer that says the server is not there (the program's own words or the
// client library's).
bool saysServerGone(const QString& text) {
    // Read as UTF-8 for the Turkish letters in the first entry. A text that matches none of these
    // ends as Status::Error in statusOfText, and treatment() then does not press the save again.
    static const char* const parts[] = {"bağlantı",        "Error writing data",  "Error reading data",
                                        "network request", "connection shutdown", "connection lost",
                                        "Connection lost"};
    for (const char* p : parts)
        if (text.contains(QString::fromUtf8(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// The first match wins: a text that speaks of both a changed row and the connection counts as
// Changed, not Lost.
Status statusOfText(const QString& text) {
    if (text.contains(QStringLiteral("değiştirilmiş")) || text.contains(QStringLiteral("silinmiş")))
        return Status::Changed;
    if (text.contains(QStringLiteral("kaydediliyor")))
        return Status::Busy;
    if (saysServerGone(text))
        return Status::Lost;
    return Status::Error;
}

// One desk's state across its rounds. It keeps references to the data module and the message
// recorder, so both must outlive it, and prepare() must succeed before run().
class Reception {
public:
    // The seed depends on the desk number alone (desk 3 gives 23757) and only drawCycle draws from
    // it, so a slow server changes how many rounds fit into the time but not what they contain.
    Reception(const Plan& plan, Tdm& dm, RecordingMessages& messages)
        : m_plan(plan), m_dm(dm), m_messages(messages), m_random(quint32(plan.desk) * 7919u),
          m_customers(customersOf(plan)) {}

    bool prepare(QString* error);
    void run();

private:
    void search(const Cycle& c);
    void openCard(const Cycle& c);
    void treatment(const Cycle& c);
    void book(const Cycle& c);
    void bulkList();

    // The messages shown since mark: the status they tell and the first warning or error.
    Status statusSince(qsizetype mark, QString* text) const;
    void reportOp(Op op, double ms, Status status, const QString& text) const;
    void reportOp(Op op, const QElapsedTimer& t, qsizetype mark) const;
    void reportOutcome(Op op, const QElapsedTimer& t, const db::Outcome& o) const;

    Plan m_plan;
    Tdm& m_dm;
    RecordingMessages& m_messages;
    QRandomGenerator m_random;
    QList<qint64> m_customers;
    // Filled by prepare(): search() types the start of the surname, book() writes the full name as
    // the caption.
    QHash<qint64, QString> m_surnames;
    QHash<qint64, QString> m_names;
    QStringList m_practitioners;
    // Counts the units of treatment() and book() together, so no token repeats within a desk's
    // run.
    int m_unit = 0;
    // Started by run(). Every R line prints its time, so nothing may be reported as an operation
    // before that.
    QElapsedTimer m_clock;
};

bool Reception::prepare(QString* error) {
    // One query per customer, made before m_clock starts, so it takes nothing from the desk's
    // working time. A single missing customer stops the desk, since a round on it would have no
    // surname to type.
    for (const qint64 c : std::as_const(m_customers)) {
        QList<db::Row> rows;
        const db::Outcome o = db::readRows(
            m_dm.database(), QStringLiteral("SELECT ADI, SOYADI FROM KART WHERE SIRA = ?"), {c}, rows);
        if (!o || rows.isEmpty()) {
            *error =
                QStringLiteral("customer %1: %2").arg(c).arg(o ? QStringLiteral("missing") : o.serverError);
            return false;
        }
        m_names.insert(c, rows.first().value(0).toString() + QLatin1Char(' ') +
                              rows.first().value(1).toString());
        m_surnames.insert(c, rows.first().value(1).toString());
    }
    const db::Outcome o = appointments::AppointmentStore(m_dm.database()).resources(&m_practitioners);
    if (!o) {
        *error = o.serverError;
        return false;
    }
    return true;
}

Status Reception::statusSince(qsizetype mark, QString* text) const {
    const QList<RecordingMessages::Entry>& entries = m_messages.entries();
    // mark is the number of messages recorded before the operation, so the scan starts at the
    // first one shown since. The first warning or error decides; other kinds are passed over and
    // later ones ignored.
    for (qsizetype i = mark; i < entries.size(); ++i) {
        const RecordingMessages::Entry& e = entries.at(i);
        if (e.kind == RecordingMessages::Kind::Warning || e.kind == RecordingMessages::Kind::Error) {
            *text = e.text;
            return statusOfText(e.text);
        }
    }
    text->clear();
    return Status::Ok;
}

// Between status and text the line also carries the seconds since run() started, with one decimal
// (12345 ms gives 12.3). The free text has to be the last arg(), because a later one would fill in
// a %1 that happens to stand in the message.
void Reception::reportOp(Op op, double ms, Status status, const QString& text) const {
    report(QStringLiteral("R\t%1\t%2\t%3\t%4\t%5")
               .arg(QLatin1String(opName(op)))
               .arg(ms, 0, 'f', 2)
               .arg(QLatin1String(statusName(status)))
               .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1)
               .arg(oneLine(text)));
}

void Reception::reportOp(Op op, const QElapsedTimer& t, qsizetype mark) const {
    // Read first, so that scanning the messages is not counted in the operation's time.
    const double ms = msSince(t);
    QString text;
    const Status s = statusSince(mark, &text);
    reportOp(op, ms, s, text);
}

void Reception::reportOutcome(Op op, const QElapsedTimer& t, const db::Outcome& o) const {
    const double ms = msSince(t);
    if (o) {
        reportOp(op, ms, Status::Ok, {});
        return;
    }
    // The wording gives a first status, which a known fault code then overrules. The conflict
    // notice is tested last, so a busy or changed row is never reported as Refused.
    Status s = statusOfText(o.error + QLatin1Char(' ') + o.serverError);
    if (o.fault == db::Fault::Busy)
        s = Status::Busy;
    else if (o.fault == db::Fault::RowChanged || o.fault == db::Fault::RowGone)
        s = Status::Changed;
    else if (appointments::isConflictNotice(o.error))
        s = Status::Refused;
    reportOp(op, ms, s, o.error);
}

void Reception::run() {
    m_clock.start();
    const qint64 end = qint64(m_plan.seconds) * 1000;
    // The time is checked only between rounds, so a round begun just before the end is still
    // finished. Each operation has its own fixed pause index: a skipped one leaves its pause
    // unused and the others keep theirs.
    while (m_clock.elapsed() < end) {
        const Cycle c = drawCycle(m_random, m_plan, m_customers);
        pause(c.pausesMs.at(0));
        search(c);
        if (c.openCard) {
            pause(c.pausesMs.at(1));
            openCard(c);
        }
        pause(c.pausesMs.at(2));
        treatment(c);
        if (c.book) {
            pause(c.pausesMs.at(3));
            book(c);
        }
        if (c.bulkList) {
            pause(c.pausesMs.at(4));
            bulkList();
        }
    }
}

void Reception::search(const Cycle& c) {
    const QString typed = searchTextFor(m_surnames.value(c.customer));
    setCurrentOp(Op::LookupOpen);
    qsizetype mark = m_messages.entries().size();
    QElapsedTimer t;
    t.start();
    auto* lookup = new Tfrmkartarama(m_dm);
    lookup->show();
    QApplication::processEvents();
    reportOp(Op::LookupOpen, t, mark);

    bool reloaded = false;
    // The slot writes to a local variable. With the screen as context the connection ends when the
    // screen is deleted, which happens before the variable goes out of scope.
    QObject::connect(&lookup->list(), &ui::Dataset::reloaded, lookup, [&reloaded] { reloaded = true; });
    QElapsedTimer lastKey;
    Status page = Status::Ok;
    for (const QChar letter : typed) {
        pause(m_plan.keyMs);
        setCurrentOp(Op::SearchPage);
        // Cleared before each letter, so that a reload seen for the previous one does not end this
        // wait. A new message ends it too, so a read that fails with a message is not waited out
        // for 60 seconds.
        reloaded = false;
        mark = m_messages.entries().size();
        lastKey.start();
        typeText(lookup->searchEdit(), QString(letter));
        waitUntil([&] { return reloaded || m_messages.entries().size() > mark; }, 60000);
        QApplication::processEvents(); // the rows painted
        QString text;
        page = statusSince(mark, &text);
        reportOp(Op::SearchPage, msSince(lastKey), page, text);
    }
    setCurrentOp(Op::SearchCount);
    // A new mark keeps a message already charged to the last keystroke from being charged to the
    // count as well. The time still runs from lastKey: a page after 80 ms and a total after 200 ms
    // give a search_count of 200, not 120.
    mark = m_messages.entries().size();
    // The last key's rows were not read (the message said why): there is no total to wait for.
    if (page == Status::Ok) {
        // The total, or a message that says why there is none.
        if (!waitUntil(
                [&] { return !lookup->totalLabel()->text().isEmpty() || m_messages.entries().size() > mark; },
                60000))
            reportOp(Op::SearchCount, msSince(lastKey), Status::Error, QStringLiteral("no total shown"));
        else
            reportOp(Op::SearchCount, lastKey, mark);
    }

    setCurrentOp(Op::CloseScreen);
    t.restart();
    delete lookup;
    reportOp(Op::CloseScreen, msSince(t), Status::Ok, QStringLiteral("lookup"));
    clearCurrentOp();
}

void Reception::openCard(const Cycle& c) {
    setCurrentOp(Op::OpenCard);
    const qsizetype mark = m_messages.entries().size();
    QElapsedTimer t;
    t.start();
    auto* card = new Tfrmkart(m_dm);
    card->show();
    QApplication::processEvents();
    const bool found = card->listBesideCard()->moveTo(c.customer);
    QApplication::processEvents();
    QString text;
    Status s = statusSince(mark, &text);
    // A move that fails without a message would otherwise pass as Ok, although the card does not
    // show the wanted customer.
    if (s == Status::Ok && !found) {
        s = Status::Error;
        text = QStringLiteral("the card did not move to customer %1").arg(c.customer);
    }
    reportOp(Op::OpenCard, msSince(t), s, text);
    setCurrentOp(Op::CloseScreen);
    t.restart();
    card->closeDiscardingEdits();
    delete card;
    reportOp(Op::CloseScreen, msSince(t), Status::Ok, QStringLiteral("card"));
    clearCurrentOp();
}

void Reception::treatment(const Cycle& c) {
    // The screen is handed nothing but m_dm, so customer and kind must be set there before it is
    // built.
    m_dm.CustomerId = QString::number(c.customer);
    m_dm.ServiceKind = treatments::laserKind().serviceKind;
    setCurrentOp(Op::OpenTreatment);
    qsizetype mark = m_messages.entries().size();
    QElapsedTimer t;
    t.start();
    auto* screen = new Tfrmborcislemi(m_dm);
    screen->show();
    QApplication::processEvents();
    reportOp(Op::OpenTreatment, t, mark);
    // A screen that could not read its customer closes again (the message said why): the desk goes
    // on with its next round, where opening it again is the command that attaches again.
    QApplication::processEvents();
    if (!screen->isVisible()) {
        clearCurrentOp();
        delete screen;
        return;
    }

    // A new line: the amount paid and a note typed, as at the desk. A customer without lines of
    // the kind gets a new line when the screen opens.
    if (screen->lines().state() != ui::Dataset::State::Insert)
        screen->newRecord();
    // The same token goes into the line and, with editHeader, into the header, so it can be
    // checked afterwards that both rows of the unit were stored or neither.
    const QString token = unitToken(m_plan, ++m_unit);
    const QString paid = QStringLiteral("150");
    // Each cast gives null when the field has no editor of that class. The amount is then not
    // typed, but the note falls back to the dataset, because the token is what identifies the row
    // later.
    auto* amount = qobject_cast<QLineEdit*>(screen->lineEditor(QStringLiteral("FIYATI")));
    auto* note = qobject_cast<QPlainTextEdit*>(screen->lineEditor(QStringLiteral("ACIKLAMA")));
    if (amount)
        retypeText(amount, paid);
    if (note)
        note->setPlainText(token);
    else
        screen->lines().setValue(QStringLiteral("ACIKLAMA"), token);
    if (c.editHeader)
        screen->header().setValue(QStringLiteral("LAZEROZGECMIS"), token);

    setCurrentOp(Op::SaveLine);
    mark = m_messages.entries().size();
    t.restart();
    bool saved = screen->save();
    const double ms = msSince(t);
    QString text;
    const Status s = statusSince(mark, &text);
    // The result of save() and the messages are judged together: a warning or error counts even
    // when save() returned true, and a false without any message becomes Error.
    reportOp(Op::SaveLine, ms, saved && s == Status::Ok ? Status::Ok : (s == Status::Ok ? Status::Error : s),
             text);
    // A text can name the lost connection and still say that the outcome is unknown. Such a save
    // is not repeated, since the line may already be stored and a second save could store it
    // twice.
    const bool unknown = !saved && text.contains(QStringLiteral("bilinmiyor"));
    // Told it was not stored because the server went away: the save is pressed again, and the line
    // must then be stored exactly once. Told it is unknown, a user looks before saving again.
    const bool retry = !saved && s == Status::Lost && !unknown;
    if (!saved && !retry)
        report(QStringLiteral("W\tline\t%1\t%2\t0")
                   .arg(token, unknown ? QStringLiteral("unknown") : QStringLiteral("notstored")));
    if (retry) {
        // What the user typed must still be on the screen; then the save is pressed again until the
        // server is back, as a user would.
        const bool kept = screen->lines().state() == ui::Dataset::State::Insert && amount &&
                          amount->text() == paid &&
                          screen->lines().value(QStringLiteral("ACIKLAMA")).toString() == token;
        QElapsedTimer recovering;
        recovering.start();
        int attempts = 0;
        // Each attempt follows a pause of one second. If failed saves return at once and the
        // server is back after 2.5 seconds, the third attempt succeeds and the K line shows a
        // little over 3000 ms. The limit is tested only between attempts, so one under way is not
        // cut off.
        while (!saved && recovering.elapsed() < 120000) {
            pause(1000);
            ++attempts;
            saved = screen->save();
        }
        report(QStringLiteral("K\t%1\t%2\t%3\t%4\t%5")
                   .arg(QLatin1String(opName(Op::SaveLine)),
                        kept ? QStringLiteral("kept") : QStringLiteral("lost"))
                   .arg(msSince(recovering), 0, 'f', 0)
                   .arg(attempts)
                   .arg(saved ? QString() : oneLine(m_messages.last())));
    }
    // Reached by a save that worked at once and by one that worked after retries. The key must be
    // read while the screen still exists.
    if (saved)
        report(QStringLiteral("W\tline\t%1\tstored\t%2").arg(token).arg(screen->lines().key().toLongLong()));
    clearCurrentOp();
    screen->closeDiscardingEdits();
    delete screen;
}

void Reception::book(const Cycle& c) {
    appointments::Appointment e;
    const QDate day = QDate::currentDate().addDays(c.bookDay);
    // Hour 14 with half 1 gives an appointment from 14:30 to 15:00.
    e.start = QDateTime(day, QTime(c.bookHour, 30 * c.bookHalf));
    e.finish = e.start.addSecs(30 * 60);
    e.caption = m_names.value(c.customer);
    // The drawn number is folded onto the list: 17 with 5 practitioners gives index 2. The test
    // for an empty list also keeps the remainder from dividing by zero.
    e.resource = m_practitioners.isEmpty() ? QString()
                                           : m_practitioners.at(c.practitioner % int(m_practitioners.size()));
    const QString token = unitToken(m_plan, ++m_unit);
    e.message = token;
    setCurrentOp(Op::Book);
    QElapsedTimer t;
    t.start();
    const db::Outcome o = appointments::AppointmentStore(m_dm.database()).insert(&e);
    reportOutcome(Op::Book, t, o);
    // The R line grades the failure; this one tells only whether a row is to be expected. The key
    // is 0 unless the insert succeeded.
    report(QStringLiteral("W\tbook\t%1\t%2\t%3")
               .arg(token, o ? QStringLiteral("stored")
                             : (o.error.contains(QStringLiteral("bilinmiyor")) ? QStringLiteral("unknown")
                                                                               : QStringLiteral("notstored")))
               .arg(o ? e.id : 0));
    clearCurrentOp();
}

void Reception::bulkList() {
    setCurrentOp(Op::BulkList);
    QElapsedTimer t;
    t.start();
    messaging::WorkListStore store(m_dm.database(), QStringLiteral("masa%1").arg(m_plan.desk));
    const messaging::ConsentFilter consent{.unknownIncluded = true};
    int count = 0;
    // The page is read only after a successful rebuild, and its outcome replaces the first, so one
    // status covers both steps. The reported time also includes removeEarlierListBehind().
    db::Outcome o = store.rebuildFromCustomers(consent, &count);
    if (o) {
        QList<messaging::WorkRow> rows;
        o = store.page(0, 100, rows);
        store.table().removeEarlierListBehind();
    }
    reportOutcome(Op::BulkList, t, o);
    clearCurrentOp();
}

} // namespace

int runDesk(const Plan& plan, const QString& databasePath) {
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("desk.ini")));
    settings.setDatabasePath(databasePath);
    RecordingMessages messages;
    int status = 0;
    {
        // Declared after the settings and the messages it is built on, so it is destroyed before
        // them. The block ends its life before reportStatements() runs.
        Tdm dm(settings, messages);
        QString error;
        if (!dm.open(&error)) {
            report(QStringLiteral("E\tcannot open %1: %2").arg(databasePath, oneLine(error)));
            return 1;
        }
        dm.InstitutionCode = QStringLiteral("1");
        dm.UserFullName = QStringLiteral("Masa %1").arg(plan.desk);
        Reception reception(plan, dm, messages);
        if (!reception.prepare(&error)) {
            report(QStringLiteral("E\t%1").arg(oneLine(error)));
            // Unlike a failed open, which returns at once, a failed preparation still closes the
            // data module and reports the statements run so far.
            status = 1;
        } else {
            reception.run();
        }
        dm.close();
    }
    reportStatements();
    return status;
}

} // namespace manydesks
