#pragma once
#include "ui/TypeAheadLookup.h"

class Tdm;

// "Stok Arama Ekranı": the product lookup, the kit's lookup over the cards, read a page at a time.
// The rows start by product code, typed text searching it; a click on another column orders by that
// column's index ("Cinsi" counts as "Sıra No"). Enter, a double-click or the button beside
// "Aranan Kayıt :" chooses; the lookup returns the card's SNO, or 0.
class Tfrmstokarama : public ui::TypeAheadLookup {
    Q_OBJECT
public:
    explicit Tfrmstokarama(Tdm& dm, QWidget* parent = nullptr);
};

// Runs the product lookup; the chosen card's SNO or 0.
qint64 ChooseProduct(Tdm& dm, QWidget* parent = nullptr);
