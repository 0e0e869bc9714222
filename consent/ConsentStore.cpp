/*
 * Reads and appends consent rows in LAV_IZIN, and sorts customers into work lists by their newest
 * row. No statement here updates or deletes a row: the state is what the row with the highest SIRA
 * says for a customer and channel, and a customer without such a row counts as Unknown. A single
 * change goes from recordChange through record to insertRow, and the anonymisation marker uses the
 * same insert. Work lists are decided either in C++ with includedInWorkList or inside a larger
 * statement through workListCondition. A db::Outcome tells a failed read from an empty one.
 */
#include "consent/ConsentStore.h"

#include "db/NextNumber.h"

namespace consent {

namespace {

// The order is a contract: changeFrom reads these nine columns by position, and exportRows counts
// on its card columns starting at index 9. A column added here shifts both.
const QString kColumns = QStringLiteral("i.SIRA, i.KARTID, i.KANAL, i.DURUM, i.TARIH, i.KAYNAK, i.KULLANICI, "
                                        "i.FORMSURUM, i.ACIKLAMA");

// A row of kColumns from offset at.
Change changeFrom(const db::Row& r, int at = 0) {
    Change c;
    c.customer = r.value(at + 1).toInt();
    // A channel text outside the four, such as the anonymisation marker, falls back to Sms.
    // history filters such rows out in its query, and exportRows keeps the raw text beside the
    // change.
    c.channel = channelFromText(r.value(at + 2).toString()).value_or(Channel::Sms);
    c.state = stateFromText(r.value(at + 3).toString());
    c.at = r.value(at + 4).toDateTime();
    c.source = r.value(at + 5).toString();
    c.user = r.value(at + 6).toString();
    c.formVersion = r.value(at + 7).toString();
    c.note = r.value(at + 8).toString();
    return c;
}

// Null and empty strings both become a null string value, so a missing source, user, form version
// or note is passed on in one form.
QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant(QString()) : QVariant(s);
}

// Takes channel and state as texts, not enums, so that the anonymisation row, which has no enum
// value for either, can use the same insert.
void insertRow(db::Work& work, int customer, const QString& channel, const QString& state,
               const QDateTime& at, const QString& source, const QString& user, const QString& formVersion,
               const QString& note) {
    // SIRA defines the recording order that every "latest change" query sorts by, not TARIH. It is
    // drawn through the same Work as the insert that uses it.
    const qint64 sira = db::NextNumber(work, {QStringLiteral("LAV_IZIN"), QStringLiteral("SIRA")});
    work.exec(QStringLiteral(
                  "INSERT INTO LAV_IZIN (SIRA, KARTID, KANAL, DURUM, TARIH, KAYNAK, KULLANICI, FORMSURUM, "
                  "ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {sira, customer, channel, state, at.isValid() ? at : QDateTime::currentDateTime(),
               textOrNull(source), textOrNull(user), textOrNull(formVersion), textOrNull(note)});
}

} // namespace

db::Outcome history(QSqlDatabase db, int customer, QList<Change>& out) {
    out.clear();
    QList<db::Row> rows;
    QStringList channels;
    // Naming the four channels in the query keeps the anonymisation row out of the customer's
    // history.
    for (Channel c : {Channel::Sms, Channel::Email, Channel::Call, Channel::Health})
        channels << channelText(c);
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral("SELECT %1 FROM LAV_IZIN i WHERE i.KARTID = ? AND i.KANAL IN (?, ?, ?, ?) "
                       "ORDER BY i.SIRA")
            .arg(kColumns),
        {customer, channels[0], channels[1], channels[2], channels[3]}, rows);
    for (const db::Row& r : rows)
        out.append(changeFrom(r));
    return o;
}

// A failed read can look the same as no recorded consent, namely Unknown, so a caller that must
// tell them apart passes outcome.
State stateOf(QSqlDatabase db, int customer, Channel channel, db::Outcome* outcome) {
    QList<Change> h;
    const db::Outcome o = history(db, customer, h);
    if (outcome)
        *outcome = o;
    return currentState(h, channel);
}

// One refusing customer among several who share the number is enough. The number is trimmed but
// otherwise compared as the card stores it, unlike in customersAtMobile, which ignores separators.
db::Outcome refusedAtNumber(QSqlDatabase db, const QString& mobile, bool& refused) {
    refused = false;
    const QString number = mobile.trimmed();
    if (number.isEmpty())
        return {};
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral(
            "SELECT COUNT(*) FROM KART k WHERE k.EVCEP = ? AND (SELECT FIRST 1 i.DURUM FROM LAV_IZIN i WHERE "
            "i.KARTID = k.SIRA AND i.KANAL = ? ORDER BY i.SIRA DESC) = ?"),
        {number.left(30), channelText(Channel::Sms), stateText(State::Refused)}, rows);
    // A failed read also leaves refused false, so the returned outcome has to be checked before
    // the flag is used.
    refused = o && !rows.isEmpty() && rows.first().value(0).toInt() > 0;
    return o;
}

db::Outcome customersAtMobile(QSqlDatabase db, const QString& tenDigits, Channel channel,
                              QList<NumberHolder>& out) {
    out.clear();
    QString digits = QStringLiteral("k.EVCEP");
    // Wraps the column in one REPLACE per sign, starting with REPLACE(k.EVCEP, ' ', '') and
    // nesting outwards. A card holding "0 (555) 000-00 00" is thus reduced to 05550000000, and its
    // last ten digits, 5550000000, are compared.
    for (const char* sign : {" ", "-", ".", "/", "(", ")"})
        digits = QStringLiteral("REPLACE(%1, '%2', '')").arg(digits, QString::fromLatin1(sign));
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral(
            "SELECT k.SIRA, k.ADI, k.SOYADI, k.EVCEP, (SELECT FIRST 1 i.DURUM FROM LAV_IZIN i WHERE "
            "i.KARTID = k.SIRA AND i.KANAL = ? ORDER BY i.SIRA DESC) FROM KART k WHERE RIGHT(%1, 10) "
            "= CAST(? AS VARCHAR(10)) ORDER BY k.SIRA")
            .arg(digits),
        {channelText(channel), tenDigits.right(10)}, rows);
    // A customer with no row for the channel gives a null state here, which stateFromText reads as
    // Unknown.
    for (const db::Row& r : rows)
        out.append({int(r.value(0).toDouble()),
                    QStringList{r.value(1).toString().trimmed(), r.value(2).toString().trimmed()}
                        .join(QLatin1Char(' '))
                        .trimmed(),
                    r.value(3).toString(), stateFromText(r.value(4).toString())});
    return o;
}

// Does not call changeFault, so code that records inside its own unit of work must check the
// change beforehand. A form version set on a message channel is dropped.
void record(db::Work& work, const Change& c) {
    insertRow(work, c.customer, channelText(c.channel), stateText(c.state), c.at, c.source, c.user,
              c.channel == Channel::Health ? c.formVersion : QString(), c.note);
}

// A fault comes back as a failed outcome with the Turkish message as its error, before any unit of
// work starts. Whether the change says anything new is not tested here; that is up to the caller
// through isNoChange.
db::Outcome recordChange(QSqlDatabase db, Change change) {
    const QString fault = changeFault(change);
    if (!fault.isEmpty()) {
        db::Outcome o;
        o.ok = false;
        o.error = fault;
        return o;
    }
    if (!change.at.isValid())
        change.at = QDateTime::currentDateTime();
    return db::runUnit(db, [&](db::Work& w) { record(w, change); });
}

// Writes the marker row and nothing else; clearing the card's data is the caller's part. Since its
// channel is none of the four, the row does not affect any consent state.
void recordAnonymised(db::Work& work, int customer, const QString& user, const QDateTime& at) {
    insertRow(work, customer, personalDataChannelText(), anonymisedStateText(), at, QString(), user,
              QString(),
              QStringLiteral("Kartın kişisel verileri silindi; mali kayıtlar ve izin geçmişi saklandı."));
}

// Looks up states in chunks first, then sorts the candidates in their given order, so the lists
// keep that order and a repeated candidate appears repeatedly. With 450 candidates the reads cover
// 200, 200 and 50.
db::Outcome splitWorkList(QSqlDatabase db, Channel channel, const QList<int>& candidates,
                          bool unknownIncluded, WorkListSplit& out) {
    out = {};
    QHash<int, State> states;
    // Bounded IN lists: a statement holds a limited number of parameters.
    constexpr qsizetype kChunk = 200;
    for (qsizetype from = 0; from < candidates.size(); from += kChunk) {
        const QList<int> part = candidates.mid(from, kChunk);
        QStringList marks;
        // The channel comes first because its placeholder precedes the IN list in the statement.
        db::Params params{channelText(channel)};
        for (int id : part) {
            marks << QStringLiteral("?");
            params << id;
        }
        QList<db::Row> rows;
        const db::Outcome o = db::readRows(
            db,
            QStringLiteral("SELECT i.KARTID, i.DURUM FROM LAV_IZIN i WHERE i.KANAL = ? AND i.KARTID IN (%1) "
                           "ORDER BY i.SIRA")
                .arg(marks.join(QLatin1Char(','))),
            params, rows);
        // Sorting has not begun yet, so after a failure out is empty rather than half filled.
        if (!o)
            return o;
        for (const db::Row& r : rows) // later rows replace earlier ones: the latest change wins
            states.insert(r.value(0).toInt(), stateFromText(r.value(1).toString()));
    }
    for (int id : candidates) {
        // Candidates with no row on the channel are absent from the map and count as Unknown.
        const State s = states.value(id, State::Unknown);
        if (includedInWorkList(s, unknownIncluded))
            out.included << id;
        else if (s == State::Refused)
            out.refused << id;
        else
            out.unknown << id;
    }
    return {};
}

db::Outcome splitWorkList(QSqlDatabase db, WorkListKind kind, const QList<int>& candidates,
                          bool unknownIncluded, WorkListSplit& out) {
    if (const std::optional<Channel> channel = consentChannel(kind))
        return splitWorkList(db, *channel, candidates, unknownIncluded, out);
    // Lists that need no consent take every candidate without touching the database.
    out = {};
    out.included = candidates;
    return {};
}

// Builds a condition to embed in a larger statement. customerColumn is inserted as SQL text, so it
// must be a column name from the code, not user input. The four parameters must be bound in this
// order at the place where the condition stands.
SqlCondition workListCondition(Channel channel, bool unknownIncluded, const QString& customerColumn) {
    SqlCondition c;
    c.sql =
        QStringLiteral("COALESCE((SELECT FIRST 1 i.DURUM FROM LAV_IZIN i WHERE i.KARTID = %1 AND i.KANAL = ? "
                       "ORDER BY i.SIRA DESC), ?) IN (?, ?)")
            .arg(customerColumn);
    const QString approved = stateText(State::Approved);
    // The second value of the list repeats "Onaylı" when unknown states stay out.
    c.params = {channelText(channel), stateText(State::Unknown), approved,
                unknownIncluded ? stateText(State::Unknown) : approved};
    return c;
}

// customers is SQL text that begins with FROM and must give KART the alias k, because the inner
// query refers to k.SIRA. Its own parameters follow the two of the select list, matching the order
// of the placeholders.
db::Outcome countWorkList(QSqlDatabase db, Channel channel, bool unknownIncluded, const QString& customers,
                          const db::Params& params, WorkListCounts& out) {
    out = {};
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral(
            "SELECT l.DURUM, COUNT(*) FROM (SELECT COALESCE((SELECT FIRST 1 i.DURUM FROM LAV_IZIN i "
            "WHERE i.KARTID = k.SIRA AND i.KANAL = ? ORDER BY i.SIRA DESC), CAST(? AS VARCHAR(30))) DURUM "
            "%1) l GROUP BY l.DURUM")
            .arg(customers),
        db::Params{channelText(channel), stateText(State::Unknown)} + params, rows);
    if (!o)
        return o;
    // One row comes back per stored state text. Rows of 5 "Onaylı", 2 "Ret" and 1 "Bilinmiyor"
    // give 5 included, 2 refused and 1 unknown, or 6 included when unknown states are taken.
    for (const db::Row& r : rows) {
        const State s = stateFromText(r.value(0).toString());
        const int n = r.value(1).toInt();
        if (includedInWorkList(s, unknownIncluded))
            out.included += n;
        else if (s == State::Refused)
            out.refused += n;
        else
            out.unknown += n;
    }
    return o;
}

// Exports one customer's rows, or everybody's when customer is 0 or less. The left join keeps
// consent rows whose card no longer exists; their card fields come out empty.
db::Outcome exportRows(QSqlDatabase db, QList<ExportRow>& out, int customer) {
    out.clear();
    QList<db::Row> rows;
    QString sql = QStringLiteral("SELECT %1, k.CARIKODU, k.ADI, k.SOYADI, k.EVCEP, k.E_MAIL FROM LAV_IZIN i "
                                 "LEFT JOIN KART k ON k.SIRA = i.KARTID")
                      .arg(kColumns);
    db::Params params;
    if (customer > 0) {
        sql += QStringLiteral(" WHERE i.KARTID = ?");
        params << customer;
    }
    sql += QStringLiteral(" ORDER BY i.KARTID, i.SIRA");
    const db::Outcome o = db::readRows(db, sql, params, rows);
    for (const db::Row& r : rows) {
        ExportRow e;
        e.sira = r.value(0).toInt();
        e.change = changeFrom(r);
        // The raw texts are kept because the enums in change cannot express the anonymisation row,
        // which would otherwise show as an SMS row in state Unknown.
        e.channelText = r.value(2).toString();
        e.stateText = r.value(3).toString();
        // The null test keeps a missing code empty instead of turning it into "0".
        e.customerCode = r.value(9).isNull() ? QString() : QString::number(r.value(9).toLongLong());
        e.firstName = r.value(10).toString();
        e.lastName = r.value(11).toString();
        e.mobile = r.value(12).toString();
        e.email = r.value(13).toString();
        out.append(e);
    }
    return o;
}

} // namespace consent
