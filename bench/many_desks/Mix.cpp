/*
 * Draws the rounds of a desk and makes the texts it types, stores and reports. customersOf gives
 * the customers, and drawCycle picks one of them and decides the rest of the round. Nothing is
 * kept here between calls: what changes from round to round is the generator the caller passes in.
 */
#include "bench/many_desks/Mix.h"

#include <QLocale>

namespace manydesks {

namespace {
struct OpName {
    Op op;
    const char* name;
};
// Both directions read this table, so names written by opName are read back by opFromName. An
// operation missing here would print as "?", which opFromName rejects, leaving *op untouched.
constexpr OpName kOpNames[] = {
    {Op::LookupOpen, "lookup_open"},
    {Op::SearchPage, "search_page"},
    {Op::SearchCount, "search_count"},
    {Op::OpenCard, "open_card"},
    {Op::OpenTreatment, "open_treatment"},
    {Op::SaveLine, "save_line"},
    {Op::Book, "book"},
    {Op::BulkList, "bulk_list"},
    {Op::CloseScreen, "close_screen"},
};
struct StatusName {
    Status status;
    const char* name;
};
constexpr StatusName kStatusNames[] = {{Status::Ok, "ok"},     {Status::Changed, "changed"},
                                       {Status::Busy, "busy"}, {Status::Refused, "refused"},
                                       {Status::Lost, "lost"}, {Status::Error, "error"}};
} // namespace

const char* opName(Op op) {
    for (const OpName& n : kOpNames)
        if (n.op == op)
            return n.name;
    return "?";
}

bool opFromName(const QString& name, Op* op) {
    for (const OpName& n : kOpNames)
        if (name == QLatin1String(n.name)) {
            *op = n.op;
            return true;
        }
    return false;
}

const char* statusName(Status status) {
    for (const StatusName& n : kStatusNames)
        if (n.status == status)
            return n.name;
    return "?";
}

bool statusFromName(const QString& name, Status* status) {
    for (const StatusName& n : kStatusNames)
        if (name == QLatin1String(n.name)) {
            *status = n.status;
            return true;
        }
    return false;
}

QList<qint64> customersOf(const Plan& plan) {
    // Desk 1 gets 2597 to 2940, desk 2 gets 4194 to 4537: the span of 343 stays below the 1597
    // between desks, so none overlap.
    QList<qint64> out;
    if (plan.shared) {
        for (qint64 s = 1; s <= 5; ++s)
            out.append(s);
        return out;
    }
    // Spread over the file, far from the shared ones and from each other.
    for (qint64 i = 0; i < 50; ++i)
        out.append(1000 + qint64(plan.desk) * 1597 + i * 7);
    return out;
}

Cycle drawCycle(QRandomGenerator& random, const Plan& plan, const QList<qint64>& customers) {
    // The order of the draws matters: moving or adding one changes all later values for the same
    // seed. Upper bounds are exclusive, so days run from 1 to 28 and hours from 9 to 18; a thinkMs
    // of 400 gives pauses of 200 to 600.
    Cycle c;
    c.customer = customers.at(int(random.bounded(qint64(customers.size()))));
    c.openCard = random.bounded(3) == 0;
    const int headerEvery = plan.shared && plan.headerEvery <= 0 ? 4 : plan.headerEvery;
    c.editHeader = headerEvery > 0 && random.bounded(headerEvery) == 0;
    c.book = random.bounded(2) == 0;
    c.bookDay = int(random.bounded(1, 29));
    c.bookHour = int(random.bounded(9, 19));
    c.bookHalf = int(random.bounded(2));
    c.practitioner = int(random.bounded(1000));
    c.bulkList = plan.bulkEvery > 0 && random.bounded(plan.bulkEvery) == 0;
    for (int i = 0; i < 5; ++i)
        c.pausesMs.append(int(random.bounded(plan.thinkMs / 2, plan.thinkMs * 3 / 2 + 1)));
    return c;
}

QString searchTextFor(const QString& surname) {
    return QLocale(QLocale::Turkish).toLower(surname.trimmed()).left(5);
}

QString unitToken(const Plan& plan, int unit) {
    return QStringLiteral("md%1-%2-%3").arg(plan.run).arg(plan.desk).arg(unit);
}

void report(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks; flushing lets the reader see each line at once.
    std::fflush(stdout);
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.left(300);
}

} // namespace manydesks
