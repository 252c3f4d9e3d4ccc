// The window's painted setting controls: the image knobs of the profile, nature and music
// pages, and the stacked on/off switch pictures of every source.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace sv {

// A knob whose left edge is its value, moving along its page between two edges. A drag
// (any mouse button) centres it under the pointer; assistive technology sees a slider.
// From the keyboard (Tab reaches it) the arrow keys move it a pixel, PgUp/PgDn a tenth of
// its track and Home/End to its ends, each as a drag to that place.
class Knob : public QWidget {
  Q_OBJECT
 public:
  Knob(QWidget* page, const QString& name, int minimum, int maximum, int top);
  int minimum() const { return m_min; }
  int maximum() const { return m_max; }
  int left() const { return x(); }
  // Places the knob without telling anyone (bringing controls into line with the setting).
  void setLeft(int left);
  // Moves the knob as a drag would: clamped to its range, then moved() is emitted.
  void dragTo(int left);
  bool dragging() const { return m_dragging; }
  // The move step with the drag flag set and the pointer at the knob's centre: the knob
  // stays where it is and moved() tells its value once more.
  void moveStepAtCentre();
  // A whole drag to `left`: pressed, moved, drag ended; what a key does.
  void dragOnceTo(int left);
  // What assistive technology reads as the knob's value and its text, where the page
  // knows better than the knob's place (a value set finer than a pixel).
  void setValueSource(std::function<double()> value, std::function<QString()> text) {
    m_value = std::move(value);
    m_text = std::move(text);
  }
  const std::function<double()>& valueSource() const { return m_value; }
  const std::function<QString()>& textSource() const { return m_text; }

 Q_SIGNALS:
  void moved(int left);
  // A mouse button went down on the knob; the drag it began has ended.
  void pressed();
  void dragEnded();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  int m_min, m_max;
  bool m_dragging = false;
  std::function<double()> m_value;
  std::function<QString()> m_text;
};

// The groove a knob runs along, drawn behind it.
class KnobTrack : public QWidget {
 public:
  KnobTrack(QWidget* page, int minimum, int maximum, int top);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// One of the two stacked pictures of a source's on/off switch: green (on) or grey (off).
// Only the picture in front is shown; a click on it (or Space / Enter while it has the
// keyboard focus) is its click handler. Assistive technology sees the visible one as a
// check box whose toggle clicks it.
// A noise's level bar. The left ear's bars run mirrored (full at the left end), but the keys
// act on the level on both ears: Right, Up and PgUp raise it (PgUp/PgDn by a tenth of the
// range), Left, Down and PgDn lower it, Home silences and End gives the full level. No
// Q_OBJECT: to accessibility it stays the QScrollBar it is.
class LevelBar : public QScrollBar {
 public:
  LevelBar(bool mirrored, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), m_mirrored(mirrored) {}
  bool mirrored() const { return m_mirrored; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool m_mirrored;
};

// A short quiet-to-loud bar under a level label: its length follows the level in decibels
// over -60..0 dB (LoudnessFraction), so a patient sees at a glance how loud each source is
// set. Made by MakeLoudnessBar; screen readers hear the same as a word in the slider's value.
class LoudnessBar : public QWidget {
 public:
  LoudnessBar(QWidget* parent, QRect place);
  void setLevel(float level);
  double fraction() const { return m_fraction; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double m_fraction = 0;
};

// One button of a dialog's grid of answers: its object name, where it is kept, its cell.
struct GridButton {
  const char* name;
  QPushButton** button;
  int row, column;
};
// Makes the dialog's answer buttons in their cells of `grid`, each at least `height` pixels tall in
// a `fontPixels` Tahoma; Return presses only the button that has the focus.
void MakeGridButtons(QWidget* dialog, QGridLayout* grid, std::initializer_list<GridButton> buttons, int height,
                     int fontPixels);

// The bar under `label`, in the same place for every level label (left under its number).
LoudnessBar* MakeLoudnessBar(QLabel* label, int textPixels);
// Sets the bar made for `label` to `level`; nothing when the label has none.
void ShowLoudness(QLabel* label, float level);
// A source level's label: its decibels and value ("-13.2 (0.22)", "---") and its bar.
void ShowLevel(QLabel* label, float level);

class SwitchPicture : public QWidget {
  Q_OBJECT
 public:
  SwitchPicture(QWidget* parent, const QString& name, bool green, QRect rect);
  bool green() const { return m_green; }
  // The picture of the other colour at the same place.
  void setPartner(SwitchPicture* partner) { m_partner = partner; }
  SwitchPicture* partner() const { return m_partner; }
  // This picture in front, its partner behind (hidden).
  void bringToFront();
  bool inFront() const { return isVisibleTo(parentWidget()); }
  void click() { Q_EMIT clicked(); }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool m_green;
  SwitchPicture* m_partner = nullptr;
};

// Makes the green and grey pictures Image<stem>Grun<ear> and Image<stem>Grau<ear>, green
// in front.
std::pair<SwitchPicture*, SwitchPicture*> MakeSwitch(QWidget* parent, const QString& stem, const QString& ear,
                                                     QPoint at);

// One of the two stacked lamps at the window's foot: red while clipping or busy, green else.
QToolButton* MakeLamp(QWidget* window, const char* name, bool red);

}  // namespace sv
