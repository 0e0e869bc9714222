#pragma once
#include <QImage>
#include <QList>
#include <QString>

namespace ui {

// The scanner as the picture box needs it; SaneScanner is the Linux implementation, tests may put
// a fake in its place.
class Scanner {
public:
    struct Device {
        QString name;        // the identity to acquire from
        QString description; // maker and model, for the chooser
    };
    virtual ~Scanner() = default;
    // The scanners attached to this computer; empty (and *error set) when none can be listed.
    virtual QList<Device> devices(QString* error) = 0;
    // One page from the device; a null image and *error in Turkish on failure.
    virtual QImage acquire(const QString& device, QString* error) = 0;
};

} // namespace ui
