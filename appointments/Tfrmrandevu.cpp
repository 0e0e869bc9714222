/*
 * Enters and edits appointments in the RANDEVU table through the base record screen. The
 * constructor gives the base class the table, key and columns, then builds the search row, form
 * and grid and connects the two search controls. From then on values pass through the dataset:
 * onNew writes the defaults, chooseCustomer writes name and telephone, and validate reads the
 * result back and either refuses it or completes it with derived values. Typing in the name search
 * replaces the dataset's filter. Loading waits until the constructor has returned.
 */
#include "appointments/Tfrmrandevu.h"

#include "appointments/AppointmentCustomer.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CalendarRules.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/FormView.h"
#include "ui/LengthNotice.h"
#include "ui/TextRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Gives "1. Seans" to "20. Seans". onNew proposes the first of these as literal text, so the two
// spellings must stay the same.
QStringList sessions() {
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out.append(QStringLiteral("%1. Seans").arg(i));
    return out;
}

// A failed read is reported through messages, and the form is still built with whatever names were
// filled in.
QStringList practitioners(QSqlDatabase db, Messages& messages) {
    QStringList out;
    const db::Outcome o = appointments::AppointmentStore(db).practitioners(&out);
    if (!o)
        messages.error(o.error);
    return out;
}

// Takes the time part of a date-time, which is what onNew stores in START and FINISH, and
// otherwise converts the value itself. An empty value gives an invalid time.
QTime timeOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}
} // namespace

Tfrmrandevu::Tfrmrandevu(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("RANDEVU"),
                    .keyColumn = QStringLiteral("ID"),
                    .columns = {"ID", "RESOURCEID", "SEANS", "CAPTION", "ACTUALSTART", "START", "FINISH",
                                "LOCATION", "MESSAGE", "ISLEMDURUM", "OPTIONS", "TYPE", "RECURRENCEINDEX",
                                "STATE", "REMINDERMINUTES", "REMINDERDATE", "ACTUALFINISH", "LABELCOLOR"},
                    .orderBy = QStringLiteral("ID")},
                   parent),
      m_dm(dm) {
    setWindowTitle(QStringLiteral("Randevu İşlemi"));
    setSavedMessage(QStringLiteral("Randevu Bilgileri Kayıt Edildi"));
    dataset().setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("RANDEVU"), QStringLiteral("ID")));

    auto* header = new QLabel(QStringLiteral("Randevu Seans İşlemi"));
    QFont f = header->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    header->setFont(f);
    body()->addWidget(header);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Arama")));
    m_nameSearch = new QLineEdit;
    ui::LengthNotice::limit(m_nameSearch, 120, QStringLiteral("Arama"));
    searchRow->addWidget(m_nameSearch, 1);
    body()->addLayout(searchRow);

    // Practitioner names are read once, while the form is built. CAPTION and LOCATION are
    // read-only here because chooseCustomer fills them from the customer lookup.
    ui::FormView* form = addForm(
        {{.column = "ID", .caption = "Sıra", .editor = ui::Editor::Number, .readOnly = true},
         {.column = "RESOURCEID",
          .caption = "Uygulayan Kişi",
          .editor = ui::Editor::Choice,
          .values = practitioners(dm.database(), dm.messages())},
         {.column = "SEANS", .caption = "Seans", .editor = ui::Editor::ChoiceTyping, .values = sessions()},
         {.column = "CAPTION", .caption = "Randevu 'yu Alan", .readOnly = true},
         {.column = "ACTUALSTART", .caption = "Randevu Tarihi", .editor = ui::Editor::Date},
         {.column = "START", .caption = "Başl. Saati", .editor = ui::Editor::Time},
         {.column = "FINISH", .caption = "Bitiş Saati", .editor = ui::Editor::Time},
         {.column = "LOCATION", .caption = "Cep Tel", .readOnly = true},
         {.column = "MESSAGE", .caption = "Randevu Detay", .editor = ui::Editor::Memo}},
        2);
    // "Arama" stands beside the name it fills.
    m_searchButton = new QPushButton(QStringLiteral("Arama"));
    // The name editor is put in a small row together with the button. Without that editor or a
    // form layout, the button goes below the form instead, so it is reachable in both cases.
    if (QWidget* caption = form->editor(QStringLiteral("CAPTION")); caption && form->layout()) {
        auto* beside = new QWidget;
        auto* row = new QHBoxLayout(beside);
        row->setContentsMargins(0, 0, 0, 0);
        // replaceWidget hands back the old layout item, which the caller owns. Deleting it frees
        // the item and not the editor, which then moves into the new row.
        delete form->layout()->replaceWidget(caption, beside);
        row->addWidget(caption, 1);
        row->addWidget(m_searchButton);
    } else {
        body()->addWidget(m_searchButton, 0, Qt::AlignLeft);
    }
    m_list = addGrid({{.column = "ID", .caption = "Sıra"},
                      {.column = "START", .caption = "Başl. Saati", .format = ui::Format::Time},
                      {.column = "FINISH", .caption = "Bitiş Saati", .format = ui::Format::Time},
                      {.column = "CAPTION", .caption = "Randevu 'yu Alan"},
                      {.column = "LOCATION", .caption = "Cep Tel"},
                      {.column = "MESSAGE", .caption = "Randevu Detay"},
                      {.column = "RESOURCEID", .caption = "Uygulayan"},
                      {.column = "SEANS", .caption = "Seans"}});

    connect(m_searchButton, &QPushButton::clicked, this, &Tfrmrandevu::chooseCustomer);
    // textEdited fires for typing but not for setText, so writing the capitals back below does not
    // call this handler again.
    connect(m_nameSearch, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Raised to capitals as typed, by the Turkish rules.
        const QString upper = ui::upperTurkish(typed);
        if (upper != typed) {
            // setText moves the cursor to the end, so the position is kept and restored; otherwise
            // a letter typed in the middle of a name would throw the cursor out of place.
            const int at = m_nameSearch->cursorPosition();
            m_nameSearch->setText(upper);
            m_nameSearch->setCursorPosition(at);
        }
        searchNames(upper);
    });
    // Opening: the last appointment, the focus on "Arama".
    QTimer::singleShot(0, this, [this] {
        // The zero timer runs this once the event loop has control again, and drops it if the
        // screen is destroyed first. After a failed load there is no move to the last record, but
        // the focus is still set.
        if (load())
            last();
        m_searchButton->setFocus();
    });
    resize(900, 640);
}

void Tfrmrandevu::onNew() {
    const QTime now = QTime::currentTime();
    // Seconds are dropped, so 14:37:52 starts as 14:37, the same precision validate compares.
    const QTime start(now.hour(), now.minute());
    // ISLEMDURUM has no editor on the form, so a new record gets its state here.
    dataset().setValue(QStringLiteral("ISLEMDURUM"), QStringLiteral("İşlem Tamamlandı"));
    dataset().setValue(QStringLiteral("ACTUALSTART"), QDate::currentDate());
    dataset().setValue(QStringLiteral("START"), QDateTime(QDate::currentDate(), start));
    dataset().setValue(QStringLiteral("FINISH"),
                       QDateTime(QDate::currentDate(), appointments::proposedFinish(start)));
    dataset().setValue(QStringLiteral("SEANS"), QStringLiteral("1. Seans"));
}

// Returns the text of the first refusal, or an empty string when the record is accepted. Derived
// values are written only after the checks have passed, so a refused record stays as the user left
// it.
QString Tfrmrandevu::validate() {
    const QDate day = dataset().value(QStringLiteral("ACTUALSTART")).toDate();
    if (dataset().value(QStringLiteral("CAPTION")).toString().isEmpty() || !day.isValid())
        return QStringLiteral("Lütfen Tarih, Adı ve Soyadı Alanını Boş Geçmeyiniz!");
    // Only hours and minutes count: 10:30:00 to 10:30:45 is refused as equal, 10:30 to 10:31
    // passes. Both times belong to one day, so 23:30 to 00:15 is refused too, as is a missing
    // finish.
    const QTime start = timeOf(dataset().value(QStringLiteral("START")));
    const QTime finish = timeOf(dataset().value(QStringLiteral("FINISH")));
    // The calendar needs an end after the start.
    if (!(QTime(finish.hour(), finish.minute()) > QTime(start.hour(), start.minute())))
        return QStringLiteral("Bitiş Saati, Başl. Saati'nden sonra olmalıdır.");
    // Columns derived from the day and the two times are written back only where they differ, so a
    // value that already matches is not set again.
    const QVariantMap values = appointments::entryFormValues(day, start, finish);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (dataset().value(it.key()) != it.value())
            dataset().setValue(it.key(), it.value());
    return {};
}

void Tfrmrandevu::chooseCustomer() {
    const appointments::AppointmentCustomer customer = appointments::chooseAppointmentCustomer(m_dm, this);
    // Leaving the lookup without a customer keeps the name and telephone already entered.
    if (!customer.found)
        return;
    dataset().setValue(QStringLiteral("CAPTION"), customer.fullName);
    // A customer without a mobile number stores null, which also clears the number of a customer
    // chosen before.
    dataset().setValue(QStringLiteral("LOCATION"),
                       customer.mobile.isEmpty() ? QVariant() : QVariant(customer.mobile));
    if (QWidget* practitioner = form()->editor(QStringLiteral("RESOURCEID")))
        practitioner->setFocus();
}

void Tfrmrandevu::searchNames(const QString& text) {
    // Empty text removes the filter. Otherwise the pattern is bound as a parameter, with the
    // backslash as escape character so that % and _ can be matched literally. The cast gives the
    // parameter its own length, independent of the column's: 120 typed characters, each escaped,
    // with a % at both ends would come to 242, within 400.
    if (text.isEmpty())
        dataset().setFilter({}, {});
    else
        dataset().setFilter(QStringLiteral("CAPTION LIKE CAST(? AS VARCHAR(400)) ESCAPE '\\'"),
                            {appointments::containsPattern(text)});
}
