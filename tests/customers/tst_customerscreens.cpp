/*
 * Renders the customer screens with sample data and saves one PNG per view into SCREENSHOT_DIR.
 * Each test fills a fresh fixture as needed, brings a screen into the wanted state and hands it to
 * shoot, which shows it, saves it and reads the file back. The state has to be set before shoot,
 * because the picture is taken as soon as the window is exposed.
 */
#include "CustomerFixture.h"
#include "customers/Tfrmaktar.h"
#include "customers/Tfrmkart.h"
#include "customers/Tfrmkartarama.h"
#include "ui/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

namespace {
// SCREENSHOT_DIR has to be a string literal, because the preprocessor result is joined with "/" at
// compile time. mkpath creates missing parent folders and also succeeds when the folder is already
// there.
QString shotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + name;
}

// Adds six customers numbered 1 to 6 with codes K-100 to K-105, two of them without an identity
// number. Customer 1 alone gets contact details, charges and a movement, so the card and its
// history have something to show.
void seed(CustomerFixture& f) {
    const QList<QStringList> customers = {{"AYŞE", "YILMAZ", "12345678901"},
                                          {"MEHMET", "ÖZTÜRK", "23456789012"},
                                          {"ŞÜKRÜ", "ÇELİK", ""},
                                          {"İSMAİL", "GÜNEŞ", "34567890123"},
                                          {"ÇAĞLA", "KILIÇ", ""},
                                          {"IŞIL", "ŞAHİN", "45678901234"}};
    for (int i = 0; i < customers.size(); ++i)
        f.addCustomer(i + 1, customers.at(i).at(0), customers.at(i).at(1), customers.at(i).at(2),
                      QStringLiteral("K-%1").arg(100 + i));
    f.exec(QStringLiteral("UPDATE KART SET EVCEP = '5321234567', EVIL = 'Ankara', EVILCE = 'Çankaya', "
                          "E_MAIL = 'ayse@ornek.com', DOGUMTARIHI = '1985-04-12', UNVANI = 'Zeynep Hanım', "
                          "OZEL_KODU3 = 'ALTIN', ISUNVAN = 'Kadın' WHERE SIRA = 1"));
    f.addCharge(1, QDate(2024, 3, 1), QStringLiteral("Koltuk altı lazer"), 1250);
    f.addCharge(1, QDate(2024, 3, 15), QStringLiteral("Bacak lazer"), 2400.5);
    f.addMovement(1, QDate(2024, 3, 1), QStringLiteral("Nemlendirici krem"), 2, 340);
}

// Shows the widget, saves its picture and checks it is the widget's size and not blank.
void shoot(QWidget* w, const QString& name) {
    w->show();
    // The window must be exposed first, since before that its layout and painting may not be
    // complete. A failing QVERIFY in this helper returns from shoot only; the calling test carries
    // on with its next statement.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString path = shotPath(name);
    QVERIFY(ui::saveScreenshot(w, path));
    const QImage shot(path);
    QVERIFY(!shot.isNull());
    // Widget sizes are in logical pixels and the image is in device pixels. At a ratio of 2, an
    // 800 by 600 widget must give a 1600 by 1200 picture.
    QCOMPARE(shot.size(), w->size() * w->devicePixelRatio());
}
} // namespace

class CustomerScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customerCard();
    void customerCardHistory();
    void customerLookup();
    void dataTransfer();
};

// Takes two pictures of the same card: first as it opens, then with the sub-page at index 2
// selected.
void CustomerScreens::customerCard() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    shoot(&card, QStringLiteral("Tfrmkart.png"));
    card.subPages()->setCurrentIndex(2);
    shoot(&card, QStringLiteral("Tfrmkart-anket1.png"));
}

void CustomerScreens::customerCardHistory() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.pages()->setCurrentIndex(Tfrmkart::HistoryPage);
    shoot(&card, QStringLiteral("Tfrmkart-hareketler.png"));
}

// The search text is set in one step before the dialog is shown, without key events.
void CustomerScreens::customerLookup() {
    CustomerFixture f;
    seed(f);
    Tfrmkartarama lookup(*f.dm);
    lookup.searchEdit()->setText(QStringLiteral("ş"));
    shoot(&lookup, QStringLiteral("Tfrmkartarama.png"));
}

// No customers are seeded and the transfer is never started; the boxes are filled only for the
// picture. Each filled box has two lines, one for each name.
void CustomerScreens::dataTransfer() {
    CustomerFixture f;
    Tfrmaktar screen(*f.dm);
    screen.box(customers::TransferBox::FullName)->setPlainText(QStringLiteral("AYŞE KAYA\nMEHMET ÖZTÜRK"));
    screen.box(customers::TransferBox::Group)->setPlainText(QStringLiteral("ALTIN\nGÜMÜŞ"));
    screen.box(customers::TransferBox::Mobile)->setPlainText(QStringLiteral("05321234567\n05339876543"));
    screen.box(customers::TransferBox::BirthDate)->setPlainText(QStringLiteral("05.03.1980\n12.11.1975"));
    shoot(&screen, QStringLiteral("Tfrmaktar.png"));
}

QTEST_MAIN(CustomerScreens)
#include "tst_customerscreens.moc"
