#pragma once

#include <QLabel>
#include <functional>

namespace sv {

// The caption of a label button: transparent, over its picture, receiving the mouse.
// Tab reaches it; Space or Enter click it. Assistive technology sees a push button whose
// press action presses and releases it. A chosen one (the nature sound or music playing)
// wears a tick and a frame besides its caption colour.
class ButtonLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ButtonLabel(QWidget* parent = nullptr);
  explicit ButtonLabel(const QString& text, QWidget* parent = nullptr);
  // A press and a release, as a click with any mouse button.
  void click();
  void setChosen(bool chosen);
  bool chosen() const { return m_chosen; }

 Q_SIGNALS:
  void pressed();
  void released();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool m_chosen = false;
};

// The three operations on a label button.
void KnopfDruecken(QLabel* label, QLabel* picture);
void KnopfLoslassen(QLabel* label, QLabel* picture);
void KnopfAusrichten(QLabel* label, QLabel* picture);

struct LabelButton {
  ButtonLabel* label;
  QLabel* picture;
};

// Makes a label button on `page`: picture at `rect`, label named `labelName` over it.
// Pressing shifts both by a pixel; releasing shifts them back and acts.
// `look` picks the caption's style ("nav": white navigation captions; "tile": captions
// whose colour the page sets with SetFontColour).
LabelButton MakeLabelButton(QWidget* page, const QString& labelName, const QString& pictureName, QRect rect,
                            const QString& caption, std::function<void()> onRelease, const char* look = "nav");

// A caption's font colour, kept in its palette (the style sheet sets only the font).
void SetFontColour(QWidget* w, QColor c);
QColor FontColour(const QWidget* w);

}  // namespace sv
