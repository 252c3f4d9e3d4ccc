// Records what the window tells assistive technology: switches Qt's accessibility on (as a
// screen reader's arrival does) and keeps every event until destroyed.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <vector>

namespace sv::test {

struct AccessibilityEvent {
  QAccessible::Event type;
  QPointer<QObject> object;
  QString objectName;
  QString name;  // the object's accessible name when the event came
};

class AccessibilityRecorder {
 public:
  AccessibilityRecorder();
  ~AccessibilityRecorder();
  AccessibilityRecorder(const AccessibilityRecorder&) = delete;
  AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

  const std::vector<AccessibilityEvent>& events() const;
  void clear();
  // How many events of `type` came for the object named `objectName`.
  int count(QAccessible::Event type, const QString& objectName) const;
  // The names the status line had at each of its name changes.
  std::vector<QString> announcements() const;
};

}  // namespace sv::test
