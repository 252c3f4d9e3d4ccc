// Where assistive technology is told a control lies, in the screen's pixels. Qt's AT-SPI bridge
// (6.4) reports an interface's rect() as it is: in device-independent pixels. With a scale factor
// (the program's size choice sets QT_SCALE_FACTOR; a desktop scaled 2x on X11) a screen reader's
// mouse review, a magnifier's focus tracking and a click at the reported centre land at the
// fraction of the place. Installed after the other interfaces, this wraps every widget's so that
// its rect and its child at a point speak the screen's pixels; unscaled, nothing is wrapped.
#pragma once

namespace sv {

// Once per process, after the application and the other interfaces (a factory installed later is
// asked first); safe to call again.
void InstallScreenPixelExtents();

}  // namespace sv
