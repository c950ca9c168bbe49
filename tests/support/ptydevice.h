// A simulated device on the master side of a pseudo-terminal, served by a
// thread, so that the real termios code can be tested end to end: the
// program opens the slave path as its serial port.
#pragma once

#include "fakeport.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

class PtyDevice {
public:
    explicit PtyDevice(std::shared_ptr<FakeDevice> device);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool ok() const { return master_ >= 0; }
    // The path the program opens, e.g. /dev/pts/3.
    const std::string& SlavePath() const { return slavePath_; }
    // Writes bytes to the program now, from the test's thread.
    void Inject(const std::vector<std::uint8_t>& bytes);
    // Sends `byte` (0 to 255) without pause for as long as the program takes
    // it, on top of the device's answers; -1 stops.
    void Babble(int byte);
    // The device side closes after `delayMs`, as an adapter pulled out: the
    // program's reads see the hang-up (POLLHUP, then EIO). Returns at once.
    void HangUpAfterMs(int delayMs);

private:
    class Line;
    void Serve();

    std::shared_ptr<FakeDevice> device_;
    int master_ = -1;
    int slave_ = -1;  // held open so that the master never sees a hang-up
    std::string slavePath_;
    std::atomic<bool> stop_{false};
    std::atomic<int> babble_{-1};  // the byte, or -1
    std::atomic<std::int64_t> hangUpAtNs_{-1};
    std::thread thread_;
};

}  // namespace testsupport
