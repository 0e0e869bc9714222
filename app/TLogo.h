#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

// Login dialog: user name and password from PERSONEL, then the institution chooser.
class TLogo : public QDialog {
    Q_OBJECT
public:
    explicit TLogo(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QComboBox* languageBox() const { return m_language; }
    QComboBox* connectionBox() const { return m_connection; }
    QPushButton* loginButton() const { return m_login; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* serverButton() const { return m_server; }

    // The check behind "Giriş" without the dialogs: true when the pair logs in; fills UserFullName.
    static bool checkLogin(Tdm& dm, const QString& user, const QString& password);

public Q_SLOTS:
    void login();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openServerDialog();
    Tdm& m_dm;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QComboBox* m_language;
    QComboBox* m_connection;
    QPushButton* m_server;
    QPushButton* m_login;
    QPushButton* m_close;
    bool m_succeeded = false;
};
