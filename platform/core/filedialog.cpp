/*
 * Holds the one process-wide maker of file dialogs, empty until a caller swaps one in.
 */
#include "filedialog.h"

#include <utility>

namespace platform {

namespace {
FileDialogMaker& Maker()
{
    static FileDialogMaker maker;
    return maker;
}
}  // namespace

FileDialogMaker SetFileDialogMaker(FileDialogMaker maker)
{
    // Moved out first, since the next assignment overwrites it.
    FileDialogMaker before = std::move(Maker());
    Maker() = std::move(maker);
    return before;
}

const FileDialogMaker& FileDialogMakerInPlace() { return Maker(); }

}  // namespace platform
