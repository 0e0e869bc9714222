/*
 * Answers HTTP requests on a loopback port from tables that a test fills beforehand. Each socket
 * has its own buffer in m_buffers, to which serve() adds whatever has arrived until the headers
 * and the declared body are complete. Only then is the request recorded and its answer looked up,
 * so answers and failures count as they stand at that moment.
 */
#include "tests/support/FakeGateway.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

FakeGateway::FakeGateway() : m_server(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, so servers running side by side do not collide;
    // port() tells which one it became.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("fake gateway cannot listen: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
}

FakeGateway::~FakeGateway() = default;

quint16 FakeGateway::port() const {
    return m_server->serverPort();
}

QString FakeGateway::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void FakeGateway::answer(const QByteArray& path, int status, const QByteArray& body) {
    m_answers[path] = {status, body, false};
}

void FakeGateway::stayAliveSilently(const QByteArray& path) {
    m_answers[path] = {0, {}, true};
}

QList<FakeGateway::Request> FakeGateway::requests(const QByteArray& path) const {
    QList<Request> out;
    for (const Request& r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

void FakeGateway::serve(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request r;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            r.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                             lines.at(i).mid(colon + 1).trimmed());
    }
    // Without a content-length header this is 0, and the request is complete at the blank line.
    const qsizetype length = r.headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    r.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    m_requests.append(r);

    Answer a = m_answers.value(r.path);
    // Failures are looked up after the path's answer and replace it, even one set to stay silent.
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it)
        if (r.body.contains(it.key()))
            a = {it.value(), "Error", false};
    if (a.silent)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(a.status) +
                          " Durum\r\nContent-Type: text/plain; "
                          "charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
    // disconnectFromHost() waits until the response is written; the disconnected handler then
    // drops the buffer and the socket.
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace testsupport
