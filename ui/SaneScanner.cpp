/*
 * Lists scanners and reads one page through the SANE library, handing back a QImage or an error
 * text. All instances share one library session, counted in g_users. acquire opens and starts the
 * device, checks the frame format, collects raw bytes until the end of the frame and lets toImage
 * turn them into pixels. From the open on, an OpenDevice on the stack releases the device on each
 * return path.
 */
#include "ui/SaneScanner.h"

#include <QByteArray>
#include <sane/sane.h>

namespace ui {

namespace {
int g_users = 0;
bool g_initialised = false;

QString failure(const char* step, SANE_Status status) {
    return QStringLiteral("Tarayıcı hatası (%1): %2")
        .arg(QLatin1String(step), QString::fromUtf8(sane_strstatus(status)));
}

// Closes the device however the acquisition ends.
struct OpenDevice {
    SANE_Handle handle = nullptr;
    bool started = false;
    ~OpenDevice() {
        if (!handle)
            return;
        // Cancel ends a started scan and must come before the close, also after a complete read.
        if (started)
            sane_cancel(handle);
        sane_close(handle);
    }
};

QImage toImage(const SANE_Parameters& p, const QByteArray& data, QString* error) {
    const int perLine = p.bytes_per_line;
    if (perLine <= 0 || p.pixels_per_line <= 0) {
        *error = QStringLiteral("Tarayıcı boş bir görüntü gönderdi.");
        return {};
    }
    // A count of zero or less means the height is unknown, so it comes from the bytes received.
    // Otherwise the smaller number wins, which keeps the loop inside the data: 1000 bytes at 300
    // per line give 3 lines even if 5 were announced, and the last 100 bytes are dropped.
    const int lines =
        p.lines > 0 ? std::min<int>(p.lines, int(data.size() / perLine)) : int(data.size() / perLine);
    if (lines <= 0) {
        *error = QStringLiteral("Tarayıcı boş bir görüntü gönderdi.");
        return {};
    }
    const bool rgb = p.format == SANE_FRAME_RGB;
    QImage img(p.pixels_per_line, lines, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    const int channels = rgb ? 3 : 1;
    for (int y = 0; y < lines; ++y) {
        // Both sides are addressed line by line, since scanner lines may carry padding and QImage
        // aligns its own to 4 bytes.
        const uchar* line = src + qsizetype(y) * perLine;
        uchar* out = img.scanLine(y);
        for (int x = 0; x < p.pixels_per_line; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int sample = x * channels + c;
                uchar v = 0;
                switch (p.depth) {
                case 1: // line art: a set bit is black
                    // Bits run from the highest down: sample 10 is in byte 1 under mask 0x20.
                    v = (line[sample / 8] & (0x80 >> (sample % 8))) ? 0 : 255;
                    break;
                case 8:
                    v = line[sample];
                    break;
                default: // 16 bits in host order: keep the high byte
                    v = uchar(reinterpret_cast<const quint16*>(line)[sample] >> 8);
                    break;
                }
                out[sample] = v;
            }
        }
    }
    return img;
}
} // namespace

SaneScanner::SaneScanner() {
    // Counted even when sane_init fails, so the destructor's decrement always matches. Later
    // instances take over the first one's result; a new attempt comes only after all are gone.
    if (g_users++ == 0) {
        SANE_Int version = 0;
        g_initialised = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    m_ready = g_initialised;
}

SaneScanner::~SaneScanner() {
    if (--g_users == 0 && g_initialised) {
        sane_exit();
        g_initialised = false;
    }
}

QList<Scanner::Device> SaneScanner::devices(QString* error) {
    QList<Device> out;
    if (!m_ready) {
        *error = QStringLiteral("Tarayıcı kitaplığı (SANE) başlatılamadı.");
        return out;
    }
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_TRUE);
    if (status != SANE_STATUS_GOOD) {
        *error = failure("sane_get_devices", status);
        return out;
    }
    // The array ends with a null pointer and belongs to SANE, so the strings are copied out.
    for (int i = 0; list && list[i]; ++i) {
        const SANE_Device* d = list[i];
        out.append({QString::fromUtf8(d->name),
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model))});
    }
    return out;
}

QImage SaneScanner::acquire(const QString& device, QString* error) {
    if (!m_ready) {
        *error = QStringLiteral("Tarayıcı kitaplığı (SANE) başlatılamadı.");
        return {};
    }
    OpenDevice dev;
    SANE_Status status = sane_open(device.toUtf8().constData(), &dev.handle);
    if (status != SANE_STATUS_GOOD) {
        // Keeps OpenDevice from closing a device that was not opened.
        dev.handle = nullptr;
        *error = failure("sane_open", status);
        return {};
    }
    status = sane_start(dev.handle);
    if (status != SANE_STATUS_GOOD) {
        *error = failure("sane_start", status);
        return {};
    }
    dev.started = true;
    // Asked after sane_start, when the values describe the actual frame and not an estimate.
    SANE_Parameters p{};
    status = sane_get_parameters(dev.handle, &p);
    if (status != SANE_STATUS_GOOD) {
        *error = failure("sane_get_parameters", status);
        return {};
    }
    // Only one frame is read, so one that announces a successor is refused, as is any depth
    // toImage has no case for.
    if ((p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) || !p.last_frame ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
        *error = QStringLiteral("Tarayıcının görüntü biçimi desteklenmiyor (biçim %1, %2 bit).")
                     .arg(int(p.format))
                     .arg(p.depth);
        return {};
    }
    QByteArray data;
    if (p.lines > 0)
        data.reserve(qsizetype(p.lines) * p.bytes_per_line);
    SANE_Byte chunk[32768];
    for (;;) {
        SANE_Int got = 0;
        // A read may deliver less than the chunk, so only the EOF status ends the loop, not a
        // short count.
        status = sane_read(dev.handle, chunk, sizeof chunk, &got);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD) {
            *error = failure("sane_read", status);
            return {};
        }
        data.append(reinterpret_cast<const char*>(chunk), got);
    }
    return toImage(p, data, error);
}

} // namespace ui
