/*
 * Fills both tables with sample rows, opens the two screens and saves a picture of each. The
 * images are not compared with anything: the test passes once the folder exists and both files are
 * written. Rows must be inserted before the screens open their tables.
 */
#include "session/PasswordHash.h"
#include "staff/Tfrmdoktor.h"
#include "staff/Tfrmpersonel.h"
#include "tests/support/DmFixture.h"
#include "ui/Screenshot.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Pictures of the user and staff screens on a few rows, for looking at the layout.
class StaffScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenshots();
};

void StaffScreens::screenshots() {
    DmFixture f;
    QImage photo(150, 180, QImage::Format_RGB32);
    photo.fill(QColor(0xe8, 0xd5, 0xdf));
    {
        // The block ends the painter before the image is saved; a QImage should not be encoded
        // while a painter is still active on it.
        QPainter p(&photo);
        p.setBrush(QColor(0x9b, 0x4a, 0x6f));
        p.drawEllipse(45, 30, 60, 70);
        p.drawRoundedRect(25, 110, 100, 70, 30, 30);
    }
    QByteArray bmp;
    // Encodes into memory, so the bytes can be bound as a parameter. BMP is the form in which the
    // user screen stores photos too.
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "BMP");
    // The password and the photo are bound, the first because it is hashed at run time and the
    // second because it is binary.
    f.exec(QStringLiteral(
               "INSERT INTO PERSONEL (SIRA, AD, SOYAD, TCKIMLIK, CEPTEL, EMAIL, KULLANICI, PAROLA, "
               "OGDURUMU, UYRUGU, ISTIHDAM, RESIM) VALUES (1, 'Gülşen', 'Ağaoğlu', '12345678950', "
               "'0532 418 22 30', 'gulsen@example.com', 'yonetici', ?, 'Lisans', 'TC', 'Çalışıyor', ?)"),
           {PasswordHashForm(QStringLiteral("Yonetici.2024")), bmp});
    f.exec(
        QStringLiteral("INSERT INTO PERSONEL (SIRA, AD, SOYAD, KULLANICI, OGDURUMU, UYRUGU, ISTIHDAM) VALUES "
                       "(2, 'Işıl', 'Çınar', 'resepsiyon', 'Lise', 'TC', 'Çalışıyor')"));
    // Each list holds group, name, title and resource flag, in the order they are bound below. The
    // flag uses the stored words "True" and "False".
    const QList<QStringList> staff = {{"Yönetici", "Gülşen Ağaoğlu", "Uzman Estetisyen", "True"},
                                      {"Lazer - Epilasyon Personeli", "Şule Yıldırım", "Estetisyen", "True"},
                                      {"Kuaför ve Cilt Bakım Personeli", "Çağrı Öztürk", "Kuaför", "False"},
                                      {"Dermotolog Personeli", "Dr. İlker Güneş", "Uzman Doktor", "True"}};
    // Raised before use, so the rows are numbered 1 to 4.
    int n = 0;
    for (const QStringList& s : staff)
        f.exec(QStringLiteral(
                   "INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, UNVANI, HESAPNO, CEPTEL, OGDURUMU, UYRUGU, "
                   "ISTIHDAM) VALUES (?, ?, ?, ?, ?, '0533 210 11 41', 'Üniversite', 'TC', 'Çalışıyor')"),
               {++n, s.at(0), s.at(1), s.at(2), s.at(3)});

    // The build has to define SCREENSHOT_DIR as a string literal. mkpath() creates missing parents
    // and also succeeds when the folder is already there.
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    Tfrmpersonel users(*f.dm);
    QVERIFY(users.openTable());
    // The screen opens on the last row, which has no photo, so this moves to the user who has one.
    users.dataset().first();
    QVERIFY(ui::saveScreenshot(&users, QDir(dir).filePath(QStringLiteral("Tfrmpersonel.png"))));
    Tfrmdoktor practitioners(*f.dm);
    QVERIFY(practitioners.openTable());
    QVERIFY(ui::saveScreenshot(&practitioners, QDir(dir).filePath(QStringLiteral("Tfrmdoktor.png"))));
}

QTEST_MAIN(StaffScreens)
#include "tst_staffscreens.moc"
