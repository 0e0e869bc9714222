/*
 * Fills each editor's table with sample rows, opens the editor and saves a picture of it as a PNG
 * named after the class. No picture is compared with an earlier one: a run fails only if the table
 * does not open, the folder cannot be made or the picture cannot be saved.
 */
#include "Editors.h"
#include "tests/support/DmFixture.h"
#include "ui/Screenshot.h"

#include <QDir>
#include <QTest>

// Pictures of the code-list editors on a few typical rows, for looking at the layout.
class TestEditorScreens : public QObject {
    Q_OBJECT
private slots:
    void screenshot_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QList<db::Row>>("rows");
        QTest::newRow("Tfrmgruptanim") << "Tfrmgruptanim"
                                       << QList<db::Row>{{1, "Lazer Epilasyon", "Bacak"},
                                                         {2, "Lazer Epilasyon", "Koltuk Altı"},
                                                         {3, "Botox", "Alın ve Kaş Arası"},
                                                         {4, "Kavitasyon", "Karın Bölgesi"},
                                                         {5, "Mezoterapi", "Saçlı Deri"}};
        QTest::newRow("Tfrmhizmetgrup")
            << "Tfrmhizmetgrup"
            << QList<db::Row>{{1, "Cilt Bakımı", "True"}, {2, "Saç Kesimi", "True"}, {3, "Ağda", "False"}};
        // In the gider and gelir rows GRUPAD repeats the number as text and ACIKLAMA carries the
        // readable name.
        QTest::newRow("Tfrmgidergruptanim") << "Tfrmgidergruptanim"
                                            << QList<db::Row>{{1, "1", "Kira"},
                                                              {2, "2", "Elektrik ve Doğalgaz"},
                                                              {3, "3", "Personel Maaşları"},
                                                              {4, "4", "Sarf Malzemesi Alımı"}};
        QTest::newRow("Tfrmgelirgruptanim")
            << "Tfrmgelirgruptanim"
            << QList<db::Row>{
                   {1, "1", "Hizmet Geliri"}, {2, "2", "Ürün Satışı"}, {3, "3", "Çeşitli Gelirler"}};
    }
    void screenshot() {
        QFETCH(QString, cls);
        QFETCH(QList<db::Row>, rows);
        DmFixture f;
        // Made before the rows are inserted, because the table name is taken from its dataset;
        // opening waits until the rows are there.
        auto e = makeEditor(cls, *f.dm);
        for (const db::Row& r : rows)
            f.exec(QStringLiteral("INSERT INTO %1 (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)")
                       .arg(e->dataset().spec().table),
                   r);
        QVERIFY(e->openTable());
        // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
        const QString dir = QStringLiteral(LAV_SCREENSHOT_DIR);
        // mkpath() also succeeds when the folder already exists, so repeated runs pass.
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(ui::saveScreenshot(e.get(), QDir(dir).filePath(cls + QStringLiteral(".png"))));
    }
};

QTEST_MAIN(TestEditorScreens)
#include "tst_editors_screens.moc"
