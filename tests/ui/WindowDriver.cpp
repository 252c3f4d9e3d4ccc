/*
 * Finds controls in the accessibility tree, triggers their press action and collects the texts of
 * a widget tree. The window overload of the search starts at the window's own interface, hands
 * over to the recursive one and turns its null into an exception, so a result can go straight to
 * Press(). ShownTexts() walks the widgets instead and asks the accessibility interface only for
 * names and descriptions.
 */
#include "tests/ui/WindowDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

namespace sv::test {

QAccessibleInterface* FindAccessible(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
  // An invisible node ends the search for its whole subtree, so a control on a hidden page counts
  // as missing.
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

std::vector<std::pair<QString, QString>> ShownTexts(QWidget& root) {
  std::vector<std::pair<QString, QString>> texts;  // where, what
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    // Asks whether the widget would show if `root` did, so `root` itself need not be on screen.
    if (!widget->isVisibleTo(&root)) continue;
    const QString where = widget->objectName();
    if (auto* label = qobject_cast<QLabel*>(widget)) texts.push_back({where, label->text()});
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts.push_back({where, button->text()});
    if (auto* box = qobject_cast<QComboBox*>(widget))
      for (int i = 0; i < box->count(); ++i) texts.push_back({where, box->itemText(i)});
    if (auto* list = qobject_cast<QListWidget*>(widget))
      for (int i = 0; i < list->count(); ++i) texts.push_back({where, list->item(i)->text()});
    // Empty texts are stored too, so the size counts entries, not visible strings.
    texts.push_back({where, widget->toolTip()});
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget)) {
      texts.push_back({where, a->text(QAccessible::Name)});
      texts.push_back({where, a->text(QAccessible::Description)});
    }
  }
  return texts;
}

}  // namespace sv::test
