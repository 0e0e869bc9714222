#pragma once
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstdio>

// What one desk of the load benchmark does, shared by the program's own desks, the raw clients
// that run the same statements through plain QtSql, and the orchestra that reads their reports.
namespace manydesks {

// The operations of the reception mix, as they are reported.
enum class Op {
    LookupOpen,    // "Kayıt Arama İşlemi" opened, its first page shown
    SearchPage,    // one keystroke in the search field until its first page is shown
    SearchCount,   // the last keystroke until "Toplam : N" is shown
    OpenCard,      // the customer card opened on the desk's customer
    OpenTreatment, // the laser screen opened on the desk's customer
    SaveLine,      // "Bilgileri Kaydet" of a new treatment line
    Book,          // a new appointment stored
    BulkList,      // the bulk SMS list of every customer built and its first page read
    CloseScreen,   // a screen closed (the lookup, the card): the window waits for nothing here
};
inline constexpr Op kOps[] = {Op::LookupOpen, Op::SearchPage,    Op::SearchCount,
                              Op::OpenCard,   Op::OpenTreatment, Op::SaveLine,
                              Op::Book,       Op::BulkList,      Op::CloseScreen};
const char* opName(Op op);
bool opFromName(const QString& name, Op* op);

// How an operation ended. Changed and Busy are what other workstations cause: a row changed since
// it was read (a true refusal) and a lock wait that ended (true only when another desk holds the
// row: with every desk on customers of its own it is false contention). Refused: a booking of an
// hour the practitioner already has (the desks draw their hours at random over practitioners they
// share and over the file's own appointments), which the calendar rightly refuses with the
// appointment it meets; no failure of the program. Lost: the server went away.
enum class Status { Ok, Changed, Busy, Refused, Lost, Error };
const char* statusName(Status status);
bool statusFromName(const QString& name, Status* status);

// The reception mix of one desk. Every desk draws from a generator seeded with its number, so a
// raw client with the same number runs the same operations in the same order.
struct Plan {
    int run = 1;         // which run of the benchmark, in the tokens of the rows written
    int desk = 1;        // 1-based
    bool shared = false; // every desk on the same few customers instead of customers of its own
    int seconds = 60;    // how long the desk works
    int keyMs = 150;     // the pause between two keystrokes of a typed surname
    int thinkMs = 400;   // the mean pause between two operations
    int bulkEvery = 40;  // one bulk list in so many cycles, on average
    // The customer's notes saved together with the line in one save of so many, on average (0:
    // never). Always on the shared customers; the runs with server kills use it on the desks' own
    // customers, for units of two rows that must be stored whole or not at all.
    int headerEvery = 0;
};

// The customers a desk works on (KART.SIRA): 50 of its own, or the same 5 for every desk.
QList<qint64> customersOf(const Plan& plan);

// One round of the mix at the desk: look the customer up, maybe open the card, save a treatment
// line, maybe book and maybe build the bulk list, with a pause before each operation.
struct Cycle {
    qint64 customer = 0;
    bool openCard = false;
    bool editHeader = false; // the line is saved together with a change of the customer's notes
    bool book = false;
    int bookDay = 0; // days from today
    int bookHour = 9;
    int bookHalf = 0; // 0: on the hour, 1: half past
    int practitioner = 0;
    bool bulkList = false;
    QList<int> pausesMs; // before each operation, in order
};
Cycle drawCycle(QRandomGenerator& random, const Plan& plan, const QList<qint64>& customers);

// What a desk types into the search field for a customer: the start of the surname, lower case.
QString searchTextFor(const QString& surname);

// The token a desk writes into the rows of one unit (BORC.ACIKLAMA, RANDEVU.MESSAGE), so that the
// orchestra finds afterwards what each reported unit stored.
QString unitToken(const Plan& plan, int unit);

// Report lines on standard output, one per event, tab-separated:
//   R op ms status text      an operation
//   W kind token state key   a unit of work and what the desk was told about it (stored,
//                            notstored, unknown) with the key it got
//   K op kept ms attempts text   after a lost server: whether the screen kept what was typed,
//                            how long the save took to succeed again, and the last message when
//                            it never did
//   S op count totalMs maxMs failed sql   the statements of one kind run for an operation
void report(const QString& line);
QString oneLine(QString text);

} // namespace manydesks
