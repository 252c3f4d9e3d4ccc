// The window's look in one place: the title and the style sheet every page shares.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace sv::style {

inline constexpr const char* kTitle = "Sonaveil";
inline QString Title() { return QString::fromLatin1(kTitle); }
// The main window's content: its controls lie at fixed pixels in this, the status line at its foot.
inline constexpr QSize kWindowContent{877, 712};
inline constexpr int kStatusLineHeight = 28;
// What scrolls where the screen is too small: all but the status line.
inline constexpr QSize kScrolledContent{kWindowContent.width(), kWindowContent.height() - kStatusLineHeight};

// One style sheet for the whole window. Controls pick their look through the dynamic
// property "look" ("nav" label buttons, "panel" group boxes, "title" page titles).
QString WindowStyleSheet();

// The program's own light look, whole, whatever the desktop's scheme: its painted parts and
// style sheet are light, so a dark desktop palette would leave half the window dark and some
// texts unreadable. Fusion with its light colours, every role set on the application, so that a
// desktop theme's palette (GTK's dark scheme, now or at a later change) overrides none.
void KeepLightLook();

// `wanted`, or less where the screen `window` is on leaves less room (less its frame and title):
// a window that opens larger than a laptop's screen hides its lower part.
QSize FittingSize(const QWidget& window, QSize wanted);

// For a window whose content is laid out in fixed pixels (`content`): the window opens that large
// where its screen has room, and smaller, its content scrolling, where it has not (a 1366x768
// laptop, more so at 125 %); it follows the screen it is moved to, and a control given the focus
// is scrolled into view. Returns the content's widget, the parent of everything the window shows.
QWidget* ScrollingContent(QWidget* window, QSize content);
// `footer`, a child of `window`, lies along its bottom edge outside the scrolling content, as
// wide as the window; the window opens large enough for both where the screen has room.
void PinFooter(QWidget* window, QWidget* footer);

// Whether `content` would have room on the screen `window` is on at the size choice `percent`
// (the one in force is QT_SCALE_FACTOR, which the screen's geometry already reflects).
bool FitsAtSize(const QWidget& window, QSize content, int percent);

}  // namespace sv::style
