#pragma once
#include "messaging/WorkListScreen.h"

#include <QDate>

class QCheckBox;
class QLabel;
namespace ui {
class DateEdit;
}

// "Randevu Hatırlatma İşlemi": the appointments with a label colour of the day the desk chooses
// (tomorrow unless it chooses another), each with its reminder text, sent through the account's own
// gateway.
class Tfrmtaksitsms : public messaging::WorkListScreen {
    Q_OBJECT
public:
    Tfrmtaksitsms(Tdm& dm, QWidget* parent = nullptr);

    void listAppointments(); // "Randevusu Hatırlatılacak Hastaları Listele" (also on opening)
    void send();             // "Toplu Sms Gönder"
    QLabel* countLine() const { return m_count; }
    // "Randevu Tarihi": the day whose appointments are listed; empty until the first listing,
    // which proposes the day after today.
    ui::DateEdit* dayField() const { return m_day; }
    // Whether this workstation queues the next day's reminders by itself at the set hour.
    QCheckBox* automatic() const { return m_automatic; }
    // Today as the screen sees it; tests set another day.
    QDate today = QDate::currentDate();

protected:
    void showEvent(QShowEvent* event) override;
    void listChanged() override;

private:
    QLabel* m_count;
    ui::DateEdit* m_day;
    QCheckBox* m_automatic;
    bool m_opened = false;
};
