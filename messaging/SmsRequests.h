#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace messaging {

// The gateway account: a row of SMSCONNECT.
struct SmsAccount {
    qint64 number = 0; // SIRA
    QString user;      // KULLANICI
    QString password;  // SIFRE: goes into the requests, never onto the screen or into a message
    QString client;    // CLIENT: dealer code (CMFCell, Mobilus) or message header (NetGSM)
    QString type;      // ORGIN: "CMFCELL", "Kaynak Sms" or anything else
};

// The three built-in gateways, each with its own fixed request, and the generic HTTP gateway whose
// request the settings describe (GenericGateway.h).
enum class Gateway { Cmfcell, Mobilus, Netgsm, Generic };
inline constexpr Gateway kBuiltInGateways[] = {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm};

// The settings key of a gateway ("cmfcell", "mobilus", "netgsm", "genel"), its fixed path (none
// for the generic gateway, whose address is a whole URL) and the name the messages use.
QString gatewayKey(Gateway gateway);
QString gatewayPath(Gateway gateway);
QString gatewayName(Gateway gateway);

// The gateway of an account type (ORGIN). The account screen offers "CMFCELL", "MOBİLDEV" and
// "KAYNAKSMS" and "GENEL HTTP"; stored files also hold "Kaynak Sms". Letter case, blanks and Turkish
// letters do not matter: CMFCELL is CMFCell, MOBİLDEV (or MOBILUS) Mobilus, KAYNAKSMS (or NETGSM)
// NetGSM, GENEL HTTP (or GENEL, HTTP) the generic gateway. Any other type names no gateway the
// program knows: nothing.
std::optional<Gateway> gatewayForType(const QString& accountType);
// The message when the account's type names no gateway.
QString unknownTypeMessage(const QString& accountType);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString trimBlanks(const QString& text);

// Trims, then writes the twelve Turkish letters as their plain Latin forms (Ş→S … ş→s).
QString FoldTurkishLetters(const QString& text);

// A message text as it may travel inside a request: control characters (which no XML request may
// hold and no phone shows) are dropped, line breaks and tabs kept as a line break and a blank, and
// so are the code points that are no characters (lone surrogate halves, U+FFFE, U+FFFF).
QString smsSafeText(const QString& text);

// A value inside an ordinary element: "&", "<" and ">" as character references.
QString xmlText(const QString& value);
// A value inside a CDATA section: a "]]>" in it is split across two sections.
QString cdataText(const QString& value);

// The date form of the NetGSM request (dd.MM.yyyy).
QString shortDate(const QDate& date);

// The three requests, one line each, without an XML declaration; number is in the gateway's own
// form (gatewayNumber).
QString cmfcellRequest(const SmsAccount& account, const QString& text, const QString& number);
QString mobilusRequest(const SmsAccount& account, const QString& text, const QString& number);
QString netgsmRequest(const SmsAccount& account, const QString& text, const QString& number,
                      const QDate& today);

// The request of a built-in gateway to a mobile number of ten digits (mobileNumber). The generic
// gateway's request is built from its settings (buildGenericRequest); here it is empty.
QString buildRequest(Gateway gateway, const SmsAccount& account, const QString& text, const QString& mobile,
                     const QDate& today);

} // namespace messaging
