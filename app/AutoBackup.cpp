#include "app/AutoBackup.h"

#include "app/BackupStore.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

AutoBackup::AutoBackup(Tdm& dm, QObject* parent)
    : QObject(parent), m_dm(dm), m_now([] { return QDateTime::currentDateTime(); }), m_widget(new QWidget),
      m_label(new QLabel), m_cancel(new QToolButton), m_timer(new QTimer(this)), m_tick(new QTimer(this)) {
    m_widget->setObjectName(QStringLiteral("backupStatus"));
    auto* layout = new QHBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_cancel);
    m_cancel->setText(QStringLiteral("İptal"));
    m_cancel->hide();
    connect(m_cancel, &QToolButton::clicked, this, &AutoBackup::cancel);
    m_timer->setInterval(30 * 1000);
    connect(m_timer, &QTimer::timeout, this, &AutoBackup::check);
    m_tick->setInterval(200);
    connect(m_tick, &QTimer::timeout, this, &AutoBackup::show);
}

AutoBackup::~AutoBackup() {
    // The window's widgets may be gone already: only the work is ended here (the worker cancels
    // and waits as it goes).
    m_worker.reset();
    // The status widget belongs to the status bar once placed there; unplaced, it is ours.
    if (m_widget && !m_widget->parent())
        delete m_widget;
}

void AutoBackup::sessionStarted() {
    m_started = true;
    const QDateTime now = m_now();
    const QTime hour = m_dm.settings().backupHour();
    // An hour already past at the start is the start's own backup.
    if (hour.isValid() && now.time() >= hour)
        m_hourDone = now.date();
    refresh();
    m_timer->start();
    QTimer::singleShot(m_startDelay, this, &AutoBackup::startIfDue);
}

void AutoBackup::startIfDue() {
    if (!backupJob::backupPlace(m_dm.settings(), m_dm.databasePath()).holdsData)
        return;
    QDateTime last;
    if (const db::Outcome o = backupStore::lastSoundBackup(m_dm.database(), &last); !o)
        return;
    if (!last.isValid() || last.date() < m_now().date())
        start();
}

void AutoBackup::check() {
    if (!m_started)
        return;
    refresh();
    const QDateTime now = m_now();
    const QTime hour = m_dm.settings().backupHour();
    if (!hour.isValid() || now.time() < hour || m_hourDone == now.date())
        return;
    m_hourDone = now.date();
    if (backupJob::backupPlace(m_dm.settings(), m_dm.databasePath()).holdsData)
        start();
}

void AutoBackup::start() {
    if (m_worker)
        return;
    const backupJob::BackupPlace place = backupJob::backupPlace(m_dm.settings(), m_dm.databasePath());
    backupJob::BackupOrder order;
    order.folder = place.folder;
    order.automatic = true;
    order.keep = m_dm.settings().backupKeep();
    order.workstation = m_dm.settings().workstation();
    order.stamp = m_now();
    const QString path = m_dm.databasePath();
    const db::ServiceLogin login{m_dm.settings().adminUser(), m_dm.settings().adminPassword()};
    m_report = {};
    m_worker = std::make_unique<db::Worker>(
        m_dm.database().connectionName(), [this, place, order, path, login](db::Worker::Control& c) {
            c.report(QStringLiteral("Otomatik yedek başlıyor..."));
            m_report = backupJob::makeBackup(c.database(), path, place, login, order, c.asReport());
        });
    m_cancel->show();
    m_tick->start();
    show();
    m_worker->start([this] { QMetaObject::invokeMethod(this, &AutoBackup::finished, Qt::QueuedConnection); });
}

void AutoBackup::cancel() {
    if (m_worker)
        m_worker->cancel();
}

void AutoBackup::waitForEnd() {
    if (m_worker) {
        m_worker->wait();
        finished();
    }
}

void AutoBackup::finished() {
    if (!m_worker)
        return;
    m_worker->wait();
    if (!m_worker->ran())
        m_report.backup.error = m_worker->openError();
    m_worker.reset();
    m_tick->stop();
    m_cancel->hide();
    const backupJob::BackupReport report = m_report;
    if (!report.backup.ok && !report.backup.canceled) {
        m_trouble = QStringLiteral("Otomatik yedek alınamadı!");
        m_label->setToolTip(QStringLiteral("Otomatik yedek alınamadı: %1").arg(report.backup.error));
    } else if (report.verification && !report.verification->ok) {
        m_trouble = QStringLiteral("Otomatik yedek doğrulanamadı!");
        m_label->setToolTip(QStringLiteral("Otomatik yedek doğrulanamadı: %1")
                                .arg(report.verification->problems.join(QStringLiteral("; "))));
    } else if (report.backup.ok) {
        m_trouble.clear();
        m_label->setToolTip(QStringLiteral("Son otomatik yedek: %1").arg(report.backup.file));
    }
    refresh();
}

void AutoBackup::show() {
    if (!m_worker)
        return;
    m_label->setStyleSheet(QString());
    m_label->setText(m_worker->cancelled() ? QStringLiteral("Otomatik yedek iptal ediliyor...")
                                           : QStringLiteral("Otomatik yedek: ") + m_worker->progress().text);
}

void AutoBackup::refresh() {
    if (m_worker)
        return;
    QDateTime last;
    const db::Outcome o = backupStore::lastSoundBackup(m_dm.database(), &last);
    bool warn = true;
    QString text = o ? backupStore::statusText(last, m_now(), m_dm.settings().backupWarnDays(), &warn)
                     : QStringLiteral("Yedek durumu okunamadı: %1").arg(o.error);
    // The last automatic backup's fault stays in sight until one succeeds.
    if (!m_trouble.isEmpty()) {
        text += QStringLiteral(" — ") + m_trouble;
        warn = true;
    }
    m_label->setText(text);
    m_label->setStyleSheet(warn ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
}
