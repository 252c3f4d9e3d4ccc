/*
 * Qt takes a plain function as its update handler, so the events land in a file-wide list that the
 * recorder's methods read. The constructor empties that list and the destructor empties it again,
 * so only one recorder may live at a time.
 */
#include "tests/ui/AccessibilityEvents.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace sv::test {

namespace {
std::vector<AccessibilityEvent> g_events;
QAccessible::UpdateHandler g_previous = nullptr;

void record(QAccessibleEvent* e) {
  QAccessibleInterface* iface = e->accessibleInterface();
  QObject* o = e->object();
  // The name is read during the event, because the object may be renamed or gone by the time a
  // test looks. An event without an object or interface is kept with empty strings.
  g_events.push_back(
      {e->type(), o, o ? o->objectName() : QString(), iface ? iface->text(QAccessible::Name) : QString()});
}

QPlatformAccessibility* platform() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? integration->accessibility() : nullptr;
}
}  // namespace

AccessibilityRecorder::AccessibilityRecorder() {
  g_events.clear();
  // Installed before accessibility is switched on, so events raised by the switch itself are
  // recorded too.
  g_previous = QAccessible::installUpdateHandler(record);
  if (QPlatformAccessibility* p = platform()) p->setActive(true);
}

AccessibilityRecorder::~AccessibilityRecorder() {
  if (QPlatformAccessibility* p = platform()) p->setActive(false);
  QAccessible::installUpdateHandler(g_previous);
  g_events.clear();
}

const std::vector<AccessibilityEvent>& AccessibilityRecorder::events() const { return g_events; }

void AccessibilityRecorder::clear() { g_events.clear(); }

int AccessibilityRecorder::count(QAccessible::Event type, const QString& objectName) const {
  int n = 0;
  for (const AccessibilityEvent& e : g_events) n += e.type == type && e.objectName == objectName;
  return n;
}

// In order of arrival, with repeated names kept.
std::vector<QString> AccessibilityRecorder::announcements() const {
  std::vector<QString> out;
  for (const AccessibilityEvent& e : g_events)
    if (e.type == QAccessible::NameChanged && e.objectName == QLatin1String("LabelStatus")) out.push_back(e.name);
  return out;
}

}  // namespace sv::test
