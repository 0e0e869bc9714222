#include "ui/Job.h"

#include "session/Messages.h"
#include "ui/Progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace ui {

namespace {
constexpr int kTickMs = 50;  // how often the dialog shows the work's progress
constexpr int kSteps = 1000; // the bar's steps: sizes beyond an int move it too
} // namespace

JobEnd runJob(QWidget* parent, Messages& messages, const QSqlDatabase& session, const Job& job,
              const db::Worker::Work& work) {
    QEventLoop loop; // before the worker, which tells it of the end until it is waited for
    db::Worker worker(session.connectionName(), work, job.attachment);
    Progress progress(job.label, 0, parent);
    const auto cancel = [&] {
        if (!worker.cancelled())
            progress.dialog()->setLabelText(QStringLiteral("İptal ediliyor..."));
        worker.cancel();
    };
    const auto show = [&] {
        if (progress.wasCanceled() || worker.cancelled()) {
            cancel(); // sent again: one that came between two statements was lost
            return;
        }
        const db::Worker::Progress p = worker.progress();
        const int maximum = p.maximum > 0 ? kSteps : 0;
        if (progress.dialog()->maximum() != maximum)
            progress.dialog()->setMaximum(maximum);
        const int value =
            p.maximum > 0 ? int(std::clamp<qint64>(p.value * kSteps / p.maximum, 0, kSteps)) : 0;
        progress.advance(value, p.text);
    };
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, show);
    QObject::connect(progress.dialog(), &QProgressDialog::canceled, &loop, cancel);
    // The end of the session rejects the open dialogs, which a progress dialog does not count as
    // its cancel.
    QObject::connect(progress.dialog(), &QDialog::rejected, &loop, cancel);
    worker.start([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    tick.start();
    loop.exec();
    // The loop ends before the work only when every loop was told to end: the session ends (a loop
    // started after that returns at once). The work is cancelled then, as by İptal.
    const bool sessionEnded = !worker.hasEnded();
    if (sessionEnded)
        worker.cancel();
    worker.wait();
    tick.stop();
    progress.finish();
    JobEnd end{worker.ran(), worker.cancelled(), sessionEnded, worker.openError()};
    if (!end.ran)
        messages.error(end.error);
    return end;
}

UnitJobEnd runUnitJob(QWidget* parent, Messages& messages, const QSqlDatabase& session, const QString& label,
                      const std::function<db::Outcome(QSqlDatabase, const db::StillWanted&)>& unit) {
    db::Outcome outcome;
    const JobEnd end = runJob(parent, messages, session, {label}, [&](db::Worker::Control& c) {
        outcome = unit(c.database(), c.asStillWanted());
    });
    if (!end.ran)
        return {{false, end.error, {}, db::Fault::Error}, false, end.sessionEnded};
    const UnitJobEnd done{outcome, (end.cancelled || end.sessionEnded) && !outcome.ok, end.sessionEnded};
    if (!done.outcome && !done.cancelled)
        messages.error(done.outcome.error);
    return done;
}

} // namespace ui
