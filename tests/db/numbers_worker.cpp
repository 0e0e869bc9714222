// Inserts PERSONEL rows numbered with NextNumber, one unit of work per row, as a workstation would.
// Usage: lav-numbers-worker PATH COUNT TAG
//        lav-numbers-worker PATH hold -   (keeps the file open until standard input closes)
#include "db/Connection.h"
#include "db/NextNumber.h"
#include "db/UnitOfWork.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    const QString tag = QString::fromLocal8Bit(argv[3]);
    QString error;
    if (!db::openConnection(QStringLiteral("w"),
                            {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("w"));
    if (QByteArray(argv[2]) == "hold") {
        std::printf("ready\n");
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const db::Outcome o = db::runUnit(conn, [&](db::Work& w) {
            const qint64 n = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA")});
            w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, ?)"), {n, tag});
        });
        if (!o) {
            std::fprintf(stderr, "row %d: %s\n", i, qPrintable(o.serverError));
            return 1;
        }
    }
    return 0;
}
