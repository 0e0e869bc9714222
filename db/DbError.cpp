#include "db/DbError.h"

#include <QRegularExpression>

namespace db {

DbFailure::DbFailure(QString userText, QString serverText)
    : std::runtime_error(userText.toStdString()), m_user(std::move(userText)),
      m_server(std::move(serverText)) {}

bool isOpenedElsewhere(const QString& serverText) {
    return serverText.contains(QLatin1String("opened with engine instance"), Qt::CaseInsensitive) ||
           serverText.contains(QLatin1String("lock time-out on wait transaction"), Qt::CaseInsensitive) ||
           serverText.contains(QLatin1String("Database is already in use"), Qt::CaseInsensitive);
}

QString userTextFor(const QString& serverText) {
    if (serverText.contains(QLatin1String("Cannot transliterate character"), Qt::CaseInsensitive))
        return QStringLiteral(
            "Girilen metinde Türkçe karakter setinde bulunmayan bir karakter var (örneğin bir "
            "emoji veya Yunan harfi). Lütfen bu karakteri silip tekrar deneyiniz.");
    if (serverText.contains(QLatin1String("string right truncation"), Qt::CaseInsensitive)) {
        static const QRegularExpression expected(QStringLiteral("expected length (\\d+)"));
        const auto m = expected.match(serverText);
        if (m.hasMatch())
            return QStringLiteral(
                       "Girilen metin alanın alabileceğinden uzun: bu alan en fazla %1 karakter alır.")
                .arg(m.captured(1));
        return QStringLiteral("Girilen metin alanın alabileceğinden uzun.");
    }
    if (isOpenedElsewhere(serverText))
        return QStringLiteral(
            "Veritabanı dosyası şu anda başka bir programda açık. Aynı dosya tek bilgisayarda "
            "yalnızca bir program tarafından kullanılabilir; birden fazla yerden çalışmak için "
            "veritabanını Firebird sunucusu üzerinden paylaşınız.");
    return serverText;
}

QString userTextFor(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return userTextFor(text);
}

} // namespace db
