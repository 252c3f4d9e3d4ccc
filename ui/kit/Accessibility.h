// What assistive technology (and the tests) see of the controls the window paints itself:
// page tabs in a page tab list, label buttons as push buttons, knobs and the noise bars as
// sliders whose value is the number they set, the status line as a status bar.
#pragma once

namespace sv {

// Installs the interfaces once per process; safe to call again.
void InstallAccessibility();
// The language values are spoken in (1 German, 2 English), switched with the texts.
void SetSpokenLanguage(int sprache);

}  // namespace sv
