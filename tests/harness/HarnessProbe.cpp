// A test program for checking the harness itself, never run as a test of the
// program: each of its cases ends the run in one of the ways a broken test
// could, and check_harness.sh picks them with a filter.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/support/SmallDisk.h"

TEST(Probe, Passes) { SUCCEED(); }

TEST(Probe, EndsWithExit) { std::exit(0); }

TEST(Probe, EndsWithUnderscoreExit) { _exit(0); }

TEST(Probe, EndsWithExitProcess) { ::ExitProcess(0); }

TEST(Probe, Skips) { GTEST_SKIP() << "the probe's skip"; }

TEST(Probe, RunsLast) { SUCCEED(); }

TEST(Probe, DISABLED_NeverRuns) { SUCCEED(); }

// Stands for a test caught in an endless loop.
TEST(Probe, NeverEnds)
{
    for (;;)
        ::Sleep(1000);
}

// Mounts a small disk in the folder of the run's own files, where a full-disk
// test's disk is (as root; the mount fails otherwise), says so in a file
// beside it, and waits there for the check to kill it.
TEST(Probe, WaitsOnAMountedDisk)
{
    const char* marker = std::getenv("TEST_PREMATURE_EXIT_FILE");
    ASSERT_NE(marker, nullptr);
    const std::string own(marker);
    const std::string disks = own.substr(0, own.find_last_of('\\')) + "\\clastor-part-disks";
    ::CreateDirectoryA(disks.c_str(), nullptr);
    SmallDisk disk(disks + "\\small", 64);
    WriteBytes((disks + "\\waiting").c_str(), disk.Mounted() ? "mounted" : "not mounted");
    for (;;)
        ::Sleep(1000);
}

// Each call keeps a page of its own, so the recursion cannot be folded away.
static int Deeper(int depth, const char* above)
{
    char page[4096];
    std::memcpy(page, above, sizeof page);
    page[depth % sizeof page] ^= 1;
    return depth > 1 << 30 ? page[7] : Deeper(depth + 1, page) + page[depth % 13];
}

// Overflows the stack of a thread of its own: with Wine's debugger started
// for it, the process never ends.
TEST(Probe, OverflowsItsStack)
{
    int result = 0;
    std::thread deep([&result] {
        static const char first[4096] = {};
        result = Deeper(0, first);
    });
    deep.join();
    EXPECT_NE(result, 7);
}

// Ends the run between two tests, in a suite's tear-down.
class ProbeBetweenTests : public ::testing::Test {
public:
    static void TearDownTestSuite() { std::exit(0); }
};

TEST_F(ProbeBetweenTests, Passes) { SUCCEED(); }

// With CLASTOR_PROBE_SKIP_SETUP set, a global set-up that skips: no test
// starts, yet GoogleTest's summary says they all passed.
class SkippingSetUp : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("CLASTOR_PROBE_SKIP_SETUP") != nullptr)
            GTEST_SKIP() << "the probe's global set-up skips";
    }
};

const ::testing::Environment* const skippingSetUp = ::testing::AddGlobalTestEnvironment(new SkippingSetUp);
