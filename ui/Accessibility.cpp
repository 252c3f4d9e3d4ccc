#include "ui/Accessibility.h"

#include <QAccessibleWidget>

#include "ui/LabelButton.h"
#include "ui/PageControl.h"

namespace sv {

namespace {

// A page tab: name = the tab caption; "press" does what a mouse click on the tab does.
class PageTabAccessible : public QAccessibleWidget {
 public:
  explicit PageTabAccessible(PageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}
  PageTab* tab() const { return static_cast<PageTab*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return tab()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = tab()->isChecked();
    return s;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction())
      tab()->click();
    else
      QAccessibleWidget::doAction(action);
  }
};

// A label button: name = caption, description = hint; "press" presses and releases it.
class ButtonLabelAccessible : public QAccessibleWidget {
 public:
  explicit ButtonLabelAccessible(ButtonLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}
  ButtonLabel* label() const { return static_cast<ButtonLabel*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = label()->accessibleName();
      return name.isEmpty() ? label()->text() : name;
    }
    if (t == QAccessible::Description) return label()->toolTip();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction())
      label()->click();
    else
      QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("sv::PageTab")) return new PageTabAccessible(static_cast<PageTab*>(object));
  if (className == QLatin1String("sv::ButtonLabel"))
    return new ButtonLabelAccessible(static_cast<ButtonLabel*>(object));
  if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("PageControl1Tabs"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

}  // namespace sv
