// The end of the run once a program's one window has closed. Qt's own quit
// on the last window closed is a posted event that any window shown before
// it is delivered takes back: a click that was still queued behind the close
// would open a menu or a dialog of the hidden window, and the program would
// go on without a window.
#pragma once

class QWidget;

namespace platform {

// Call where `window` has accepted its close. The run ends at the next turn
// of the event loop, whatever window shows before then (the end closes it);
// `window`, its controls and the menus and dialogs it owns take no more
// input, so no click or key still queued opens anything. For good: the
// window is not meant to be shown again. A second call adds nothing.
void EndRunAfterClose(QWidget* window);

}  // namespace platform
