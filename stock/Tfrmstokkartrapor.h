#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

class QComboBox;
class Tdm;

// "Stok Sorgula", the card-list report screen (tab "Sorgulama İşlemi"), on the kit's filter screen:
// the card filters (the number and expiry ranges when both ends are filled, the texts equal) and
// "Rapor Al", which prints the card list of the session's ReportMode (1 to 7) and closes. "Kart
// Tipi" opens at "Ürün Kartı".
class Tfrmstokkartrapor : public ui::FilterScreen {
    Q_OBJECT
public:
    explicit Tfrmstokkartrapor(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    void RaporAl();
    // A card of the name popup (STOKADI, MARKA, MODEL, BARKODU, CINSI) fills those fields.
    void pickCard(const db::Row& card);
    QComboBox* cardTypeCombo() const;

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
};
