// The kit tool's settings file, read from a real file as at start-up; the
// port number it yields is written back and must read the same.
#include "targets.h"

#include "kittool/kitsettings.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzztargets {

namespace {
// One file per process, in the temporary folder, removed at exit.
class TempFile {
public:
    TempFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vk-fuzz-kitsettings-XXXXXX";
        const int fd = mkstemp(path_.data());
        Require(fd >= 0);
        close(fd);
    }
    ~TempFile() { unlink(path_.c_str()); }
    const std::string& Path() const { return path_; }
    void Write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        Require(f != nullptr);
        Require(std::fwrite(data, 1, size, f) == size || size == 0);
        std::fclose(f);
    }

private:
    std::string path_;
};
}  // namespace

int KitSettingsFile(const std::uint8_t* data, std::size_t size)
{
    static const TempFile file;
    file.Write(data, size);
    const std::int32_t port = kitsettings::ReadPortNumber(file.Path());
    Require(port >= 0 && port <= 9);
    (void)kitsettings::WritePortNumber(port, file.Path());
    Require(kitsettings::ReadPortNumber(file.Path()) == port);
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(KitSettingsFile)
