#pragma once
#include "stock/StockRules.h"
#include "ui/RecordScreen.h"

#include <functional>

class QLineEdit;
class Tdm;

// The one engine of the purchase and the sale screens: a product movement line (STOKHAREKETLERI)
// of one direction per transaction, its history grid, the counterparty and product pickers, the
// barcode reader's field and the line amount. What differs is the direction's data.
class StockLineScreen : public ui::RecordScreen {
    Q_OBJECT
public:
    StockLineScreen(Tdm& dm, const stock::StockDirection& direction, QWidget* parent = nullptr);

    const stock::StockDirection& direction() const { return m_direction; }
    QLineEdit* barcodeEdit() const { return m_barcode; }
    ui::DataGrid* history() const { return m_history; }

    // The counterparty chosen in its list: a firm row (CARIKODU, UNVANI, ADI, SOYADI, BLRSKODU) on
    // the purchase screen, a customer number on the sale screen.
    void pickFirm(const db::Row& firm);
    void pickCustomer(qint64 customer);
    // The sale screen's customer lookup (the program's customer lookup unless set): returns the
    // chosen KART.SIRA or 0.
    void setCustomerChooser(std::function<int()> chooser) { m_chooseCustomer = std::move(chooser); }
    void chooseCustomer();
    // A card row (LineStore's card columns) copied into the line.
    void pickProduct(const db::Row& card);
    // Looks the barcode field's text up and copies the card it names.
    void readBarcode();
    void openCards();
    // Sets the session's ReportMode and opens the stock list screen for it.
    void openReport(int mode);

protected:
    QString validate() override;
    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    void lineChanged(const QString& column);
    QString belowZeroRefusal();
    QList<ui::MenuItem> reportMenu();
    void focusColumn(const QString& column);
    void focusNewLine(); // the counterparty (purchase) or the barcode field (sale)

    Tdm& m_dm;
    const stock::StockDirection& m_direction;
    QLineEdit* m_barcode;
    ui::DataGrid* m_history = nullptr;
    std::function<int()> m_chooseCustomer;
    QString m_lastBarcode; // read already: leaving the field after Enter reads it once
    bool m_opened = false;
};

// "Ürün Alım İşlemi": products bought from a firm.
class Tfrmstokgiris : public StockLineScreen {
    Q_OBJECT
public:
    explicit Tfrmstokgiris(Tdm& dm, QWidget* parent = nullptr);
};

// "Ürün Satış İşlemi": products sold to a customer.
class Tfrmstokcikis : public StockLineScreen {
    Q_OBJECT
public:
    explicit Tfrmstokcikis(Tdm& dm, QWidget* parent = nullptr);
};
