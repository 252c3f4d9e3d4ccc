// The window's look in one place: the title and the style sheet every page shares.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace sv::style {

inline constexpr const char* kTitle = "Sonaveil";
inline QString Title() { return QString::fromLatin1(kTitle); }

// One style sheet for the whole window. Controls pick their look through the dynamic
// property "look" ("nav" label buttons, "panel" group boxes, "title" page titles).
QString WindowStyleSheet();

// The program's own light look, whole, whatever the desktop's scheme: its painted parts and
// style sheet are light, so a dark desktop palette would leave half the window dark and some
// texts unreadable. Fusion with its light palette, set on the application so that it stands
// when the desktop changes its scheme later.
void KeepLightLook();

// `wanted`, or less where the screen `window` is on leaves less room (less its frame and title):
// a window that opens larger than a laptop's screen hides its lower part.
QSize FittingSize(const QWidget& window, QSize wanted);

}  // namespace sv::style
