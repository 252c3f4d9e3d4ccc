// Small pieces several pages are built from.
#pragma once

#include <QLabel>

namespace sv {

// The page's heading at `at` and its step mark (white on green) named `stepName`.
QLabel* MakePageHeading(QWidget* page, const char* name, QPoint at, const char* stepName, const QString& step);
// A label of the level rows in Tahoma of `pixels` (decibel texts and their unit).
QLabel* MakeLevelLabel(QWidget* page, const QString& name, const QString& text, QPoint at, int pixels);
// The picture a level knob runs over.
QWidget* MakeTrackPicture(QWidget* page, const char* name, QRect rect);

class Setting;
// Every knob and scroll bar of `window`'s pages, and the sources' switch pictures, in line with
// the setting; the setting stays as it is.
void ControlsInLine(QWidget* window, Setting& setting);

}  // namespace sv
