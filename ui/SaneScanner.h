#pragma once
#include "ui/Scanner.h"

namespace ui {

// Scanners through SANE. The library is initialised on the first instance and released with the
// last. Only local devices are listed (no network probing). Gray and RGB frames of 1, 8 or 16 bits
// per sample become a QImage; three-pass (separate colour) frames are refused.
class SaneScanner : public Scanner {
public:
    SaneScanner();
    ~SaneScanner() override;
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    QList<Device> devices(QString* error) override;
    QImage acquire(const QString& device, QString* error) override;

private:
    bool m_ready = false;
};

} // namespace ui
