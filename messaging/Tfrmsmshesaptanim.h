#pragma once
#include "ui/RecordScreen.h"

#include <QSslCertificate>

class QLabel;
class QLineEdit;
class Tdm;

// "Sms Hesabı Tanımlama": the SMS gateway accounts (SMSCONNECT). The senders use the first one.
// The password is masked and starts empty: the stored one is never read into the screen; a typed
// one is sealed for every workstation when the row is saved (SIFRE keeps no clear text), and an
// empty field keeps the stored one. Under the form: whether this workstation holds the password,
// and how the account's gateway is reached, with a warning when it is plain HTTP.
class Tfrmsmshesaptanim : public ui::RecordScreen {
    Q_OBJECT
public:
    Tfrmsmshesaptanim(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }
    QLabel* passwordState() const { return m_passwordState; }
    QLabel* connection() const { return m_connection; }
    // Authorities trusted for HTTPS beside the system's, for the connection line (tests).
    QList<QSslCertificate> extraCertificates;
    // Finds again how the current account's gateway is reached (off the window's thread).
    void showConnection();

protected:
    // Shows the number the new account will most likely get; the save claims the real one.
    void onNew() override;
    QString validate() override;

private:
    void passwordTyped();
    void showPasswordState();
    Tdm& m_dm;
    QLineEdit* m_password;
    QLabel* m_passwordState;
    QLabel* m_connection;
    int m_probe = 0; // the latest probe; an older one's answer is dropped
};
