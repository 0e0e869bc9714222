#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

#include <functional>

class Tdm;

// "Stok Sorgula", the stock list screen, on the kit's filter screen: the filter fields and "Rapor
// Al", which prints the list of the session's ReportMode (the balance lists after rebuilding this
// workstation's TEMPSTOK rows off the window's thread; which fields a list takes is the list's, see
// StockReports) and closes the screen. The fields: TARIH1/TARIH2, MUSTERI (the customer's name, F4
// finds the customer), URUNID (a card number, from the product popup, its name in URUNADI beside
// it), CINSI, MODEL, MARKA, GEL (the firm's title, from its popup) and, for the expiry list, GUN.
class Tfrmstoksorgula : public ui::FilterScreen {
    Q_OBJECT
public:
    explicit Tfrmstoksorgula(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    void setCustomerChooser(std::function<int()> chooser) { m_chooseCustomer = std::move(chooser); }
    void RaporAl();
    // A card row of the product popup (BARKODU, STOKKODU, STOKADI, MARKA, MODEL, SNO, CINSI).
    void pickProduct(const db::Row& card);
    void chooseCustomer();

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
    std::function<int()> m_chooseCustomer;
};
