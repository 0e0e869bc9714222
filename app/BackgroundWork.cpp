#include "app/BackgroundWork.h"

#include "db/WorkerConnection.h"
#include "ui/Progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <memory>

bool WorkProgress::report(const QString& text, qint64 value, qint64 maximum) {
    {
        std::lock_guard lock(m_mutex);
        m_state = {text, value, maximum};
    }
    return !m_cancel;
}

void WorkProgress::reset() {
    std::lock_guard lock(m_mutex);
    m_state = {};
    m_cancel = false;
}

WorkProgress::State WorkProgress::state() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool runInBackground(QWidget* parent, const QSqlDatabase& session, const QString& title,
                     const std::function<void(QSqlDatabase, WorkProgress&)>& work, QString* error) {
    WorkProgress progress;
    QString openError;
    const QString connection = session.connectionName();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        db::WorkerConnection c(connection);
        if (!c.isOpen()) {
            openError = c.error();
            return;
        }
        work(c.database(), progress);
    }));

    ui::Progress dialog(title, 0, parent);
    dialog.dialog()->setWindowTitle(title);
    dialog.dialog()->setMinimumWidth(520);
    // The bar counts in thousandths, so that sizes beyond an int still move it.
    const auto show = [&] {
        const WorkProgress::State s = progress.state();
        const int maximum = s.maximum > 0 ? 1000 : 0;
        if (dialog.dialog()->maximum() != maximum)
            dialog.dialog()->setMaximum(maximum);
        const int value = s.maximum > 0 ? int(std::min<qint64>(1000, s.value * 1000 / s.maximum)) : 0;
        dialog.advance(value, s.text.isEmpty() ? title : s.text);
        if (dialog.wasCanceled())
            progress.cancel();
    };
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, show);
    QObject::connect(dialog.dialog(), &QProgressDialog::canceled, &loop, [&] { progress.cancel(); });
    // The end of the session closes the open dialogs by rejecting them, which a progress dialog
    // does not count as its cancel.
    QObject::connect(dialog.dialog(), &QDialog::rejected, &loop, [&] { progress.cancel(); });
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    tick.start();
    loop.exec();
    // The loop also returns when the session ends (every loop is told to end): the work stops then.
    if (!worker->isFinished())
        progress.cancel();
    worker->wait();
    tick.stop();
    dialog.finish();
    if (!openError.isEmpty()) {
        if (error)
            *error = openError;
        return false;
    }
    return true;
}
