#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

namespace ui {

// What a typed date text holds. dd.MM.yyyy, d.M.yyyy and ddMMyyyy are dates when the day exists;
// blanks around the text do not count.
struct TypedDate {
    enum class Kind { Empty, Date, NoDate };
    Kind kind = Kind::Empty;
    QDate date = {};
};
TypedDate parseTypedDate(QStringView text);

// The warning for a date field left with a text that is no date; names the field.
QString dateRefusal(const QString& caption, const QString& typed);

// The kit's date editor: a line for typing (kept exactly as typed: nothing is rearranged or
// dropped while typing) and a button with a calendar popup. Leaving the field shows a typed date
// as dd.MM.yyyy; a text that is no date stays as typed and is reported through refused().
// The calendar opens at the typed date, or today when there is none. F4 or Alt+Down opens it too.
class DateEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QString text() const;
    TypedDate typed() const { return parseTypedDate(text()); }
    void setDate(const QDate& date); // a null date shows an empty field
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void showCalendar();
    void hideCalendar();
    bool isCalendarVisible() const;
    void pick(const QDate& date); // as a click on the calendar's day

    QLineEdit* editor() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    // The calendar of the popup, built when first opened (or asked for): most date fields of a
    // screen are typed into and never open it.
    QCalendarWidget* calendar() const;

signals:
    void textEdited(const QString& text); // typed, or a day picked on the calendar
    void refused(const QString& text);    // the field was left holding a text that is no date

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void left();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace ui
