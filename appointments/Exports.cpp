/*
 * Writes appointments out as CSV, HTML, XML, XLSX and iCalendar, and reads iCalendar back. The
 * four table formats take their cells from exportRows, whose column order matches exportHeaders,
 * and differ only in how they wrap and escape them. The iCalendar side goes through addCommon and
 * a set of time helpers that turn the book's wall clock into UTC and back. On import,
 * fromICalendar first gathers the events, then ties deleted and changed occurrences to their
 * series by UID and original start. fitForStorage takes such a calendar afterwards and cuts or
 * drops what the book's columns cannot hold, adding a note for the user.
 */
#include "appointments/Exports.h"

#include "appointments/Recurrence.h"

#include "appointments/CalendarRules.h"
#include "db/Win1254.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QXmlStreamWriter>
#include <libical/ical.h>
#include <xlsxwriter.h>

namespace appointments {

namespace {
// Prints the date and time fields as they stand, with no zone: the tables show the book's own wall
// clock.
QString stamp(const QDateTime& t) {
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
QString stateCaption(ShowTimeAs s) {
    switch (s) {
    case ShowTimeAs::Free:
        return QStringLiteral("Boş");
    case ShowTimeAs::Tentative:
        return QStringLiteral("Belirsiz");
    case ShowTimeAs::Busy:
        return QStringLiteral("Meşgul");
    case ShowTimeAs::OutOfOffice:
        return QStringLiteral("Ofis Dışında");
    }
    // Reached only by a value with no case above, which then gives an empty cell.
    return {};
}
// Quotes a field only when it holds the separator, a quote or a line feed, and doubles the quotes
// inside: a;"b" becomes "a;""b""". It has to run on single fields, before they are joined with
// semicolons, or the separators themselves would be quoted.
QString csvField(QString s) {
    if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))) {
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

// The times of the book are the centre's wall clock, Turkey's: the file carries them as UTC so that
// any calendar program places them right, and times from a file come back to that clock.
QTimeZone centreZone() {
    // Built once, on first use, and shared by the conversions in both directions, so a time
    // written out and read back goes through the same zone.
    static const QTimeZone zone = [] {
        const QTimeZone named(QByteArrayLiteral("Europe/Istanbul"));
        // A system whose time zone data lacks the name gets a fixed offset of three hours ahead of
        // UTC instead of an invalid zone.
        return named.isValid() ? named : QTimeZone(3 * 3600);
    }();
    return zone;
}

// Reads only the date and time fields of the argument and places them in the centre's zone,
// whatever zone the QDateTime itself carries. 10 June 2024 09:00 becomes 06:00 UTC.
icaltimetype utcOf(const QDateTime& wall) {
    const QDateTime local(wall.date(), wall.time(), centreZone());
    return icaltime_from_timet_with_zone(time_t(local.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// Whole days are written as plain dates and never go through UTC: midnight in Istanbul is 21:00
// UTC of the day before, which would move the event back by one day.
icaltimetype toIcal(const QDateTime& t, bool dateOnly) {
    if (!dateOnly)
        return utcOf(t);
    icaltimetype it = icaltime_null_date();
    it.year = t.date().year();
    it.month = t.date().month();
    it.day = t.date().day();
    return it;
}

// The reverse of utcOf. The result is rebuilt from the bare date and time, dropping the zone, so
// that it compares directly with the book's own times, which carry none.
QDateTime wallOf(qint64 secsSinceEpoch) {
    const QDateTime there = QDateTime::fromSecsSinceEpoch(secsSinceEpoch, centreZone());
    return QDateTime(there.date(), there.time());
}

// Four kinds of time arrive here. A null one gives an invalid QDateTime, which callers test with
// isValid; a date gives midnight of that day; a time in UTC or with a zone is moved to the
// centre's clock; a time with neither is taken to be on that clock already.
QDateTime fromIcal(icaltimetype t) {
    if (icaltime_is_null_time(t))
        return {};
    if (t.is_date)
        return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
    if (icaltime_is_utc(t) || t.zone)
        return wallOf(
            qint64(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())));
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// A rule's UNTIL on the book's wall clock (as the expansion reads it) or in UTC (as the file must
// give it when the start is a time in UTC).
QString ruleWithUntil(const QString& rrule, bool toUtc) {
    // A rule that does not parse, has no UNTIL (such as one with COUNT) or ends on a plain date
    // comes back untouched. Otherwise only UNTIL changes: 20240610T090000 becomes 20240610T060000Z
    // with toUtc, and the reverse without it.
    const QByteArray text = rrule.toUtf8();
    icalrecurrencetype r = icalrecurrencetype_from_string(text.constData());
    if (r.freq == ICAL_NO_RECURRENCE || icaltime_is_null_time(r.until) || r.until.is_date)
        return rrule;
    if (toUtc) {
        // Already in UTC: converting again would move the end of the series by the zone's offset a
        // second time.
        if (icaltime_is_utc(r.until))
            return rrule;
        r.until = utcOf(QDateTime(QDate(r.until.year, r.until.month, r.until.day),
                                  QTime(r.until.hour, r.until.minute, r.until.second)));
    } else {
        if (!icaltime_is_utc(r.until) && !r.until.zone)
            return rrule;
        const QDateTime wall = fromIcal(r.until);
        // Starting from a null time clears the zone and the UTC mark along with the fields. With
        // them left in place the new wall clock hours would still be read as UTC.
        r.until = icaltime_null_time();
        r.until.year = wall.date().year();
        r.until.month = wall.date().month();
        r.until.day = wall.date().day();
        r.until.hour = wall.time().hour();
        r.until.minute = wall.time().minute();
        r.until.second = wall.time().second();
    }
    // The _r form hands over a buffer that the caller must free, so the text is copied into a
    // QString first.
    char* s = icalrecurrencetype_as_string_r(&r);
    const QString out = QString::fromUtf8(s);
    icalmemory_free_buffer(s);
    return out;
}

// libical gives a null pointer for a property the event does not have; here that becomes an empty
// text.
QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}
// Line breaks: a text of the book breaks its lines with CR LF (as the desk's Windows program
// did); the file has only the escaped LF of RFC 5545, which comes back as CR LF.
QByteArray fileText(const QString& s) {
    // The pairs go first: replacing single CRs before them would turn one CR LF into two line
    // feeds.
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}
QString bookText(const char* s) {
    // Brings the breaks down to LF before widening them to CR LF. Widening at once would turn an
    // existing CR LF into CR CR LF.
    QString t = text(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// Adds what plain events, series and changed occurrences have in common; the caller adds RRULE,
// EXDATE or RECURRENCE-ID. The UID comes from e.syncId, so a changed occurrence must carry its
// series' syncId before it gets here. The properties belong to ev once added, and empty texts get
// no property.
void addCommon(icalcomponent* ev, const Appointment& e, const icaltimetype& stamp) {
    const QByteArray uid = e.syncId.toUtf8();
    icalcomponent_add_property(ev, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(toIcal(e.start, e.allDay())));
    icalcomponent_add_property(ev, icalproperty_new_dtend(toIcal(e.finish, e.allDay())));
    if (!e.caption.isEmpty())
        icalcomponent_add_property(ev, icalproperty_new_summary(fileText(e.caption).constData()));
    if (!e.location.isEmpty())
        icalcomponent_add_property(ev, icalproperty_new_location(fileText(e.location).constData()));
    if (!e.message.isEmpty())
        icalcomponent_add_property(ev, icalproperty_new_description(fileText(e.message).constData()));
    // The book keeps several practitioners in one field; here they become one comma separated
    // RESOURCES value, which fromICalendar splits again.
    if (!e.resource.isEmpty())
        icalcomponent_add_property(
            ev, icalproperty_new_resources(fileText(practitionersOf(e).join(QLatin1Char(','))).constData()));
    // TRANSP knows only two values, so Tentative and OutOfOffice are written as opaque just like
    // Busy.
    icalcomponent_add_property(
        ev,
        icalproperty_new_transp(e.state == ShowTimeAs::Free ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
    if (e.reminder()) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        // A trigger holds either a moment or a duration. The null time makes libical write the
        // duration, which is negative because the alarm comes before the start: 15 minutes gives
        // -900 seconds.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-e.reminderMinutes * 60);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        // A DISPLAY alarm must have a description in iCalendar, so an event without a caption gets
        // a fixed word.
        icalcomponent_add_property(
            alarm, icalproperty_new_description(
                       fileText(e.caption.isEmpty() ? QStringLiteral("Randevu") : e.caption).constData()));
        icalcomponent_add_component(ev, alarm);
    }
}

// One text of an imported event that the book's column cannot hold: cut to the column, or the
// event left out when the text cannot be stored at all.
struct TextField {
    // A pointer to the member, so that one loop can check and cut the different texts of an
    // appointment.
    QString Appointment::*member;
    const char* caption;
    int length; // 0: no limit
};
} // namespace

// The number stands in for a missing caption. It is the event's row in the table, counted from 1
// by exportRows.
QString exportCaption(const Appointment& event, int place) {
    return event.caption.isEmpty() ? QStringLiteral("Randevu %1").arg(place) : event.caption;
}

// Names an event in the import notes by caption and start, leaving out the hour for whole days.
QString importedName(const Appointment& event) {
    const QString caption = event.caption.isEmpty() ? QStringLiteral("Adsız randevu") : event.caption;
    const QString when = event.allDay() ? event.start.toString(QStringLiteral("dd.MM.yyyy"))
                                        : event.start.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // Both values go in with one arg call: with two calls, a caption containing "%2" would have
    // the date put inside it.
    return QStringLiteral("\u201C%1\u201D (%2)").arg(caption, when);
}

// Rewrites the calendar's two lists and appends to notes. Events go first because the exceptions
// need to know which series were dropped. The loops work on copies, since fit shortens the texts
// in place, and the lists are replaced only at the end.
void fitForStorage(ImportedCalendar* calendar, QStringList* notes) {
    static const TextField fields[] = {{&Appointment::caption, "Ad Soyad", 120},
                                       {&Appointment::location, "Konum", 200},
                                       {&Appointment::message, "Açıklama", 200},
                                       {&Appointment::resource, "Uygulayan", 0}};
    // Why an event cannot be stored, or empty; *cuts names the texts cut to their column.
    auto fit = [](Appointment& e, QStringList* cuts) -> QString {
        QString bad;
        // The UID is rejected rather than cut: a shortened one would no longer match the same
        // event in another file, and two long ones could become equal.
        if (e.syncId.size() > 200)
            return QStringLiteral("kimliği (UID) 200 karakterden uzun");
        if (!db::fitsWin1254(e.syncId, &bad))
            return QStringLiteral("kimliğindeki \"%1\" karakteri kaydedilemez").arg(bad);
        for (const TextField& f : fields) {
            QString& value = e.*(f.member);
            // The whole text is checked before the cut, so a character that cannot be stored
            // rejects the event even when it stands past the column's limit.
            if (!db::fitsWin1254(value, &bad))
                return QStringLiteral("%1 alanındaki \"%2\" karakteri kaydedilemez")
                    .arg(QString::fromUtf8(f.caption), bad);
            if (f.length > 0 && value.size() > f.length) {
                // The note is made before the cut because it tells the full length: a caption of
                // 150 characters is reported as 150 with the first 120 kept.
                cuts->append(QStringLiteral("%1 alanı %2 karakter, ilk %3 karakteri alındı")
                                 .arg(QString::fromUtf8(f.caption))
                                 .arg(value.size())
                                 .arg(f.length));
                value.truncate(f.length);
            }
        }
        return {};
    };
    QSet<QString> dropped;
    QList<Appointment> events;
    for (Appointment e : std::as_const(calendar->events)) {
        // Taken before fit shortens the caption, so that the note shows the name as it stood in
        // the file.
        const QString name = importedName(e);
        QStringList cuts;
        if (const QString why = fit(e, &cuts); !why.isEmpty()) {
            notes->append(name + QStringLiteral(": alınmadı, ") + why + QLatin1Char('.'));
            // Remembered by UID, the only link between a series and its exceptions at this point.
            dropped.insert(e.syncId);
            continue;
        }
        if (!cuts.isEmpty())
            notes->append(name + QStringLiteral(": ") + cuts.join(QStringLiteral("; ")) + QLatin1Char('.'));
        events.append(e);
    }
    QList<Appointment> exceptions;
    for (Appointment x : std::as_const(calendar->exceptions)) {
        // Without its series an exception has nothing to apply to; the note on the series already
        // covers it.
        if (dropped.contains(x.syncId))
            continue;
        if (x.type == EventType::DeletedOccurrence) {
            // A copy of its series' texts, which were said above: only cut to fit.
            for (const TextField& f : fields)
                if (f.length > 0)
                    (x.*(f.member)).truncate(f.length);
            exceptions.append(x);
            continue;
        }
        const QString name = importedName(x);
        QStringList cuts;
        if (const QString why = fit(x, &cuts); !why.isEmpty()) {
            // Only the change is left out here; the series it belongs to stays in the calendar.
            notes->append(name + QStringLiteral(": değişikliği alınmadı, ") + why + QLatin1Char('.'));
            continue;
        }
        if (!cuts.isEmpty())
            notes->append(name + QStringLiteral(": ") + cuts.join(QStringLiteral("; ")) + QLatin1Char('.'));
        exceptions.append(x);
    }
    calendar->events = events;
    calendar->exceptions = exceptions;
}

// The order is shared with exportRows and with the tag list in toXml: a column added or moved here
// has to be added or moved in both.
QStringList exportHeaders() {
    return {QStringLiteral("Konu"),      QStringLiteral("Başlangıç"), QStringLiteral("Bitiş"),
            QStringLiteral("Konum"),     QStringLiteral("Açıklama"),  QStringLiteral("Kaynak"),
            QStringLiteral("Tüm Gün"),   QStringLiteral("Durum"),     QStringLiteral("Hatırlatma (dk)"),
            QStringLiteral("Tekrarlama")};
}

// Gives one row per appointment as stored: a series is a single row with its rule in words, and a
// changed occurrence has a row of its own.
QList<QStringList> exportRows(const QList<Appointment>& events) {
    QList<QStringList> out;
    int place = 0;
    for (const Appointment& e : events) {
        if (e.type == EventType::DeletedOccurrence)
            continue;
        // Counted after the skip, so the numbers have no gaps: with a deleted occurrence between
        // two events, these are 1 and 2.
        ++place;
        // The reminder cell is empty without a reminder and "0" for one at the start itself.
        out.append({exportCaption(e, place), stamp(e.start), stamp(e.finish), e.location, e.message,
                    e.resource.split(QLatin1Char('\n')).join(QStringLiteral(", ")),
                    e.allDay() ? QStringLiteral("Evet") : QStringLiteral("Hayır"), stateCaption(e.state),
                    e.reminder() ? QString::number(e.reminderMinutes) : QString(),
                    describeRule(e.recurrence)});
    }
    return out;
}

QByteArray toCsv(const QList<Appointment>& events) {
    QStringList lines;
    QStringList header;
    for (const QString& h : exportHeaders())
        header.append(csvField(h));
    lines.append(header.join(QLatin1Char(';')));
    for (const QStringList& row : exportRows(events)) {
        QStringList fields;
        for (const QString& f : row)
            fields.append(csvField(f));
        lines.append(fields.join(QLatin1Char(';')));
    }
    // The byte order mark lets spreadsheet programs read the Turkish letters as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QByteArray toHtml(const QList<Appointment>& events) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Randevular</title></head>"
                       "<body><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    // Texts are escaped before they go into the markup. Each arg call fills a single place and
    // does not look at what it inserted, so a "%1" typed in a text stays as it is.
    for (const QString& h : exportHeaders())
        html += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (const QStringList& row : exportRows(events)) {
        html += QStringLiteral("<tr>");
        for (const QString& f : row)
            html += QStringLiteral("<td>%1</td>").arg(f.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html.toUtf8();
}

QByteArray toXml(const QList<Appointment>& events) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Randevular"));
    // Element names may not hold spaces or brackets, so captions such as "Hatırlatma (dk)" cannot
    // serve. The list is indexed by column and needs an entry for each cell of a row.
    static const QStringList tags{"Konu",   "Baslangic", "Bitis", "Konum",      "Aciklama",
                                  "Kaynak", "TumGun",    "Durum", "Hatirlatma", "Tekrarlama"};
    for (const QStringList& row : exportRows(events)) {
        w.writeStartElement(QStringLiteral("Randevu"));
        for (int i = 0; i < row.size(); ++i)
            w.writeTextElement(tags[i], row[i]);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Returns false with a message in error, which is left alone on success. All cells are written as
// text, dates and minutes included.
bool writeXlsx(const QList<Appointment>& events, const QString& path, QString* error) {
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Randevular");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    const QStringList headers = exportHeaders();
    for (int c = 0; c < headers.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c].toUtf8().constData(), bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), c == 0 ? 28 : 18, nullptr);
    }
    // Row 0 holds the headers.
    int r = 1;
    for (const QStringList& row : exportRows(events)) {
        for (int c = 0; c < row.size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), row[c].toUtf8().constData(), nullptr);
        ++r;
    }
    // The file is written only here, so a full disk or a locked file shows up now. The call also
    // frees the workbook with its sheet and format, whatever the result, so none of them may be
    // used after it.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        *error =
            QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

// Works in two passes. The first writes plain events and series and remembers the component of
// each series; the second adds the exceptions, which may stand before their series in the list.
QByteArray toICalendar(const QList<Appointment>& stored) {
    icalcomponent* cal = icalcomponent_new_vcalendar();
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//Lavinta//Randevu//TR"));
    const icaltimetype stamp = icaltime_from_timet_with_zone(time_t(QDateTime::currentSecsSinceEpoch()), 0,
                                                             icaltimezone_get_utc_timezone());
    // Points into stored, which stays unchanged for the whole call.
    QHash<qint64, const Appointment*> patterns;
    for (const Appointment& e : stored)
        if (e.type == EventType::Pattern)
            patterns.insert(e.id, &e);
    QHash<qint64, icalcomponent*> patternEvents;
    for (const Appointment& e : stored) {
        if (e.type != EventType::Plain && e.type != EventType::Pattern)
            continue;
        icalcomponent* ev = icalcomponent_new_vevent();
        addCommon(ev, e, stamp);
        if (e.type == EventType::Pattern) {
            // UNTIL must be of the same kind as DTSTART: a timed series starts in UTC, so its end
            // is converted, while the rule of an all-day series stays as it is.
            const QByteArray rule = (e.allDay() ? e.recurrence : ruleWithUntil(e.recurrence, true)).toUtf8();
            icalcomponent_add_property(
                ev, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.constData())));
            // A borrowed pointer: the calendar owns the event from the next step on, and the
            // second pass still adds EXDATEs to it.
            patternEvents.insert(e.id, ev);
        }
        icalcomponent_add_component(cal, ev);
    }
    for (const Appointment& e : stored) {
        // Null for appointments that belong to no series in the list; they are passed over.
        const Appointment* pattern = patterns.value(e.parentId);
        if (!pattern)
            continue;
        // The file names an occurrence by its original start, the book by its index, so the start
        // is worked out from the series. An index that gives no valid start is skipped.
        const Appointment original = occurrence(*pattern, e.recurrenceIndex);
        if (!original.start.isValid())
            continue;
        if (e.type == EventType::DeletedOccurrence) {
            // The lookup finds a component for any series in patterns, because the first pass
            // stored one for each appointment of type Pattern.
            icalcomponent_add_property(patternEvents.value(e.parentId),
                                       icalproperty_new_exdate(toIcal(original.start, pattern->allDay())));
        } else if (e.type == EventType::ChangedOccurrence) {
            // A changed occurrence is a second event with the UID of its series, told apart by
            // RECURRENCE-ID. If 09:00 on 10 June 2024 was moved to 11:00, DTSTART says 08:00 UTC
            // and RECURRENCE-ID 06:00 UTC. The latter is a date or a time as the series is, even
            // if the change made the occurrence the other kind.
            Appointment changed = e;
            changed.syncId = pattern->syncId;
            icalcomponent* ev = icalcomponent_new_vevent();
            addCommon(ev, changed, stamp);
            icalcomponent_add_property(
                ev, icalproperty_new_recurrenceid(toIcal(original.start, pattern->allDay())));
            icalcomponent_add_component(cal, ev);
        }
    }
    char* s = icalcomponent_as_ical_string_r(cal);
    // Copies the text, so the buffer and the whole component tree can be freed.
    const QByteArray out(s);
    icalmemory_free_buffer(s);
    icalcomponent_free(cal);
    return out;
}

// Empties out before parsing, so a failed import leaves no earlier events in it. Exceptions are
// only collected in the loop and resolved after it, since a file may list them before their
// series.
bool fromICalendar(const QByteArray& bytes, ImportedCalendar* out, QString* error) {
    out->events.clear();
    out->exceptions.clear();
    icalcomponent* cal = icalparser_parse_string(bytes.constData());
    if (!cal) {
        *error = QStringLiteral("Dosya bir iCalendar takvimi değil.");
        return false;
    }
    icalcomponent* root = cal;
    if (icalcomponent_isa(cal) == ICAL_VEVENT_COMPONENT) {
        // A file may hold a bare event. The loop below looks among the children of root, so the
        // event is put inside a calendar, which then owns it.
        root = icalcomponent_new_vcalendar();
        icalcomponent_add_component(root, cal);
    }
    QHash<QString, Appointment> masters;
    QList<QPair<QString, icaltimetype>> deleted;
    QList<QPair<Appointment, QDateTime>> changed; // the changed occurrence and its original start
    for (icalcomponent* ev = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        Appointment e;
        e.syncId = text(icalcomponent_get_uid(ev));
        e.caption = bookText(icalcomponent_get_summary(ev));
        e.location = bookText(icalcomponent_get_location(ev));
        e.message = bookText(icalcomponent_get_description(ev));
        const icaltimetype dtstart = icalcomponent_get_dtstart(ev);
        const icaltimetype dtend = icalcomponent_get_dtend(ev);
        e.start = fromIcal(dtstart);
        e.finish = fromIcal(dtend);
        // Without a valid end, a whole-day event lasts one day, so one on 5 June finishes on 6
        // June at 00:00, and a timed event has no length.
        if (!e.finish.isValid())
            e.finish = dtstart.is_date ? e.start.addDays(1) : e.start;
        if (dtstart.is_date)
            e.options |= AllDay;
        // Cleared first, so that the reminder depends on the file's alarm and not on the defaults
        // of a new Appointment.
        e.options &= ~Reminder;
        e.reminderMinutes = 0;
        if (icalcomponent* alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
            if (icalproperty* t = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
                const icaltriggertype trigger = icalproperty_get_trigger(t);
                e.options |= Reminder;
                // A trigger before the start is negative: -900 seconds gives 15 minutes. One after
                // the start, say +600 seconds, would give -10 and is held at 0.
                e.reminderMinutes = std::max(0, -icaldurationtype_as_int(trigger.duration) / 60);
            }
        }
        if (icalproperty* r = icalcomponent_get_first_property(ev, ICAL_RESOURCES_PROPERTY))
            e.resource = text(icalproperty_get_resources(r)).split(QLatin1Char(',')).join(QLatin1Char('\n'));
        // An event without TRANSP keeps the state a new Appointment has.
        if (icalproperty* t = icalcomponent_get_first_property(ev, ICAL_TRANSP_PROPERTY))
            e.state =
                icalproperty_get_transp(t) == ICAL_TRANSP_TRANSPARENT ? ShowTimeAs::Free : ShowTimeAs::Busy;
        // Both are needed later: the UID to match exceptions, the start to place the event. An
        // event lacking either is passed over without a note.
        if (e.syncId.isEmpty() || !e.start.isValid())
            continue;
        // RECURRENCE-ID marks a changed occurrence, which goes to changed and not among the
        // events. Reading it together with the component lets libical resolve its TZID, so
        // fromIcal can move it to the centre's clock.
        icalproperty* ridProperty = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
        const icaltimetype rid =
            ridProperty ? icalproperty_get_datetime_with_component(ridProperty, ev) : icaltime_null_time();
        if (!icaltime_is_null_time(rid)) {
            e.type = EventType::ChangedOccurrence;
            changed.append({e, fromIcal(rid)});
            continue;
        }
        if (icalproperty* rr = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(rr);
            char* s = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&rule));
            // expand reads UNTIL on the book's clock, so a UTC end is brought back to it; the rule
            // of an all-day series is kept as read.
            e.recurrence = dtstart.is_date ? text(s) : ruleWithUntil(text(s), false);
            icalmemory_free_buffer(s);
            e.type = EventType::Pattern;
            // EXDATEs are read only for series, and the series enters masters in this same turn,
            // so a UID in deleted can be found there later.
            for (icalproperty* x = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); x;
                 x = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY))
                deleted.append({e.syncId, icalproperty_get_datetime_with_component(x, ev)});
        }
        masters.insert(e.syncId, e);
        out->events.append(e);
    }
    // An exception names its occurrence by the original start; the calendar keeps its index.
    auto indexOf = [](const Appointment& pattern, const QDateTime& originalStart) {
        // Expands just the day of the original start and looks for an exact match. With a series
        // at 09:00, an exception at 09:00 finds its index, while one at 10:00 gives -1 and is then
        // left out.
        const QList<Appointment> all = expand({pattern}, originalStart.date(), originalStart.date());
        for (const Appointment& o : all)
            if (o.start == originalStart)
                return o.recurrenceIndex;
        return -1;
    };
    for (const auto& [uid, when] : deleted) {
        const Appointment& p = masters[uid];
        // Starts as a copy of the series, taking its UID and texts, but drops the rule so that it
        // is not a series itself.
        Appointment d = p;
        d.type = EventType::DeletedOccurrence;
        d.recurrence.clear();
        d.start = fromIcal(when);
        // Has the length of the series: with a pattern from 09:00 to 09:30, a deleted start at
        // 09:00 finishes at 09:30 of its own day.
        d.finish = d.start.addSecs(p.start.secsTo(p.finish));
        d.recurrenceIndex = indexOf(p, d.start);
        if (d.recurrenceIndex >= 0)
            out->exceptions.append(d);
    }
    for (auto [e, original] : changed) {
        // A change whose series is not among the events read is left out. The test also keeps the
        // [] below from adding an empty entry for that UID.
        if (!masters.contains(e.syncId))
            continue;
        e.recurrenceIndex = indexOf(masters[e.syncId], original);
        if (e.recurrenceIndex >= 0)
            out->exceptions.append(e);
    }
    // Frees the bare event too when it was wrapped, as root owns it. The appointments hold their
    // own copies of the texts by now.
    icalcomponent_free(root);
    return true;
}

} // namespace appointments
