#pragma once
#include "ui/TypeAheadLookup.h"

class Tdm;

// "Cari Kayıt Arama İşlemi": every firm account, found by typing on the grid; returns the chosen
// account's number (BLRSKODU), 0 when the user leaves without choosing.
class Tfrmcarisorgu : public ui::TypeAheadLookup {
    Q_OBJECT
public:
    explicit Tfrmcarisorgu(Tdm& dm, QWidget* parent = nullptr);
};

// Runs the account lookup modally: the chosen account's number, or 0.
int ChooseAccount(Tdm& dm, QWidget* parent);
