/*
 * Writes the stored consent changes to a CSV file that the user chooses. The command asks for a
 * path, the export step reads the rows and saves them, and consentCsv builds the whole text in
 * memory without touching the database or the disk. Errors travel back as an Outcome, and only the
 * command shows them to the user.
 */
#include "consent/ConsentExport.h"

#include "session/Tdm.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace consent {

namespace {

QString quoted(QString s) {
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b" and a
    // semicolon or line break inside a field does not split it.
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString freeText(const QString& s) {
    // The empty check comes first because front() needs a character. Only the first character
    // counts: -5 becomes '-5, while 5-3 stays as it is.
    if (!s.isEmpty() && QStringLiteral("=+-@").contains(s.front()))
        return QLatin1Char('\'') + s;
    return s;
}

} // namespace

QByteArray consentCsv(const QList<ExportRow>& rows) {
    const QStringList head{
        QStringLiteral("Kayıt No"), QStringLiteral("Müşteri No"),   QStringLiteral("Adı"),
        QStringLiteral("Soyadı"),   QStringLiteral("Cep Telefonu"), QStringLiteral("E-posta"),
        QStringLiteral("Kanal"),    QStringLiteral("Durum"),        QStringLiteral("Tarih"),
        QStringLiteral("Kaynak"),   QStringLiteral("Kullanıcı"),    QStringLiteral("Form Sürümü"),
        QStringLiteral("Açıklama")};
    QString out;
    auto line = [&out](const QStringList& fields) {
        QStringList q;
        for (const QString& f : fields)
            q << quoted(f);
        out += q.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    line(head);
    // The order must match head. A row without a customer code shows the customer number of its
    // change instead.
    for (const ExportRow& r : rows)
        line({QString::number(r.sira),
              r.customerCode.isEmpty() ? QString::number(r.change.customer) : r.customerCode,
              freeText(r.firstName), freeText(r.lastName), r.mobile, r.email, r.channelText, r.stateText,
              r.change.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.change.source,
              freeText(r.change.user), r.change.formVersion, freeText(r.change.note)});
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

db::Outcome exportConsentCsv(QSqlDatabase db, const QString& path, int* count) {
    QList<ExportRow> rows;
    db::Outcome o = exportRows(db, rows);
    if (!o)
        return o;
    // QSaveFile collects the data in a temporary file that commit() moves to path, so a failure
    // before that leaves an earlier export untouched.
    QSaveFile file(path);
    // Names, numbers and consents of every customer: the owner's alone, before a byte is written.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(consentCsv(rows)) < 0 || !file.commit()) {
        o.ok = false;
        o.error = QStringLiteral("İzin kayıtları dosyası yazılamadı: %1").arg(path);
        return o;
    }
    // Set on success only. An empty table still gives a file with the heading line and a count of
    // 0.
    if (count)
        *count = int(rows.size());
    return o;
}

bool exportConsentRecords(Tdm& dm, QWidget*) {
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("izin-kayitlari-%1.csv")
                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    const QString path =
        dm.messages().askFile({FileQuestion::Kind::Save, QStringLiteral("İzin Kayıtlarını Dışa Aktar"),
                               proposed, QStringLiteral("CSV dosyası (*.csv)")});
    if (path.isEmpty())
        return false;
    int count = 0;
    const db::Outcome o = exportConsentCsv(dm.database(), path, &count);
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    dm.messages().information(
        QStringLiteral("%1 izin kaydı dışa aktarıldı:\n%2").arg(count).arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace consent
