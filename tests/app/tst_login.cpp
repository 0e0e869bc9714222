/*
 * Tests the login path from the password check to the choice of the institution, reading the
 * outcome from the data module (UserFullName, LoginState, InstitutionCode) and from the database.
 * The password rules are run straight through TLogo::checkLogin with a table of cases. The login
 * dialog is run with exec(), which blocks, so its tests queue the typing, the clicks and the
 * answer to the chooser beforehand. The chooser and the server host dialog are also tested on
 * their own, without a login.
 */
#include "app/LoginStore.h"
#include "app/TLogo.h"
#include "app/Tfrmclient.h"
#include "app/Tfrmkoopsec.h"
#include "session/PasswordHash.h"
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {
// The chooser that follows a successful login takes its first row.
void chooseFirstInstitutionWhenShown() {
    // Has to be called before the login dialog's exec(): the chooser opens inside that blocking
    // call, where the test function itself can no longer act. Return on the selected row is what
    // confirms the choice.
    whenShown<Tfrmkoopsec>([](Tfrmkoopsec* chooser) {
        chooser->list()->selectRow(0);
        QTest::keyClick(chooser->list(), Qt::Key_Return);
    });
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Each test builds its own DmFixture, so accounts, institutions and messages don't
// carry over from one to another, nor from one data row to the next.
class Login : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkLogin_data();
    void checkLogin();
    void legacyPasswordIsReplacedByItsHash();
    void emptyPersonelPrefillsBootstrapAndLogsIn();
    void failedOrAbandonedLoginSetsState2_data();
    void failedOrAbandonedLoginSetsState2();
    void loginChoicesAreStoredOnTheFirstRow();
    void chooserSetsCodeAndRefusesToCloseWithoutChoice();
    void chooserKeepsEarlierChoice();
    void emptyInstitutionTableAsksForTheFirst();
    void serverHostDialogWritesRegister();
    void enterGoesFromConnectionToLoginPastServerButton();
};

// Where the login is refused the expected full name is "Admin", the same as for the bootstrap pair
// and for an account without a name. The name alone therefore doesn't tell whether a login
// succeeded; the "ok" column does.
void Login::checkLogin_data() {
    QTest::addColumn<QStringList>("users"); // KULLANICI|PAROLA|AD|SOYAD, PAROLA "#h:x" = hash of x
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("fullName");
    QTest::newRow("empty PERSONEL, bootstrap") << QStringList() << "MAVIKUSU"
                                               << "MAVIKUSU" << true << "Admin";
    QTest::newRow("empty PERSONEL, other pair") << QStringList() << "ayse"
                                                << "x" << false << "Admin";
    QTest::newRow("hashed password") << QStringList{"ayse|#h:Gül1|Ayşe|Kaya"} << "ayse"
                                     << "Gül1" << true << "Ayşe Kaya";
    // Differs from the stored password only in the case of its first letter, so the comparison has
    // to be case-sensitive.
    QTest::newRow("hashed, wrong password") << QStringList{"ayse|#h:Gül1|Ayşe|Kaya"} << "ayse"
                                            << "gül1" << false << "Admin";
    QTest::newRow("legacy plain password") << QStringList{"ali|eski|Ali|Çelik"} << "ali"
                                           << "eski" << true << "Ali Çelik";
    QTest::newRow("AD and SOYAD empty") << QStringList{"op|#h:1||"} << "op"
                                        << "1" << true << "Admin";
    // The password of the first "ali" doesn't match, so the check must go on to the next row with
    // that name, and the full name must come from the row that matched.
    QTest::newRow("second row with same name matches")
        << QStringList{"ali|a|Ali|Bir", "ali|b|Ali|İki"} << "ali"
        << "b" << true << "Ali İki";
    // The account has the password "1", so if the name were pasted into the SQL text its OR
    // condition would hold for that row and the login would succeed. Refusal shows that the whole
    // text is compared as a name.
    QTest::newRow("quote in user name is literal") << QStringList{"ayse|#h:1|Ayşe|Kaya"} << "x' OR '1'='1"
                                                   << "1" << false << "Admin";
    // Name and password both agree with the stored row here, yet the login is refused: an empty
    // name is no account, whatever PERSONEL holds. The next two rows check the same with a plain
    // password and with a name made of spaces.
    QTest::newRow("empty name and password, row with empty KULLANICI")
        << QStringList{"|#h:|Boş|Satır", "ayse|#h:1|Ayşe|Kaya"} << ""
        << "" << false << "Admin";
    QTest::newRow("empty name, row with empty KULLANICI and plain PAROLA")
        << QStringList{"|gizli|Boş|Satır"} << ""
        << "gizli" << false << "Admin";
    QTest::newRow("blank name, row with blank KULLANICI") << QStringList{"  |gizli|Boş|Satır"} << "   "
                                                          << "gizli" << false << "Admin";
    // A row without a stored password can't be logged into at all: neither an empty field, which
    // would equal the stored value, nor any typed text in the next case is accepted.
    QTest::newRow("legacy row with empty PAROLA, empty password") << QStringList{"ali||Ali|Çelik"} << "ali"
                                                                  << "" << false << "Admin";
    QTest::newRow("legacy row with empty PAROLA, typed password") << QStringList{"ali||Ali|Çelik"} << "ali"
                                                                  << "x" << false << "Admin";
    QTest::newRow("empty password, empty PERSONEL") << QStringList() << "MAVIKUSU"
                                                    << "" << false << "Admin";
    // The bootstrap pair counts only while PERSONEL has no rows. One account of any name is enough
    // to end it.
    QTest::newRow("bootstrap refused once a user exists") << QStringList{"ayse|#h:1|Ayşe|Kaya"} << "MAVIKUSU"
                                                          << "MAVIKUSU" << false << "Admin";
}

void Login::checkLogin() {
    QFETCH(QStringList, users);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(QString, fullName);
    DmFixture f;
    int n = 0;
    for (const QString& u : users) {
        // split() keeps empty parts, so "op|#h:1||" still gives four fields, "op", "#h:1", "" and
        // "", and p[3] exists for accounts without a name.
        const QStringList p = u.split(QLatin1Char('|'));
        // The "#h:" mark is cut off and the rest is hashed here, so "#h:Gül1" is stored as the
        // hash form of "Gül1". Text without the mark goes in unchanged and makes a legacy row.
        const QString stored = p[1].startsWith(QStringLiteral("#h:")) ? PasswordHashForm(p[1].mid(3)) : p[1];
        // An empty field is stored as '' (a legacy row), not as NULL.
        const auto text = [](const QString& t) {
            return t.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(t);
        };
        // SIRA counts 1, 2 and so on in the order of the list, which gives the rows with equal
        // names a fixed order.
        f.exec(QStringLiteral(
                   "INSERT INTO PERSONEL (SIRA, KULLANICI, PAROLA, AD, SOYAD) VALUES (?, ?, ?, ?, ?)"),
               {++n, text(p[0]), text(stored), p[2], p[3]});
    }
    QCOMPARE(TLogo::checkLogin(*f.dm, user, password), ok);
    QCOMPARE(f.dm->UserFullName, fullName);
}

// Follows one plain password through three logins. A wrong attempt must leave the stored text as
// it was, the first right one replaces it with the hash form, and the last one shows that the same
// password still matches after the replacement.
void Login::legacyPasswordIsReplacedByItsHash() {
    DmFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO PERSONEL (SIRA, KULLANICI, PAROLA, AD) VALUES (1, 'ali', 'eski', 'Ali')"));
    QVERIFY(!TLogo::checkLogin(*f.dm, QStringLiteral("ali"), QStringLiteral("yanlış")));
    QCOMPARE(f.scalar(QStringLiteral("SELECT PAROLA FROM PERSONEL")).toString(), QStringLiteral("eski"));
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("ali"), QStringLiteral("eski")));
    const QString stored = f.scalar(QStringLiteral("SELECT PAROLA FROM PERSONEL")).toString();
    QVERIFY(isPasswordHashForm(stored));
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("ali"), QStringLiteral("eski")));
}

void Login::emptyPersonelPrefillsBootstrapAndLogsIn() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Lale Güzellik')"));
    TLogo dialog(*f.dm);
    // Set before exec() so that the later check has a known start: a successful login leaves 1 in
    // place, while a failed or abandoned one writes 2.
    f.dm->LoginState = 1;
    chooseFirstInstitutionWhenShown();
    // A zero timer fires only once an event loop runs, here the one inside exec(), so these steps
    // act on the open dialog.
    QTimer::singleShot(0, &dialog, [&] {
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("MAVIKUSU"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("MAVIKUSU"));
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        dialog.loginButton()->click();
    });
    // Accepted comes only after the chooser has been answered as well, which is why
    // InstitutionCode is already "1", the BLGLKODU of the single row.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(f.dm->LoginState, 1);
    QCOMPARE(f.dm->UserFullName, QStringLiteral("Admin"));
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("1"));
    QVERIFY(f.messages.texts().isEmpty());
}

void Login::failedOrAbandonedLoginSetsState2_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("wrong password") << 0;
    QTest::newRow("Kapat") << 1;
    QTest::newRow("window closed") << 2;
}

// The three ways out must look the same to the caller: exec() returns Rejected, LoginState goes
// from 1 to 2 and no message is shown. A wrong password thus ends the dialog at once instead of
// asking again.
void Login::failedOrAbandonedLoginSetsState2() {
    QFETCH(int, how);
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, KULLANICI, PAROLA) VALUES (1, 'ayse', ?)"),
           {PasswordHashForm(QStringLiteral("doğru"))});
    TLogo dialog(*f.dm);
    f.dm->LoginState = 1;
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(dialog.userEdit()->text().isEmpty()); // users exist: nothing is pre-filled
        dialog.userEdit()->setText(QStringLiteral("ayse"));
        dialog.passwordEdit()->setText(QStringLiteral("yanlış"));
        if (how == 0)
            dialog.loginButton()->click();
        else if (how == 1)
            dialog.closeButton()->click();
        else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(f.dm->LoginState, 2);
    QVERIFY(f.messages.texts().isEmpty());
}

// Code 3 is inserted before code 2, yet row 1 of the chooser is expected to be code 3, so the list
// is ordered by code and not by insertion. The language and connection are read back through
// readFirstRow(), while TEL3 of the chosen institution must stay NULL: the choices don't follow
// the institution picked.
void Login::loginChoicesAreStoredOnTheFirstRow() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (3, 'Üçüncü')"));
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (2, 'İkinci')"));
    TLogo dialog(*f.dm);
    whenShown<Tfrmkoopsec>([](Tfrmkoopsec* chooser) {
        chooser->list()->selectRow(1);
        QTest::keyClick(chooser->list(), Qt::Key_Return);
    });
    QTimer::singleShot(0, &dialog, [&] {
        dialog.languageBox()->setCurrentText(QStringLiteral("ALMANCA"));
        dialog.connectionBox()->setCurrentText(QStringLiteral("OFLİNE"));
        dialog.loginButton()->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("3"));
    loginStore::FirstRow first;
    QVERIFY(loginStore::readFirstRow(f.dm->database(), first));
    QCOMPARE(first.language, QStringLiteral("ALMANCA"));
    QCOMPARE(first.connection, QStringLiteral("OFLİNE"));
    QVERIFY(f.scalar(QStringLiteral("SELECT TEL3 FROM KOOPERATIF WHERE BLGLKODU = 3")).isNull());
}

void Login::chooserSetsCodeAndRefusesToCloseWithoutChoice() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, ODA) VALUES (1, 'Bir', 'a.gdb')"));
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (2, 'İki')"));
    Tfrmkoopsec chooser(*f.dm);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Kurum / Firma Seçimi "));
    QCOMPARE(chooser.list()->rowCount(), 2);
    QCOMPARE(chooser.list()->item(0, 2)->text(), QStringLiteral("a.gdb"));
    // No code has been chosen yet, so the close is refused: the window stays visible and a message
    // asks for a choice.
    chooser.close();
    QVERIFY(chooser.isVisible());
    QCOMPARE(f.messages.last(), QStringLiteral("Lütfen Spor Klubu Seçimi Yapınız"));
    // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport and not
    // to the table itself. The click selects the second row and the double click confirms it,
    // which also closes the window.
    const QRect second = chooser.list()->visualItemRect(chooser.list()->item(1, 1));
    QTest::mouseClick(chooser.list()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(chooser.list()->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(!chooser.isVisible());
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("2"));
}

// The counterpart of the refused close: with a code already in the session the chooser may be
// closed without picking anything. The old code stays and no message appears.
void Login::chooserKeepsEarlierChoice() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Bir')"));
    f.dm->InstitutionCode = QStringLiteral("1");
    Tfrmkoopsec chooser(*f.dm);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    chooser.close();
    QVERIFY(!chooser.isVisible());
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("1"));
    QVERIFY(f.messages.texts().isEmpty());
}

void Login::emptyInstitutionTableAsksForTheFirst() {
    DmFixture f;
    Tfrmkoopsec chooser(*f.dm);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.list()->rowCount(), 0);
    QVERIFY(chooser.firstTitleEdit()->isVisible());
    // The title is still empty, so this click must only ask for it; the row is created by the
    // second click, after the text is set.
    chooser.createButton()->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Lütfen güzellik merkezinin ünvanını yazınız."));
    chooser.firstTitleEdit()->setText(QStringLiteral("Şebnem Güzellik Salonu"));
    chooser.createButton()->click();
    QCOMPARE(chooser.list()->rowCount(), 1);
    QVERIFY(!chooser.firstTitleEdit()->isVisible());
    QList<db::Row> rows;
    QVERIFY(db::readRows(
        f.dm->database(),
        QStringLiteral("SELECT BLGLKODU, UNVANI, FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN FROM KOOPERATIF"), {},
        rows));
    QCOMPARE(rows.size(), 1);
    // The first institution gets code 1 and fixed starting values besides the typed title: monthly
    // interest at 5.0, period 2011 and 0 option days.
    QCOMPARE(rows[0],
             (db::Row{1.0, QStringLiteral("Şebnem Güzellik Salonu"), QStringLiteral("Aylık"), 5.0, 2011, 0}));
    chooser.list()->setFocus();
    // No row is selected by the test here. Return alone has to take the row just created, and its
    // numeric code 1.0 must reach the session as the text "1".
    QTest::keyClick(chooser.list(), Qt::Key_Return);
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("1"));
}

void Login::serverHostDialogWritesRegister() {
    DmFixture f;
    Tfrmclient dialog(*f.dm);
    dialog.hostEdit()->setText(QStringLiteral("127.0.0.1"));
    // With KOOPERATIF empty there is no row to hold the host, so saving only shows a message.
    dialog.save();
    QVERIFY(f.messages.last().contains(QStringLiteral("önce bir güzellik merkezi tanımlayınız")));
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (2, 'İki')"));
    // Inserted after code 2 on purpose: the host must land on the row with the lowest code, not on
    // the one inserted first. The spaces typed around it are cut off before it is stored.
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Bir')"));
    Tfrmclient again(*f.dm);
    QVERIFY(again.hostEdit()->text().isEmpty());
    again.hostEdit()->setText(QStringLiteral(" 127.0.0.1 "));
    again.save();
    QCOMPARE(f.scalar(QStringLiteral("SELECT REGISTER FROM KOOPERATIF WHERE BLGLKODU = 1")).toString(),
             QStringLiteral("127.0.0.1"));
    QVERIFY(f.scalar(QStringLiteral("SELECT REGISTER FROM KOOPERATIF WHERE BLGLKODU = 2")).isNull());
    Tfrmclient clear(*f.dm);
    // Saving a new dialog with nothing typed sets REGISTER back to NULL instead of keeping the
    // stored host.
    clear.save();
    QVERIFY(f.scalar(QStringLiteral("SELECT REGISTER FROM KOOPERATIF WHERE BLGLKODU = 1")).isNull());
}

void Login::enterGoesFromConnectionToLoginPastServerButton() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Lale Güzellik')"));
    TLogo dialog(*f.dm);
    f.dm->LoginState = 1;
    chooseFirstInstitutionWhenShown();
    QList<QWidget*> visited;
    QTimer::singleShot(0, &dialog, [&] {
        // Kullanıcı, Parola, Dili, Bağlantı, then Giriş; Enter there logs in.
        for (int i = 0; i < 4; ++i) {
            // The window may become active a little after it is shown, and until then there is no
            // focus widget to send the key to.
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Recorded after the key press, so the list holds where each Enter led, not where it
            // was pressed: the user name field, where the walk starts, is not in it.
            visited << QApplication::focusWidget();
        }
        if (QApplication::focusWidget() != dialog.loginButton()) {
            dialog.reject(); // Enter there would open the server dialog
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The result is kept and compared after the focus path, so a wrong tab order is reported as
    // the differing widget and not merely as a rejected dialog.
    const int result = dialog.exec();
    const QList<QWidget*> expected = {dialog.passwordEdit(), dialog.languageBox(), dialog.connectionBox(),
                                      dialog.loginButton()};
    QCOMPARE(visited, expected);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(f.dm->InstitutionCode, QStringLiteral("1"));
}

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(Login)
#include "tst_login.moc"
