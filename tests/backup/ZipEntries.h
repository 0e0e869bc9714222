/*
 * Unpacks a whole zip held in memory into a map from entry name to content. The search starts at
 * the end record, goes from there to the central directory, and for each directory entry on to the
 * data behind its local header. A broken directory signature gives up the entire result, while an
 * entry that fails to inflate stays in the map with empty content.
 */
#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <zlib.h>

// Reads the entries of a zip file (an .xlsx workbook) for the export tests: the central directory,
// zip64 fields included, and stored or deflated entries. Empty on anything it does not understand.
namespace zipentries {

// Builds a little-endian number from its highest byte down: the bytes 50 4B 01 02 give 0x02014b50.
// The cast to quint8 keeps bytes above 7F from being sign-extended.
inline quint64 le(const QByteArray& b, qsizetype at, int bytes) {
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

inline QByteArray inflated(const QByteArray& raw, quint64 size) {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z = {};
    // Negative window bits mean raw deflate; zip entries carry no zlib header, and a positive
    // value would reject them.
    if (inflateInit2(&z, -15) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // One call must reach the end of the stream, so data that is cut short or larger than size
    // gives an empty result.
    return rc == Z_STREAM_END ? out : QByteArray();
}

inline QMap<QString, QByteArray> read(const QByteArray& zip) {
    QMap<QString, QByteArray> out;
    // Searched from the back, since the end record follows all entries and their data may hold the
    // same four bytes by chance.
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        return out;
    quint64 entries = le(zip, eocd + 10, 2);
    quint64 directory = le(zip, eocd + 16, 4);
    // A full short field means that the real value stands in the zip64 end record, found through
    // the 20-byte locator just before this one.
    if (directory == 0xFFFFFFFF || entries == 0xFFFF) {
        const qsizetype locator = eocd - 20;
        if (locator < 0 || le(zip, locator, 4) != 0x07064b50)
            return out;
        const qsizetype end64 = qsizetype(le(zip, locator + 8, 8));
        entries = le(zip, end64 + 32, 8);
        directory = le(zip, end64 + 48, 8);
    }
    qsizetype at = qsizetype(directory);
    for (quint64 i = 0; i < entries; ++i) {
        if (le(zip, at, 4) != 0x02014b50)
            return {};
        const int method = int(le(zip, at + 10, 2));
        quint64 compressed = le(zip, at + 20, 4);
        quint64 size = le(zip, at + 24, 4);
        const int nameLength = int(le(zip, at + 28, 2));
        const int extraLength = int(le(zip, at + 30, 2));
        const int commentLength = int(le(zip, at + 32, 2));
        quint64 local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        for (qsizetype e = at + 46 + nameLength; e < at + 46 + nameLength + extraLength;) {
            const quint64 id = le(zip, e, 2);
            const qsizetype length = qsizetype(le(zip, e + 2, 2));
            if (id == 1) {
                // Only the fields whose short form is full are here, in this order.
                qsizetype f = e + 4;
                // If size and local are full but compressed is not, size is read at f and local at
                // f + 8.
                for (quint64* field : {&size, &compressed, &local}) {
                    if (*field != 0xFFFFFFFF)
                        continue;
                    *field = le(zip, f, 8);
                    f += 8;
                }
            }
            e += 4 + length;
        }
        // The local header has its own name and extra lengths, which may differ from the
        // directory's: 30 + 8 + 0 puts the data 38 bytes after local.
        const qsizetype data = qsizetype(local) + 30 + qsizetype(le(zip, qsizetype(local) + 26, 2)) +
                               qsizetype(le(zip, qsizetype(local) + 28, 2));
        const QByteArray raw = zip.mid(data, qsizetype(compressed));
        out.insert(name, method == 0 ? raw : inflated(raw, size));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return out;
}

} // namespace zipentries
