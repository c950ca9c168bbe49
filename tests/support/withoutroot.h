// Folders without write permission bind root too only when root acts as
// another user: while it exists, a process running as root takes the
// effective user "nobody".
#pragma once

#include <unistd.h>

namespace testsupport {

class WithoutRoot {
public:
    WithoutRoot() : wasRoot_(geteuid() == 0)
    {
        if (wasRoot_ && seteuid(65534) != 0) wasRoot_ = false;
    }
    ~WithoutRoot()
    {
        if (wasRoot_) static_cast<void>(!seteuid(0));
    }
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

private:
    bool wasRoot_;
};

}  // namespace testsupport
