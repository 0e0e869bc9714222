/*
 * Provides the dialog that edits one appointment and the smaller one that edits its repetition
 * rule. The editor keeps the event as loaded in m_shown; load() fills the fields from it,
 * current() lays the fields over a copy of it, and save() checks the result and gives it to the
 * model. Edits pass through markChanged(), which renews the conflict notice. For an occurrence
 * m_pattern holds the series' pattern, and m_seriesEdit turns the save towards the whole series.
 * When the model reports a row changed or gone, reread() loads it again or the dialog closes.
 */
#include "appointments/AppointmentEditor.h"

#include "appointments/AppointmentCustomer.h"
#include "appointments/Recurrence.h"
#include "appointments/TimeTyping.h"
#include "db/DbError.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/LengthNotice.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace appointments {

namespace {
// The choices offered for the reminder, in minutes. load() adds an entry for a stored value that
// is not among them.
const QList<int> kReminderMinutes = {0, 5, 10, 15, 30, 60, 120, 180, 240, 480, 720, 1440, 2880};

// 30 gives "30 dakika", 180 gives "3 saat" and 2880 gives "2 gün".
QString minutesCaption(int m) {
    if (m < 60)
        return QStringLiteral("%1 dakika").arg(m);
    if (m < 1440)
        return QStringLiteral("%1 saat").arg(m / 60);
    return QStringLiteral("%1 gün").arg(m / 1440);
}

QIcon swatch(const QString& colour) {
    QPixmap p(14, 14);
    p.fill(colour.isEmpty() ? QColor(Qt::white) : QColor(colour));
    QPainter g(&p);
    g.setPen(Qt::gray);
    // An outline drawn with a pen covers one pixel more than its width and height, so 13 reaches
    // the last pixel of the 14.
    g.drawRect(0, 0, 13, 13);
    return QIcon(p);
}

} // namespace

QString finishBeforeStartText() {
    return QStringLiteral("Bitiş Saati, Baş.Saati'nden sonra olmalıdır.");
}

QString saveChangesQuestion() {
    return QStringLiteral("Değişiklikler kaydedilsin mi?");
}

QString deleteChangedQuestion() {
    return QStringLiteral("Bu randevuda kaydedilmemiş değişiklikler var. Yine de silinsin mi?");
}

QString noFreeTimeText() {
    return QStringLiteral("Önümüzdeki 60 gün içinde çalışma saatlerinde uygun boş zaman bulunamadı.");
}

AppointmentEditor::AppointmentEditor(Tdm& dm, CalendarModel& model, const Appointment& shown, bool sharing,
                                     QWidget* parent)
    : QDialog(parent), m_dm(dm), m_model(model), m_shown(shown), m_sharing(sharing) {
    // Only a generated occurrence needs its pattern: for the rule shown, for the save and for
    // deleting the series. It is copied, so the editor does not depend on the model keeping that
    // row in place.
    if (shown.type == EventType::Occurrence)
        if (const Appointment* pattern = model.storedById(shown.parentId))
            m_pattern = *pattern;
    setWindowTitle(shown.caption.isEmpty() ? QStringLiteral("Randevu") : shown.caption);
    auto* form = new QFormLayout;
    m_name = new QLineEdit;
    ui::LengthNotice::limit(m_name, 120, QStringLiteral("Ad Soyad"));
    auto* searchButton = new QPushButton(QStringLiteral("Arama"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(searchButton);
    form->addRow(QStringLiteral("Ad Soyad"), nameRow);
    m_location = new QLineEdit;
    ui::LengthNotice::limit(m_location, 200, QStringLiteral("Konum"));
    m_label = new QComboBox;
    // Each entry carries the stored number as its data; load() finds the entry by it and current()
    // writes it back.
    for (const LabelChoice& l : labelChoices())
        m_label->addItem(swatch(labelColorName(l.stored)), l.caption, l.stored);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_location, 1);
    locationRow->addWidget(new QLabel(QStringLiteral("Etiket:")));
    locationRow->addWidget(m_label);
    form->addRow(QStringLiteral("Konum:"), locationRow);
    m_conflict = new QLabel;
    m_conflict->setObjectName(QStringLiteral("conflictNotice"));
    m_conflict->setWordWrap(true);
    m_conflict->setStyleSheet(QStringLiteral("color: #b00000"));
    m_conflict->hide();
    form->addRow(m_conflict);

    m_startDate = new ui::DateEdit;
    m_startTime = new QTimeEdit;
    m_startTime->setDisplayFormat(QStringLiteral("HH:mm"));
    typeTimesFromTheHours(m_startTime);
    auto* today = new QPushButton(QStringLiteral("Bugün"));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_startDate);
    startRow->addWidget(m_startTime);
    startRow->addWidget(today);
    m_allDay = new QCheckBox(QStringLiteral("Tüm gün aktivitesi"));
    startRow->addWidget(m_allDay);
    startRow->addStretch();
    form->addRow(QStringLiteral("Baş.Saati"), startRow);
    m_finishDate = new ui::DateEdit;
    m_finishTime = new QTimeEdit;
    m_finishTime->setDisplayFormat(QStringLiteral("HH:mm"));
    typeTimesFromTheHours(m_finishTime);
    auto* finishRow = new QHBoxLayout;
    finishRow->addWidget(m_finishDate);
    finishRow->addWidget(m_finishTime);
    finishRow->addStretch();
    form->addRow(QStringLiteral("Bitiş Saati"), finishRow);
    m_recurrenceCaption = new QLabel(QStringLiteral("Tekrarlama:"));
    m_recurrenceText = new QLabel;
    form->addRow(m_recurrenceCaption, m_recurrenceText);

    m_reminder = new QCheckBox(QStringLiteral("Hatırlatma:"));
    m_reminderMinutes = new QComboBox;
    for (int m : kReminderMinutes)
        m_reminderMinutes->addItem(minutesCaption(m), m);
    m_state = new QComboBox;
    // The order must follow ShowTimeAs, because load() and current() convert between the list's
    // index and that enumeration directly: index 2, "Meşgul", is Busy.
    const QList<QPair<QString, QColor>> states = {{QStringLiteral("Boş"), Qt::white},
                                                  {QStringLiteral("Belirsiz"), QColor(160, 190, 240)},
                                                  {QStringLiteral("Meşgul"), QColor(40, 90, 200)},
                                                  {QStringLiteral("Ofis Dışında"), QColor(130, 40, 150)}};
    for (const auto& [caption, colour] : states)
        m_state->addItem(swatch(colour.name()), caption);
    auto* reminderRow = new QHBoxLayout;
    reminderRow->addWidget(m_reminder);
    reminderRow->addWidget(m_reminderMinutes);
    reminderRow->addSpacing(20);
    reminderRow->addWidget(new QLabel(QStringLiteral("Saati şu şekilde göster:")));
    reminderRow->addWidget(m_state);
    reminderRow->addStretch();
    form->addRow(reminderRow);

    m_message = new QPlainTextEdit;
    m_message->setMinimumHeight(70);
    m_resources = new QListWidget;
    m_resources->setMaximumWidth(180);
    for (const QString& r : m_model.resources()) {
        auto* item = new QListWidgetItem(r, m_resources);
        // The entries can be ticked but not selected, so the ticks are the one sign of who is
        // chosen.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* lower = new QHBoxLayout;
    lower->addWidget(m_message, 1);
    auto* resourceBox = new QVBoxLayout;
    auto* resourceCaption = new QLabel(QStringLiteral("Tekrarlama:(s):"));
    resourceBox->addWidget(resourceCaption);
    resourceBox->addWidget(m_resources);
    lower->addLayout(resourceBox);
    // Without practitioners the list is hidden, and current() then leaves the event's own resource
    // untouched.
    resourceCaption->setVisible(!m_model.resources().isEmpty());
    m_resources->setVisible(!m_model.resources().isEmpty());

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Tamam"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    auto* del = new QPushButton(QStringLiteral("Sil"));
    auto* recur = new QPushButton(QStringLiteral("Tekrarlama"));
    auto* free = new QPushButton(QStringLiteral("Uygun zamanı bul"));
    for (QPushButton* b : {ok, cancel, del, recur, free})
        buttons->addWidget(b);
    buttons->addStretch();
    // An id of 0 marks an event not stored yet: there is nothing to delete, and save() creates it.
    del->setEnabled(m_shown.id != 0);
    // A changed occurrence belongs to a series and has no rule of its own; current() leaves its
    // rule and type alone.
    recur->setEnabled(m_shown.type != EventType::ChangedOccurrence);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lower, 1);
    layout->addLayout(buttons);

    connect(searchButton, &QPushButton::clicked, this, &AppointmentEditor::search);
    // The dialog closes only after a successful save; a refusal leaves it open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &AppointmentEditor::reject);
    connect(del, &QPushButton::clicked, this, &AppointmentEditor::remove);
    connect(recur, &QPushButton::clicked, this, &AppointmentEditor::editRecurrence);
    connect(free, &QPushButton::clicked, this, &AppointmentEditor::findFreeTime);
    connect(today, &QPushButton::clicked, this, [this] {
        m_startDate->setDate(QDate::currentDate());
        markChanged();
    });
    // The hidden times are not cleared, so unticking the box brings them back; current() ignores
    // them while it is ticked.
    connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) {
        m_startTime->setVisible(!on);
        m_finishTime->setVisible(!on);
        markChanged();
    });
    connect(m_reminder, &QCheckBox::toggled, m_reminderMinutes, &QWidget::setEnabled);
    // textEdited reports typing only, not setText(). Code that fills fields itself, such as
    // search(), therefore calls markChanged() on its own.
    for (QLineEdit* e : {m_name, m_location})
        connect(e, &QLineEdit::textEdited, this, &AppointmentEditor::markChanged);
    connect(m_message, &QPlainTextEdit::textChanged, this, &AppointmentEditor::markChanged);
    for (QComboBox* c : {m_label, m_reminderMinutes, m_state})
        connect(c, &QComboBox::currentIndexChanged, this, &AppointmentEditor::markChanged);
    connect(m_reminder, &QCheckBox::toggled, this, &AppointmentEditor::markChanged);
    for (QTimeEdit* t : {m_startTime, m_finishTime})
        connect(t, &QTimeEdit::timeChanged, this, &AppointmentEditor::markChanged);
    for (ui::DateEdit* d : {m_startDate, m_finishDate})
        connect(d, &ui::DateEdit::textEdited, this, &AppointmentEditor::markChanged);
    connect(m_resources, &QListWidget::itemChanged, this, [this](QListWidgetItem* changedItem) {
        // Without sharing, one practitioner per appointment: a tick clears the others.
        if (!m_sharing && changedItem->checkState() == Qt::Checked) {
            // Unticking the others would otherwise enter this handler again for each of them.
            const QSignalBlocker block(m_resources);
            for (int i = 0; i < m_resources->count(); ++i)
                if (m_resources->item(i) != changedItem)
                    m_resources->item(i)->setCheckState(Qt::Unchecked);
        }
        markChanged();
    });
    // The fields are filled after the connections exist; load() raises m_loading meanwhile, so
    // that the signals it causes do not count as the user's changes.
    load();
    resize(640, 460);
}

void AppointmentEditor::load() {
    m_loading = true;
    m_name->setText(m_shown.caption);
    m_location->setText(m_shown.location);
    m_message->setPlainText(m_shown.message);
    // A colour of another calendar program is kept as it is, not turned into one of the list's.
    int label = m_label->findData(m_shown.labelColor);
    if (label < 0 && !m_shown.labelColor.isEmpty()) {
        m_label->addItem(swatch(labelColorName(m_shown.labelColor)), QStringLiteral("Diğer"),
                         m_shown.labelColor);
        label = m_label->count() - 1;
    }
    m_label->setCurrentIndex(label < 0 ? 0 : label);
    m_loadedLabel = m_label->currentIndex();
    m_allDay->setChecked(m_shown.allDay());
    m_startDate->setDate(m_shown.start.date());
    m_startTime->setTime(m_shown.start.time());
    // An all-day event ends at midnight after its last day; the field shows that last day.
    const QDateTime shownFinish = m_shown.allDay() ? m_shown.finish.addDays(-1) : m_shown.finish;
    // An event from 10 May 00:00 to 12 May 00:00 is shown as 10 May to 11 May; current() adds the
    // day again.
    m_finishDate->setDate(shownFinish.date());
    m_finishTime->setTime(shownFinish.time());
    m_startTime->setVisible(!m_shown.allDay());
    m_finishTime->setVisible(!m_shown.allDay());
    m_reminder->setChecked(m_shown.reminder());
    // Needed besides the connection: the box starts unticked and the list enabled, and
    // setChecked(false) on an unticked box emits no signal, so the list would stay enabled.
    m_reminderMinutes->setEnabled(m_shown.reminder());
    // A stored reminder of 45 minutes, say, gets an entry of its own, so that saving does not
    // change it.
    int minutes = m_reminderMinutes->findData(m_shown.reminderMinutes);
    if (minutes < 0) {
        m_reminderMinutes->addItem(minutesCaption(m_shown.reminderMinutes), m_shown.reminderMinutes);
        minutes = m_reminderMinutes->count() - 1;
    }
    m_reminderMinutes->setCurrentIndex(minutes);
    m_state->setCurrentIndex(int(m_shown.state));
    // The resource holds one name per line; current() joins the ticked names the same way.
    const QStringList names = m_shown.resource.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < m_resources->count(); ++i)
        m_resources->item(i)->setCheckState(names.contains(m_resources->item(i)->text()) ? Qt::Checked
                                                                                         : Qt::Unchecked);
    // An occurrence shows the rule of its series. This has to run while m_loading is set, since
    // setRecurrence() would otherwise take it for an edit of the series.
    setRecurrence(m_shown.type == EventType::Occurrence ? (m_pattern ? m_pattern->recurrence : QString())
                                                        : m_shown.recurrence);
    m_loading = false;
    m_changed = false;
    // Called directly, because markChanged() returned early during the loading.
    updateConflict();
}

void AppointmentEditor::setRecurrence(const QString& rrule) {
    // On an occurrence, a pattern set here is the series' new pattern: the save then writes the
    // series, not this occurrence alone.
    if (m_shown.type == EventType::Occurrence && !m_loading)
        m_seriesEdit = true;
    // The rule is kept apart from m_shown until current() merges it, so leaving without saving
    // drops it. A rule without a description hides its row.
    m_recurrence = rrule;
    const QString text = describeRule(rrule);
    m_recurrenceText->setText(text);
    m_recurrenceCaption->setVisible(!text.isEmpty());
    m_recurrenceText->setVisible(!text.isEmpty());
    markChanged();
}

bool AppointmentEditor::reread() {
    // The model has read the rows again: the event as it is now, under the same key (an
    // occurrence: the same occurrence of its series).
    std::optional<Appointment> now;
    // An occurrence is recognised in the model's shown events by its pattern's id together with
    // its index in the series. Other events are rows of their own and are found by id.
    if (m_shown.type == EventType::Occurrence) {
        for (const Appointment& e : m_model.shown())
            if (e.parentId == m_shown.parentId && e.recurrenceIndex == m_shown.recurrenceIndex &&
                e.type == EventType::Occurrence)
                now = e;
        const Appointment* pattern = m_model.storedById(m_shown.parentId);
        m_pattern = pattern ? std::optional<Appointment>(*pattern) : std::nullopt;
    } else if (const Appointment* row = m_model.storedById(m_shown.id)) {
        now = *row;
    }
    // False means that the event no longer exists; save() and remove() then close the dialog.
    if (!now)
        return false;
    // The fields are filled from the row as it now stands, replacing what was typed, and a pending
    // edit of the series is dropped.
    m_shown = *now;
    m_seriesEdit = false;
    load();
    return true;
}

// Each user edit ends here. m_changed makes reject() and remove() ask before the edits are lost.
void AppointmentEditor::markChanged() {
    if (m_loading)
        return;
    m_changed = true;
    updateConflict();
}

QStringList AppointmentEditor::tickedResources() const {
    QStringList out;
    for (int i = 0; i < m_resources->count(); ++i)
        if (m_resources->item(i)->checkState() == Qt::Checked)
            out.append(m_resources->item(i)->text());
    return out;
}

Appointment AppointmentEditor::current() const {
    // Starting from the loaded event carries over what the form has no field for, such as the id,
    // the parent and syncId.
    Appointment e = m_shown;
    // Cleared subject, location and note keep what the event had.
    if (!m_name->text().isEmpty())
        e.caption = m_name->text();
    if (!m_location->text().isEmpty())
        e.location = m_location->text();
    if (!m_message->toPlainText().isEmpty())
        e.message = m_message->toPlainText();
    // A text that is no date gives an invalid day and so an invalid start or finish.
    // updateConflict() tests for that, and save() refuses such a text before it calls this method.
    const QDate startDay = m_startDate->typed().date;
    const QDate finishDay = m_finishDate->typed().date;
    if (m_allDay->isChecked()) {
        e.options |= AllDay;
        e.start = QDateTime(startDay, QTime(0, 0));
        // The last day is included, so the event runs to the following midnight: 10 May to 11 May
        // finishes on 12 May at 00:00.
        e.finish = QDateTime(finishDay.addDays(1), QTime(0, 0));
    } else {
        e.options &= ~AllDay;
        // Seconds are cut off, because the fields show only hours and minutes: a loaded 09:00:30
        // becomes 09:00.
        e.start = QDateTime(startDay, QTime(m_startTime->time().hour(), m_startTime->time().minute()));
        e.finish = QDateTime(finishDay, QTime(m_finishTime->time().hour(), m_finishTime->time().minute()));
    }
    e.state = ShowTimeAs(m_state->currentIndex());
    // Written when one is chosen: an appointment stored without any label keeps none.
    if (m_label->currentIndex() >= 0 && m_label->currentIndex() != m_loadedLabel)
        e.labelColor = m_label->currentData().toString();
    if (m_resources->count() > 0)
        e.resource = tickedResources().join(QLatin1Char('\n'));
    if (m_reminder->isChecked())
        e.options |= Reminder;
    else
        e.options &= ~Reminder;
    // Written even with the reminder off, so that the chosen lead time is still there when it is
    // turned on again.
    e.reminderMinutes = m_reminderMinutes->currentData().toInt();
    // The rule alone decides between a plain event and a pattern, so clearing it turns a series
    // into a single event. An occurrence keeps its type, and its rule stays with the pattern.
    if (e.type != EventType::Occurrence && e.type != EventType::ChangedOccurrence) {
        e.recurrence = m_recurrence;
        e.type = m_recurrence.isEmpty() ? EventType::Plain : EventType::Pattern;
    }
    const Appointment* pattern = m_pattern ? &*m_pattern : nullptr;
    if (m_seriesEdit && pattern) {
        // The series keeps its first day; the times of day and the length are the form's.
        const qint64 length = e.start.secsTo(e.finish);
        // From here the result stands for the pattern's row instead of the occurrence. With a
        // series that began on 1 March and an occurrence on 15 March set to 10:00 to 10:45, the
        // length is 2700 seconds and the pattern becomes 1 March, 10:00 to 10:45.
        e.id = pattern->id;
        e.parentId = 0;
        e.recurrenceIndex = -1;
        e.start = QDateTime(pattern->start.date(), e.start.time());
        e.finish = e.start.addSecs(length);
        e.recurrence = m_recurrence;
        e.type = m_recurrence.isEmpty() ? EventType::Plain : EventType::Pattern;
        e.syncId = pattern->syncId;
    }
    return e;
}

void AppointmentEditor::updateConflict() {
    // Shown also when this workstation allows overlaps ("Kesişim"): the save then goes through.
    const Appointment e = current();
    // While a date is half typed there is nothing to compare, so the notice is hidden until both
    // ends are valid.
    const auto c = e.start.isValid() && e.finish.isValid() ? findConflict(e, m_model.shown()) : std::nullopt;
    m_conflict->setText(c ? conflictNotice(*c) : QString());
    m_conflict->setVisible(c.has_value());
}

void AppointmentEditor::search() {
    const AppointmentCustomer customer = chooseAppointmentCustomer(m_dm, this);
    // A lookup closed without a choice, or a number without a card, leaves the fields as they
    // were.
    if (!customer.found)
        return;
    m_name->setText(customer.fullName);
    m_location->setText(customer.mobile);
    m_name->setFocus();
    markChanged();
}

bool AppointmentEditor::save() {
    // Both dates are checked before current() is called, because the comparison of start and
    // finish below needs two valid days.
    if (m_startDate->typed().kind != ui::TypedDate::Kind::Date) {
        m_dm.messages().warning(ui::dateRefusal(QStringLiteral("Baş.Saati"), m_startDate->text()));
        return false;
    }
    if (m_finishDate->typed().kind != ui::TypedDate::Kind::Date) {
        m_dm.messages().warning(ui::dateRefusal(QStringLiteral("Bitiş Saati"), m_finishDate->text()));
        return false;
    }
    // The note has no limit on screen; the column holds 200 characters.
    if (const int typed = int(m_message->toPlainText().size()); typed > 200) {
        m_dm.messages().warning(
            QStringLiteral(
                "\"Randevu Detay\" alanına en fazla 200 karakter girilebilir; girilen metin %1 karakter.")
                .arg(typed));
        m_message->setFocus();
        return false;
    }
    Appointment e = current();
    // A timed event must last longer than nothing: 09:00 to 09:00 is refused just as 09:00 to
    // 08:30 is.
    if (e.finish < e.start || (e.finish == e.start && !e.allDay())) {
        m_dm.messages().warning(finishBeforeStartText());
        return false;
    }
    const Appointment* pattern = m_pattern ? &*m_pattern : nullptr;
    // A new event is created. A rule edited on an occurrence changes the series, with e already
    // built as its pattern. Otherwise the model gets the event as loaded together with the edited
    // one, and the pattern when there is one.
    const db::Outcome o = m_shown.id == 0             ? m_model.create(&e)
                          : (m_seriesEdit && pattern) ? m_model.changeSeries(*pattern, e)
                                                      : m_model.change(m_shown, e, pattern);
    if (!o) {
        tellRefusal(m_dm.messages(), o);
        // An overlap keeps the entries and shows the model's notice in the form. A row changed
        // meanwhile is loaded again, so the user continues from its present state; after other
        // refusals the entries stay for another try.
        if (isConflictNotice(o.error)) {
            m_conflict->setText(o.error);
            m_conflict->show();
        } else if ((o.fault == db::Fault::RowChanged || o.fault == db::Fault::RowGone) && !reread()) {
            // The base class is called on purpose: this class's own reject() would ask about the
            // unsaved changes and could start the save again.
            QDialog::reject(); // nothing left to edit
        }
        return false;
    }
    m_outcome = Outcome::Saved;
    // Cleared so that closing the dialog does not ask about changes already stored.
    m_changed = false;
    return true;
}

void AppointmentEditor::remove() {
    if (m_shown.id == 0)
        return;
    // Asked only when edits would be lost; an untouched single event is deleted without a question
    // here.
    if (m_changed && !m_dm.messages().question(deleteChangedQuestion()))
        return;
    Appointment target = m_shown;
    if (m_shown.type == EventType::Occurrence) {
        const Messages::Answer a = m_dm.messages().questionWithCancel(QStringLiteral(
            "Tekrarlanan randevunun yalnız bu tekrarı mı silinsin?\rHayır: bütün seri silinir."));
        if (a == Messages::Answer::Cancel)
            return;
        // "No" means the whole series, so the pattern takes the occurrence's place as the target.
        // "Yes" keeps the occurrence.
        if (a == Messages::Answer::No && m_pattern)
            target = *m_pattern;
    }
    const db::Outcome o = m_model.remove(target, m_pattern ? &*m_pattern : nullptr);
    if (!o) {
        tellRefusal(m_dm.messages(), o);
        // If the row was merely changed, the dialog stays open with its new content, and deleting
        // it has to be requested again.
        if ((o.fault == db::Fault::RowChanged || o.fault == db::Fault::RowGone) && !reread())
            QDialog::reject();
        return;
    }
    m_outcome = Outcome::Deleted;
    QDialog::accept();
}

void AppointmentEditor::findFreeTime() {
    const Appointment e = current();
    QList<Appointment> near;
    const QDate first = e.start.date();
    // The rows come from the store for the whole span of the search, and expand() gets the same
    // span to turn series into single occurrences. The 60 days are also named in noFreeTimeText(),
    // so the two must change together.
    const db::Outcome o = m_model.store().readRange(first, first.addDays(60), &near);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    // The namespace is written out because the member function of the same name hides the free
    // one.
    const QDateTime at =
        appointments::findFreeTime(e, expand(near, first, first.addDays(60)), e.start,
                                   QDateTime(first.addDays(60), QTime(0, 0)), 30, QTime(8, 0), QTime(18, 0));
    if (!at.isValid()) {
        m_dm.messages().information(noFreeTimeText());
        return;
    }
    // The length is kept: an event from 09:00 to 09:45 that fits at 14:30 ends at 15:15. Only the
    // fields change; nothing is stored until the user saves.
    const QDateTime finish = at.addSecs(e.start.secsTo(e.finish));
    m_startDate->setDate(at.date());
    m_startTime->setTime(at.time());
    m_finishDate->setDate(finish.date());
    m_finishTime->setTime(finish.time());
    markChanged();
}

void AppointmentEditor::editRecurrence() {
    // Opened with the rule as last edited, not as stored, so a second visit continues from the
    // first.
    RecurrenceDialog d(m_recurrence, m_startDate->typed().date, this);
    // Accepting on an occurrence marks the series for editing even if the rule is the same. An
    // empty rule ends the repetition.
    if (d.exec() == QDialog::Accepted)
        setRecurrence(d.rule());
}

// Overridden because Escape and the window's close button also arrive here, so that they ask about
// unsaved changes just as the cancel button does.
void AppointmentEditor::reject() {
    if (m_changed) {
        switch (m_dm.messages().questionWithCancel(saveChangesQuestion())) {
        case Messages::Answer::Yes:
            // When the save is refused the method returns without closing, so the user can correct
            // the entry.
            if (save())
                QDialog::accept();
            return;
        case Messages::Answer::No:
            break;
        case Messages::Answer::Cancel:
            return;
        }
    }
    QDialog::reject();
}

RecurrenceDialog::RecurrenceDialog(const QString& rrule, const QDate& start, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tekrarlama"));
    auto* form = new QFormLayout(this);
    m_freq = new QComboBox;
    // The data of each entry is the word written after FREQ=; the first has none, and rule() then
    // returns an empty rule.
    m_freq->addItem(QStringLiteral("Yok"), QString());
    m_freq->addItem(QStringLiteral("Günlük"), QStringLiteral("DAILY"));
    m_freq->addItem(QStringLiteral("Haftalık"), QStringLiteral("WEEKLY"));
    m_freq->addItem(QStringLiteral("Aylık"), QStringLiteral("MONTHLY"));
    m_freq->addItem(QStringLiteral("Yıllık"), QStringLiteral("YEARLY"));
    form->addRow(QStringLiteral("Sıklık"), m_freq);
    m_interval = new QSpinBox;
    m_interval->setRange(1, 99);
    form->addRow(QStringLiteral("Aralık"), m_interval);
    auto* days = new QHBoxLayout;
    // Monday comes first, in step with the day codes used below and in rule(), which are matched
    // to the boxes by index.
    const QStringList names{"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"};
    for (const QString& n : names) {
        auto* b = new QCheckBox(n);
        m_days.append(b);
        days->addWidget(b);
    }
    form->addRow(QStringLiteral("Günler"), days);
    m_end = new QComboBox;
    // The positions matter: 1 is an end after a number of repetitions and 2 an end on a date, both
    // here and in rule().
    m_end->addItems(
        {QStringLiteral("Bitiş yok"), QStringLiteral("Tekrar sayısı"), QStringLiteral("Bitiş tarihi")});
    m_count = new QSpinBox;
    m_count->setRange(1, 999);
    m_count->setValue(10);
    m_until = new ui::DateEdit;
    m_until->setDate(start.addMonths(3));
    form->addRow(QStringLiteral("Bitiş"), m_end);
    form->addRow(QStringLiteral("Tekrar sayısı"), m_count);
    form->addRow(QStringLiteral("Bitiş tarihi"), m_until);
    auto* box = new QDialogButtonBox;
    box->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Show the stored rule.
    const QStringList parts = rrule.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    static const QStringList codes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    // Each part is split at its equals sign. "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=6" selects
    // weekly with interval 2, ticks Monday and Wednesday, and sets the end to 6 repetitions. The
    // order of the parts does not matter.
    for (const QString& part : parts) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        // A frequency missing from the list gives -1, which is raised to 0, the entry for no
        // repetition.
        if (key == QLatin1String("FREQ"))
            m_freq->setCurrentIndex(std::max(0, m_freq->findData(value)));
        else if (key == QLatin1String("INTERVAL"))
            m_interval->setValue(value.toInt());
        else if (key == QLatin1String("BYDAY")) {
            // A code's index is also its box's: WE is at 2, the third box. An unknown code is
            // passed over.
            for (const QString& d : value.split(QLatin1Char(',')))
                if (codes.indexOf(d.right(2)) >= 0)
                    m_days[codes.indexOf(d.right(2))]->setChecked(true);
        } else if (key == QLatin1String("COUNT")) {
            m_end->setCurrentIndex(1);
            m_count->setValue(value.toInt());
        } else if (key == QLatin1String("UNTIL")) {
            // Only the day is used: "20300131T235959" gives 31 January 2030.
            m_end->setCurrentIndex(2);
            m_until->setDate(QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd")));
        }
    }
    // A new rule begins with the weekday of the start ticked. dayOfWeek() counts from 1 for
    // Monday, so Wednesday, 3, is box 2.
    if (start.isValid() && rrule.isEmpty())
        m_days[start.dayOfWeek() - 1]->setChecked(true);
}

QString RecurrenceDialog::rule() const {
    const QString freq = m_freq->currentData().toString();
    if (freq.isEmpty())
        return {};
    QStringList parts{QStringLiteral("FREQ=") + freq};
    // An interval of 1 is what the rule format assumes when none is given, so it is left out.
    if (m_interval->value() > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(m_interval->value()));
    // The days restrict a weekly rule only. The weekday ticked in advance therefore has no effect
    // on a daily or monthly one.
    if (freq == QLatin1String("WEEKLY")) {
        static const QStringList codes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        QStringList days;
        for (int i = 0; i < m_days.size(); ++i)
            if (m_days[i]->isChecked())
                days.append(codes[i]);
        if (!days.isEmpty())
            parts.append(QStringLiteral("BYDAY=") + days.join(QLatin1Char(',')));
    }
    // One list chooses the end, so a rule never holds both COUNT and UNTIL, which the format
    // forbids. The time 23:59:59 lets an occurrence on the last day itself still belong to the
    // series.
    if (m_end->currentIndex() == 1)
        parts.append(QStringLiteral("COUNT=%1").arg(m_count->value()));
    else if (m_end->currentIndex() == 2 && m_until->typed().date.isValid())
        parts.append(QStringLiteral("UNTIL=%1T235959")
                         .arg(m_until->typed().date.toString(QStringLiteral("yyyyMMdd"))));
    return parts.join(QLatin1Char(';'));
}

} // namespace appointments
