#pragma once

#include <csignal>

#include <sys/resource.h>

namespace kolva::testing {

// A disk with no room left, for this process: files cannot grow past one byte (the soft limit on a file's size,
// which writers meet as a full disk: a write taken in part, then EFBIG). Lifted again when it goes out of scope.
// The test's own output must go to a pipe meanwhile, as under CTest, not to a file.
class DiskFull
{
public:
    DiskFull()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit full = m_saved;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

private:
    rlimit m_saved{};
};

} // namespace kolva::testing
