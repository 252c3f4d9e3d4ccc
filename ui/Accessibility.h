// What assistive technology (and the tests) see of the controls the window paints itself:
// page tabs in a page tab list, label buttons as push buttons, knobs and the noise bars as
// sliders whose value is the number they set, the status line as a status bar.
#pragma once

#include <QString>

class QLabel;
class QObject;

namespace sv {

// Installs the interfaces once per process; safe to call again.
void InstallAccessibility();
// The language values are spoken in (1 German, 2 English), switched with the texts.
void SetSpokenLanguage(int sprache);
// Tells assistive technology that `object`'s checked (or `selected`) state changed.
void NotifyStateChange(QObject* object, bool selected = false);
// Tells assistive technology that `status` now says `text` (a status line's news: the
// playback started or stopped, an export ended, a load finished, clipping).
void Announce(QLabel* status, const QString& text);

}  // namespace sv
