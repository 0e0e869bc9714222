/*
 * Drives the product card screen and the group tree screen through their real widgets and actions,
 * then checks the result in the dataset, the recorded messages and the database. Each test builds
 * its own fixture, seeds rows before the screen reads them, and only then types, picks or triggers
 * commands. Questions and file dialogs are answered by the fixture's recorder, so an answer has to
 * be queued before the action that asks for it. Group numbers, parents and dotted codes tie the
 * tree tests together.
 */
#include "stock/Tfrmstokkart.h"
#include "stock/Tfrmzimmet.h"
#include "tests/stock/StockFixture.h"
#include "tests/ui/Typing.h"
#include "ui/Texts.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using ui::Command;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
const QString kRequired = QStringLiteral("Lütfen Ürün Adı ve kodu Alanını Boş Geçmeyiniz!");

// Finds a node by the number in column 1 and makes it current, which the sub-group and delete
// commands work from. The walk covers nested nodes as well as top ones.
void selectNode(Tfrmzimmet& s, qint64 number) {
    for (QTreeWidgetItemIterator it(s.tree()); *it; ++it)
        if ((*it)->text(1) == QString::number(number)) {
            s.tree()->setCurrentItem(*it);
            return;
        }
    // QFAIL returns from this helper only; the calling test is marked failed but still runs its
    // next line.
    QFAIL("no such node");
}
} // namespace

class CardScreens : public QObject {
    Q_OBJECT
private slots:
    void emptyTableStartsANewCard() {
        StockFixture f;
        // Declared after the fixture, so the screen is destroyed before the data module it was
        // given.
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        const ui::Dataset& d = s.dataset();
        QCOMPARE(d.state(), ui::Dataset::State::Insert);
        QCOMPARE(d.value("SNO").toLongLong(), 1);
        QCOMPARE(d.value("STOKKODU").toString(), QStringLiteral("1"));
        QCOMPARE(d.value("BIRIMI").toString(), QStringLiteral("Adet"));
        QCOMPARE(d.value("KAYDEDEN").toString(), QStringLiteral("Yeni"));
        QCOMPARE(d.value("FIRMA").toString(), QStringLiteral("Ürün Kartı"));
        QCOMPARE(d.value("KAYIT_TARIHI").toDate(), QDate::currentDate());
        QCOMPARE(s.statusTexts().value(1), QStringLiteral("Ürün Kodu : 1"));
    }

    // The next number is the highest plus one. With 1, 2 and 5 stored it is 6, where the first gap
    // would give 3 and a row count 4.
    void newCardFollowsTheHighestNumber() {
        StockFixture f;
        for (int n : {1, 2, 5})
            f.card({.sno = n, .code = QString::number(n), .name = QStringLiteral("Ürün %1").arg(n)});
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        s.action(Command::New)->trigger();
        QCOMPARE(s.dataset().value("SNO").toLongLong(), 6);
        QCOMPARE(lineEditOf(s, "STOKKODU")->text(), QStringLiteral("6"));
        // The code is left as proposed, so the stored "6" below proves that the default itself
        // gets saved.
        typeText(lineEditOf(s, "STOKADI"), QStringLiteral("Hyaluronik Serum"));
        s.action(Command::Save)->trigger();
        QCOMPARE(f.messages.last(), QStringLiteral("Ürün Bilgileri Kayıt Edildi"));
        const QList<db::Row> rows =
            f.rows(QStringLiteral("SELECT SNO, STOKKODU, STOKADI FROM STOKKART WHERE SNO = 6"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(1).toString(), QStringLiteral("6"));
        QCOMPARE(rows.first().value(2).toString(), QStringLiteral("Hyaluronik Serum"));
    }

    // The last row guards against a check for emptiness alone: three blanks must be refused like
    // no name at all.
    void nameAndCodeRequired_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("name empty") << QString() << QStringLiteral("7");
        QTest::newRow("code cleared") << QStringLiteral("Krem") << QString();
        QTest::newRow("name of blanks") << QStringLiteral("   ") << QStringLiteral("7");
    }
    void nameAndCodeRequired() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        StockFixture f;
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        if (!name.isEmpty())
            typeText(lineEditOf(s, "STOKADI"), name);
        // A new card already proposes code "1", so the field has to be retyped even for the empty
        // case; the name starts out blank and can be skipped.
        retypeText(lineEditOf(s, "STOKKODU"), code);
        s.action(Command::Save)->trigger();
        QCOMPARE(f.messages.texts(Kind::Warning), QStringList{kRequired});
        // The refusal must come before any insert, and the dataset has to stay in edit mode so the
        // user can correct the card.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKKART")).toInt(), 0);
        QVERIFY(s.dataset().isEditing()); // what was typed stays
    }

    // Picking a group copies its code to GRUP_KOD and its name to DEPOADI, which takes 20
    // characters. The 30-character name here is stored as "Yüz ve Vücut Bakım Ü".
    void pickedGroupNameIsCutForTheCard() {
        StockFixture f;
        f.card({.sno = 1, .code = "1", .name = "Krem"});
        const QString longName = QStringLiteral("Yüz ve Vücut Bakım Ürünleri 30"); // 30 characters
        f.group(4, "4", longName, "4");
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        s.pickGroup({4, "4", longName, QString()});
        s.action(Command::Save)->trigger();
        const db::Row r =
            f.rows(QStringLiteral("SELECT GRUP_KOD, DEPOADI FROM STOKKART WHERE SNO = 1")).value(0);
        QCOMPARE(r.value(0).toString(), QStringLiteral("4"));
        QCOMPARE(r.value(1).toString(), longName.left(20));
    }

    // The status texts follow both a move to another card and typing that is not yet saved. The
    // expiry text ends in six blanks whether or not there is a date, so an empty one shows seven
    // after the colon.
    void statusLineFollowsTheCard() {
        StockFixture f;
        f.card({.sno = 1, .code = "K1", .name = "Krem", .barcode = "869001", .expiry = QDate(2027, 5, 31)});
        f.card({.sno = 2, .code = "K2", .name = "Serum", .barcode = "869002"});
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        QCOMPARE(s.statusTexts(), (QStringList{"Barkodu : 869001", "Ürün Kodu : K1", "Ürün Adı : Krem",
                                               "Son Kul. Tarihi : 31.05.2027      "}));
        s.action(Command::Next)->trigger();
        QCOMPARE(s.statusTexts(), (QStringList{"Barkodu : 869002", "Ürün Kodu : K2", "Ürün Adı : Serum",
                                               "Son Kul. Tarihi :       "}));
        // Puts the cursor at the end with nothing selected, so that typing appends to "Serum" and
        // does not replace it.
        lineEditOf(s, "STOKADI")->end(false);
        typeText(lineEditOf(s, "STOKADI"), QStringLiteral(" Plus"));
        QCOMPARE(s.statusTexts().value(2), QStringLiteral("Ürün Adı : Serum Plus"));
    }

    // The source is a PNG on purpose: finding a bitmap in the column shows that the picture was
    // converted and not copied byte for byte.
    void pictureFromAFileIsStoredAsABitmap() {
        StockFixture f;
        f.card({.sno = 1, .code = "1", .name = "Krem"});
        QTemporaryDir dir;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString file = dir.filePath(QStringLiteral("urun.png"));
        QVERIFY(image.save(file));
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        // Queued before the click, because the button asks for the file while click() is still
        // running.
        f.messages.answerFile(file);
        s.addPictureButton()->click();
        QVERIFY(s.dataset().isEditing());
        s.action(Command::Save)->trigger();
        const QByteArray stored = f.rows(QStringLiteral("SELECT RESIM FROM STOKKART WHERE SNO = 1"))
                                      .value(0)
                                      .value(0)
                                      .toByteArray();
        // "BM" is the signature that opens every BMP file.
        QVERIFY(stored.startsWith("BM"));
        // Clearing must put the saved card back into edit mode, or the second save would have
        // nothing to write. The column ends up null, not an empty byte array.
        s.clearPictureButton()->click();
        s.action(Command::Save)->trigger();
        QVERIFY(
            f.rows(QStringLiteral("SELECT RESIM FROM STOKKART WHERE SNO = 1")).value(0).value(0).isNull());
    }

    void reportMenuOfTheCardLists() {
        StockFixture f;
        Tfrmstokkart s(*f.dm);
        QStringList shown;
        for (const QAction* a : s.menu(QStringLiteral("reports"))->actions())
            shown << a->text();
        // Comparing whole lists checks order and count too, so an added, dropped or moved report
        // fails here.
        QCOMPARE(shown, (QStringList{"Stok Listesi", "Stok Kartı Listesi", "Stok Detay Raporu",
                                     "Markalarına Göre Stok Listesi", "Modeline Göre Stok Listesi",
                                     "Cinsine Göre Stok Listesi", "Grubuna Göre Stok Listesi"}));
    }

    // Builds three levels through the screen. Numbers run on across the whole table, and a code is
    // the parent's code, a dot and the group's own number: 1, then 1.2, then 1.2.3. The last part
    // is therefore not a position among siblings.
    void groupCodesDownTheTree() {
        StockFixture f;
        Tfrmzimmet s(*f.dm);
        s.show();
        s.command("topGroup")->trigger();
        QCOMPARE(s.dataset().value("SIRANO").toLongLong(), 1);
        typeText(lineEditOf(s, "TANIM"), QStringLiteral("Cilt Bakım"));
        s.action(Command::Save)->trigger();
        QVERIFY(f.messages.texts().isEmpty()); // "Kaydet" says nothing
        // Selected explicitly, because the new group hangs under whichever node is current when
        // subGroup is triggered.
        selectNode(s, 1);
        s.command("subGroup")->trigger();
        typeText(lineEditOf(s, "TANIM"), QStringLiteral("Serumlar"));
        s.action(Command::Save)->trigger();
        selectNode(s, 2);
        s.command("subGroup")->trigger();
        typeText(lineEditOf(s, "TANIM"), QStringLiteral("Vitamin C"));
        s.action(Command::Save)->trigger();
        const QList<db::Row> rows =
            f.rows(QStringLiteral("SELECT SIRANO, TANIMNO, KOD FROM TANIMLAR ORDER BY SIRANO"));
        QCOMPARE(rows.size(), 3);
        // A top group names itself as its parent, so code that looks for children must not count
        // the group's own row.
        QCOMPARE(rows.at(0), (db::Row{1, "1", "1"}));
        QCOMPARE(rows.at(1), (db::Row{2, "1", "1.2"}));
        QCOMPARE(rows.at(2), (db::Row{3, "2", "1.2.3"}));
        // The tree shows each under its parent.
        QCOMPARE(s.tree()->topLevelItemCount(), 1);
        QCOMPARE(s.tree()->topLevelItem(0)->child(0)->child(0)->text(2), QStringLiteral("Vitamin C"));
        // The code stands under its own caption, not as a second, unnamed "Sıra No".
        QStringList captions;
        // Collects every label whose buddy is the KOD editor; the comparison then demands exactly
        // one, with the right caption.
        for (const QLabel* l : s.findChildren<QLabel*>())
            if (l->buddy() == s.editor(QStringLiteral("KOD")))
                captions << l->text();
        QCOMPARE(captions, QStringList{QStringLiteral("Kod")});
    }

    // With no current node there is no parent to extend: the parent is stored empty and the code
    // is just the group's own number, "1".
    void subGroupWithoutAFocusedNode() {
        StockFixture f;
        Tfrmzimmet s(*f.dm);
        s.show();
        QVERIFY(!s.tree()->currentItem());
        s.command("subGroup")->trigger();
        typeText(lineEditOf(s, "TANIM"), QStringLiteral("Sarf"));
        s.action(Command::Save)->trigger();
        const db::Row r = f.rows(QStringLiteral("SELECT SIRANO, TANIMNO, KOD FROM TANIMLAR")).value(0);
        QCOMPARE(r, (db::Row{1, "", "1"}));
    }

    // Enter moves on through the card; it never opens the group editor or the picture's file dialog.
    void enterThroughTheCardOpensNoOtherWindow() {
        StockFixture f;
        Tfrmstokkart s(*f.dm);
        QVERIFY(s.load());
        s.show();
        // Key presses go to the focus widget, which exists only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QStringList opened;
        QTimer watch;
        watch.setInterval(20);
        // A modal dialog runs its own event loop inside keyClick(), which would not return until
        // it closed. The timer keeps firing in that loop, notes the dialog's title and rejects it,
        // so an unwanted dialog becomes a failed check and not a hang.
        connect(&watch, &QTimer::timeout, &s, [&] {
            // The screen may itself be the active modal widget, so it is left out.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != &s) {
                opened << d->windowTitle();
                d->reject();
            }
        });
        watch.start();
        // A user presses Enter from the first field past the last one and on.
        lineEditOf(s, "BARKODU")->setFocus(Qt::OtherFocusReason);
        for (int press = 0; press < 40; ++press) {
            QWidget* w = QApplication::focusWidget();
            QVERIFY(w);
            // Taken before the key press, since Enter moves the focus and the failure message
            // should name the field where it was pressed.
            const QString at = QString::fromLatin1(w->metaObject()->className());
            QTest::keyClick(w, Qt::Key_Return);
            QVERIFY2(opened.isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2): %3").arg(press).arg(at, opened.join(", "))));
        }
    }

    // Group 1 is held by its child 2, and group 3 by a card. Both must be refused with one warning
    // and no question; only a deletable group gets as far as asking.
    void deleteAsksAndRefusesAGroupInUse() {
        StockFixture f;
        f.group(1, "1", "Cilt", "1");
        f.group(2, "1", "Serum", "1.2");
        f.group(3, "3", "Saç", "3");
        f.card({.sno = 1, .code = "1", .name = "Şampuan", .group = QString()});
        // Card has no field for GRUP_KOD, the column that marks a group as in use, so it is set
        // afterwards.
        f.exec(QStringLiteral("UPDATE STOKKART SET GRUP_KOD = '3'"));
        Tfrmzimmet s(*f.dm);
        s.show();
        for (qint64 used : {1, 3}) {
            selectNode(s, used);
            s.action(Command::Delete)->trigger();
            QCOMPARE(f.messages.texts(Kind::Question), QStringList());
            QCOMPARE(f.messages.texts(Kind::Warning).size(), 1);
            // Emptied on each pass, so that the expected single warning counts for one group and
            // not for both.
            f.messages.clear();
        }
        selectNode(s, 2);
        // "No" first: all three rows must survive, and node 2 stays current for the second try.
        f.messages.answerNext(false);
        s.action(Command::Delete)->trigger();
        QCOMPARE(f.messages.texts(Kind::Question), QStringList{ui::texts::deleteQuestion()});
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")).toInt(), 3);
        f.messages.answerNext(true);
        s.action(Command::Delete)->trigger();
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TANIMLAR WHERE SIRANO = 2")).toInt(), 0);
        // Now childless, the top group goes too.
        selectNode(s, 1);
        f.messages.answerNext(true);
        s.action(Command::Delete)->trigger();
        // Only group 3, still used by the card, is left.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")).toInt(), 1);
    }
};

// Supplies main() with a QApplication and runs each private slot. The moc include below is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CardScreens)
#include "tst_cardscreens.moc"
