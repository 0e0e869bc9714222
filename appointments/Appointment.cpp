/*
 * Translates calendar events between database rows and the Appointment structure and works out the
 * fields derived from them. Reading has one path: fromColumns puts a named row into the order of
 * storageColumns() and hands it to fromValues. toColumns is the way back and leaves out SEANS,
 * which is only read. Empty texts and invalid dates are written as NULL and read back as empty.
 */
#include "appointments/Appointment.h"

namespace appointments {

namespace {
QString text(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}
int number(const QVariant& v, int fallback) {
    return v.isNull() ? fallback : v.toInt();
}
// The NULL carries its type, so that the column's type is still known when the value is bound.
QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}
QVariant stampOrNull(const QDateTime& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}
} // namespace

// The order is a contract with the positions in fromValues: a column added or moved here has to be
// added or moved there as well.
QStringList storageColumns() {
    return {
        QStringLiteral("ID"),           QStringLiteral("PARENTID"),        QStringLiteral("TYPE"),
        QStringLiteral("START"),        QStringLiteral("FINISH"),          QStringLiteral("OPTIONS"),
        QStringLiteral("CAPTION"),      QStringLiteral("RECURRENCEINDEX"), QStringLiteral("RECURRENCEINFO"),
        QStringLiteral("RESOURCEID"),   QStringLiteral("LOCATION"),        QStringLiteral("MESSAGE"),
        QStringLiteral("REMINDERDATE"), QStringLiteral("REMINDERMINUTES"), QStringLiteral("STATE"),
        QStringLiteral("LABELCOLOR"),   QStringLiteral("ACTUALSTART"),     QStringLiteral("ACTUALFINISH"),
        QStringLiteral("SYNCIDFIELD")};
}

Appointment fromValues(const QVariantList& v) {
    // Positions of storageColumns(), then SEANS.
    enum {
        Id,
        ParentId,
        Type,
        Start,
        Finish,
        Options,
        Caption,
        RecurrenceIndex,
        RecurrenceInfo,
        ResourceId,
        Location,
        Message,
        ReminderDate,
        ReminderMinutes,
        State,
        LabelColor,
        ActualStart,
        ActualFinish,
        SyncId,
        Session
    };
    // A list shorter than expected yields NULL for the rest, so a row read without SEANS simply
    // has an empty session.
    const auto at = [&v](int i) { return i < v.size() ? v.at(i) : QVariant(); };
    Appointment e;
    e.id = at(Id).toLongLong();
    e.parentId = at(ParentId).toLongLong();
    // A number outside the enumeration, such as 7, is read as a plain event instead of being cast
    // to a value no code handles.
    const int type = number(at(Type), 0);
    e.type = type >= 0 && type <= 4 ? EventType(type) : EventType::Plain;
    e.start = at(Start).toDateTime();
    e.finish = at(Finish).toDateTime();
    e.options = number(at(Options), 0);
    e.caption = text(at(Caption));
    e.recurrenceIndex = number(at(RecurrenceIndex), -1);
    e.recurrence = text(at(RecurrenceInfo));
    e.resource = text(at(ResourceId));
    e.location = text(at(Location));
    e.message = text(at(Message));
    e.reminderDate = at(ReminderDate).toDate();
    e.reminderMinutes = number(at(ReminderMinutes), 0);
    const int state = number(at(State), 2);
    e.state = state >= 0 && state <= 3 ? ShowTimeAs(state) : ShowTimeAs::Busy;
    // A NULL label replaces the structure's default with an empty text, and toColumns writes that
    // as NULL again, so an event stored without a label stays so.
    e.labelColor = text(at(LabelColor));
    e.actualStart = at(ActualStart).toDate();
    e.actualFinish = at(ActualFinish).toDate();
    e.syncId = text(at(SyncId));
    e.session = text(at(Session));
    return e;
}

Appointment fromColumns(const QVariantMap& row) {
    QVariantList values;
    for (const QString& c : storageColumns())
        values.append(row.value(c));
    values.append(row.value(QStringLiteral("SEANS")));
    return fromValues(values);
}

QVariantMap toColumns(const Appointment& e) {
    QVariantMap m;
    m.insert(QStringLiteral("ID"), e.id);
    // 0 stands for no parent in the structure and is written as NULL.
    m.insert(QStringLiteral("PARENTID"),
             e.parentId > 0 ? QVariant(e.parentId) : QVariant(QMetaType(QMetaType::LongLong)));
    m.insert(QStringLiteral("TYPE"), int(e.type));
    m.insert(QStringLiteral("START"), stampOrNull(e.start));
    m.insert(QStringLiteral("FINISH"), stampOrNull(e.finish));
    m.insert(QStringLiteral("OPTIONS"), e.options);
    m.insert(QStringLiteral("CAPTION"), textOrNull(e.caption));
    m.insert(QStringLiteral("RECURRENCEINDEX"), e.recurrenceIndex);
    // The rule is written as UTF-8 bytes, which text() decodes on reading.
    m.insert(QStringLiteral("RECURRENCEINFO"), e.recurrence.isEmpty()
                                                   ? QVariant(QMetaType(QMetaType::QByteArray))
                                                   : QVariant(e.recurrence.toUtf8()));
    m.insert(QStringLiteral("RESOURCEID"), textOrNull(e.resource));
    m.insert(QStringLiteral("LOCATION"), textOrNull(e.location));
    m.insert(QStringLiteral("MESSAGE"), textOrNull(e.message));
    m.insert(QStringLiteral("REMINDERDATE"), dateOrNull(e.reminderDate));
    m.insert(QStringLiteral("REMINDERMINUTES"), e.reminderMinutes);
    m.insert(QStringLiteral("STATE"), int(e.state));
    m.insert(QStringLiteral("LABELCOLOR"), textOrNull(e.labelColor));
    m.insert(QStringLiteral("ACTUALSTART"), dateOrNull(e.actualStart));
    m.insert(QStringLiteral("ACTUALFINISH"), dateOrNull(e.actualFinish));
    m.insert(QStringLiteral("SYNCIDFIELD"), textOrNull(e.syncId));
    return m;
}

void setActualRange(Appointment& e, const QDate& seriesEnd) {
    e.actualStart = e.start.date();
    // An all-day event from 10 May 00:00 to 11 May 00:00 gets 10 May as its last day. One from 10
    // May 22:00 to 11 May 01:00 keeps 11 May, because it does not end at midnight.
    QDate last = e.finish.date();
    // An event that ends at midnight (an all-day event) ends on the day before.
    if (e.finish.time() == QTime(0, 0) && e.finish > e.start && last > e.actualStart)
        last = last.addDays(-1);
    e.actualFinish = last;
    // For a pattern the finish of its first event says nothing about the series, so the day worked
    // out above is replaced.
    if (e.type == EventType::Pattern)
        e.actualFinish = seriesEnd.isValid() ? seriesEnd : QDate(9999, 12, 31);
    if (e.reminder())
        e.reminderDate = e.start.date();
}

QString labelColorName(const QString& stored) {
    bool ok = false;
    // An empty text fails the conversion and so counts as no colour.
    const qlonglong v = stored.toLongLong(&ok);
    if (!ok || stored == QLatin1String(kNoLabelColor) || v < 0 || v > 0xFFFFFF)
        return {};
    // The lowest byte is red: 255 gives "#ff0000" and 16711680 gives "#0000ff".
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QString storedLabelColor(unsigned red, unsigned green, unsigned blue) {
    // The reverse of labelColorName: red 0x12, green 0x34 and blue 0x56 give 0x563412, stored as
    // "5649426" and named "#123456".
    return QString::number((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

} // namespace appointments
