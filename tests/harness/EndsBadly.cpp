// Linked into a copy of the program that the demo's own check runs
// (tests/harness/check_demo.sh), never into clastor.exe: once the program's
// window has closed and WinMain has returned, the process ends as
// CLASTOR_PROBE_END says, in one of the ways a program can end badly after
// looking fine: "abort", "exit3" (exit code 3) or "crash" (a bad write).
#include <cstdlib>
#include <cstring>

namespace {

struct EndsBadly {
    ~EndsBadly()
    {
        const char* how = std::getenv("CLASTOR_PROBE_END");
        if (how == nullptr)
            return;
        if (std::strcmp(how, "abort") == 0)
            std::abort();
        if (std::strcmp(how, "exit3") == 0)
            std::_Exit(3);
        if (std::strcmp(how, "crash") == 0) {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
    }
};

const EndsBadly endsBadly;

} // namespace
