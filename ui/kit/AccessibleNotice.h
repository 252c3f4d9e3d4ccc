// How the controls tell assistive technology about a change they made themselves. Kept apart
// from the accessible interfaces (ui/kit/Accessibility), which know the controls: the controls
// know only this.
#pragma once

#include <QString>

class QLabel;
class QObject;

namespace sv {

// Tells assistive technology that `object`'s checked (or `selected`) state changed.
void NotifyStateChange(QObject* object, bool selected = false);
// Tells assistive technology that `status` now says `text` (a status line's news: the
// playback started or stopped, an export ended, a load finished, clipping).
void Announce(QLabel* status, const QString& text);
// A guided dialog's instruction: its text and its accessible name become `text`, read out at once.
void AnnounceInstruction(QLabel* instruction, const QString& text);

}  // namespace sv
