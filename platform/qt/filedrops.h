// Files dropped anywhere on a window, as the desktop shell hands them to a
// window that accepts dropped files: the window's own drop handling gets
// them, also over a control that would take the drop itself (a text box or
// an edit box would insert the files' names as text). Any other drop, text
// dragged into a text box, stays with the control under the mouse.
#pragma once

#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace platform {

// Marks `window` as taking drops and passes drags of files over any of its
// controls on to it; for as long as the window lives.
void AcceptDroppedFiles(QWidget* window);

// The local files that `data` names, as the bytes of their paths: a URL
// carries a name that is no UTF-8 percent-encoded, and only its bytes find
// the file again.
std::vector<std::string> DroppedFilePaths(const QMimeData& data);

}  // namespace platform
