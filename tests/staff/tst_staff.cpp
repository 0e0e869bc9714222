/*
 * Types and clicks in the widgets of Tfrmpersonel, which edits PERSONEL, and of Tfrmdoktor, which
 * edits DOKTORTANIM, and then reads the tables with SQL to see what was stored. Both are handled
 * as a StaffScreen, so the helpers find an editor by its column name on either one. Each test has
 * its own DmFixture with the data module, direct SQL and a recorder of messages that also gives
 * the answers queued for it. Rows a test needs are inserted before the screen reads its table, and
 * answers are queued before the click or call that asks for them.
 */
#include "app/TLogo.h"
#include "session/PasswordHash.h"
#include "staff/Tfrmdoktor.h"
#include "staff/Tfrmpersonel.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/FormView.h"
#include "ui/PictureBox.h"
#include "ui/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using ui::Command;
using ui::Dataset;

namespace {
// This is compared with the whole message, so a new wording on the screen has to be made here as
// well.
const QString kRequired = QStringLiteral("Lütfen Grubu, Adı ve Soyadı Alanını Boş Geçmeyiniz!");

// A missing editor or one of another type ends the run at once, so callers can use the pointer
// without a check. QVERIFY cannot be used in a function that returns a value.
QLineEdit* line(staff::StaffScreen& s, const char* column) {
    auto* e = qobject_cast<QLineEdit*>(s.editor(QLatin1String(column)));
    if (!e)
        qFatal("no line editor for %s", column);
    return e;
}

// Replaces the text of an editable combo box by key strokes, so the screen sees the same events as
// from a user. A failed QVERIFY leaves only this helper: the test counts as failed, but its next
// lines still run.
void chooseTyped(staff::StaffScreen& s, const char* column, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(s.editor(QLatin1String(column)));
    QVERIFY(combo && combo->isEditable());
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    typeText(combo->lineEdit(), text);
}

// Writes the row past the screen, so PAROLA can hold what a test needs: a hash, plain text as in
// old files, or NULL when an empty QVariant is passed.
void addUser(DmFixture& f, int sira, const QString& login, const QVariant& password) {
    f.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD, SOYAD, KULLANICI, PAROLA) VALUES (?, ?, ?, ?, ?)"),
           {sira, QStringLiteral("Işıl"), QStringLiteral("Çınar"), login, password});
}

// A NULL password comes back as an empty string, so this function does not tell the two apart.
QString storedPassword(DmFixture& f, int sira) {
    return f.scalar(QStringLiteral("SELECT PAROLA FROM PERSONEL WHERE SIRA = ?"), {sira}).toString();
}
} // namespace

// The user and staff screens against a real database: numbering, required fields, passwords and
// the login, the resource flag, the photo, opening and deleting.
class Staff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRowsAreNumberedOnePerTable();
    void practitionerNeedsGroupAndName_data();
    void practitionerNeedsGroupAndName();
    void resourceFlagIsStoredAsTrueOrFalse();
    void newPractitionerStoresTheFlag_data();
    void newPractitionerStoresTheFlag();
    void userScreenOpensInTheNameWithBothCaptions_data();
    void userScreenOpensInTheNameWithBothCaptions();
    void gridShowsCaptionsAndValuesWhole_data();
    void gridShowsCaptionsAndValuesWhole();
    void opensOnTheLastRowAndMovesWithTheGrid();
    void passwordFieldNeverShowsTheStoredValue();
    void savingWithoutTypingKeepsThePassword_data();
    void savingWithoutTypingKeepsThePassword();
    void typedPasswordReplacesItAndLogsInAtOnce();
    void passwordAloneStartsTheEditAndSaves();
    void overlongPasswordIsRefusedAndKept();
    void photoIsAddedAndCleared();
    void deleteAsksAndRemoves();
};

// Follows the numbers given to new rows. PERSONEL gets 1 while it is empty; DOKTORTANIM then
// starts at 1 as well, although PERSONEL has reached 7, and goes on with 2.
void Staff::firstRowsAreNumberedOnePerTable() {
    DmFixture f;
    {
        Tfrmpersonel users(*f.dm);
        QVERIFY(users.openTable());
        // Opening an empty table starts a new row at once, already with its number, so no
        // newRecord() call comes before the typing.
        QCOMPARE(users.dataset().state(), Dataset::State::Insert);
        QCOMPARE(users.dataset().value(QStringLiteral("SIRA")).toInt(), 1);
        retypeText(line(users, "AD"), QStringLiteral("Gülşen"));
        QVERIFY(users.save());
    }
    QCOMPARE(f.scalar(QStringLiteral("SELECT SIRA FROM PERSONEL")).toInt(), 1);
    // This leaves a gap from 2 to 6, which shows later whether the next number follows the highest
    // one or fills the gap.
    f.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (7, 'Eski')"));
    {
        Tfrmdoktor staff(*f.dm);
        QVERIFY(staff.openTable());
        QCOMPARE(staff.dataset().value(QStringLiteral("SIRA")).toInt(), 1);
        chooseTyped(staff, "GRUBU", QStringLiteral("Müdür"));
        retypeText(line(staff, "AD"), QStringLiteral("Elif Şahin"));
        QVERIFY(staff.save());
        staff.newRecord();
        QCOMPARE(staff.dataset().value(QStringLiteral("SIRA")).toInt(), 2);
        chooseTyped(staff, "GRUBU", QStringLiteral("Botox Personeli"));
        retypeText(line(staff, "AD"), QStringLiteral("Derya Koç"));
        QVERIFY(staff.save());
    }
    QCOMPARE(f.rows(QStringLiteral("SELECT SIRA, AD FROM DOKTORTANIM ORDER BY SIRA")),
             (QList<db::Row>{{1, QStringLiteral("Elif Şahin")}, {2, QStringLiteral("Derya Koç")}}));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    users.newRecord();
    retypeText(line(users, "AD"), QStringLiteral("Yeni"));
    QVERIFY(users.save());
    // The highest number was 7, so the new row gets 8 and the gap stays open.
    QCOMPARE(f.scalar(QStringLiteral("SELECT MAX(SIRA) FROM PERSONEL")).toInt(), 8);
    QVERIFY(f.messages.texts(testsupport::RecordingMessages::Kind::Error).isEmpty());
}

void Staff::practitionerNeedsGroupAndName_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::newRow("no group") << QString() << QStringLiteral("Elif Şahin");
    QTest::newRow("no name") << QStringLiteral("Müdür") << QString();
    // Two spaces look like an entry but must count as empty, so a check for an empty string alone
    // would not pass this row.
    QTest::newRow("blank name") << QStringLiteral("Müdür") << QStringLiteral("  ");
}

void Staff::practitionerNeedsGroupAndName() {
    QFETCH(QString, group);
    QFETCH(QString, name);
    DmFixture f;
    Tfrmdoktor staff(*f.dm);
    QVERIFY(staff.openTable());
    if (!group.isEmpty())
        chooseTyped(staff, "GRUBU", group);
    if (!name.isEmpty())
        retypeText(line(staff, "AD"), name);
    // This field is not required. It is filled to show that a refused save keeps what the user has
    // typed.
    retypeText(line(staff, "UNVANI"), QStringLiteral("Uzman"));
    QVERIFY(!staff.save());
    QCOMPARE(f.messages.last(), kRequired);
    // After the refusal the row is still a new one in the editor and nothing has reached the
    // table, so the user can complete it and save again.
    QCOMPARE(staff.dataset().state(), Dataset::State::Insert);
    QCOMPARE(line(staff, "UNVANI")->text(), QStringLiteral("Uzman"));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOKTORTANIM")).toInt(), 0);
}

// The column has three states for an existing row: NULL until the tick is used, then the text True
// or False. Saving other fields must not turn NULL into False.
void Staff::resourceFlagIsStoredAsTrueOrFalse() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD) VALUES (1, 'Müdür', 'Elif')"));
    Tfrmdoktor staff(*f.dm);
    QVERIFY(staff.openTable());
    auto* tick = qobject_cast<QCheckBox*>(staff.editor(QStringLiteral("HESAPNO")));
    QVERIFY(tick);
    QVERIFY(!tick->isChecked()); // empty shows cleared
    // Reads the column from the table on each call, so it shows what was saved and not what the
    // screen holds. The table has a single row, so no condition is needed.
    const auto flag = [&] { return f.scalar(QStringLiteral("SELECT HESAPNO FROM DOKTORTANIM")); };
    QVERIFY(flag().isNull());
    // Another field is changed so that the save really has something to write while the tick stays
    // untouched.
    retypeText(line(staff, "UNVANI"), QStringLiteral("Uzman"));
    QVERIFY(staff.save());
    QVERIFY(flag().isNull()); // an untouched tick writes nothing
    tick->click();
    QVERIFY(staff.save());
    QCOMPARE(flag().toString(), QStringLiteral("True"));
    tick->click();
    QVERIFY(staff.save());
    // Clearing the tick stores the text False; the column does not go back to NULL.
    QCOMPARE(flag().toString(), QStringLiteral("False"));
    QVERIFY(!tick->isChecked());
}

void Staff::newPractitionerStoresTheFlag_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("stored");
    // A new row stores False even when nobody touched the tick, unlike an existing row, where an
    // untouched NULL stays.
    QTest::newRow("never touched") << 0 << "False";
    QTest::newRow("ticked") << 1 << "True";
    QTest::newRow("ticked and cleared") << 2 << "False";
}

void Staff::newPractitionerStoresTheFlag() {
    QFETCH(int, clicks);
    QFETCH(QString, stored);
    DmFixture f;
    Tfrmdoktor staff(*f.dm);
    QVERIFY(staff.openTable()); // an empty table: a new row at once
    QCOMPARE(staff.dataset().state(), Dataset::State::Insert);
    auto* tick = qobject_cast<QCheckBox*>(staff.editor(QStringLiteral("HESAPNO")));
    QVERIFY(!tick->isChecked());
    chooseTyped(staff, "GRUBU", QStringLiteral("Müdür"));
    typeText(line(staff, "AD"), QStringLiteral("Öznur Ünlü"));
    // Each click turns the tick over, so no click leaves it cleared, one sets it and two clear it
    // again.
    for (int i = 0; i < clicks; ++i)
        tick->click();
    QVERIFY(staff.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT HESAPNO FROM DOKTORTANIM")).toString(), stored);
    // The next new row starts cleared again.
    staff.action(Command::New)->trigger();
    // The tick of the saved row must not carry over, or the next person would be stored with the
    // flag of the one before.
    QVERIFY(!tick->isChecked());
    // A new row that holds only its defaults is no edit: closing asks nothing.
    staff.reject();
    QVERIFY(f.messages.texts(testsupport::RecordingMessages::Kind::Question).isEmpty());
}

void Staff::userScreenOpensInTheNameWithBothCaptions_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("first user: a new row") << false;
    QTest::newRow("on the last user") << true;
}

void Staff::userScreenOpensInTheNameWithBothCaptions() {
    QFETCH(bool, existing);
    DmFixture f;
    if (existing)
        addUser(f, 1, QStringLiteral("isil"), QStringLiteral("x"));
    Tfrmpersonel users(*f.dm);
    users.show();
    // Qt gives the keyboard focus only to a widget in an active window, so the checks of the focus
    // have to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&users));
    QWidget* first = users.editor(QStringLiteral("AD"));
    QWidget* surname = users.editor(QStringLiteral("SOYAD"));
    // The focus may arrive a few events after the window is active; QTRY_COMPARE keeps the event
    // loop running until it does or the time is up.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    // Each of the two name boxes has its caption beside it.
    const auto captionOf = [&users](QWidget* editor) {
        // A label belongs to an editor through its buddy, not through its position. An editor
        // without such a label gives an empty string and fails the comparison.
        for (QLabel* l : users.findChildren<QLabel*>())
            if (l->buddy() == editor)
                return l->text();
        return QString();
    };
    QCOMPARE(captionOf(first), QStringLiteral("Adı"));
    QCOMPARE(captionOf(surname), QStringLiteral("Soyadı"));
    // Enter goes on from the first name to the surname, then to the identity number.
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), surname);
    QTest::keyClick(surname, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), users.editor(QStringLiteral("TCKIMLIK")));
}

void Staff::gridShowsCaptionsAndValuesWhole_data() {
    QTest::addColumn<bool>("practitioners");
    QTest::newRow("Personel Kayıt Ekranı") << true;
    QTest::newRow("Kullanıcı Kayıt Ekranı") << false;
}

// Every column but the last (which takes the room left) is as wide as its caption as the header
// draws it and as its values: "0505 644 46 92", "İstihdam" and the e-mail addresses are not cut.
void Staff::gridShowsCaptionsAndValuesWhole() {
    QFETCH(bool, practitioners);
    DmFixture f;
    // Three rows with long values are stored before the screen exists, so the column widths are
    // worked out from real content. The phone numbers end in 91, 92 and 93.
    for (int i = 1; i <= 3; ++i) {
        const QString phone = QStringLiteral("0505 644 46 9%1").arg(i);
        const QString mail = QStringLiteral("oznur.unlu%1@isilti-guzellik.example.com").arg(i);
        if (practitioners)
            f.exec(
                QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, CEPTEL, EMAIL, OGDURUMU, ISTIHDAM) "
                               "VALUES (?, 'Lazer - Epilasyon Personeli', 'Öznur Ünlü', ?, ?, 'Üniversite', "
                               "'Çalışmıyor')"),
                {i, phone, mail});
        else
            f.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD, SOYAD, CEPTEL, EMAIL, OGDURUMU, ISTIHDAM) "
                                  "VALUES (?, 'Öznur', 'Ünlü', ?, ?, 'Yüksek Lisans', 'Çalışmıyor')"),
                   {i, phone, mail});
    }
    // The pointer has the type of the common base, so the measuring below is written once for both
    // screens.
    std::unique_ptr<staff::StaffScreen> screen;
    if (practitioners)
        screen = std::make_unique<Tfrmdoktor>(*f.dm);
    else
        screen = std::make_unique<Tfrmpersonel>(*f.dm);
    screen->resize(1600, 900);
    screen->show();
    // The widths are measured only after the window has been laid out and drawn with its final
    // size.
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QTableView* view = screen->grid()->view();
    QHeaderView* header = view->horizontalHeader();
    for (int i = 0; i < header->count() - 1; ++i) {
        const QString caption = view->model()->headerData(i, Qt::Horizontal).toString();
        QVERIFY2(view->columnWidth(i) >= header->sectionSizeHint(i), qPrintable(caption + " caption cut"));
        // The cast is needed to compile: sizeHintForColumn is public in QAbstractItemView but
        // protected in QTableView.
        QVERIFY2(view->columnWidth(i) >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i),
                 qPrintable(caption + " values cut"));
    }
    // A width the user gives a column stays over a re-read.
    header->resizeSection(1, 70);
    QVERIFY(screen->dataset().refresh());
    QCOMPARE(view->columnWidth(1), 70);
}

// Checks that the row of the grid and the fields beside it stay together. With the keys 1 to 3 the
// screen must open on 3, and choosing the first grid row must bring key 1 and its name into the
// fields.
void Staff::opensOnTheLastRowAndMovesWithTheGrid() {
    DmFixture f;
    for (int i = 1; i <= 3; ++i)
        f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD) VALUES (?, 'Müdür', ?)"),
               {i, QStringLiteral("Kişi %1").arg(i)});
    Tfrmdoktor staff(*f.dm);
    // openTable() is not called here; showing the screen has to load the table by itself.
    staff.show();
    QCOMPARE(staff.dataset().state(), Dataset::State::Browse);
    QCOMPARE(staff.dataset().key().toInt(), 3);
    QCOMPARE(staff.pages()->currentIndex(), 0);
    QCOMPARE(line(staff, "AD")->text(), QStringLiteral("Kişi 3"));
    QTableView* view = staff.grid()->view();
    view->setCurrentIndex(view->model()->index(0, 1));
    QCOMPARE(staff.dataset().key().toInt(), 1);
    QCOMPARE(line(staff, "AD")->text(), QStringLiteral("Kişi 1"));
    // Grid rows count from 0, so row 1 is the second person. The text is read without making that
    // row the current one, which is still row 0.
    QCOMPARE(staff.grid()->cellText(1, QStringLiteral("AD")), QStringLiteral("Kişi 2"));
    QCOMPARE(staff.action(Command::New)->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(staff.action(Command::Save)->text(), QStringLiteral("Bilgileri Kaydet"));
    QCOMPARE(staff.action(Command::Delete)->text(), QStringLiteral("Üye Kaydını Sil"));
}

void Staff::passwordFieldNeverShowsTheStoredValue() {
    DmFixture f;
    // The two users hold the two forms a stored password can have, a hash and plain text. Neither
    // may appear in the field.
    addUser(f, 1, QStringLiteral("isil"), PasswordHashForm(QStringLiteral("Eski.Parola")));
    addUser(f, 2, QStringLiteral("ayse"), QStringLiteral("duzyazi"));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    QCOMPARE(users.passwordEdit()->echoMode(), QLineEdit::Password);
    // PAROLA is not among the columns the screen reads, so the stored value does not get into the
    // dataset that feeds the fields.
    QVERIFY(!users.dataset().columns().contains(QStringLiteral("PAROLA")));
    for (int row : {1, 0}) {
        users.dataset().moveTo(row);
        QVERIFY(users.passwordEdit()->text().isEmpty());
    }
    // A password typed on one row does not follow to another.
    typeText(users.passwordEdit(), QStringLiteral("yarım"));
    users.dataset().cancel();
    QVERIFY(users.passwordEdit()->text().isEmpty());
}

void Staff::savingWithoutTypingKeepsThePassword_data() {
    QTest::addColumn<bool>("legacy");
    QTest::newRow("stored hash stays as it is") << false;
    QTest::newRow("legacy plain value is hashed") << true;
}

// Saves a change of the e-mail address while the password field stays empty. An empty field means
// no change, not an empty password, so the old password must still log in afterwards in both rows.
void Staff::savingWithoutTypingKeepsThePassword() {
    QFETCH(bool, legacy);
    DmFixture f;
    const QString stored =
        legacy ? QStringLiteral("Eski.Parola") : PasswordHashForm(QStringLiteral("Eski.Parola"));
    addUser(f, 1, QStringLiteral("isil"), stored);
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    retypeText(line(users, "EMAIL"), QStringLiteral("isil@example.com"));
    QVERIFY(users.save());
    QCOMPARE(f.messages.last(), ui::texts::saved());
    const QString after = storedPassword(f, 1);
    // This holds for both rows: the plain value was turned into a hash by the save, though only
    // the e-mail address was typed.
    QVERIFY(isPasswordHashForm(after));
    // An existing hash must come back character for character. In the legacy row the stored text
    // has to differ from the start value, so there only its form is checked.
    if (!legacy)
        QCOMPARE(after, stored);
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("isil"), QStringLiteral("Eski.Parola")));
}

void Staff::typedPasswordReplacesItAndLogsInAtOnce() {
    DmFixture f;
    addUser(f, 1, QStringLiteral("isil"), PasswordHashForm(QStringLiteral("Eski.Parola")));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    typeText(users.passwordEdit(), QStringLiteral("Yeni.Şifre-1"));
    QVERIFY(users.save());
    // The field is emptied by the save, so the typed password does not stay on the screen and
    // cannot be saved a second time with the next change.
    QVERIFY(users.passwordEdit()->text().isEmpty());
    const QString stored = storedPassword(f, 1);
    QVERIFY(isPasswordHashForm(stored));
    // The form check alone would not notice a value that carries the typed password inside it.
    QVERIFY(!stored.contains(QStringLiteral("Yeni.Şifre-1")));
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("isil"), QStringLiteral("Yeni.Şifre-1")));
    QVERIFY(!TLogo::checkLogin(*f.dm, QStringLiteral("isil"), QStringLiteral("Eski.Parola")));

    // A new user with a password logs in as soon as the save has committed.
    users.newRecord();
    retypeText(line(users, "AD"), QStringLiteral("Derya"));
    retypeText(line(users, "KULLANICI"), QStringLiteral("derya"));
    typeText(users.passwordEdit(), QStringLiteral("Derya.2025"));
    QVERIFY(users.save());
    // The table held only user 1, so the new user has number 2.
    QVERIFY(isPasswordHashForm(storedPassword(f, 2)));
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("derya"), QStringLiteral("Derya.2025")));
    // The full name is the first name, a space and the surname. No surname was typed, which leaves
    // the space at the end.
    QCOMPARE(f.dm->UserFullName, QStringLiteral("Derya "));
    // Looks through all rows for either password in plain text, so a value stored with the wrong
    // user would be found too.
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE PAROLA IN (?, ?)"),
                      {QStringLiteral("Derya.2025"), QStringLiteral("Yeni.Şifre-1")})
                 .toInt(),
             0);
}

void Staff::passwordAloneStartsTheEditAndSaves() {
    DmFixture f;
    addUser(f, 1, QStringLiteral("isil"), PasswordHashForm(QStringLiteral("Eski.Parola")));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    // Nothing has been changed yet, so there is nothing to save. The password field is not a
    // column of the dataset and has to start the edit itself.
    QVERIFY(!users.action(Command::Save)->isEnabled());
    typeText(users.passwordEdit(), QStringLiteral("p"));
    QCOMPARE(users.dataset().state(), Dataset::State::Edit);
    QVERIFY(users.action(Command::Save)->isEnabled());
    // The rest is added to the letter already typed. The login with parola9 shows that the change
    // to the Edit state neither lost the first letter nor emptied the field.
    typeText(users.passwordEdit(), QStringLiteral("arola9"));
    users.action(Command::Save)->trigger();
    QVERIFY(TLogo::checkLogin(*f.dm, QStringLiteral("isil"), QStringLiteral("parola9")));

    // On an empty table the first key stroke starts the new row and stays in the field.
    DmFixture empty;
    Tfrmpersonel first(*empty.dm);
    QVERIFY(first.openTable());
    // Opening the empty table has already started a new row. It is cancelled here so that the key
    // strokes below have to start one by themselves.
    first.dataset().cancel();
    typeText(first.passwordEdit(), QStringLiteral("ab"));
    // The first stroke starts the new row, and starting a row empties the fields. Both letters
    // must still be there, so the first one has to survive that.
    QCOMPARE(first.passwordEdit()->text(), QStringLiteral("ab"));
    QCOMPARE(first.dataset().state(), Dataset::State::Insert);
}

void Staff::overlongPasswordIsRefusedAndKept() {
    DmFixture f;
    const QString hash = PasswordHashForm(QStringLiteral("Eski.Parola"));
    addUser(f, 1, QStringLiteral("isil"), hash);
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    // The limit is 72 bytes, not characters: 40 letters of two bytes each in UTF-8 make 80. A
    // check that counted characters would see 40 and let the password through.
    const QString typed(40, QChar(0x011F)); // ğ: 80 bytes
    typeText(users.passwordEdit(), typed);
    QVERIFY(!users.save());
    QVERIFY(f.messages.last().startsWith(QStringLiteral("\"Parola\" alanı en fazla 72 bayt")));
    // The refused text stays in the field for the user to shorten, and the stored hash below is
    // the one from before.
    QCOMPARE(users.passwordEdit()->text(), typed);
    QCOMPARE(storedPassword(f, 1), hash);
}

void Staff::photoIsAddedAndCleared() {
    DmFixture f;
    addUser(f, 1, QStringLiteral("isil"), QVariant());
    // The picture is written as a PNG file with one colour, so a single pixel is enough to
    // recognise it after it has been converted and stored.
    const QString file = testsupport::scratchDir() + QStringLiteral("/foto.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    QVERIFY(picture.save(file));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    // The file name is queued first, because the click asks for it at once and takes the queued
    // answer.
    f.messages.answerFile(file);
    users.addPhotoButton()->click();
    QCOMPARE(users.dataset().state(), Dataset::State::Edit);
    QVERIFY(users.save());
    const QByteArray stored =
        f.scalar(QStringLiteral("SELECT RESIM FROM PERSONEL WHERE SIRA = 1")).toByteArray();
    // BM is the signature at the start of a BMP file, so the PNG was converted on its way in. The
    // pixel compared next must still have exactly the same colour.
    QVERIFY(stored.startsWith("BM"));
    QCOMPARE(QImage::fromData(stored).pixelColor(5, 5), QColor(200, 40, 90));
    users.clearPhotoButton()->click();
    QVERIFY(users.save());
    // Clearing has to store NULL; an empty value that is not NULL would fail here.
    QVERIFY(f.scalar(QStringLiteral("SELECT RESIM FROM PERSONEL WHERE SIRA = 1")).isNull());
}

void Staff::deleteAsksAndRemoves() {
    DmFixture f;
    addUser(f, 1, QStringLiteral("isil"), QVariant());
    addUser(f, 2, QStringLiteral("ayse"), QVariant());
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    // A no must leave both rows in place and make deleteRecord() return false. Only the second
    // call, answered with yes, may remove one.
    f.messages.answerNext(false);
    QVERIFY(!users.deleteRecord());
    QCOMPARE(f.messages.last(), ui::texts::deleteQuestion());
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(), 2);
    f.messages.answerNext(true);
    QVERIFY(users.deleteRecord());
    // The screen opened on the last row, number 2, so that one is deleted and number 1 remains.
    QCOMPARE(f.rows(QStringLiteral("SELECT SIRA FROM PERSONEL")), (QList<db::Row>{{1}}));
}

// QTEST_MAIN creates the QApplication before the tests run; without it no widget of the screens
// could be built.
QTEST_MAIN(Staff)
#include "tst_staff.moc"
