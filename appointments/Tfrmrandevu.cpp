/*
 * Lets the user enter appointments as RANDEVU records above a read-only list of the whole book.
 * The two halves hold separate data: the form walks a filtered dataset of plain rows, while the
 * list shows m_book, which reloadList reads through the store. showList narrows a copy of m_book
 * by m_search, hands it to the list model and then calls followDataset, which marks the form's
 * current record. Control runs the other way when a row is clicked: listRowChosen moves the
 * dataset to that record. The m_searching flag separates the two paths, so that filtering the
 * dataset does not read the book again.
 */
#include "appointments/Tfrmrandevu.h"

#include "appointments/AppointmentCustomer.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CalendarRules.h"
#include "appointments/TimeTyping.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/FormView.h"
#include "ui/LengthNotice.h"
#include "ui/TextRules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace appointments {

namespace {
// The values are the view's column numbers, so their order must match the order of captions().
// ColumnCount stays last, as columnCount and headerData take the number of columns from it.
enum ListColumn { Id, Day, Start, Finish, Caption, Phone, Note, Practitioner, Session, ColumnCount };
} // namespace

QStringList AppointmentListModel::captions() {
    return {
        QStringLiteral("Sıra"),          QStringLiteral("Randevu Tarihi"),   QStringLiteral("Başl. Saati"),
        QStringLiteral("Bitiş Saati"),   QStringLiteral("Randevu 'yu Alan"), QStringLiteral("Cep Tel"),
        QStringLiteral("Randevu Detay"), QStringLiteral("Uygulayan"),        QStringLiteral("Seans")};
}

// The reset makes attached views drop their selection and old indexes, which is why showList has
// to mark the current row again afterwards.
void AppointmentListModel::setEvents(QList<Appointment> events) {
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

int AppointmentListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : int(m_events.size());
}

int AppointmentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AppointmentListModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the present list because an index kept from before a shorter list
    // would read past the end.
    if (!index.isValid() || index.row() >= m_events.size())
        return {};
    const Appointment& e = m_events[index.row()];
    if (role == Qt::ToolTipRole)
        return eventToolTip(e);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Id:
        // An occurrence shows the number of its series, so several rows can carry the same number.
        // The number shown is therefore not a unique key for a row.
        return e.type == EventType::Occurrence ? e.parentId : e.id;
    case Day:
        return e.start.toString(QStringLiteral("dd.MM.yyyy"));
    case Start:
        // An all-day event has no meaningful hour, so both time cells stay empty instead of
        // showing midnight.
        return e.allDay() ? QString() : e.start.toString(QStringLiteral("HH:mm"));
    case Finish:
        return e.allDay() ? QString() : e.finish.toString(QStringLiteral("HH:mm"));
    case Caption:
        return e.caption;
    case Phone:
        return e.location;
    case Note:
        return e.message;
    case Practitioner:
        return practitionersOf(e).join(QStringLiteral(", "));
    case Session:
        return e.session;
    default:
        return {};
    }
}

QVariant AppointmentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The bounds are checked before at(), which must not be called with a section outside the
    // captions.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return captions().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace appointments

namespace {
// Builds "1. Seans" to "20. Seans". onNew proposes the first of these, so the spelling in both
// places has to stay the same.
QStringList sessions() {
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out.append(QStringLiteral("%1. Seans").arg(i));
    return out;
}

// A failed reading is reported and the form still opens, with whatever names were filled in by
// then. The constructor calls this once, so the choices stay as they were when the form opened.
QStringList practitioners(QSqlDatabase db, Messages& messages) {
    QStringList out;
    const db::Outcome o = appointments::AppointmentStore(db).practitioners(&out);
    if (!o)
        messages.error(o.error);
    return out;
}

// A time column may hold a full date-time, as onNew stores it, or a value that converts to a bare
// time. Both come down to the time of day here.
QTime timeOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}

// The form edits plain appointments only: a series' pattern and its exceptions are the calendar's.
QString plainRows() {
    // The outer brackets matter because searchNames appends an AND. Without them the AND would
    // bind to TYPE = 0 alone, and rows with a null TYPE would pass the filter whatever their name.
    return QStringLiteral("(TYPE IS NULL OR TYPE = 0)");
}
} // namespace

Tfrmrandevu::Tfrmrandevu(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("RANDEVU"),
                    .keyColumn = QStringLiteral("ID"),
                    .columns = {"ID", "RESOURCEID", "SEANS", "CAPTION", "ACTUALSTART", "START", "FINISH",
                                "LOCATION", "MESSAGE", "ISLEMDURUM", "OPTIONS", "TYPE", "RECURRENCEINDEX",
                                "STATE", "REMINDERMINUTES", "REMINDERDATE", "ACTUALFINISH", "LABELCOLOR"},
                    .where = plainRows(),
                    .orderBy = QStringLiteral("ID")},
                   parent),
      m_dm(dm) {
    setWindowTitle(QStringLiteral("Randevu İşlemi"));
    setSavedMessage(QStringLiteral("Randevu Bilgileri Kayıt Edildi"));
    dataset().setNewKey(ui::Dataset::nextNumberKey(QStringLiteral("RANDEVU"), QStringLiteral("ID")));
    // The practitioner's hours are checked in the saving unit, after the row is written, so that
    // two desks booking the same hour at once cannot both get it.
    dataset().setPostExtra([this](db::Work& w) {
        appointments::Appointment e;
        e.id = dataset().value(QStringLiteral("ID")).toLongLong();
        e.caption = dataset().value(QStringLiteral("CAPTION")).toString();
        e.start = dataset().value(QStringLiteral("START")).toDateTime();
        e.finish = dataset().value(QStringLiteral("FINISH")).toDateTime();
        const QVariant resource = dataset().value(QStringLiteral("RESOURCEID"));
        // The resource can arrive as raw bytes, which are read as UTF-8 so that Turkish letters in
        // it survive.
        e.resource = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray())
                                                                : resource.toString();
        // The rules are read from the settings at each save, not kept from the opening of the
        // form.
        appointments::checkBooking(w, e, appointments::workstationRules(m_dm.settings()));
    });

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
    // The cast yields null when the form has no such editor or it is of another kind, and that
    // column is then skipped.
    for (const char* column : {"START", "FINISH"})
        if (auto* time = qobject_cast<QTimeEdit*>(form->editor(QString::fromLatin1(column))))
            appointments::typeTimesFromTheHours(time);
    // "Arama" stands beside the name it fills.
    m_searchButton = new QPushButton(QStringLiteral("Arama"));
    if (QWidget* caption = form->editor(QStringLiteral("CAPTION")); caption && form->layout()) {
        auto* beside = new QWidget;
        auto* row = new QHBoxLayout(beside);
        row->setContentsMargins(0, 0, 0, 0);
        // replaceWidget returns the old layout item, which now belongs to the caller and is
        // deleted. The caption editor itself lives on and is put into the new row beside the
        // button.
        delete form->layout()->replaceWidget(caption, beside);
        row->addWidget(caption, 1);
        row->addWidget(m_searchButton);
    } else {
        body()->addWidget(m_searchButton, 0, Qt::AlignLeft);
    }

    m_listModel = new appointments::AppointmentListModel(this);
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("appointmentList"));
    m_list->setModel(m_listModel);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(m_list, 1);
    m_listNote = new QLabel;
    m_listNote->setObjectName(QStringLiteral("listNote"));
    body()->addWidget(m_listNote);

    connect(m_searchButton, &QPushButton::clicked, this, &Tfrmrandevu::chooseCustomer);
    connect(m_nameSearch, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Raised to capitals as typed, by the Turkish rules.
        const QString upper = ui::upperTurkish(typed);
        // setText moves the cursor to the end, so the position is kept and put back; otherwise
        // typing in the middle of a name would jump. textEdited is not emitted for setText, so
        // this does not call itself again.
        if (upper != typed) {
            const int at = m_nameSearch->cursorPosition();
            m_nameSearch->setText(upper);
            m_nameSearch->setCursorPosition(at);
        }
        searchNames(upper);
    });
    // Any reload of the dataset outside a search reads the book again, so the list follows what
    // the form shows.
    connect(&dataset(), &ui::Dataset::reloaded, this, [this] {
        if (!m_searching)
            reloadList();
    });
    connect(&dataset(), &ui::Dataset::currentChanged, this, &Tfrmrandevu::followDataset);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) { listRowChosen(i.row()); });
    // activated also comes from the keyboard. A double click may raise both signals, which only
    // chooses the same row twice.
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex& i) { listRowChosen(i.row()); });
    // Opening: the last appointment, the focus on "Arama".
    QTimer::singleShot(0, this, [this] {
        if (load())
            last();
        m_searchButton->setFocus();
    });
    resize(980, 680);
}

void Tfrmrandevu::onNew() {
    const QTime now = QTime::currentTime();
    // Seconds are dropped: 14:37:52 is proposed as 14:37:00.
    const QTime start(now.hour(), now.minute());
    dataset().setValue(QStringLiteral("ISLEMDURUM"), QStringLiteral("İşlem Tamamlandı"));
    dataset().setValue(QStringLiteral("ACTUALSTART"), QDate::currentDate());
    dataset().setValue(QStringLiteral("START"), QDateTime(QDate::currentDate(), start));
    dataset().setValue(QStringLiteral("FINISH"),
                       QDateTime(QDate::currentDate(), appointments::proposedFinish(start)));
    dataset().setValue(QStringLiteral("SEANS"), QStringLiteral("1. Seans"));
}

// Besides checking, this writes to the record: the day and the two times are combined into the
// stored columns before it returns. An empty result means the record may be saved.
QString Tfrmrandevu::validate() {
    const QDate day = dataset().value(QStringLiteral("ACTUALSTART")).toDate();
    if (dataset().value(QStringLiteral("CAPTION")).toString().isEmpty() || !day.isValid())
        return QStringLiteral("Lütfen Tarih, Adı ve Soyadı Alanını Boş Geçmeyiniz!");
    const QTime start = timeOf(dataset().value(QStringLiteral("START")));
    const QTime finish = timeOf(dataset().value(QStringLiteral("FINISH")));
    // The calendar needs an end after the start.
    if (!(QTime(finish.hour(), finish.minute()) > QTime(start.hour(), start.minute())))
        return QStringLiteral("Bitiş Saati, Başl. Saati'nden sonra olmalıdır.");
    const QVariantMap values = appointments::entryFormValues(day, start, finish);
    // Only values that differ are written, which leaves columns that already agree untouched.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (dataset().value(it.key()) != it.value())
            dataset().setValue(it.key(), it.value());
    return {};
}

void Tfrmrandevu::chooseCustomer() {
    const appointments::AppointmentCustomer customer = appointments::chooseAppointmentCustomer(m_dm, this);
    if (!customer.found)
        return;
    dataset().setValue(QStringLiteral("CAPTION"), customer.fullName);
    // A customer without a mobile number clears the telephone to null, so the number of a
    // previously chosen customer does not remain.
    dataset().setValue(QStringLiteral("LOCATION"),
                       customer.mobile.isEmpty() ? QVariant() : QVariant(customer.mobile));
    if (QWidget* practitioner = form()->editor(QStringLiteral("RESOURCEID")))
        practitioner->setFocus();
}

// The search runs twice: in SQL for the records the form can walk, and in memory for the list. The
// text must already be in capitals, because showList compares it with capitalised names; "ayşe"
// would match no row there.
void Tfrmrandevu::searchNames(const QString& text) {
    m_search = text;
    // Each typed letter narrows the list from the book already read, not from a new reading.
    m_searching = true;
    if (text.isEmpty())
        dataset().setFilter(plainRows(), {});
    else
        dataset().setFilter(plainRows() +
                                QStringLiteral(" AND CAPTION LIKE CAST(? AS VARCHAR(400)) ESCAPE '\\'"),
                            {appointments::containsPattern(text)});
    m_searching = false;
    showList();
}

bool Tfrmrandevu::reloadList() {
    appointments::AppointmentStore store(m_dm.database());
    QDate first;
    QDate last;
    QList<appointments::Appointment> events;
    db::Outcome o = store.span(&first, &last);
    // An empty book gives no valid first day. The second reading is then skipped and the list is
    // emptied without an error.
    if (o && first.isValid())
        o = store.occurrences(first, last, &events);
    // On failure m_book is left alone, so the list keeps showing the last good reading.
    if (!o) {
        m_dm.messages().error(o.error);
        return false;
    }
    m_book = events;
    showList();
    return true;
}

void Tfrmrandevu::showList() {
    // The filter works on a copy, so deleting a letter from the search brings the hidden rows back
    // without the database.
    QList<appointments::Appointment> events = m_book;
    if (!m_search.isEmpty())
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [this](const appointments::Appointment& e) {
                                        return !ui::upperTurkish(e.caption).contains(m_search);
                                    }),
                     events.end());
    m_listModel->setEvents(events);
    m_list->resizeColumnsToContents();
    followDataset();
}

void Tfrmrandevu::followDataset() {
    // The list shows the form's appointment; a new one is in no row yet.
    const qint64 id = dataset().state() == ui::Dataset::State::Insert
                          ? 0
                          : dataset().value(QStringLiteral("ID")).toLongLong();
    const QList<appointments::Appointment>& events = m_listModel->events();
    for (int row = 0; row < events.size() && id > 0; ++row)
        if (events[row].id == id && events[row].type != appointments::EventType::Occurrence) {
            m_list->selectRow(row);
            m_listNote->clear();
            return;
        }
    // Reached for a new record, and also when the search has hidden the current one. The note
    // below the list is kept here, unlike on a match.
    m_list->clearSelection();
}

// Only plain events move the form. For any other type the form stays on its record and the note
// tells the user to change it in the calendar.
void Tfrmrandevu::listRowChosen(int row) {
    const QList<appointments::Appointment>& events = m_listModel->events();
    if (row < 0 || row >= events.size())
        return;
    const appointments::Appointment& e = events[row];
    if (e.type == appointments::EventType::Plain) {
        m_listNote->clear();
        // When the move succeeds, the dataset's currentChanged signal brings followDataset in. On
        // failure it is called directly, to take the selection back from the clicked row.
        if (!dataset().locate(e.id))
            followDataset(); // a pending edit that could not be saved keeps its row
        return;
    }
    m_listNote->setText(QStringLiteral("%1: tekrarlanan bir randevu; Randevu Tanım İşlemi'nde (takvimde) "
                                       "değiştirilir.")
                            .arg(e.start.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
}
