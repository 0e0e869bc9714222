#pragma once
#include "messaging/HistoryModel.h"
#include "session/DeskSecrets.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class Tdm;
namespace ui {
class DateEdit;
}

// "SMS Geçmişi": every message of the outbox, newest first, with the filters on the days it was
// queued, a customer, its state and the screen it came from; "Başarısızları Yeniden Gönder" sends
// the failed messages of the list again.
class Tfrmsmsgecmis : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsmsgecmis(Tdm& dm, QWidget* parent = nullptr);

    bool list();           // "Listele" (also on opening)
    void chooseCustomer(); // "Müşteri Seç"
    void clearCustomer();
    void sendFailedAgain(); // "Başarısızları Yeniden Gönder"

    messaging::HistoryModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    ui::DateEdit* fromField() const { return m_from; }
    ui::DateEdit* toField() const { return m_to; }
    QComboBox* stateField() const { return m_state; }
    QComboBox* screenField() const { return m_screen; }
    QLineEdit* customerField() const { return m_customerName; }
    QLabel* countLine() const { return m_count; }

    // The customer lookup (tests answer with a card number; 0 chooses nothing).
    std::function<int()> askCustomer;
    deskSecrets::Ask askPassword;
    QDate today = QDate::currentDate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<messaging::outbox::HistoryFilter> filter();
    Tdm& m_dm;
    messaging::HistoryModel* m_model;
    QTableView* m_grid;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QComboBox* m_state;
    QComboBox* m_screen;
    QLineEdit* m_customerName;
    QLabel* m_count;
    QPlainTextEdit* m_reply;
    int m_customer = 0;
    QString m_customerMobile;
    bool m_opened = false;
};
