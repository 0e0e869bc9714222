#pragma once
#include "operations/OperationFilter.h"

#include <QStringList>
#include <QWidget>

class Messages;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace ui {
class DateEdit;
class EnterMovesFocus;
} // namespace ui

namespace operations {

// The kinds of treatment offered by the kind boxes, as the search and the reports list them.
QStringList searchKinds();
QStringList reportKinds();

// The "Sırala" entries, in LineOrder's order.
QStringList orderCaptions();

// The filter boxes the operation search and the transaction reports share, laid out in a form:
// the date range, customer number, identity number, names, kind, service, practitioner, the
// amount range and the order; the search adds its own lists (payment method, currency, result).
// Text boxes take at most what their column holds.
class FilterBoxes : public QWidget {
    Q_OBJECT
public:
    FilterBoxes(Messages& messages, const QStringList& kinds, QWidget* parent = nullptr);

    // Reads the boxes; false (with a warning naming the box) when a date box or an amount box
    // holds a text that is no date or no number. What was typed stays.
    bool read(OperationFilter* filter, LineOrder* order) const;

    QFormLayout* form() const { return m_form; }
    ui::EnterMovesFocus* enterMovesFocus() const { return m_enter; }
    ui::DateEdit* fromDate() const { return m_from; }
    ui::DateEdit* toDate() const { return m_to; }
    QLineEdit* customerNumber() const { return m_customer; }
    QLineEdit* identityNumber() const { return m_identity; }
    QLineEdit* name() const { return m_name; }
    QLineEdit* surname() const { return m_surname; }
    QComboBox* kind() const { return m_kind; }
    QLineEdit* service() const { return m_service; }
    QComboBox* practitioner() const { return m_practitioner; }
    QLineEdit* amountFrom() const { return m_amountFrom; }
    QLineEdit* amountTo() const { return m_amountTo; }
    QComboBox* order() const { return m_order; }
    // The search's own lists, when added.
    void addSearchLists();
    QComboBox* paymentMethod() const { return m_payment; }
    QComboBox* currency() const { return m_currency; }
    QComboBox* result() const { return m_result; }
    // Fills the practitioner list (an empty entry first).
    void setPractitioners(const QStringList& names);

private:
    Messages& m_messages;
    QFormLayout* m_form;
    ui::EnterMovesFocus* m_enter;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QLineEdit* m_customer;
    QLineEdit* m_identity;
    QLineEdit* m_name;
    QLineEdit* m_surname;
    QComboBox* m_kind;
    QLineEdit* m_service;
    QComboBox* m_practitioner;
    QLineEdit* m_amountFrom;
    QLineEdit* m_amountTo;
    QComboBox* m_order;
    QComboBox* m_payment = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_result = nullptr;
};

} // namespace operations
