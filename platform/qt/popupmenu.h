#pragma once

#include <QMenu>

// A context menu with the class library's switch for its automatic pop-up.
class TPopupMenu : public QMenu {
public:
    using QMenu::QMenu;
    bool AutoPopup = true;
};
