/*
 * Turns the text of a Firebird error into a Fault and a Turkish message for the user. Both come
 * from a case-insensitive search for known English phrases in that text, so they depend on the
 * client library's wording. failureFor joins the two: faultFor picks the kind, userTextFor the
 * words, and the DbFailure carries them with the raw text. userTextFor first settles the faults
 * that have words but no kind of their own, then goes by the kind.
 */
#include "db/DbError.h"

#include "db/NextNumber.h"

#include <QRegularExpression>

namespace db {

// The base class is built before the members, so userText is still whole when what() takes its
// UTF-8 copy; only then is it moved into m_user.
DbFailure::DbFailure(QString userText, QString serverText, Fault fault)
    : std::runtime_error(userText.toStdString()), m_user(std::move(userText)),
      m_server(std::move(serverText)), m_fault(fault) {}

DbFailure failureFor(const QSqlError& error) {
    // Where databaseText() is empty, text() stands in, so message and kind are still judged from
    // the same words.
    const QString server = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return DbFailure(userTextFor(server), server, faultFor(server));
}

// With seconds at 5 the sentence gains " (5 saniye beklendi)"; at 0 or below the mark is filled
// with nothing.
QString busyText(int seconds) {
    const QString waited = seconds > 0 ? QStringLiteral(" (%1 saniye beklendi)").arg(seconds) : QString();
    return QStringLiteral("Bu kayıt şu anda başka bir iş istasyonunda kaydediliyor%1. Bilgiler kaydedilmedi; "
                          "lütfen biraz sonra tekrar deneyiniz.")
        .arg(waited);
}

QString rowChangedText() {
    return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir iş istasyonunda değiştirilmiş. "
                          "Sizin değişiklikleriniz kaydedilmedi.");
}

// faultFor gives RowGone for no text, so a caller must notice the missing row itself to use this.
QString rowGoneText() {
    return QStringLiteral("Bu kayıt siz okuduktan sonra başka bir iş istasyonunda silinmiş. "
                          "Sizin değişiklikleriniz kaydedilmedi.");
}

QString connectionLostText() {
    return QStringLiteral(
        "Veritabanı sunucusuyla bağlantı koptu; işlem yarıda kaldı ve hiçbir bilgi "
        "kaydedilmedi. Girdiğiniz bilgiler ekranda duruyor: sunucuya yeniden ulaşılınca komutu "
        "tekrarlayınız, bağlantı o komutta kendiliğinden yeniden kurulur.");
}

// The server's text does not tell whether a commit was running, so userTextFor gives
// connectionLostText; code that knows it was committing has to choose this text itself.
QString lostDuringCommitText() {
    return QStringLiteral("Veritabanı sunucusuyla bağlantı kayıt sırasında koptu; bu işlemin kaydedilip "
                          "kaydedilmediği bilinmiyor. Girdiğiniz bilgiler ekranda duruyor: bağlantı yeniden "
                          "kurulunca kaydı kontrol ediniz, kaydedilmemişse tekrar kaydediniz.");
}

QString serverUnreachableText() {
    return QStringLiteral("Veritabanı sunucusuna ulaşılamıyor; işlem yapılamadı. Girdiğiniz bilgiler ekranda "
                          "duruyor: sunucu ve ağ bağlantısı düzelince komutu tekrarlayınız.");
}

bool isConnectionLost(const QString& serverText) {
    // The client library's words for a server that is gone (isc_net_read_err, isc_net_write_err,
    // isc_network_error, isc_att_shutdown, isc_lost_db_connection).
    static const char* const parts[] = {"Error reading data from the connection",
                                        "Error writing data to the connection",
                                        "Unable to complete network request",
                                        "connection shutdown",
                                        "Connection lost to database",
                                        "connection rejected by remote interface"};
    for (const char* part : parts)
        if (serverText.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

// The first match wins, so the order of the tests decides the kind.
Fault faultFor(const QString& serverText) {
    auto has = [&](const char* part) {
        return serverText.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    if (isConnectionLost(serverText))
        return Fault::ConnectionLost;
    if (has(kClaimsIndex))
        return Fault::Collision;
    // Firebird sends this phrase together with "deadlock". Tested after the Busy phrases, a
    // changed row would be taken for one merely held.
    if (has("update conflicts with concurrent update"))
        return Fault::RowChanged;
    if (has("lock conflict on no wait transaction") || has("deadlock"))
        return Fault::Busy;
    return Fault::Error;
}

// userTextFor asks this ahead of faultFor, so the text about an open file wins whatever the kind
// is.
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
        // From "expected length 30, actual 45" the capture is "30", which goes into the message.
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
    switch (faultFor(serverText)) {
    case Fault::ConnectionLost:
        return connectionLostText();
    case Fault::RowChanged:
        return rowChangedText();
    case Fault::Busy:
        return busyText(0);
    // Error and Collision end here and show the server's words unchanged.
    default:
        return serverText;
    }
}

QString userTextFor(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return userTextFor(text);
}

} // namespace db
