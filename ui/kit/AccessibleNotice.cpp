#include "ui/kit/AccessibleNotice.h"

#include <QAccessible>
#include <QLabel>

namespace sv {

void NotifyStateChange(QObject* object, bool selected) {
  if (!QAccessible::isActive()) return;  // nobody listens: no interface is made for it
  QAccessible::State changedState;
  // Bit-fields: set the one that changed by name (a conditional over two bit-fields is no lvalue for clang).
  if (selected)
    changedState.selected = true;
  else
    changedState.checked = true;
  QAccessibleStateChangeEvent changed(object, changedState);
  QAccessible::updateAccessibility(&changed);
}

void Announce(QLabel* status, const QString& text) {
  status->setText(text);
  // The name change is what screen readers follow on a status bar; the alert asks them to
  // speak it at once, wherever the focus is.
  QAccessibleEvent named(status, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent alert(status, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void AnnounceInstruction(QLabel* instruction, const QString& text) {
  instruction->setAccessibleName(text);
  Announce(instruction, text);
}

}  // namespace sv
