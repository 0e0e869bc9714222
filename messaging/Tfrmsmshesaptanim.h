#pragma once
#include "ui/RecordScreen.h"

class Tdm;

// "Sms Hesabı Tanımlama": the SMS gateway accounts (SMSCONNECT). The senders use the first one.
// The password is masked while typed and shown, and the list beside the form leaves it out.
class Tfrmsmshesaptanim : public ui::RecordScreen {
    Q_OBJECT
public:
    Tfrmsmshesaptanim(Tdm& dm, QWidget* parent = nullptr);

protected:
    // Shows the number the new account will most likely get; the save claims the real one.
    void onNew() override;
};
