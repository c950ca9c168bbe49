/*
 * Holds one key record, built on first use and shared.
 */
#include "keystate.h"

namespace platform {

KeyRecord& ProcessKeys()
{
    static KeyRecord keys;
    return keys;
}

}  // namespace platform
