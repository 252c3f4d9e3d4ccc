// What assistive technology (and the tests) see of the controls the window paints itself:
// page tabs in a page tab list, label buttons as push buttons.
#pragma once

namespace sv {

// Installs the interfaces once per process; safe to call again.
void InstallAccessibility();

}  // namespace sv
