#include "session/EndOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <iterator>
#include <unistd.h>

namespace {
// The pipe from the handlers to the event loop; -1 while no EndOnSignal exists.
std::atomic<int> writeEnd{-1};
int pipeEnds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[std::size(kSignals)] = {}; // restored when the object goes

void tell(int signal) {
    const int fd = writeEnd.load();
    if (fd < 0)
        return;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Nothing to do on failure: a full pipe already holds an end request.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

void onSignal(int signal) {
    const int saved = errno;
    tell(signal);
    errno = saved;
}

// The engine's shutdown thread asks before it drops every attachment; a signal is ours to handle.
int onEngineShutdown(int reason, int, void*) {
    if (reason != fb_shutrsn_signal || writeEnd.load() < 0)
        return 0;
    tell(SIGTERM);
    return 1;
}
} // namespace

EndOnSignal::EndOnSignal(QObject* parent) : QObject(parent) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) == 1)
            if (!m_signal)
                m_signal = byte;
        end();
    });
    writeEnd.store(pipeEnds[1]);

    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, onEngineShutdown, fb_shut_confirmation, nullptr);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &before[i]);
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (before[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

EndOnSignal::~EndOnSignal() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (before[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &before[i], nullptr);
    writeEnd.store(-1);
    for (int& fd : pipeEnds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void EndOnSignal::end() {
    // Every loop is told to end before anyone hears of it, so a screen whose close shows a message
    // or asks cannot hold the program open: every loop started from here on returns at once.
    QCoreApplication::exit(0);
    emit ending(m_signal);
}
