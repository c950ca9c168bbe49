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

private:
    class Line;
    void Serve();

    std::shared_ptr<FakeDevice> device_;
    int master_ = -1;
    int slave_ = -1;  // held open so that the master never sees a hang-up
    std::string slavePath_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
