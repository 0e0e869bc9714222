#pragma once
#include "treatments/TreatmentRules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

namespace ui {
class DateEdit;
class PopupPicker;
} // namespace ui

// "Seans Oluşturma İşlemi": collects a course of sessions (first date, count, interval, service,
// practitioner, price of one session with VAT, discount and currency, points, length, payment
// state) and hands it back as a plan. It writes nothing to the database; the treatment screen that
// opened it creates the lines. Closed without "Seans Oluştur", the plan has no sessions.
class Tfrmtaksit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtaksit(Tdm& dm, QWidget* parent = nullptr);

    // The boxes, for the keyboard and the tests.
    ui::DateEdit* firstDateBox() const { return m_firstDate; }
    QLineEdit* countBox() const { return m_count; }
    QLineEdit* intervalBox() const { return m_interval; }
    ui::PopupPicker* serviceBox() const { return m_service; }
    QComboBox* staffBox() const { return m_staff; }
    QLineEdit* unitPriceBox() const { return m_unitPrice; }
    QComboBox* currencyBox() const { return m_currency; }
    QLineEdit* rateBox() const { return m_rate; }
    QLineEdit* pointsBox() const { return m_points; }
    QLineEdit* minutesBox() const { return m_minutes; }
    QLineEdit* vatBox() const { return m_vat; }
    QLineEdit* discountBox() const { return m_discount; }
    QLineEdit* totalBox() const { return m_total; }
    QComboBox* paymentBox() const { return m_payment; }

    // "Seans Oluştur": checks the whole-number boxes, hands the plan over and closes. False (the
    // dialog stays open, nothing handed over) when a box holds what it cannot.
    bool createSessions();
    // The plan handed over by "Seans Oluştur"; one of no sessions while none was.
    treatments::Plan plan() const { return m_handedOver ? m_plan : treatments::Plan{}; }
    // The name of the service last picked: the plan's service name (empty for one typed by hand).
    QString pickedServiceName() const { return m_plan.serviceName; }
    // The recalculation of one session's amount, run by every change of "Seans Tutar", "Kdv",
    // "İndirim" and the currency.
    void recalculate();

private:
    void loadLists();
    void pickService(const QList<QVariant>& row);

    Tdm& m_dm;
    treatments::Plan m_plan;
    bool m_handedOver = false;
    ui::DateEdit* m_firstDate;
    QLineEdit* m_count;
    QLineEdit* m_interval;
    ui::PopupPicker* m_service;
    QComboBox* m_staff;
    QLineEdit* m_unitPrice;
    QComboBox* m_currency;
    QLineEdit* m_rate;
    QLineEdit* m_points;
    QLineEdit* m_minutes;
    QLineEdit* m_vat;
    QLineEdit* m_discount;
    QLineEdit* m_total;
    QComboBox* m_payment;
    QPushButton* m_create;
};
