// The desktop's notification sound: the sound theme's "bell" event through
// the event-sound library, or the window system's bell where no sound can
// be played.
#pragma once

namespace platform {

// Returns at once; the sound plays on its own. Main thread only.
void PlayDesktopBell();

}  // namespace platform
