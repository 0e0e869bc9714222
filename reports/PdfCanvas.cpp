/*
 * Writes report pages directly as a PDF 1.4 file. Between open() and close(), the drawing calls
 * append operators to the contents of the current page in memory, and endPage() writes those
 * contents out as a stream with its page object. Images go to the file when first drawn; fonts
 * wait until close(), because the glyphs to embed are known only after the last text. Objects 1 to
 * 4 have fixed numbers, so pages can refer to the page tree and the shared resources before these
 * are written. The file offset of each object is noted as it begins and ends up in the
 * cross-reference table, and a failed write is remembered and reported by close().
 */
#include "reports/PdfCanvas.h"

#include <QDateTime>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace reports {

namespace {

// zlib stream of data (qCompress puts a 4-byte length before it).
QByteArray deflated(const char* data, qsizetype size, int level) {
    QByteArray z = qCompress(reinterpret_cast<const uchar*>(data), size, level);
    // FlateDecode expects the bare zlib stream; with the length left in front a reader could not
    // decode it.
    z.remove(0, 4);
    return z;
}

// Fills the buffer from its end, lowest digit first: 305 stores 5, 0, 3 and then appends the three
// together. The do loop runs at least once, so 0 gives "0". The longest 64-bit number with its
// sign fits in the 24 bytes.
void appendInt(QByteArray& out, qint64 v) {
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(-v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

// A PDF number from hundredths: "12.5", "-3", "0.07".
void appendFixed(QByteArray& out, qint64 hundredths) {
    // The sign is written first because the division would lose it: -7 / 100 is 0, yet the result
    // has to be "-0.07".
    if (hundredths < 0) {
        out.append('-');
        hundredths = -hundredths;
    }
    appendInt(out, hundredths / 100);
    const int frac = int(hundredths % 100);
    // Whole numbers end here without a point. Otherwise the tenths digit is written even when it
    // is 0, and the hundredths digit only when it is not: 1250 gives "12.5", 7 gives "0.07".
    if (frac == 0)
        return;
    out.append('.');
    out.append(char('0' + frac / 10));
    if (frac % 10)
        out.append(char('0' + frac % 10));
}

// Rounds to two decimals, so 0.333 becomes "0.33". The decimal separator is a point whatever the
// locale.
QByteArray fixed(qreal v) {
    QByteArray out;
    appendFixed(out, qRound64(v * 100));
    return out;
}

QByteArray utf16Hex(const QString& text) {
    // FEFF marks the text as UTF-16 for PDF. Adding 0x10000 and dropping the first digit pads each
    // unit to four: "A" is 10041, then 0041. Characters outside the basic plane go out as their
    // two surrogates.
    QByteArray out("<FEFF");
    for (QChar c : text)
        out += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return out + '>';
}

// Font tables are big-endian. A read past the end of a table gives 0, so a short or missing table
// shows up as zero values that the callers test for.
quint16 u16(const QByteArray& table, int offset) {
    if (offset + 2 > table.size())
        return 0;
    return qFromBigEndian<quint16>(table.constData() + offset);
}
qint16 s16(const QByteArray& table, int offset) {
    return qint16(u16(table, offset));
}
quint32 u32(const QByteArray& table, int offset) {
    if (offset + 4 > table.size())
        return 0;
    return qFromBigEndian<quint32>(table.constData() + offset);
}

// A PDF name from a face name: letters, digits and '-' only.
QByteArray pdfName(const QString& text) {
    // Everything else is dropped, so "Times New Roman" becomes "TimesNewRoman". A name with
    // nothing left becomes "Font", since an empty one would break the font name it is built into.
    QByteArray out;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += char(c.unicode());
    return out.isEmpty() ? QByteArray("Font") : out;
}

} // namespace

// One embedded face: the glyphs used so far and the character each one shows.
struct PdfCanvas::Face {
    QRawFont raw;
    // The name used in page contents. writeFace() later appends the object reference, which turns
    // it into an entry of the font dictionary.
    QByteArray resource; // "/F1"
    // True when the tables needed for embedding are not there. Glyphs of such a face are drawn as
    // filled paths and close() writes no font for it.
    bool outline = false;
    QByteArray head, hhea, hmtx, loca, glyf, maxp;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    std::vector<char32_t> used; // per glyph id: 0 unused, kNoText used without a known character
    // Lies above the last Unicode character, 0x10FFFF, so it cannot be mistaken for a real one.
    static constexpr char32_t kNoText = 0xffffffff;

    // The first known character of a glyph stays. A glyph first seen without one can still get it
    // later, which helps text extraction; an id outside the font is ignored.
    void note(quint32 index, char32_t c) {
        if (index < used.size() && (used[index] == 0 || used[index] == kNoText))
            used[index] = c ? c : kNoText;
    }

    // Byte position of a glyph in glyf. The short loca form stores half the offset, so an entry of
    // 150 means byte 300. The id may equal glyphCount: the extra last entry gives the end of the
    // last glyph.
    quint32 glyphOffset(int index) const {
        return u16(head, 50) == 0 ? 2u * u16(loca, index * 2) : u32(loca, index * 4);
    }

    // Width in font units. hmtx has four bytes per full entry, and glyphs past the last entry
    // share its width: with 3 entries, glyph 10 reads entry 2 at byte 8.
    int advance(quint32 index) const {
        const int metrics = u16(hhea, 34);
        if (metrics == 0)
            return 0;
        return u16(hmtx, 4 * std::min<int>(int(index), metrics - 1));
    }

    // A TrueType file with the outlines of the used glyphs (and the glyphs they are built of);
    // every other glyph is empty. The loca table is rewritten in its long form.
    QByteArray subsetFile() const {
        std::vector<bool> keep(glyphCount, false);
        std::vector<quint32> todo;
        // Glyph 0, the one shown for missing characters, is kept in every subset.
        for (int i = 0; i < glyphCount; ++i)
            if (i == 0 || (size_t(i) < used.size() && used[i]))
                todo.push_back(quint32(i));
        while (!todo.empty()) {
            const quint32 g = todo.back();
            todo.pop_back();
            // Besides skipping ids the font lacks, this ends the loop when composite glyphs share
            // components or refer to each other.
            if (g >= quint32(glyphCount) || keep[g])
                continue;
            keep[g] = true;
            const quint32 start = glyphOffset(int(g));
            const quint32 end = glyphOffset(int(g) + 1);
            // A negative contour count marks a composite glyph. Empty glyphs, glyphs reaching past
            // the table and simple ones have no components to follow.
            if (end <= start + 10 || end > quint32(glyf.size()) || s16(glyf, int(start)) >= 0)
                continue;
            // A composite glyph: collect its components.
            int p = int(start) + 10;
            for (;;) {
                // A component record has flags, a glyph id and two arguments of one or two bytes
                // each, then an optional scale of 2, 4 or 8 bytes. Flags 0x0021 mean two-byte
                // arguments and another record to come, so p moves on by 8.
                const quint16 flags = u16(glyf, p);
                todo.push_back(u16(glyf, p + 2));
                p += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    p += 2;
                else if (flags & 0x0040)
                    p += 4;
                else if (flags & 0x0080)
                    p += 8;
                if (!(flags & 0x0020) || p >= int(end))
                    break;
            }
        }
        QByteArray newGlyf, newLoca;
        newLoca.reserve(4 * (qsizetype(glyphCount) + 1));
        auto putOffset = [&](quint32 v) {
            char b[4];
            qToBigEndian<quint32>(v, b);
            newLoca.append(b, 4);
        };
        // Glyph ids stay as they were, because pages already written refer to them. A dropped
        // glyph gets the same offset as its successor, which makes it empty.
        for (int g = 0; g < glyphCount; ++g) {
            putOffset(quint32(newGlyf.size()));
            if (!keep[g])
                continue;
            const quint32 start = glyphOffset(g);
            const quint32 end = std::min<quint32>(glyphOffset(g + 1), quint32(glyf.size()));
            if (end > start) {
                newGlyf.append(glyf.constData() + start, end - start);
                // Padding keeps every glyph start on a multiple of four.
                while (newGlyf.size() % 4)
                    newGlyf.append('\0');
            }
        }
        // The closing entry, so that loca has glyphCount + 1 offsets and the last glyph has an
        // end.
        putOffset(quint32(newGlyf.size()));
        QByteArray newHead = head;
        if (newHead.size() >= 54) {
            // Bytes 50 and 51 hold the loca form; 1 is the long one written above. Leaving the old
            // value would make a reader misread every offset of a font that had the short form.
            newHead[50] = 0;
            newHead[51] = 1;
            std::memset(newHead.data() + 8, 0, 4); // checkSumAdjustment no longer holds
        }

        struct Table {
            const char* tag;
            QByteArray data;
        };
        // The table directory has to be sorted by tag, so a new table belongs in its alphabetical
        // place. No character map is included: the PDF addresses glyphs by id.
        std::vector<Table> tables = {{"cvt ", raw.fontTable("cvt ")},
                                     {"fpgm", raw.fontTable("fpgm")},
                                     {"glyf", newGlyf},
                                     {"head", newHead},
                                     {"hhea", hhea},
                                     {"hmtx", hmtx},
                                     {"loca", newLoca},
                                     {"maxp", maxp},
                                     {"prep", raw.fontTable("prep")}};
        // Tables the font does not have, often the hinting ones, must go before they are counted.
        tables.erase(
            std::remove_if(tables.begin(), tables.end(), [](const Table& t) { return t.data.isEmpty(); }),
            tables.end());
        const quint16 n = quint16(tables.size());
        // The header wants the largest power of two not above n, for a binary search. Nine tables
        // give power 8 and selector 3, then 128 for the range and 144 - 128 = 16 for the rest.
        quint16 power = 1, selector = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++selector;
        }
        QByteArray out;
        auto put16 = [&](quint16 v) {
            char b[2];
            qToBigEndian<quint16>(v, b);
            out.append(b, 2);
        };
        auto put32 = [&](quint32 v) {
            char b[4];
            qToBigEndian<quint32>(v, b);
            out.append(b, 4);
        };
        put32(0x00010000);
        put16(n);
        put16(quint16(power * 16));
        put16(selector);
        put16(quint16(n * 16 - power * 16));
        // Table data follows the 12-byte header and the 16-byte directory entries; with nine
        // tables the first one starts at 156.
        quint32 offset = 12 + 16u * n;
        for (const Table& t : tables) {
            // The checksum adds the padded table as big-endian words and wraps at 32 bits. The
            // directory gives the length without padding, while the next offset counts it.
            quint32 sum = 0;
            QByteArray padded = t.data;
            while (padded.size() % 4)
                padded.append('\0');
            for (qsizetype i = 0; i < padded.size(); i += 4)
                sum += qFromBigEndian<quint32>(padded.constData() + i);
            out.append(t.tag, 4);
            put32(sum);
            put32(offset);
            put32(quint32(t.data.size()));
            offset += quint32(padded.size());
        }
        // Header and directory are a multiple of four long, so padding the whole output here lands
        // each table exactly at the offset listed above.
        for (const Table& t : tables) {
            out += t.data;
            while (out.size() % 4)
                out.append('\0');
        }
        return out;
    }
};

// Works out the page geometry; the file is not touched before open().
PdfCanvas::PdfCanvas(const QString& path, const QPageLayout& layout, int dpi) : m_file(path), m_dpi(dpi) {
    const QRect paint = layout.paintRectPixels(dpi);
    m_size = QSizeF(paint.width(), paint.height());
    m_scale = 72.0 / dpi;
    const QRect full = layout.fullRectPoints();
    // PDF measures in points from the lower left corner, upwards, so the top of the paint area is
    // taken from the page height. At 300 dpi the scale is 0.24: a paint area starting 150 pixels
    // down a page of 842 points has its top at 806.
    m_left = paint.left() * m_scale;
    m_top = full.height() - paint.top() * m_scale;
    m_media = "[0 0 " + QByteArray::number(full.width()) + ' ' + QByteArray::number(full.height()) + ']';
    // Indexed by object number, with entry 0 unused. -1 stands until beginObject() notes the real
    // position.
    m_offsets.assign(5, -1); // 1 catalog, 2 page tree, 3 resources, 4 document information
    m_content.reserve(1 << 18);
}

// Finishes a file the caller left open. An error at this point goes unreported, so call close() to
// learn the result.
PdfCanvas::~PdfCanvas() {
    if (m_file.isOpen())
        close();
}

bool PdfCanvas::open(QString* error) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    // The comment line of bytes above 127 tells transfer programs that the file is binary.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    return true;
}

void PdfCanvas::write(const char* data, qsizetype size) {
    // After the first short write nothing more goes out. The callers do not check; close() returns
    // the failure.
    if (m_failed)
        return;
    if (m_file.write(data, size) != size)
        m_failed = true;
    m_written += size;
}

// Has to come directly before the object's content, since the count of bytes written so far
// becomes its entry in the cross-reference table.
void PdfCanvas::beginObject(int number) {
    m_offsets[number] = m_written;
    QByteArray head;
    appendInt(head, number);
    head += " 0 obj\n";
    write(head);
}

void PdfCanvas::writeStream(int number, const QByteArray& dictionary, const char* data, qsizetype size) {
    beginObject(number);
    // The length is that of the bytes as stored, after any compression, and leaves out the line
    // break before endstream.
    QByteArray head = "<< /Length ";
    appendInt(head, size);
    head += ' ' + dictionary + " >>\nstream\n";
    write(head);
    write(data, size);
    write("\nendstream\nendobj\n");
}

// Page contents ----------------------------------------------------------------------------------

void PdfCanvas::newPage() {
    // Finishes the page before, so callers may simply ask for the next one.
    endPage();
    m_pageOpen = true;
    // Unlike clear(), this keeps the allocated buffer for the next page.
    m_content.resize(0);
    // Qt's pens: square caps, bevelled corners.
    m_content += "2 J 2 j\n";
    // Every PDF page starts with a fresh graphics state. The remembered width and font are dropped
    // so that the first use on this page writes them again.
    m_lineWidth = -1;
    m_textFace = nullptr;
}

// Does nothing without an open page, which lets newPage() and close() call it unconditionally.
void PdfCanvas::endPage() {
    if (!m_pageOpen)
        return;
    endText();
    m_pageOpen = false;
    // The fastest zlib level: the contents shrink to about a seventh, at a fraction of the cost
    // of the default level.
    if (m_level > 0)
        writePage(deflated(m_content.constData(), m_content.size(), m_level), true);
    else
        writePage(m_content, false);
}

void PdfCanvas::writePage(const QByteArray& contents, bool compressed) {
    // The parent (2) and the resources (3) are written at the end by close(). All pages share the
    // one resource object, so fonts and images need no list per page.
    const int stream = newObject();
    writeStream(stream, compressed ? QByteArray("/Filter /FlateDecode") : QByteArray(), contents.constData(),
                contents.size());
    const int page = newObject();
    beginObject(page);
    QByteArray dict = "<< /Type /Page /Parent 2 0 R /MediaBox " + m_media + " /Resources 3 0 R /Contents ";
    appendInt(dict, stream);
    dict += " 0 R >>\nendobj\n";
    write(dict);
    m_pageObjects.push_back(page);
}

void PdfCanvas::number(qint64 hundredths) {
    appendFixed(m_content, hundredths);
    m_content += ' ';
}

void PdfCanvas::beginText() {
    if (m_inText)
        return;
    m_content += "BT\n";
    m_inText = true;
    // A new text object starts at the origin, and moveText() counts from here.
    m_lineX = m_lineY = 0;
}

// Writes the collected, already escaped bytes and closes the parenthesis that text() opened.
void PdfCanvas::endString() {
    if (!m_inString)
        return;
    m_content.append(m_string.data(), qsizetype(m_string.size()));
    m_content += ") Tj\n";
    m_string.clear();
    m_inString = false;
}

// Path and image operators are not allowed inside a text object, so the other drawing calls come
// here first.
void PdfCanvas::endText() {
    if (!m_inText)
        return;
    endString();
    m_content += "ET\n";
    m_inText = false;
}

// Td is relative to the start of the previous string. From 10 to 15 points on the same baseline it
// writes "5 0 Td". Working in whole hundredths keeps rounding errors from adding up.
void PdfCanvas::moveText(qint64 x, qint64 y) {
    number(x - m_lineX);
    number(y - m_lineY);
    m_content += "Td ";
    m_lineX = x;
    m_lineY = y;
}

PdfCanvas::Face* PdfCanvas::faceFor(const QRawFont& raw) {
    // Asked by the address of a face kept in a ReportFont; the comparison guards against an
    // address used again by another face.
    for (const Known& k : m_known)
        if (k.address == &raw && k.raw == raw)
            return k.face;
    Face* found = nullptr;
    // Faces that agree in family, style name, weight and slant are treated as one, so a font used
    // in several sizes is embedded once.
    for (const auto& f : m_faces)
        if (f->raw == raw ||
            (f->raw.familyName() == raw.familyName() && f->raw.styleName() == raw.styleName() &&
             f->raw.weight() == raw.weight() && f->raw.style() == raw.style())) {
            found = f.get();
            break;
        }
    if (!found) {
        auto face = std::make_unique<Face>();
        face->raw = raw;
        face->resource = "/F" + QByteArray::number(m_faces.size() + 1);
        face->head = raw.fontTable("head");
        face->hhea = raw.fontTable("hhea");
        face->hmtx = raw.fontTable("hmtx");
        face->loca = raw.fontTable("loca");
        face->glyf = raw.fontTable("glyf");
        face->maxp = raw.fontTable("maxp");
        face->unitsPerEm = std::max<int>(16, u16(face->head, 18));
        face->glyphCount = u16(face->maxp, 4);
        // Embedding needs TrueType outlines and complete tables. The loca check allows for the
        // extra entry: 100 glyphs in the short form need 202 bytes.
        face->outline =
            face->head.size() < 54 || face->hhea.size() < 36 || face->hmtx.isEmpty() ||
            face->glyf.isEmpty() || face->maxp.size() < 6 || face->glyphCount == 0 ||
            face->loca.size() < qsizetype(u16(face->head, 50) == 0 ? 2 : 4) * (face->glyphCount + 1);
        face->used.assign(face->glyphCount, 0);
        // The face lives on the heap, so this pointer stays valid when m_faces grows.
        found = face.get();
        m_faces.push_back(std::move(face));
    }
    m_known.push_back({&raw, raw, found});
    return found;
}

// Turns characters into glyph strings, moving x along by the advance of each shape. A string stays
// open across characters while face and placement allow it, which keeps the contents short.
void PdfCanvas::text(ReportFont& font, QStringView text, qreal x, qreal baseline) {
    if (!m_pageOpen || text.isEmpty() || font.faces().empty())
        return;
    const qint64 y = pdfY(baseline);
    const qreal size = font.pointSize();
    Face* const main = faceFor(font.faces().front());
    const Face* open = nullptr; // face of the string being written
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        const ReportFont::Shape shape = font.shape(c);
        // One glyph at the pen continues the string; anything else is placed glyph by glyph.
        const bool simple = shape.count == 1;
        for (quint32 i = 0; i < shape.count; ++i) {
            const ReportFont::Glyph& g = font.glyphs()[shape.first + i];
            Face* face = g.face == 0 ? main : faceFor(font.faces()[g.face]);
            // The path interrupts the text object, so the next embedded glyph has to open a new
            // string.
            if (face->outline) {
                endText();
                open = nullptr;
                outlineGlyph(*face, g.index, x + g.dx, baseline);
                continue;
            }
            if (open != face || !simple || !m_inString) {
                beginText();
                endString();
                // The font setting outlasts a text object within the page, so it is written just
                // when face or size changes.
                if (m_textFace != face || m_textSize != size) {
                    m_content += face->resource;
                    m_content += ' ';
                    appendFixed(m_content, qRound64(size * 100));
                    m_content += " Tf ";
                    m_textFace = face;
                    m_textSize = size;
                }
                moveText(pdfX(x + g.dx), y);
                m_content += '(';
                m_inString = true;
                open = face;
            }
            // Only the first glyph of a shape carries the character; the others are noted without
            // one, so extracted text does not repeat it.
            face->note(g.index, i == 0 ? c : 0);
            // Each glyph id goes out as two bytes, high byte first, as Identity-H reads it.
            // Parentheses and backslashes would end or alter the string, and a bare carriage
            // return would be read as a line feed, hence the escapes: id 0x0028 becomes 00,
            // backslash, 28.
            for (const char byte : {char(g.index >> 8), char(g.index & 0xff)}) {
                if (byte == '(' || byte == ')' || byte == '\\') {
                    m_string.push_back('\\');
                    m_string.push_back(byte);
                } else if (byte == '\r') {
                    m_string.append("\\r");
                } else {
                    m_string.push_back(byte);
                }
            }
        }
        // After several glyphs, or none, the reader's pen need not be where the next character
        // belongs, so that one is placed anew.
        if (!simple) {
            endString();
            open = nullptr;
        }
        x += shape.advance;
        return true;
    });
    // The text object itself stays open; the next call can go on with a relative move.
    endString();
}

void PdfCanvas::outlineGlyph(const Face& face, quint32 index, qreal x, qreal baseline) {
    const QPainterPath path = face.raw.pathForGlyph(index);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        number(pdfX(x + e.x));
        number(pdfY(baseline + e.y));
        if (e.isMoveTo())
            m_content += "m\n";
        else if (e.isLineTo())
            m_content += "l\n";
        else if (e.isCurveTo()) {
            // Qt stores a curve as three elements in a row, the two control points and the end
            // point. The c operator takes all three, so i is moved past the other two.
            for (int k = 1; k <= 2 && i + 1 < path.elementCount(); ++k) {
                const QPainterPath::Element d = path.elementAt(++i);
                number(pdfX(x + d.x));
                number(pdfY(baseline + d.y));
            }
            m_content += "c\n";
        }
    }
    // A blank glyph such as a space has no elements, and there is nothing to fill.
    if (path.elementCount() > 0)
        m_content += "f\n";
}

// The width stays in force on the page until changed, so equal widths in a row are written once.
void PdfCanvas::setLineWidth(qreal width) {
    if (width == m_lineWidth)
        return;
    number(pdfLength(width));
    m_content += "w\n";
    m_lineWidth = width;
}

void PdfCanvas::line(const QPointF& from, const QPointF& to, qreal width) {
    if (!m_pageOpen)
        return;
    endText();
    setLineWidth(width);
    number(pdfX(from.x()));
    number(pdfY(from.y()));
    m_content += "m ";
    number(pdfX(to.x()));
    number(pdfY(to.y()));
    m_content += "l S\n";
}

void PdfCanvas::frame(const QRectF& rect, qreal width) {
    if (!m_pageOpen)
        return;
    endText();
    setLineWidth(width);
    // The re operator starts from the lower left corner and goes up, so the bottom edge of the
    // rectangle is passed as y.
    number(pdfX(rect.left()));
    number(pdfY(rect.bottom()));
    number(pdfLength(rect.width()));
    number(pdfLength(rect.height()));
    m_content += "re S\n";
}

void PdfCanvas::fill(const QRectF& rect, const QColor& color) {
    if (!m_pageOpen)
        return;
    endText();
    // q and Q restore the colour afterwards; without them the text that follows would take it on.
    // The alpha of the colour is not used.
    m_content +=
        "q " + fixed(color.redF()) + ' ' + fixed(color.greenF()) + ' ' + fixed(color.blueF()) + " rg ";
    number(pdfX(rect.left()));
    number(pdfY(rect.bottom()));
    number(pdfLength(rect.width()));
    number(pdfLength(rect.height()));
    m_content += "re f Q\n";
}

void PdfCanvas::image(const QRectF& target, const QImage& image) {
    if (!m_pageOpen || image.isNull())
        return;
    endText();
    // May write objects to the file in the middle of a page. That works because the page contents
    // are still in memory and get their own object later.
    const int object = imageObject(image);
    // PDF draws an image into a unit square. The matrix stretches it to the target size and moves
    // it to the lower left corner.
    m_content += "q ";
    number(pdfLength(target.width()));
    m_content += "0 0 ";
    number(pdfLength(target.height()));
    number(pdfX(target.left()));
    number(pdfY(target.bottom()));
    m_content += "cm /Im";
    appendInt(m_content, object);
    m_content += " Do Q\n";
}

int PdfCanvas::imageObject(const QImage& image) {
    // An image drawn again, such as a logo on every page, reuses the object written the first
    // time.
    const auto it = m_images.constFind(image.cacheKey());
    if (it != m_images.cend())
        return it.value();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    QByteArray pixels;
    pixels.reserve(qsizetype(w) * h * 3);
    // Qt pads scan lines to four bytes, so they are copied one by one: a width of 5 takes 15 of 16
    // bytes.
    for (int y = 0; y < h; ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(w) * 3);
    QByteArray size = "/Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h);

    // 0 means no mask, as it is never the number of an object in use.
    int mask = 0;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray values;
        values.reserve(qsizetype(w) * h);
        bool opaque = true;
        for (int y = 0; y < h; ++y) {
            const char* line = reinterpret_cast<const char*>(alpha.constScanLine(y));
            values.append(line, w);
            opaque = opaque && std::all_of(line, line + w, [](char a) { return uchar(a) == 255; });
        }
        // The RGB copy carries no transparency, so it goes into a separate grey image. An alpha
        // channel that is 255 throughout needs none.
        if (!opaque) {
            mask = newObject();
            const QByteArray z = deflated(values.constData(), values.size(), 6);
            writeStream(mask,
                        "/Type /XObject /Subtype /Image " + size +
                            " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                        z.constData(), z.size());
        }
    }
    const int object = newObject();
    QByteArray dict = "/Type /XObject /Subtype /Image " + size +
                      " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode";
    if (mask)
        dict += " /SMask " + QByteArray::number(mask) + " 0 R";
    const QByteArray z = deflated(pixels.constData(), pixels.size(), 6);
    writeStream(object, dict, z.constData(), z.size());
    m_images.insert(image.cacheKey(), object);
    m_imageObjects.push_back(object);
    return object;
}

// The rest of the file ---------------------------------------------------------------------------

void PdfCanvas::writeFace(Face& face) {
    // Font metrics in PDF count in thousandths of the em: with 2048 units per em, a width of 1024
    // becomes 500. This runs once per face, after all text, when the used glyphs are complete.
    const qreal toText = 1000.0 / face.unitsPerEm;
    auto scaled = [&](int v) { return QByteArray::number(qRound(v * toText)); };

    const QByteArray file = face.subsetFile();
    const QByteArray z = deflated(file.constData(), file.size(), 6);
    const int fontFile = newObject();
    writeStream(fontFile, "/Length1 " + QByteArray::number(file.size()) + " /Filter /FlateDecode",
                z.constData(), z.size());

    // A subset's name starts with six capital letters of its own.
    QByteArray tag = "AAAAAA+";
    // Reads the number out of "/F1", so it has to come before the object reference is appended
    // below. It is written in base 26 from the right: 1 gives AAAAAB+, 27 gives AAAABB+.
    int n = face.resource.mid(2).toInt();
    for (int i = 5; i >= 0 && n > 0; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    const QByteArray name = tag + pdfName(face.raw.familyName()) + '-' + pdfName(face.raw.styleName());

    const int descriptor = newObject();
    beginObject(descriptor);
    // 32 marks a font of ordinary Latin letters, 64 an italic one.
    int flags = 32;
    if (face.raw.style() != QFont::StyleNormal)
        flags |= 64;
    const QByteArray ascent = scaled(s16(face.hhea, 4));
    // Slant, stem width and capital height are approximations: a fixed angle, a value chosen by
    // weight, and the ascent. The outlines come from the embedded file and do not depend on them.
    write("<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(flags) +
          " /FontBBox [" + scaled(s16(face.head, 36)) + ' ' + scaled(s16(face.head, 38)) + ' ' +
          scaled(s16(face.head, 40)) + ' ' + scaled(s16(face.head, 42)) + "] /ItalicAngle " +
          (face.raw.style() != QFont::StyleNormal ? "-12" : "0") + " /Ascent " + ascent + " /Descent " +
          scaled(s16(face.hhea, 6)) + " /CapHeight " + ascent + " /StemV " +
          (face.raw.weight() >= QFont::Bold ? "120" : "80") + " /FontFile2 " + QByteArray::number(fontFile) +
          " 0 R >>\nendobj\n");

    // Widths of the used glyphs, consecutive ids in one list.
    QByteArray widths = "[";
    // -2 and not -1, so that glyph 0 also opens a list. Glyphs 3, 4 and 9 with widths 500, 520 and
    // 600 give 3 [500 520] and 9 [600] inside the outer brackets.
    int runEnd = -2;
    for (int g = 0; g < face.glyphCount; ++g) {
        if (!face.used[g])
            continue;
        if (g != runEnd + 1) {
            if (runEnd >= 0)
                widths += "]\n";
            widths += QByteArray::number(g) + " [";
        } else {
            widths += ' ';
        }
        widths += fixed(face.advance(quint32(g)) * toText);
        runEnd = g;
    }
    if (runEnd >= 0)
        widths += ']';
    widths += ']';

    // The identity map holds because the subset keeps the original glyph ids.
    const int cidFont = newObject();
    beginObject(cidFont);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
          QByteArray::number(descriptor) + " 0 R /DW " + scaled(face.advance(0)) + " /W " + widths +
          " /CIDToGIDMap /Identity >>\nendobj\n");

    // The characters behind the glyph ids, for text extraction.
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<QByteArray> entries;
    for (int g = 0; g < face.glyphCount; ++g) {
        const char32_t c = face.used[g];
        if (c == 0 || c == Face::kNoText)
            continue;
        QByteArray e = '<' + QByteArray::number(g + 0x10000, 16).mid(1).toUpper() + "> <";
        char16_t units[2];
        // Characters above U+FFFF take two UTF-16 units: U+1F600 becomes D83DDE00.
        const int count = QChar::requiresSurrogates(c) ? 2 : 1;
        if (count == 2) {
            units[0] = QChar::highSurrogate(c);
            units[1] = QChar::lowSurrogate(c);
        } else {
            units[0] = char16_t(c);
        }
        for (int i = 0; i < count; ++i)
            e += QByteArray::number(units[i] + 0x10000, 16).mid(1).toUpper();
        entries.push_back(e + '>');
    }
    // A bfchar block may hold at most 100 entries, so 250 are written as 100, 100 and 50.
    for (size_t i = 0; i < entries.size(); i += 100) {
        const size_t end = std::min(entries.size(), i + 100);
        cmap += QByteArray::number(qulonglong(end - i)) + " beginbfchar\n";
        for (size_t k = i; k < end; ++k)
            cmap += entries[k] + '\n';
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = newObject();
    writeStream(toUnicode, {}, cmap.constData(), cmap.size());

    const int type0 = newObject();
    beginObject(type0);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
          QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) +
          " 0 R >>\nendobj\n");
    // Turns "/F1" into an entry such as "/F1 27 0 R", ready for the resource dictionary in
    // close().
    face.resource += ' ' + QByteArray::number(type0) + " 0 R";
}

bool PdfCanvas::close(QString* error) {
    // Also the way out for a second call, which returns false.
    if (!m_file.isOpen()) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    endPage();
    QByteArray fonts;
    // Fonts come before the resources, which need the references that writeFace() adds.
    for (const auto& face : m_faces) {
        if (face->outline)
            continue;
        writeFace(*face);
        fonts += face->resource + ' ';
    }
    beginObject(3);
    QByteArray resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fonts + ">> /XObject << ";
    for (int object : m_imageObjects)
        resources += "/Im" + QByteArray::number(object) + ' ' + QByteArray::number(object) + " 0 R ";
    write(resources + ">> >>\nendobj\n");

    // All pages hang directly below one node; the line break after every tenth keeps lines short.
    beginObject(2);
    QByteArray pages = "<< /Type /Pages /Kids [";
    for (size_t i = 0; i < m_pageObjects.size(); ++i) {
        pages += QByteArray::number(m_pageObjects[i]) + " 0 R";
        pages += (i % 10 == 9) ? '\n' : ' ';
    }
    write(pages + "] /Count " + QByteArray::number(qulonglong(m_pageObjects.size())) + " >>\nendobj\n");

    beginObject(1);
    write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");

    beginObject(4);
    const QByteArray date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    write("<< /Title " + utf16Hex(m_title) + " /Producer " + utf16Hex(QStringLiteral("Rapor motoru")) +
          " /CreationDate (D:" + date + ") >>\nendobj\n");

    // Taken after the last object, since readers find the table by this position.
    const qint64 xref = m_written;
    QByteArray table =
        "xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n";
    // Each entry has to be exactly 20 bytes, hence the ten padded digits and the blank before the
    // line break. Every object number handed out must have been begun by now.
    for (size_t i = 1; i < m_offsets.size(); ++i)
        table += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) +
             " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    // Closing flushes what is still buffered, so a full disk may show only here; the error is
    // therefore checked afterwards.
    m_file.close();
    if (m_failed || m_file.error() != QFileDevice::NoError) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    return true;
}

} // namespace reports
