#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <memory>

class QIODevice;

namespace db {

// Writes a gzip stream (RFC 1952) into sink, and keeps the SHA-256 of the bytes that reached it,
// so the file's fingerprint is known without reading it again.
class GzipWriter {
public:
    explicit GzipWriter(QIODevice& sink, int level = 6);
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    bool write(const char* data, qint64 size);
    // Ends the stream (its checksum and length); nothing may be written after it.
    bool finish();
    QString error() const { return m_error; }
    QByteArray sha256Hex() const; // of the compressed bytes, after finish()

private:
    bool deflateInto(int flush);
    struct State;
    std::unique_ptr<State> m_state;
    QIODevice& m_sink;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QString m_error;
    bool m_finished = false;
};

// Reads the backup stream of a backup file, compressed (gzip) or plain (a backup the engine wrote
// itself), and keeps the SHA-256 of the file's own bytes. A compressed file that ends before its
// stream does, or whose data or checksum does not match, is damaged(): the stream ends there.
class BackupReader {
public:
    explicit BackupReader(QIODevice& source);
    ~BackupReader();
    BackupReader(const BackupReader&) = delete;
    BackupReader& operator=(const BackupReader&) = delete;

    // Up to max bytes of the backup stream; empty at its end or after a fault.
    QByteArray read(qint64 max);
    bool atEnd() const { return m_end; }
    bool damaged() const { return m_damaged; }
    QString error() const { return m_error; }      // what was wrong with a damaged file, in Turkish
    qint64 consumed() const { return m_consumed; } // bytes of the file read so far
    QByteArray sha256Hex() const;                  // of the file's bytes read so far

private:
    QByteArray readRaw(qint64 max);
    void fail(const QString& text);
    struct State;
    std::unique_ptr<State> m_state;
    QIODevice& m_source;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QByteArray m_pending; // file bytes read but not yet inflated
    qint64 m_consumed = 0;
    bool m_compressed = false;
    bool m_started = false;
    bool m_end = false;
    bool m_damaged = false;
    QString m_error;
};

} // namespace db
