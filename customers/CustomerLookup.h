#pragma once

class QWidget;
class Tdm;

// The customer lookup every screen uses to pick a customer: shows "Kayıt Arama İşlemi" modally and
// returns the chosen customer's KART.SIRA, or 0 when the window was closed without a choice (or
// Enter was pressed on an empty list). The caller stores the result in CustomerId.
int ChooseCustomer(Tdm& dm, QWidget* parent = nullptr);
