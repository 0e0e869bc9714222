#pragma once
#include "messaging/WorkListScreen.h"

#include <QDate>

class QLabel;

// "Randevu Hatırlatma İşlemi": tomorrow's appointments with a label colour, each with its reminder
// text, sent through the account's own gateway.
class Tfrmtaksitsms : public messaging::WorkListScreen {
    Q_OBJECT
public:
    Tfrmtaksitsms(Tdm& dm, QWidget* parent = nullptr);

    void listAppointments(); // "Randevusu Hatırlatılacak Hastaları Listele" (also on opening)
    void send();             // "Toplu Sms Gönder"
    QLabel* countLine() const { return m_count; }
    // Today as the screen sees it; tests set another day.
    QDate today = QDate::currentDate();

protected:
    void showEvent(QShowEvent* event) override;
    void listChanged() override;

private:
    QLabel* m_count;
    bool m_opened = false;
};
