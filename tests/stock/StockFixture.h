/*
 * Fills the stock tables with plain SQL so that a screen test starts from rows it knows, without
 * going through the screens' own save code. A test describes a row as a Card or Line aggregate,
 * naming just the fields it cares about, and hands it to the matching insert method; defaults
 * supply the rest. Inserts run one by one, or as one unit inside writeTogether().
 */
#pragma once
#include "tests/support/DmFixture.h"

#include <QDate>
#include <QVariant>

// Product cards, groups and movement lines written straight into a fresh database.
struct StockFixture : DmFixture {
    // Many rows in one commit: the exec() calls inside body join its unit.
    void writeTogether(const std::function<void()>& body) {
        // A failed unit ends the whole test program through qFatal, so no test goes on without its
        // rows.
        const db::Outcome o = db::runUnit(dm->database(), [&](db::Work&) { body(); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    // Tests fill this with designated initialisers, which must follow declaration order, so moving
    // a field breaks their build.
    struct Card {
        qint64 sno;
        QString code;
        QString name;
        QVariant minimum = {};
        QString brand = {};
        QString model = {};
        QString barcode = {};
        QString kind = {};
        QVariant expiry = {};
        QString cardType = QStringLiteral("Ürün Kartı");
        QString group = {};
        double buy = 0;
        double sell = 0;
        double vat = 18;
    };
    // The group lands in GRUP_ADI alone, so a test that needs GRUP_KOD sets it itself. ONAY_KODU
    // is derived: code K1 gives "SNK1".
    void card(const Card& c) {
        exec(QStringLiteral(
                 "INSERT INTO STOKKART (SNO, STOKKODU, STOKADI, MINIMUM, MARKA, MODEL, BARKODU, CINSI, "
                 "SONKUL_TARIHI, FIRMA, GRUP_ADI, FIYAT_ALIS, FIYAT_SATIS1, KDV, ONAY_KODU, BIRIMI, "
                 "KAYDEDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Adet', 'Yeni')"),
             {c.sno, c.code, c.name, c.minimum, c.brand, c.model, c.barcode, c.kind, c.expiry, c.cardType,
              c.group, c.buy, c.sell, c.vat, QStringLiteral("SN") + c.code});
    }
    struct Line {
        QVariant product; // URUNID
        QString movement; // "Giriş" / "Çıkış"
        double quantity = 1;
        double price = 0;
        double amount = 0;
        // A fixed day keeps the rows the same whenever the tests run.
        QDate day = QDate(2026, 3, 1);
        QString customer = {}; // CINSI
        QString firm = {};     // GEL
        QString name = {};
        QString operation = {};
        QString kind = {}; // ISLEMTURU
        double vat = 0;
        double discount = 0;
        QString brand = {};
        QString model = {};
    };
    // Without an operation, "Giriş" gets the incoming text and any other movement the outgoing
    // one. An empty customer or firm is bound as a null value. URUNKODU receives the product
    // number as text, so product 1 gives "1" and not the card's code.
    void line(const Line& l) {
        const bool in = l.movement == QStringLiteral("Giriş");
        exec(QStringLiteral("INSERT INTO STOKHAREKETLERI (URUNID, ISLEMTIPI, ISLEMAD, MIKTAR, FIYATI, TUTAR, "
                            "TARIHI, CINSI, GEL, URUNAD, ISLEMTURU, KDV, ISKONTO, BIRIMI, ODEMESEKLI, "
                            "URUNKODU, MARKA, MODEL) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TL', 'Nakit', ?, ?, ?)"),
             {l.product, l.movement,
              l.operation.isEmpty()
                  ? (in ? QStringLiteral("Ürün Giriş İşlemi") : QStringLiteral("Ürün Çıkış İşlemi"))
                  : l.operation,
              l.quantity, l.price, l.amount, l.day, l.customer.isEmpty() ? QVariant() : QVariant(l.customer),
              l.firm.isEmpty() ? QVariant() : QVariant(l.firm), l.name, l.kind, l.vat, l.discount,
              l.product.toString(), l.brand, l.model});
    }
    // Nothing links number, parent and code here; the caller keeps them consistent. The tests give
    // a top group its own number as parent.
    void group(qint64 number, const QString& parent, const QString& name, const QString& code) {
        exec(QStringLiteral("INSERT INTO TANIMLAR (SIRANO, TANIMNO, TANIM, KOD) VALUES (?, ?, ?, ?)"),
             {number, parent, name, code});
    }
};
