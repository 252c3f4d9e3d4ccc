/*
 * Gives Qt's accessibility layer its own interface objects for the self-painted controls.
 * InstallAccessibility() registers the factory; when Qt asks for a widget's interface, the factory
 * picks the adapter by class name. The adapters keep no state of their own: they read names,
 * values and checked states from the widget at the time of the question and turn actions into the
 * widget's own click or drag. What they don't answer themselves goes on to QAccessibleWidget.
 */
#include "ui/Accessibility.h"

#include <QAccessibleWidget>

#include "ui/Controls.h"
#include "ui/LabelButton.h"
#include "ui/PageControl.h"

namespace sv {

namespace {

// A page tab: name = the tab caption; "press" does what a mouse click on the tab does.
class PageTabAccessible : public QAccessibleWidget {
 public:
  explicit PageTabAccessible(PageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}
  // The cast holds because the constructor accepts nothing but a PageTab.
  PageTab* tab() const { return static_cast<PageTab*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return tab()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    // Starts from the base state so that what Qt reports for any widget, such as focus and
    // visibility, is kept; only the tab's flags are added.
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
      // An accessible name set on the label wins over the caption, which serves as the name only
      // while none is set.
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

// A knob: a slider whose value is its left edge; setting the value acts as a drag there.
class KnobAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit KnobAccessible(Knob* knob) : QAccessibleWidget(knob, QAccessible::Slider) {}
  Knob* knob() const { return static_cast<Knob*>(widget()); }

  // The result is a void pointer that Qt reads as the value interface. That is the second base
  // class and lies at another address than the object's start, so the cast to it has to be made
  // here; a plain this would point to the wrong part.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    // No caption of its own: the hint names it, the value label's text describes it.
    if (t == QAccessible::Name) {
      const QString name = knob()->accessibleName();
      return name.isEmpty() ? knob()->toolTip() : name;
    }
    // The same number as currentValue(), as text, for readers that ask for the text and not the
    // value interface.
    if (t == QAccessible::Value) return QString::number(knob()->left());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return knob()->left(); }
  // toInt() gives 0 for a value that can't be converted, so such a request becomes a drag to 0.
  void setCurrentValue(const QVariant& value) override { knob()->dragTo(value.toInt()); }
  QVariant maximumValue() const override { return knob()->maximum(); }
  QVariant minimumValue() const override { return knob()->minimum(); }
  QVariant minimumStepSize() const override { return 1; }
};

// The visible picture of an on/off switch: a check box, checked when the green one is in
// front; toggling clicks it.
class SwitchAccessible : public QAccessibleWidget {
 public:
  explicit SwitchAccessible(SwitchPicture* p) : QAccessibleWidget(p, QAccessible::CheckBox) {}
  SwitchPicture* picture() const { return static_cast<SwitchPicture*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return picture()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    // Read from the picture at each question, so there is no copy that could fall behind.
    s.checked = picture()->green();
    return s;
  }
  QStringList actionNames() const override {
    // Both names lead to the same click in doAction(); press is there for tools that know only
    // that action.
    return QStringList{toggleAction(), pressAction()} << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction())
      picture()->click();
    else
      QAccessibleWidget::doAction(action);
  }
};

// Qt calls this with the object's own class name first and then with those of its base classes,
// until a factory returns an interface. Null means that this factory has nothing for the name and
// the search goes on. The names must be written with their namespace, as the meta-object reports
// them.
QAccessibleInterface* factory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("sv::PageTab")) return new PageTabAccessible(static_cast<PageTab*>(object));
  if (className == QLatin1String("sv::ButtonLabel"))
    return new ButtonLabelAccessible(static_cast<ButtonLabel*>(object));
  if (className == QLatin1String("sv::Knob")) return new KnobAccessible(static_cast<Knob*>(object));
  if (className == QLatin1String("sv::SwitchPicture")) return new SwitchAccessible(static_cast<SwitchPicture*>(object));
  // Every widget gets here in the end under its base class QWidget, so the object name is needed
  // to pick out the one that holds the tabs.
  if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("PageControl1Tabs"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The initializer of a local static runs once, so later calls do nothing. The lambda returns a
  // bool only to give the static something to hold.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

}  // namespace sv
