#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

// A small HTTP server on 127.0.0.1 standing in for the SMS gateways: it records every request
// and answers each with the status and body set for its path (200 and an empty body by default),
// or not at all when the path is set to stay silent. It serves from the thread it lives on.
class FakeGateway : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    FakeGateway();
    ~FakeGateway() override;

    quint16 port() const;
    QString host() const; // "127.0.0.1:port"

    void answer(const QByteArray& path, int status, const QByteArray& body = {});
    void stayAliveSilently(const QByteArray& path); // accepts, reads, never answers
    // A request whose body holds the text gets this status instead (one number failing).
    void failWhenBodyHolds(const QByteArray& text, int status) { m_failures.insert(text, status); }
    void clearFailures() { m_failures.clear(); }
    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requests(const QByteArray& path) const;
    void clear() { m_requests.clear(); }

private:
    void serve(QTcpSocket* socket);
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };
    QTcpServer* m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, int> m_failures;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};

} // namespace testsupport
