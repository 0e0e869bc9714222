#pragma once
#include "ui/TypeAheadLookup.h"

class Tdm;

// "Kayıt Arama İşlemi": the customer lookup, the kit's lookup over the customer list in CARIKODU
// order, read a page at a time, with the search field " Tc Ad Soyad Arama" over identity number,
// first name and surname (searched once typing pauses, the total counted behind it). Enter in the
// search field or a double-click on a row chooses the current row; closing chooses nothing.
// ChooseCustomer (CustomerLookup.h) is the way to run it.
class Tfrmkartarama : public ui::TypeAheadLookup {
    Q_OBJECT
public:
    explicit Tfrmkartarama(Tdm& dm, QWidget* parent = nullptr);

    // KART.SIRA of the chosen customer; 0 until a choice is made.
    int chosen() const { return int(ui::TypeAheadLookup::chosen()); }
};
