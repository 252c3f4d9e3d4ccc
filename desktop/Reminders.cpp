/*
 * A timer looks at the clock every 20 seconds and turns a due reminder into a desktop
 * notification, whose buttons come back as a D-Bus signal. Two times are kept side by side, the
 * plan's next one and one put off by the user, and the earlier comes first. The id the server
 * returns ties the notification to its replacement and to its buttons.
 */
#include "desktop/Reminders.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include "core/Meldungen.h"

namespace sv {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

ExerciseReminders::ExerciseReminders(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
  QDBusConnection::sessionBus().connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kService),
                                        QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
  auto* timer = new QTimer(this);
  timer->setObjectName("TimerErinnerung");
  timer->setInterval(20000);
  connect(timer, &QTimer::timeout, this, &ExerciseReminders::check);
  timer->start();
}

void ExerciseReminders::setPlan(const course::ReminderPlan& plan) {
  m_plan = plan;
  m_next = course::NextReminder(m_plan, m_hooks.now());
  // A reminder put off outlives a change of plan unless the new plan is off.
  if (!m_plan.on) m_later.reset();
}

std::optional<int64_t> ExerciseReminders::next() const {
  // With the plan's time at 9000 and a put-off time of 4600 this gives 4600; on a tie the plan's
  // time is returned.
  if (m_later && (!m_next || *m_later < *m_next)) return m_later;
  return m_next;
}

void ExerciseReminders::check() {
  if (!m_plan.on) return;
  const int64_t now = m_hooks.now();
  bool due = false;
  if (m_next && now >= *m_next) {
    due = true;
    // Moved on before the checks below, so a reminder held back by night or a sleep programme is
    // used up, not shown late. If both times are due at one look, a single notification comes.
    m_next = course::NextReminder(m_plan, now);
  }
  if (m_later && now >= *m_later) {
    due = true;
    m_later.reset();
  }
  if (!due) return;
  // Never at night unless chosen (a reminder put off into it included), never into a sleep programme.
  if ((!m_plan.night && course::AtNight(now)) || (m_hooks.sleeping && m_hooks.sleeping())) return;
  if (const std::optional<QString> what = m_hooks.due ? m_hooks.due() : std::nullopt) notify(*what);
}

void ExerciseReminders::notify(const QString& what) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const int s = m_hooks.sprache ? m_hooks.sprache() : 1;
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                     QString::fromLatin1(kService), QStringLiteral("Notify"));
  const QStringList actions{QStringLiteral("now"), Text(text::kReminderNow.in(s)), QStringLiteral("later"),
                            Text(text::kReminderLater.in(s))};
  // The one on the desktop is replaced, not stacked.
  call << QStringLiteral("Sonaveil") << m_shown << QStringLiteral("org.example.sonaveil.Sonaveil") << what
       << Text(text::kReminderBody.in(s)) << actions << QVariantMap() << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> reply = *w;
    // Until the answer arrives, and after an error, the previous id stays in use.
    if (!reply.isError()) m_shown = reply.value();
    w->deleteLater();
  });
}

void ExerciseReminders::actionInvoked(uint id, const QString& key) {
  if (id == 0 || id != m_shown) return;  // another program's notification
  // Counted from the press, not from the reminder's own time: pressed at 1000, it comes due at
  // 4600.
  if (key == QLatin1String("later"))
    m_later = m_hooks.now() + kLaterSeconds;
  else if (key == QLatin1String("now") && m_hooks.start)
    m_hooks.start();
}

}  // namespace sv
