#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

namespace messaging {

// An HTTP request described in the settings, so that a centre can use another provider without new
// code: the method, the URL and the body as templates whose placeholders are filled for each
// message. The placeholders:
//   {kullanici} the account's user name, {parola} its password, {gonderen} its sender name or header
//   code (Bayi Kodu), {numara} the mobile number in the gateway's form, {metin} the text,
//   {kodlama} the name the gateway gives the text's encoding, {referans} the gateway's number of a
//   message (delivery report requests only).
// Each value is written in the form its place needs, so that no value can change the request's
// structure: percent-encoded in the URL and in a form body, with character references in an XML
// body, with JSON escapes in a JSON body (the template writes the quotes: "msg":"{metin}"). The
// template's own text is sent as written.
struct HttpTemplate {
    enum class Body { Form, Xml, Json };
    enum class Charset { Utf8, Win1254 };
    QString method = QStringLiteral("POST"); // POST or GET (a GET sends no body)
    QString url = {};
    Body body = Body::Form;
    QString bodyTemplate = {};
    Charset charset = Charset::Utf8; // of the body and of the URL's values; JSON is always UTF-8
    bool basicAuth = false;          // HTTP basic authentication with the user name and password
};

// The generic gateway: its request, how the text and the number go, and its success answer.
struct GenericGateway {
    enum class NumberForm { Ten, CountryCode, TrunkZero, Plus }; // 5xx…, 905xx…, 05xx…, +905xx…
    HttpTemplate request = {};
    bool turkishLetters = false; // the text keeps its Turkish letters; otherwise they are folded
    QString encodingName = {};   // {kodlama}
    NumberForm numberForm = NumberForm::CountryCode;
    QString successPattern = {};
    QString settingsProblem = {}; // a setting whose value the program does not know, named
    bool configured() const { return !request.url.trimmed().isEmpty(); }
};

// The names of the settings the descriptions come from, for the messages that name them.
QString genericSettingsGroup(); // "sms_genel"

// The number of ten digits (5xxxxxxxxx) in the form the gateway takes.
QString numberInForm(const QString& mobile, GenericGateway::NumberForm form);

// A request ready to go: what HttpPoster::request sends.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QByteArray contentType; // empty for a request without a body
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers = {};
};

// Fills the template with the values (placeholder name without braces -> value). Nothing, with the
// reason in *problem, when the template names a placeholder that has no value, the method is
// neither POST nor GET, or the URL is no http(s) address.
std::optional<HttpRequest> buildHttpRequest(const HttpTemplate& t, const QHash<QString, QString>& values,
                                            QString* problem);

// Why the template cannot make requests (empty when it can); checked before a pass is queued.
QString templateProblem(const HttpTemplate& t, const QStringList& placeholders);
// The placeholders a message request may name, and the ones a report request may.
QStringList messagePlaceholders();
QStringList reportPlaceholders();

// One filled template in the escaping of its place (exposed for the tests of each escape).
enum class Escape { Url, Form, Xml, Json };
QByteArray fillTemplate(const QString& text, const QHash<QString, QString>& values, Escape escape,
                        HttpTemplate::Charset charset, QString* problem);

} // namespace messaging
