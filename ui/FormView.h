#pragma once
#include "session/Messages.h"
#include "ui/Field.h"

#include <QHash>
#include <QWidget>

namespace ui {

class Dataset;
class EnterMovesFocus;
class FieldBinding;

// Lays out a table of fields as captions and editors in aligned columns and binds every editor to
// its dataset column: the editors show the current row, and what the user types goes into the
// dataset (Browse becomes Edit). Enter moves to the next editor, wrapping from the last to the
// first (not in memo fields). Text editors take the column's declared length as their limit and
// say so when it holds a key back; number editors keep what is typed and refuse, naming the field,
// what the column cannot hold (letters, a fraction in a whole number, a number too large).
class FormView : public QWidget {
    Q_OBJECT
public:
    // columns: how many caption/editor pairs side by side; memo and picture fields take a full row.
    FormView(Dataset& dataset, Messages& messages, const QList<Field>& fields, int columns = 1,
             QWidget* parent = nullptr);
    ~FormView() override;

    QWidget* editor(const QString& column) const; // QLineEdit, QComboBox, DateEdit, PictureBox, ...
    QList<QWidget*> editors() const;              // in tab order
    EnterMovesFocus* enterMovesFocus() const { return m_enter; }
    void focusFirst();

private:
    QList<FieldBinding*> m_bindings;
    QHash<QString, QWidget*> m_editors;
    EnterMovesFocus* m_enter;
};

} // namespace ui
