/*
 * Lets a date be typed as free text or picked from a popup calendar, and turns that text into a
 * date on demand. The line edit's text is the only state: each question about the date parses it
 * again, so no stored date can disagree with what is shown. Typing and picking both end in
 * textEdited. Leaving the field either rewrites a valid date in the shown format or reports the
 * text through refused, one turn of the event loop later.
 */
#include "ui/DateEdit.h"

#include "ui/Formats.h"
#include "ui/PopupPlacement.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {
const QString kShown = QStringLiteral("dd.MM.yyyy");
} // namespace

TypedDate parseTypedDate(QStringView text) {
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return {};
    // Both patterns capture day, month and year in the same order, so one conversion below serves
    // either. "5.3.2024" matches the first and "05032024" the second; "5.3.24" matches neither,
    // since the year needs four digits.
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch m = dotted.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    if (!m.hasMatch())
        return {TypedDate::Kind::NoDate};
    // QDate refuses a day the month does not have (31.02), so nothing is moved to another day.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return {TypedDate::Kind::NoDate};
    return {TypedDate::Kind::Date, date};
}

QString dateRefusal(const QString& caption, const QString& typed) {
    // Both values go into a single arg call, so a "%2" inside the caption is left as text and not
    // replaced by the typed value.
    return QStringLiteral("\"%1\" alanına yazılan \"%2\" geçerli bir tarih değil. Tarihi gg.aa.yyyy "
                          "biçiminde yazınız (örneğin 14.03.1985 ya da 14031985).")
        .arg(caption, quotedStart(typed.trimmed()));
}

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(m_button);
    // No input mask and no validator: what is typed stays as typed until the field is left, and
    // a text that is no date is refused there with a message rather than dropped key by key.
    m_edit->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    m_edit->installEventFilter(this);
    m_button->setArrowType(Qt::DownArrow);
    // Without this a click on the button would take the focus from the line and set off
    // editingFinished before the calendar is up.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Takvim (F4)"));
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    connect(m_button, &QToolButton::clicked, this, [this] { showCalendar(); });
    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::textEdited);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { left(); });
}

// The popup and the calendar are created together, and both pointers stay null until the first
// call. The popup is a child of this widget, which deletes it.
QCalendarWidget* DateEdit::calendar() const {
    if (!m_calendar) {
        auto* self = const_cast<DateEdit*>(this);
        self->m_popup = new QFrame(self, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(m_popup);
        box->setContentsMargins(2, 2, 2, 2);
        self->m_calendar = new QCalendarWidget(m_popup);
        box->addWidget(m_calendar);
        m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, self, [self](const QDate& d) { self->pick(d); });
        // Enter on a day arrives only through activated, a single mouse click only through
        // clicked, so both are needed.
        connect(m_calendar, &QCalendarWidget::activated, self, [self](const QDate& d) { self->pick(d); });
    }
    return m_calendar;
}

QString DateEdit::text() const {
    return m_edit->text();
}

void DateEdit::setDate(const QDate& date) {
    // setText does not emit the line's textEdited, so a date set from code is not reported as
    // typing.
    m_edit->setText(date.isValid() ? date.toString(kShown) : QString());
}

void DateEdit::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

bool DateEdit::isReadOnly() const {
    return m_edit->isReadOnly();
}

// "5.3.2024" becomes "05.03.2024" here. An empty field passes through both conditions untouched
// and is not refused.
void DateEdit::left() {
    const TypedDate t = typed();
    if (t.kind == TypedDate::Kind::Date) {
        const QString shown = t.date.toString(kShown);
        // setText moves the cursor and clears the undo history, so it is skipped when the text
        // already has the shown form.
        if (shown != m_edit->text())
            m_edit->setText(shown);
        return;
    }
    // Opening the calendar moves the focus too; that is not leaving the field.
    if (t.kind == TypedDate::Kind::NoDate && !isCalendarVisible()) {
        // After the focus has settled, so a message box never opens inside a focus change.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the text may have been corrected or the calendar opened since
            // the timer was set.
            if (typed().kind == TypedDate::Kind::NoDate && !isCalendarVisible())
                emit refused(text());
        });
    }
}

void DateEdit::showCalendar() {
    if (isReadOnly())
        return;
    const TypedDate t = typed();
    const QDate at = t.kind == TypedDate::Kind::Date ? t.date : QDate::currentDate();
    // calendar() must come first: it builds m_calendar and m_popup, which the following lines use
    // directly.
    calendar()->setSelectedDate(at);
    m_calendar->setCurrentPage(at.year(), at.month());
    m_popup->adjustSize();
    showPopupAt(this, m_popup);
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::hideCalendar() {
    if (m_popup)
        m_popup->hide();
}

bool DateEdit::isCalendarVisible() const {
    return m_popup && m_popup->isVisible();
}

void DateEdit::pick(const QDate& date) {
    // Hidden before the checks, so the popup closes even when the day is not taken.
    hideCalendar();
    if (!date.isValid() || isReadOnly())
        return;
    m_edit->setText(date.toString(kShown));
    m_edit->setFocus(Qt::OtherFocusReason);
    // Emitted by hand because setText above does not do it; listeners then treat a picked day like
    // a typed one.
    emit textEdited(m_edit->text());
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_edit && (key->key() == Qt::Key_F4 ||
                                  (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)))) {
            // Returning true keeps the key from the line edit, also when the field is read-only
            // and showCalendar opens nothing.
            showCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
