#include "ui/FormView.h"

#include "schema/Schema.h"
#include "ui/Dataset.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Formats.h"
#include "ui/LengthNotice.h"
#include "ui/PictureBox.h"
#include "ui/PopupPicker.h"
#include "ui/TextRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
}

// An emptied text is stored as NULL, as the other texts the program leaves empty.
QVariant textValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QLocale editorLocale() {
    QLocale l(QLocale::Turkish, QLocale::Turkey);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Raises the letters to Turkish capitals in a line editor as the user types, keeping the cursor.
void raiseAsTyped(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString raised = upperTurkish(text);
        if (raised == text)
            return;
        const int at = edit->cursorPosition();
        edit->setText(raised);
        edit->setCursorPosition(at);
        emit edit->textEdited(raised);
    });
}
} // namespace

// One editor and its column: show() puts the dataset's value in the editor; the editor's user
// changes go to the dataset through store().
class FieldBinding : public QObject {
public:
    FieldBinding(Dataset& dataset, Field field, QWidget* editor)
        : QObject(editor), m_dataset(dataset), m_field(std::move(field)), m_editor(editor) {}
    virtual ~FieldBinding() = default;
    QWidget* widget() const { return m_editor; }
    const Field& field() const { return m_field; }
    void show() {
        if (m_storing)
            return;
        m_loading = true;
        m_refusal.clear();
        m_reported.clear();
        m_shown = m_dataset.value(m_field.column);
        load(m_shown);
        m_loading = false;
    }

protected:
    virtual void load(const QVariant& value) = 0;
    void store(const QVariant& value) {
        if (m_loading)
            return;
        m_storing = true;
        m_dataset.setValue(m_field.column, value);
        m_storing = false;
    }
    // The editor holds typed work it cannot store yet: the row becomes edited, as by a change, and
    // counts as holding an edit (closing asks before it is lost).
    void holdPending() {
        if (m_loading)
            return;
        m_storing = true;
        if (!m_dataset.isEditing())
            m_dataset.edit();
        m_dataset.holdTypedWork();
        m_storing = false;
    }
    // Typed text the column cannot hold (a date that does not exist, letters in a number, a number
    // too large for it): it stays as typed and is not stored, the row keeps what the field held
    // before (so a grid beside it shows only what the field would store), the row counts as
    // edited, the field keeps the focus and says why whenever it is left, and a save is refused
    // with the same words until it is corrected or emptied. A binding that refuses calls
    // refuseOnSave() once.
    void holdRefused(const QString& why) {
        store(m_shown);
        m_refusal = why;
        m_reported.clear();
        holdPending();
    }
    void clearRefusal() {
        m_refusal.clear();
        m_reported.clear();
    }
    // Takes the focus back to the field with its text selected, so the correction can be typed at
    // once, and says why (unless a save has just said it). The focus is back before the message
    // opens, so that closing the message box returns to the field and not to where it was left.
    void tellRefusal(QWidget* field, QLineEdit* text) {
        if (m_refusal.isEmpty() || !field->isVisible())
            return;
        field->setFocus(Qt::OtherFocusReason);
        text->selectAll();
        if (m_refusal == m_reported) {
            m_reported.clear();
            return;
        }
        m_dataset.messages().warning(m_refusal);
        if (field->isVisible()) {
            field->setFocus(Qt::OtherFocusReason);
            text->selectAll();
        }
    }
    void refuseOnSave() {
        QPointer<FieldBinding> self(this);
        m_dataset.addEditorCheck([self]() -> QString {
            if (!self || self->m_refusal.isEmpty())
                return {};
            self->m_reported = self->m_refusal; // told by the save, not again on the next leaving
            return self->m_refusal;
        });
    }
    // A plain line editor tells each time the focus leaves it (Enter, Tab, a click elsewhere),
    // after the focus has settled, so a message box never opens inside a focus change. A window
    // that loses the focus (a message box, another program) is no leaving.
    void refuseOnLeaving(QLineEdit* edit) {
        edit->installEventFilter(this);
        refuseOnSave();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && !m_refusal.isEmpty()) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
                auto* edit = static_cast<QLineEdit*>(watched);
                QTimer::singleShot(0, this, [this, edit] { tellRefusal(edit, edit); });
            }
        }
        return false;
    }
    QString captionText() const {
        if (!m_field.caption.trimmed().isEmpty())
            return m_field.caption.trimmed();
        const QString caption = m_dataset.caption(m_field.column);
        return caption.isEmpty() ? m_field.column : caption;
    }
    const schema::Column* declared() const {
        const schema::Table* t = m_dataset.spec().declaration ? m_dataset.spec().declaration
                                                              : schema::findTable(m_dataset.spec().table);
        return t ? t->column(m_field.column) : nullptr;
    }
    Dataset& m_dataset;
    Field m_field;
    QWidget* m_editor;
    bool m_loading = false;
    bool m_storing = false;
    QVariant m_shown;   // the row's value when the editor last showed it
    QString m_refusal;  // why the typed text is not stored; empty when it is
    QString m_reported; // the refusal a save has just shown
};

namespace {

// A field's hooks on Enter and on leaving (Field::onEnter, Field::onLeave), watching the editor
// and the widgets inside it. Installed after the Enter-to-next-field filter, so it sees Enter first.
class FieldHooks : public QObject {
public:
    FieldHooks(Dataset& dataset, const Field& field, QWidget* editor)
        : QObject(editor), m_dataset(dataset), m_column(field.column), m_editor(editor),
          m_onEnter(field.onEnter), m_onLeave(field.onLeave) {
        editor->installEventFilter(this);
        for (QWidget* inner : editor->findChildren<QWidget*>())
            inner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!m_inside) {
                m_inside = true;
                m_handled = m_dataset.value(m_column);
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (m_onEnter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                m_handled = m_dataset.value(m_column);
                if (!m_onEnter())
                    return true; // the focus stays here
            }
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
                break;
            // After the focus has settled: moving between the widgets of one editor is no leaving.
            QTimer::singleShot(0, this, [this] {
                QWidget* focus = QApplication::focusWidget();
                if (focus && (focus == m_editor || m_editor->isAncestorOf(focus)))
                    return;
                m_inside = false;
                const QVariant now = m_dataset.value(m_column);
                if (m_onLeave && !sameValue(now, m_handled)) {
                    m_handled = now;
                    m_onLeave();
                }
            });
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static bool sameValue(const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull();
        return a == b;
    }
    Dataset& m_dataset;
    QString m_column;
    QWidget* m_editor;
    std::function<bool()> m_onEnter;
    std::function<void()> m_onLeave;
    QVariant m_handled; // the value when the field took the focus, or when a hook last ran
    bool m_inside = false;
};

class TextBinding : public FieldBinding {
public:
    TextBinding(Dataset& d, const Field& f, QLineEdit* e) : FieldBinding(d, f, e), m_edit(e) {
        const schema::Column* c = declared();
        m_limit = f.maxLength > 0 ? f.maxLength : (c && c->type == schema::Type::Varchar ? c->length : 0);
        if (m_limit > 0)
            LengthNotice::limit(e, m_limit, captionText());
        e->setReadOnly(f.readOnly);
        if (f.upperCase)
            raiseAsTyped(e);
        QObject::connect(e, &QLineEdit::textEdited, this, [this](const QString& t) {
            // A longer stored text was shown in full (see load); once shortened to the limit, the
            // limit holds again.
            if (m_limit > 0 && t.size() <= m_limit && m_edit->maxLength() != m_limit)
                m_edit->setMaxLength(m_limit);
            if (!m_field.upperCase || upperTurkish(t) == t)
                store(textValue(t));
        });
        // A field limited below its column (a catalogue code the lines must be able to hold) may
        // show a longer text stored before: a save refuses it by the field's caption.
        if (f.maxLength > 0) {
            QPointer<TextBinding> self(this);
            d.addEditorCheck([self]() -> QString {
                if (!self)
                    return {};
                const QString text = self->m_dataset.value(self->m_field.column).toString();
                return text.size() > self->m_limit ? tooLongText(self->captionText(), self->m_limit, text)
                                                   : QString();
            });
        }
    }

protected:
    void load(const QVariant& v) override {
        const QString text = formatValue(v, Format::Text);
        // Never cut what is stored: a text longer than the limit is shown in full.
        if (m_limit > 0)
            m_edit->setMaxLength(std::max(m_limit, int(text.size())));
        m_edit->setText(text);
        // A long text shows its beginning (an address, a note), not its end, until it is edited.
        if (!m_edit->hasFocus())
            m_edit->setCursorPosition(0);
    }
    QLineEdit* m_edit;
    int m_limit = 0;
};

// Numbers as typed, read by the program's one rule (readTypedNumber: "1250,5", "1.250,5"). What is
// no number, a fraction in a whole-number column or a number the column cannot hold stays as typed
// and is refused with a message naming the field (nothing is dropped key by key, nothing wraps round
// to another number, nothing is guessed: "99.99" is refused, not read as 9999 or 99,99).
class NumberBinding : public FieldBinding {
public:
    NumberBinding(Dataset& d, const Field& f, QLineEdit* e, bool money)
        : FieldBinding(d, f, e), m_edit(e), m_money(money) {
        const schema::Column* c = declared();
        if (!money && c) {
            m_whole = c->type == schema::Type::Integer || c->type == schema::Type::SmallInt ||
                      c->type == schema::Type::BigInt;
            if (c->type == schema::Type::SmallInt)
                m_limit = 32767;
            else if (c->type == schema::Type::Integer)
                m_limit = 2147483647.0;
            else if (c->type == schema::Type::BigInt)
                m_limit = 9007199254740992.0; // whole numbers a double still holds exactly
        }
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(f.readOnly);
        // An amount is never squeezed below what a usual one needs to be read whole.
        if (money && f.width == 0)
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("999.999,00")) + 16);
        refuseOnLeaving(e);
        QObject::connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { typed(t); });
    }

protected:
    void typed(const QString& t) {
        double v = 0;
        switch (readTypedNumber(t, &v)) {
        case TypedNumber::Empty:
            clearRefusal();
            store({});
            return;
        case TypedNumber::NotANumber:
            holdRefused(notANumberText(captionText(), t.trimmed(), !m_whole));
            return;
        case TypedNumber::Number:
            break;
        }
        if (m_whole && v != std::trunc(v)) {
            holdRefused(notWholeText(captionText(), t.trimmed()));
            return;
        }
        if (m_limit > 0 && std::abs(v) > m_limit) {
            holdRefused(tooLargeText(captionText(), t.trimmed(), m_limit));
            return;
        }
        clearRefusal();
        store(m_whole ? QVariant(qlonglong(v)) : QVariant(v));
    }
    void load(const QVariant& v) override {
        if (isNull(v))
            m_edit->clear();
        else if (m_money)
            m_edit->setText(moneyEditText(v.toDouble()));
        else if (m_whole)
            m_edit->setText(editorLocale().toString(v.toLongLong()));
        else
            m_edit->setText(editorLocale().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest));
    }
    QLineEdit* m_edit;
    bool m_money;
    bool m_whole = false;
    double m_limit = 0; // the largest magnitude the column holds; 0: no limit checked
};

// The kit's one date editor. A typed date is stored as soon as it is complete, an emptied field
// stores NULL. A text that is no date (31.02.2020, 1403) stores nothing and stays as typed: the row
// counts as edited, leaving the field says so, and saving or moving on is refused until it is
// corrected or emptied.
class DateBinding : public FieldBinding {
public:
    DateBinding(Dataset& d, const Field& f, DateEdit* e) : FieldBinding(d, f, e), m_edit(e) {
        e->setReadOnly(f.readOnly);
        QObject::connect(e, &DateEdit::textEdited, this, [this] {
            const TypedDate typed = m_edit->typed();
            if (typed.kind == TypedDate::Kind::NoDate) {
                holdRefused(dateRefusal(captionText(), m_edit->text()));
                return;
            }
            clearRefusal();
            store(typed.kind == TypedDate::Kind::Date ? QVariant(typed.date) : QVariant());
        });
        // The date editor says when it is left (opening its calendar is no leaving).
        QObject::connect(e, &DateEdit::refused, this, [this] { tellRefusal(m_edit, m_edit->editor()); });
        refuseOnSave();
    }

protected:
    void load(const QVariant& v) override { m_edit->setDate(isNull(v) ? QDate() : v.toDate()); }
    DateEdit* m_edit;
};

class TimeBinding : public FieldBinding {
public:
    TimeBinding(Dataset& d, const Field& f, QTimeEdit* e) : FieldBinding(d, f, e), m_edit(e) {
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        e->setReadOnly(f.readOnly);
        QObject::connect(e, &QTimeEdit::timeChanged, this, [this](const QTime& t) { store(t); });
    }

protected:
    void load(const QVariant& v) override { m_edit->setTime(isNull(v) ? QTime(0, 0) : v.toTime()); }
    QTimeEdit* m_edit;
};

class MemoBinding : public FieldBinding {
public:
    MemoBinding(Dataset& d, const Field& f, QPlainTextEdit* e) : FieldBinding(d, f, e), m_edit(e) {
        e->setReadOnly(f.readOnly);
        e->setTabChangesFocus(true);
        if (f.fills) {
            e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        } else if (f.lines > 0) {
            e->setFixedHeight(e->fontMetrics().lineSpacing() * f.lines + 12);
        } else {
            e->setMaximumHeight(e->fontMetrics().lineSpacing() * 5 + 12);
        }
        QObject::connect(e, &QPlainTextEdit::textChanged, this,
                         [this] { store(textValue(m_edit->toPlainText())); });
    }

protected:
    void load(const QVariant& v) override { m_edit->setPlainText(formatValue(v, Format::Text)); }
    QPlainTextEdit* m_edit;
};

class ChoiceBinding : public FieldBinding {
public:
    ChoiceBinding(Dataset& d, const Field& f, QComboBox* e, bool typing) : FieldBinding(d, f, e), m_combo(e) {
        e->setEditable(typing);
        e->addItems(f.values);
        e->setEnabled(!f.readOnly);
        if (typing) {
            e->setInsertPolicy(QComboBox::NoInsert);
            const schema::Column* c = declared();
            const int length =
                f.maxLength > 0 ? f.maxLength : (c && c->type == schema::Type::Varchar ? c->length : 0);
            if (length > 0)
                LengthNotice::limit(e->lineEdit(), length, captionText());
            if (f.upperCase)
                raiseAsTyped(e->lineEdit());
            QObject::connect(e, &QComboBox::currentTextChanged, this, [this](const QString& t) {
                if (!m_field.upperCase || upperTurkish(t) == t)
                    store(textValue(t));
            });
        } else {
            QObject::connect(e, &QComboBox::activated, this,
                             [this] { store(textValue(m_combo->currentText())); });
        }
    }

protected:
    void load(const QVariant& v) override {
        const QString text = isNull(v) ? QString() : v.toString();
        if (m_combo->isEditable()) {
            m_combo->setEditText(text);
            return;
        }
        // A stored value that is no longer offered is still shown as it is, on its own row only.
        while (m_combo->count() > m_field.values.size())
            m_combo->removeItem(m_combo->count() - 1);
        int at = m_combo->findText(text);
        if (at < 0 && !text.isEmpty()) {
            m_combo->addItem(text);
            at = m_combo->count() - 1;
        }
        m_combo->setCurrentIndex(at);
    }
    QComboBox* m_combo;
};

class CheckBinding : public FieldBinding {
public:
    CheckBinding(Dataset& d, const Field& f, QCheckBox* e) : FieldBinding(d, f, e), m_box(e) {
        e->setEnabled(!f.readOnly);
        QObject::connect(e, &QCheckBox::clicked, this,
                         [this](bool on) { store(on ? QStringLiteral("True") : QStringLiteral("False")); });
    }

protected:
    void load(const QVariant& v) override { m_box->setChecked(v.toString() == QLatin1String("True")); }
    QCheckBox* m_box;
};

class PictureBinding : public FieldBinding {
public:
    PictureBinding(Dataset& d, const Field& f, PictureBox* e) : FieldBinding(d, f, e), m_box(e) {
        e->setReadOnly(f.readOnly);
        QObject::connect(e, &PictureBox::pictureChanged, this, [this] {
            const QByteArray bytes = m_box->storedBytes();
            store(bytes.isNull() ? QVariant() : QVariant(bytes));
        });
    }

protected:
    void load(const QVariant& v) override {
        m_box->setStoredBytes(isNull(v) ? QByteArray() : v.toByteArray());
    }
    PictureBox* m_box;
};

class PickerBinding : public FieldBinding {
public:
    PickerBinding(Dataset& d, const Field& f, PopupPicker* e) : FieldBinding(d, f, e), m_picker(e) {
        e->setCaptions(f.picker.captions);
        e->setLoader(f.picker.load);
        e->setValueColumn(f.picker.valueColumn);
        e->setReadOnly(f.readOnly);
        QObject::connect(e, &PopupPicker::textEdited, this,
                         [this](const QString& t) { store(textValue(t)); });
        if (f.picker.picked)
            QObject::connect(e, &PopupPicker::picked, this, f.picker.picked);
    }

protected:
    void load(const QVariant& v) override { m_picker->setText(formatValue(v, Format::Auto)); }
    PopupPicker* m_picker;
};

FieldBinding* makeBinding(Dataset& d, Messages& messages, const Field& f, QWidget* parent) {
    switch (f.editor) {
    case Editor::Text:
        return new TextBinding(d, f, new QLineEdit(parent));
    case Editor::Number:
        return new NumberBinding(d, f, new QLineEdit(parent), false);
    case Editor::Money:
        return new NumberBinding(d, f, new QLineEdit(parent), true);
    case Editor::Date:
        return new DateBinding(d, f, new DateEdit(parent));
    case Editor::Time:
        return new TimeBinding(d, f, new QTimeEdit(parent));
    case Editor::Memo:
        return new MemoBinding(d, f, new QPlainTextEdit(parent));
    case Editor::Choice:
        return new ChoiceBinding(d, f, new QComboBox(parent), false);
    case Editor::ChoiceTyping:
        return new ChoiceBinding(d, f, new QComboBox(parent), true);
    case Editor::Check:
        return new CheckBinding(d, f, new QCheckBox(parent));
    case Editor::Picture:
        return new PictureBinding(d, f, new PictureBox(messages, parent));
    case Editor::Picker:
        return new PickerBinding(d, f, new PopupPicker(parent));
    }
    return nullptr;
}
} // namespace

FormView::FormView(Dataset& dataset, Messages& messages, const QList<Field>& fields, int columns,
                   QWidget* parent)
    : QWidget(parent), m_enter(new EnterMovesFocus(this)) {
    columns = std::max(1, columns);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    int slot = 0; // caption/editor pair within the row
    QWidget* previous = nullptr;
    QHBoxLayout* shared = nullptr; // the cell of the previous editor, when a field stands beside it
    int fillingRow = -1;           // the row of a memo that takes the room the form is given
    for (int at = 0; at < fields.size(); ++at) {
        const Field& f = fields.at(at);
        FieldBinding* b = makeBinding(dataset, messages, f, this);
        QWidget* e = b->widget();
        if (f.width > 0)
            e->setFixedWidth(f.width);
        m_bindings.append(b);
        m_editors.insert(f.column, e);
        // Messages name a field by its caption; one without a caption by the name it was given (a
        // memo under its group's title) or by the caption of the field it stands beside.
        if (!f.caption.trimmed().isEmpty())
            dataset.setCaption(f.column, f.caption.trimmed());
        else if (!f.name.isEmpty())
            dataset.setCaption(f.column, f.name);
        else if (f.besidePrevious && at > 0 && !fields.at(at - 1).caption.trimmed().isEmpty())
            dataset.setCaption(f.column, fields.at(at - 1).caption.trimmed());
        const bool wide = f.editor == Editor::Memo || f.editor == Editor::Picture;
        const bool nextBeside = at + 1 < fields.size() && fields.at(at + 1).besidePrevious;
        if (f.besidePrevious && shared) {
            shared->addWidget(e, 1);
        } else {
            auto* label = new QLabel(f.caption, this);
            label->setBuddy(e);
            if (wide && slot > 0) {
                ++row;
                slot = 0;
            }
            label->setAlignment(Qt::AlignRight | (wide ? Qt::AlignTop : Qt::AlignVCenter));
            grid->addWidget(label, row, slot * 2);
            shared = nullptr;
            if (wide) {
                grid->addWidget(e, row, 1, 1, columns * 2 - 1,
                                f.editor == Editor::Picture ? Qt::AlignLeft : Qt::Alignment());
                if (f.editor == Editor::Memo && f.fills)
                    fillingRow = row;
                ++row;
            } else {
                if (nextBeside) {
                    shared = new QHBoxLayout;
                    shared->setSpacing(4);
                    shared->addWidget(e, 1);
                    grid->addLayout(shared, row, slot * 2 + 1);
                } else {
                    grid->addWidget(e, row, slot * 2 + 1);
                }
                if (++slot == columns) {
                    slot = 0;
                    ++row;
                }
            }
        }
        if (previous)
            setTabOrder(previous, e);
        previous = e;
        if (f.editor != Editor::Memo)
            m_enter->add(e);
        if (f.onEnter || f.onLeave)
            new FieldHooks(dataset, f, e);
        connect(&dataset, &Dataset::fieldChanged, b, [b](const QString& column) {
            if (column == b->field().column)
                b->show();
        });
        connect(&dataset, &Dataset::currentChanged, b, [b] { b->show(); });
        b->show();
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    // Check boxes and fixed-width editors stay beside their captions; the room is left after them.
    const bool noneGrows = std::all_of(fields.begin(), fields.end(), [](const Field& f) {
        return f.editor == Editor::Check || f.width > 0;
    });
    if (noneGrows)
        grid->setColumnStretch(columns * 2, 100);
    grid->setRowStretch(fillingRow >= 0 ? fillingRow : row + 1, 1);
}

FormView::~FormView() = default;

QWidget* FormView::editor(const QString& column) const {
    return m_editors.value(column);
}

QList<QWidget*> FormView::editors() const {
    QList<QWidget*> out;
    for (const FieldBinding* b : m_bindings)
        out.append(b->widget());
    return out;
}

void FormView::focusFirst() {
    for (QWidget* w : editors())
        if (w->isEnabled() && !w->property("readOnly").toBool() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

} // namespace ui
