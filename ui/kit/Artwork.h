// ui: the main window, its pages and the printout window (Qt Widgets).
// The program's pictures are painted in code, crisp at any device pixel ratio.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;

namespace sv::art {

// Palette of the window.
inline const QColor kDeepBlue{28, 63, 96};
inline const QColor kTeal{36, 120, 128};
inline const QColor kLeaf{22, 132, 35};  // the welcome page's caption green
inline const QColor kSand{246, 241, 230};
// The chosen tile's frame and tick, and the keyboard focus ring: dark cores with a white
// edge, so each stands out on light and dark pictures alike.
inline const QColor kChosen{12, 92, 38};
inline const QColor kFocusRing{10, 56, 190};

// A transparent pixmap of `size` in logical pixels at the screen's pixel ratio.
QPixmap Canvas(QSize size);

QPixmap ButtonPicture(QSize size, QColor base);
QPixmap PageBackground(QSize size);
QPixmap Lamp(bool red, int size);
// The welcome page's pictures: the program's sign (waves easing into calm) and a quiet
// landscape of hills, a lake and an evening sun.
QPixmap Logo(QSize size);
// The program's icon on a square of `size` pixels: the logo's disc and waves, the lines
// thicker for small sizes so they still read at 16 pixels.
void PaintIcon(QPainter& g, qreal size);
// The icon at one size on a transparent square, and at the usual sizes as the window's icon.
QImage IconImage(int size);
QIcon ProgramIcon();
QPixmap Landscape(QSize size);

// The picture of nature recording `scene` (0..14) on its tile: a small painted scene,
// darkened behind the caption so white and fuchsia text both read well.
QPixmap SceneTile(QSize size, int scene);
// The music page's colour bar under the five titles: light fields behind the blue
// titles, deep ones behind the white titles.
QPixmap ColourBar(QSize size);

// The language button's picture: a speech bubble with the code of the language
// ("EN", "DE") the button switches to.
QPixmap LanguagePicture(QSize size, const char* code);

enum class Glyph { Play, Endless, Stop, Export, Listen, Open, Print };
QIcon GlyphIcon(Glyph glyph, QColor color);

}  // namespace sv::art
