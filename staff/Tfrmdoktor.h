#pragma once
#include "staff/StaffScreen.h"

// "Personel Kayıt Ekranı": the practitioners and staff (DOKTORTANIM). "Randevu Verilebilsin"
// (HESAPNO, "True"/"False") makes a practitioner a resource of the appointment calendar; a new row
// starts on "False", so a practitioner saved without touching the tick stores "False" too. A row
// needs a group and a name.
class Tfrmdoktor : public staff::StaffScreen {
    Q_OBJECT
public:
    explicit Tfrmdoktor(Tdm& dm, QWidget* parent = nullptr);

protected:
    QString validate() override;
    void onNew() override;
};
