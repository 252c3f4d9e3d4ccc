/*
 * Finds controls through Qt's accessibility tree by role and name, and fires their press action.
 * The window overload throws where the tree walk returns null, so its result can go straight to
 * Press, which itself throws on null or on an object without actions.
 */
#include "tests/ui/WindowDriver.h"

#include <QCoreApplication>

namespace sv::test {

QAccessibleInterface* FindAccessible(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
  // Ends the search for the whole subtree, so nothing below an invisible object is found.
  if (!root || root->state().invisible) return nullptr;  // what a screen reader cannot reach
  if (root->role() == role && root->text(QAccessible::Name) == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = FindAccessible(root->child(i), role, name)) return found;
  return nullptr;
}

QAccessibleInterface* FindAccessible(QObject& window, QAccessible::Role role, const QString& name) {
  QAccessibleInterface* found = FindAccessible(QAccessible::queryAccessibleInterface(&window), role, name);
  if (!found) throw std::runtime_error("no accessible object named " + name.toStdString());
  return found;
}

void Press(QAccessibleInterface* iface) {
  QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
  if (!actions) throw std::runtime_error("the accessible object has no actions");
  actions->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();  // the click itself follows from the event loop
}

}  // namespace sv::test
