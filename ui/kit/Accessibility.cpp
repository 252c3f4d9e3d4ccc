#include "ui/kit/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/Language.h"
#include "engine/ControlTable.h"
#include "engine/Scales.h"
#include "ui/kit/Controls.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/PageControl.h"
#include "ui/kit/ScreenPixels.h"

namespace sv {

namespace {

int g_sprache = 1;

// The place on a control's track whose value lies nearest to `value`.
int nearestPosition(const SettingControl& c, double value) {
  int best = c.minimum;
  double bestDistance = INFINITY;
  for (int p = c.minimum; p <= c.maximum; ++p) {
    const double d = std::fabs(static_cast<double>(ValueAt(c, p)) - value);
    if (d < bestDistance) bestDistance = d, best = p;
  }
  return best;
}

// A screen reader's action returns at once and the click follows from the event loop: a
// message box or dialog the click opens must not hold the reader's call (it would wait for
// an answer nobody can give while the reader itself waits), as Qt's own buttons defer theirs.
template <class Widget>
void clickLater(Widget* w) {
  QMetaObject::invokeMethod(
      w, [w] { w->click(); }, Qt::QueuedConnection);
}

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
      clickLater(tab());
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
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // A nature tile or music title: chosen or not, as a toggle button tells it.
    if (label()->property("look").toByteArray() == "tile") {
      s.checkable = true;
      s.checked = label()->chosen();
    }
    return s;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} << QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction())
      clickLater(label());
    else
      QAccessibleWidget::doAction(action);
  }
};

// A knob: a slider whose value is the number it sets (a frequency in hertz, a level from 0
// to 1), its value text what its label shows; setting the value acts as a drag there.
class KnobAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit KnobAccessible(Knob* knob)
      : QAccessibleWidget(knob, QAccessible::Slider), m_control(FindSettingControl(knob->objectName().toStdString())) {}
  Knob* knob() const { return static_cast<Knob*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = knob()->accessibleName();
      return name.isEmpty() ? knob()->toolTip() : name;
    }
    if (t == QAccessible::Value) {
      if (knob()->textSource()) return knob()->textSource()();
      if (m_control) return QString::fromStdString(SpokenValue(*m_control, static_cast<float>(value()), g_sprache));
      return QString::number(value(), 'f', 2);
    }
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return value(); }
  void setCurrentValue(const QVariant& v) override {
    if (!m_control) {
      // The overview's knob: its value is the fraction of its track.
      const double f = std::clamp(v.toDouble(), 0.0, 1.0);
      knob()->dragOnceTo(knob()->minimum() +
                         static_cast<int>(std::lround(f * (knob()->maximum() - knob()->minimum()))));
      return;
    }
    knob()->dragOnceTo(nearestPosition(*m_control, v.toDouble()));
  }
  QVariant maximumValue() const override { return m_control ? ValueAt(*m_control, m_control->maximum) : 1.0; }
  QVariant minimumValue() const override { return m_control ? ValueAt(*m_control, m_control->minimum) : 0.0; }
  QVariant minimumStepSize() const override { return 0; }

 private:
  double value() const {
    if (knob()->valueSource()) return knob()->valueSource()();
    if (m_control) return ValueAt(*m_control, knob()->left());
    return static_cast<double>(knob()->left() - knob()->minimum()) / std::max(1, knob()->maximum() - knob()->minimum());
  }
  const SettingControl* m_control;
};

// A noise level bar: a slider whose value is the level (full = 1, whichever way the bar
// runs: the left ear's bars are mirrored), its value text the decibels.
class LevelBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  LevelBarAccessible(QScrollBar* bar, const SettingControl& c)
      : QAccessibleWidget(bar, QAccessible::Slider), m_control(c) {}
  QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::fromStdString(SpokenValue(m_control, level(), g_sprache));
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return level(); }
  void setCurrentValue(const QVariant& v) override { bar()->setValue(nearestPosition(m_control, v.toDouble())); }
  QVariant maximumValue() const override { return 1.0; }
  QVariant minimumValue() const override { return 0.0; }
  QVariant minimumStepSize() const override { return 0; }

 private:
  float level() const { return ValueAt(m_control, bar()->value()); }
  const SettingControl& m_control;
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
    s.checked = picture()->green();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{toggleAction(), pressAction()} << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction())
      clickLater(picture());
    else
      QAccessibleWidget::doAction(action);
  }
};

// The window's status line: a status bar named by what it says now.
class StatusAccessible : public QAccessibleWidget {
 public:
  explicit StatusAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("sv::PageTab")) return new PageTabAccessible(static_cast<PageTab*>(object));
  if (className == QLatin1String("sv::ButtonLabel"))
    return new ButtonLabelAccessible(static_cast<ButtonLabel*>(object));
  if (className == QLatin1String("sv::Knob")) return new KnobAccessible(static_cast<Knob*>(object));
  if (className == QLatin1String("QScrollBar"))
    if (const SettingControl* c = FindSettingControl(object->objectName().toStdString()))
      return new LevelBarAccessible(static_cast<QScrollBar*>(object), *c);
  if (className == QLatin1String("QLabel") && (object->objectName() == QLatin1String("LabelStatus") ||
                                               object->objectName() == QLatin1String("LabelStatusZeit")))
    return new StatusAccessible(static_cast<QLabel*>(object));
  if (className == QLatin1String("sv::SwitchPicture")) return new SwitchAccessible(static_cast<SwitchPicture*>(object));
  if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("PageControl1Tabs"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
  return nullptr;
}

}  // namespace

void SetSpokenLanguage(int sprache) { g_sprache = SpracheOf(LanguageOf(sprache)); }

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    InstallScreenPixelExtents();  // after the others: asked first
    return true;
  }();
  (void)installed;
}

}  // namespace sv
