#pragma once
#include "consent/ConsentRules.h"

#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Tdm;

namespace consent {

// The customer card's group "İzinler ve Açık Rıza": for each message channel (SMS, e-posta, arama)
// and for health data the current state with its date, source and user, and a line to record a
// change (new state, source, "Kaydet") that starts on the current state; under them the history of
// every change, newest first. Every change is a new consent row; "Kaydet" with nothing changed
// records nothing; "Ret" can always be recorded, by any user. The card calls setCustomer whenever its current
// customer changes (0 for a card not saved yet, which disables the group).
class ConsentGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ConsentGroup(Tdm& dm, QWidget* parent = nullptr);

    void setCustomer(int customer);
    int customer() const { return m_customer; }
    // Re-reads the states from the database.
    void refresh();

    // Records the change chosen on the channel's line; false (and a message) when it cannot.
    bool recordChosen(Channel channel);

    // What prints a consent form for the customer: the commercial-message form for the message
    // channels, the information notice with explicit consent for health data. The print preview of
    // the form unless set otherwise (tests record the calls instead).
    using FormPrinter = std::function<void(int customer, Channel channel)>;
    void setFormPrinter(FormPrinter printer) { m_printForm = std::move(printer); }

    // The widgets of one line, for the card's tab order and for tests.
    struct Line {
        Channel channel;
        QLabel* state;
        QLabel* detail;
        QComboBox* newState;
        QComboBox* source;
        QPushButton* save;
    };
    const QList<Line>& lines() const { return m_lines; }
    const Line* line(Channel channel) const;
    QLineEdit* noteEdit() const { return m_note; }
    QTableWidget* historyTable() const { return m_history; }
    QPushButton* printCommercialButton() const { return m_printCommercial; }
    QPushButton* dumpButton() const { return m_dump; }
    QPushButton* anonymiseButton() const { return m_anonymise; }

    // Asks for a folder through the messages (the documents folder proposed), writes the customer's
    // data dump (PDF and JSON) into it and says where.
    bool dumpPersonalData();
    // Anonymises the customer's card after the question; the card re-reads its row on anonymised().
    bool anonymisePersonalData();
    QPushButton* printHealthButton() const { return m_printHealth; }

Q_SIGNALS:
    // A change was recorded.
    void changed(int customer, consent::Channel channel);
    // The customer's card was anonymised: the card re-reads its row.
    void anonymised(int customer);

private:
    Tdm& m_dm;
    int m_customer = 0;
    QList<Line> m_lines;
    QLineEdit* m_note;
    QTableWidget* m_history;
    QPushButton* m_printCommercial;
    QPushButton* m_printHealth;
    QPushButton* m_dump;
    QPushButton* m_anonymise;
    FormPrinter m_printForm;
};

// The notice of the pre-interview pages and of the customer's photo: shown while no explicit
// consent to process health data is recorded for the customer. It informs; it never blocks.
class HealthConsentNotice : public QLabel {
    Q_OBJECT
public:
    explicit HealthConsentNotice(Tdm& dm, QWidget* parent = nullptr);
    // Reads the customer's health-data consent and shows or hides the notice; 0 hides it.
    void setCustomer(int customer);
    // True while the customer has no recorded explicit consent (whether or not the notice is shown).
    bool consentMissing() const { return m_missing; }
    static QString noticeText();

private:
    Tdm& m_dm;
    bool m_missing = false;
};

} // namespace consent
