#pragma once
#include <QObject>

class QWidget;

// Makes Enter move to the next field of a dialog (FocusNextOnEnter); on a button Enter presses it.
// Installed on the dialog, it sees the keys before the dialog's default-button handling.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QWidget* form);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
};
