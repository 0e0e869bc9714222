#pragma once
#include <QDate>
#include <QString>

namespace messaging {

// The gateway account: a row of SMSCONNECT.
struct SmsAccount {
    qint64 number = 0; // SIRA
    QString user;      // KULLANICI
    QString password;  // SIFRE: goes into the requests, never onto the screen or into a message
    QString client;    // CLIENT: dealer code (CMFCell, Mobilus) or message header (NetGSM)
    QString type;      // ORGIN: "CMFCELL", "Kaynak Sms" or anything else
};

enum class Gateway { Cmfcell, Mobilus, Netgsm };

// The settings key of a gateway's host ("cmfcell", "mobilus", "netgsm") and its fixed path.
QString gatewayKey(Gateway gateway);
QString gatewayPath(Gateway gateway);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString trimBlanks(const QString& text);

// Trims, then writes the twelve Turkish letters as their plain Latin forms (Ş→S … ş→s).
QString FoldTurkishLetters(const QString& text);

// A value inside an ordinary element: "&", "<" and ">" as character references.
QString xmlText(const QString& value);
// A value inside a CDATA section: a "]]>" in it is split across two sections.
QString cdataText(const QString& value);

// The date form of the NetGSM request (dd.MM.yyyy).
QString shortDate(const QDate& date);

// The three requests, one line each, without an XML declaration.
QString cmfcellRequest(const SmsAccount& account, const QString& text, const QString& number);
QString mobilusRequest(const SmsAccount& account, const QString& text, const QString& number);
// number without the country code: "90" is written before it.
QString netgsmRequest(const SmsAccount& account, const QString& text, const QString& number,
                      const QDate& today);

// The request of a gateway.
QString buildRequest(Gateway gateway, const SmsAccount& account, const QString& text, const QString& number,
                     const QDate& today);

// A CMFCell reply that reports a failure: the gateway answers with an error text ("error", "hata")
// instead of a message reference.
bool cmfcellReplyIsError(const QString& reply);

} // namespace messaging
