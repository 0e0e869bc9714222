/*
 * Asks for a date range, an optional practitioner and an order, reads the matching appointments
 * and hands them to a report previewer. Both commands end in run(), which builds the store's query
 * from the values of the filter row and gives up with a message when the read fails or finds
 * nothing. The command that groups by practitioner first insists that one is chosen. The two
 * report templates are static and need no open screen, and the previewer is a function that a
 * caller can replace.
 */
#include "appointments/Tfrmrandevusorgu.h"

#include "appointments/AppointmentStore.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"

#include <QComboBox>

namespace {
// Describes the printed table. It is not AppointmentStore::listColumns(), which run() uses to name
// the columns of the data.
QList<reports::Column> listColumns() {
    using reports::Column;
    using reports::Field;
    return {Column{QStringLiteral("Tarih"), Field{{QStringLiteral("TARIH")}, reports::Format::Date}, 1.1},
            Column{QStringLiteral("Adı Soyadı"), Field{{QStringLiteral("CAPTION")}}, 2.2},
            Column{QStringLiteral("Baş. Saati"), Field{{QStringLiteral("START")}}, 0.9},
            Column{QStringLiteral("Bitiş Saati"), Field{{QStringLiteral("FINISH")}}, 0.9},
            Column{QStringLiteral("Telefon"), Field{{QStringLiteral("LOCATION")}}, 1.3},
            Column{QStringLiteral("Açıklama"), Field{{QStringLiteral("MESSAGE")}}, 2.2},
            Column{QStringLiteral("Uygulayan"), Field{{QStringLiteral("RESOURCEID")}}, 1.2}};
}
} // namespace

reports::ReportTemplate Tfrmrandevusorgu::dateReport() {
    reports::ReportTemplate t;
    t.name = QStringLiteral("Randevu İşlem Listesi");
    t.titleLines = {QStringLiteral("Randevu İşlem Listesi")};
    t.orientation = QPageLayout::Landscape;
    t.blocks = {reports::Table{.columns = listColumns(), .rowCountText = QStringLiteral("Kayıt Sayısı : ")}};
    return t;
}

// Starts from dateReport(), so a change to the columns, the orientation or the count line there
// reaches this report too.
reports::ReportTemplate Tfrmrandevusorgu::practitionerReport() {
    reports::ReportTemplate t = dateReport();
    t.name = QStringLiteral("Uygulayan Kişiye Göre Randevu Listesi");
    t.titleLines = {QStringLiteral("Uygulayan Kişiye Göre Randevu Listesi")};
    // dateReport() must keep a Table in its blocks, because the pointer is used here without a
    // test.
    t.firstTable()->groups = {
        reports::Group{reports::Field{{QStringLiteral("RESOURCEID")}}, QStringLiteral("Uygulayan Kişi : ")}};
    return t;
}

namespace {
// Runs while the base class is still being built, so it works on dm and not on m_dm, which has no
// value yet. A failed read is reported and the screen still opens.
QStringList practitioners(Tdm& dm) {
    QStringList names;
    const db::Outcome o = appointments::AppointmentStore(dm.database()).practitioners(&names);
    if (!o)
        dm.messages().error(o.error);
    // The empty first entry stands for no practitioner.
    return QStringList{QString()} + names;
}
} // namespace

// The command lambdas capture this during construction and reach m_dm and m_previewer, which are
// initialised after the base, so they may run only once the constructor is done. The order of
// .orders matters: run() takes index 0 as the order by date.
Tfrmrandevusorgu::Tfrmrandevusorgu(Tdm& dm, QWidget* parent)
    : ui::FilterScreen(
          dm.database(), dm.messages(),
          {.title = "Randevu Sorgu",
           .objectName = "Tfrmrandevusorgu",
           .fields = {{.column = "TARIH1", .caption = "İşlem Tarihi", .editor = ui::Editor::Date},
                      {.column = "TARIH2", .editor = ui::Editor::Date, .besidePrevious = true},
                      {.column = "RESOURCEID",
                       .caption = "Uygulayan Kişi",
                       .editor = ui::Editor::Choice,
                       .values = practitioners(dm)}},
           .orderCaption = "Sıralam Şekli",
           .orders = {{"İşlem Tarihine Göre Sırala"}, {"Uygulayan Kişiye Göre Sırala"}},
           .defaults = {{"TARIH1", QDate::currentDate()}, {"TARIH2", QDate::currentDate()}},
           .commands = {{.caption = "İşlem Tarihine Göre Liste Al",
                         .run = [this] { listByDate(); },
                         .name = "byDate"},
                        {.caption = "Uygulayan Kişiye Göre Liste Al",
                         .run = [this] { listByPractitioner(); },
                         .name = "byPractitioner"}},
           .closeCaption = "Vazgeç"},
          parent),
      m_dm(dm), m_previewer(reports::previewThrough(dm.messages())) {
    practitioner()->setToolTip(QStringLiteral("Uygulayan Kişi"));
}

ui::DateEdit* Tfrmrandevusorgu::fromDate() const {
    return qobject_cast<ui::DateEdit*>(editor(QStringLiteral("TARIH1")));
}

ui::DateEdit* Tfrmrandevusorgu::toDate() const {
    return qobject_cast<ui::DateEdit*>(editor(QStringLiteral("TARIH2")));
}

QComboBox* Tfrmrandevusorgu::practitioner() const {
    return qobject_cast<QComboBox*>(editor(QStringLiteral("RESOURCEID")));
}

// The practitioner may stay empty here; run() then passes the empty text on in the query.
void Tfrmrandevusorgu::listByDate() {
    run(false);
}

void Tfrmrandevusorgu::listByPractitioner() {
    // What was typed, taken into the row first (a date that does not exist says so).
    if (!condition())
        return;
    if (value(QStringLiteral("RESOURCEID")).toString().isEmpty()) {
        m_dm.messages().warning(QStringLiteral("Lütfen Uygulayan Kişi alanını boş geçmeyiniz."));
        return;
    }
    // run() calls condition() again, since listByDate() enters it without a check of its own.
    run(true);
}

void Tfrmrandevusorgu::run(bool byPractitioner) {
    if (!condition())
        return;
    appointments::AppointmentStore::ListQuery q;
    q.from = value(QStringLiteral("TARIH1")).toDate();
    q.to = value(QStringLiteral("TARIH2")).toDate();
    q.practitioner = value(QStringLiteral("RESOURCEID")).toString();
    q.byPractitioner = byPractitioner;
    // Independent of byPractitioner: the grouped command with the first order chosen sets both
    // flags to true. An index other than 0 gives false.
    q.orderByDate = orderIndex() == 0;
    QList<db::Row> rows;
    const db::Outcome o = appointments::AppointmentStore(m_dm.database()).list(q, &rows);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    if (rows.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Seçilen ölçütlere uyan randevu yok."));
        return;
    }
    reports::ReportData data;
    // Names and values come from separate calls, so the store's column list must keep the order of
    // the values in its rows.
    data.columns = appointments::AppointmentStore::listColumns();
    for (const db::Row& r : rows)
        data.rows.append(r);
    m_previewer(byPractitioner ? practitionerReport() : dateReport(), data,
                reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    // Reached only after a report was handed over; the returns above leave the screen open, so the
    // criteria can be changed.
    accept();
}
