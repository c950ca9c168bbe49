#include "desktopbell.h"

#include <QApplication>

#include <canberra.h>

namespace platform {

namespace {

// Made on first use and kept: the library plays asynchronously from it.
ca_context* SoundContext()
{
    static ca_context* context = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        return c;
    }();
    return context;
}

}  // namespace

void PlayDesktopBell()
{
    ca_context* c = SoundContext();
    if (c && ca_context_play(c, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "SignalTon", nullptr) ==
                 CA_SUCCESS)
        return;
    QApplication::beep();
}

}  // namespace platform
