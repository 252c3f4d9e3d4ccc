// The window's look in one place: the title and the style sheet every page shares.
#pragma once

#include <QString>

namespace sv::style {

inline constexpr const char* kTitle = "Sonaveil";
inline QString Title() { return QString::fromLatin1(kTitle); }

// One style sheet for the whole window. Controls pick their look through the dynamic
// property "look" ("nav" label buttons, "panel" group boxes, "title" page titles).
QString WindowStyleSheet();

}  // namespace sv::style
