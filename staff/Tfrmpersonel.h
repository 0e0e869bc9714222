#pragma once
#include "staff/StaffScreen.h"

class QLineEdit;

// "Kullanıcı Kayıt Ekranı": the accounts that log in (PERSONEL), with their photo.
//
// "Parola" is masked and starts empty on every row: the stored password is never read into the
// screen. A typed password is stored in its hashed form when the row is saved, in the same unit of
// work; an empty field keeps the stored one.
class Tfrmpersonel : public staff::StaffScreen {
    Q_OBJECT
public:
    explicit Tfrmpersonel(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }

protected:
    QString validate() override;

private:
    void placePasswordField();
    void passwordTyped();

    QLineEdit* m_password = nullptr;
    QString m_pendingHash; // the stored form of the typed password, for the saving unit
};
