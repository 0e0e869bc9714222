/*
 * Compresses a byte stream to gzip on its way into a device, and reads such a stream, or a plain
 * one, back. GzipWriter sends its input through deflateInto, which hashes what the sink accepted;
 * finish() has to follow the last write, since zlib holds data back until then. BackupReader draws
 * file bytes through readRaw, decides on the first read whether to inflate, and turns a fault into
 * a lasting end. Both hashes cover the bytes in the file, not the uncompressed data.
 */
#include "db/Gzip.h"

#include <QIODevice>
#include <zlib.h>

namespace db {

namespace {
constexpr int kGzipWindow = 15 + 16; // deflate window of 32 KiB, gzip wrapping
constexpr qint64 kChunk = 64 * 1024;
} // namespace

struct GzipWriter::State {
    z_stream z = {};
    // Set once zlib has accepted the stream; the destructor calls deflateEnd only then.
    bool ready = false;
};

GzipWriter::GzipWriter(QIODevice& sink, int level) : m_state(std::make_unique<State>()), m_sink(sink) {
    if (deflateInit2(&m_state->z, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        m_state->ready = true;
    else
        m_error = QStringLiteral("Sıkıştırma başlatılamadı.");
}

GzipWriter::~GzipWriter() {
    if (m_state->ready)
        deflateEnd(&m_state->z);
}

// Runs deflate on the input set by the caller until zlib has taken it all, emptying the 64 KiB
// buffer into the sink each round.
bool GzipWriter::deflateInto(int flush) {
    QByteArray out(kChunk, Qt::Uninitialized);
    z_stream& z = m_state->z;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) {
            m_error = QStringLiteral("Sıkıştırma hatası.");
            return false;
        }
        const qint64 produced = out.size() - qint64(z.avail_out);
        if (produced > 0) {
            if (m_sink.write(out.constData(), produced) != produced) {
                m_error = m_sink.errorString();
                return false;
            }
            m_hash.addData(QByteArrayView(out.constData(), produced));
        }
        // Room left in the buffer means the input is used up. If the output filled it exactly, one
        // more round produces nothing and ends here. Z_FINISH must go on until the trailer is out.
        if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_out != 0)
            return true;
    }
}

bool GzipWriter::write(const char* data, qint64 size) {
    if (!m_state->ready || m_finished)
        return false;
    z_stream& z = m_state->z;
    while (size > 0) {
        // zlib counts input in 32 bits, so 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB.
        const qint64 part = std::min<qint64>(size, 1 << 30);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = uInt(part);
        if (!deflateInto(Z_NO_FLUSH))
            return false;
        data += part;
        size -= part;
    }
    return true;
}

bool GzipWriter::finish() {
    if (!m_state->ready || m_finished)
        return false;
    m_state->z.next_in = nullptr;
    m_state->z.avail_in = 0;
    m_finished = deflateInto(Z_FINISH);
    return m_finished;
}

QByteArray GzipWriter::sha256Hex() const {
    return m_hash.result().toHex();
}

struct BackupReader::State {
    z_stream z = {};
    bool ready = false;
};

BackupReader::BackupReader(QIODevice& source) : m_state(std::make_unique<State>()), m_source(source) {}

BackupReader::~BackupReader() {
    if (m_state->ready)
        inflateEnd(&m_state->z);
}

// File bytes are read only here, which keeps m_consumed and the hash in step.
QByteArray BackupReader::readRaw(qint64 max) {
    QByteArray bytes = m_source.read(max);
    m_consumed += bytes.size();
    m_hash.addData(bytes);
    return bytes;
}

void BackupReader::fail(const QString& text) {
    m_damaged = true;
    m_end = true;
    m_error = text;
}

QByteArray BackupReader::read(qint64 max) {
    if (m_end || max <= 0)
        return {};
    if (!m_started) {
        m_started = true;
        m_pending = readRaw(kChunk);
        // A gzip file starts with the bytes 1f 8b; anything else, even an empty file, is passed on
        // as plain.
        m_compressed = m_pending.size() >= 2 && quint8(m_pending[0]) == 0x1f && quint8(m_pending[1]) == 0x8b;
        if (m_compressed) {
            if (inflateInit2(&m_state->z, kGzipWindow) != Z_OK) {
                fail(QStringLiteral("Yedek dosyası açılamadı (sıkıştırma çözülemedi)."));
                return {};
            }
            m_state->ready = true;
        }
    }
    if (!m_compressed) {
        QByteArray out = m_pending.left(max);
        m_pending.remove(0, out.size());
        if (out.size() < max)
            out += readRaw(max - out.size());
        // The end shows only on a read that yields nothing, so atEnd() is still false after the
        // last bytes.
        if (out.isEmpty())
            m_end = true;
        return out;
    }

    QByteArray out(max, Qt::Uninitialized);
    z_stream& z = m_state->z;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // Fills the whole buffer unless the stream ends. If it fills just before the end is seen, the
    // checksum is verified by the next read, so callers must read until empty and then ask
    // damaged().
    while (z.avail_out > 0) {
        if (m_pending.isEmpty()) {
            m_pending = readRaw(kChunk);
            if (m_pending.isEmpty()) {
                fail(QStringLiteral("Yedek dosyası eksik: dosya yarıda kesilmiş, sonu yok."));
                return {};
            }
        }
        z.next_in = reinterpret_cast<Bytef*>(m_pending.data());
        z.avail_in = uInt(m_pending.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Keeps what inflate left: with 65536 pending and avail_in at 5536, the first 60000 go.
        // The bytes may move, so next_in is set anew each round.
        m_pending.remove(0, m_pending.size() - qsizetype(z.avail_in));
        if (rc == Z_STREAM_END) {
            // Bytes after the stream's end are not ours to ignore: the file is not what was written.
            if (!m_pending.isEmpty() || !m_source.atEnd()) {
                fail(QStringLiteral("Yedek dosyası bozuk: sonunda yedeğe ait olmayan bilgi var."));
                return {};
            }
            m_end = true;
            break;
        }
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            fail(QStringLiteral("Yedek dosyası bozuk: içeriği değişmiş ya da hasarlı (%1).")
                     .arg(QString::fromLatin1(z.msg ? z.msg : "inflate")));
            return {};
        }
    }
    // With max 1000 and 300 bytes of room left, 700 are returned.
    out.truncate(out.size() - qsizetype(z.avail_out));
    return out;
}

QByteArray BackupReader::sha256Hex() const {
    return m_hash.result().toHex();
}

} // namespace db
