// Linked into every test program: tells the script that runs it under ctest
// (tests/support/run_test_program.sh) which test was running when a program
// stopped part-way, and names the tests that skipped themselves, which brief
// output leaves unnamed.
//
// The script hands the program the name of a file through
// TEST_PREMATURE_EXIT_FILE; GoogleTest creates that file when its run starts
// and removes it when the run ends. Between the two this listener keeps the
// file saying where the run stands, so a file left behind says where it
// stopped. Started by hand, without the variable, the program writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class RunningTest : public ::testing::EmptyTestEventListener {
    static std::string NameOf(const ::testing::TestInfo& test)
    {
        return std::string(test.test_suite_name()) + "." + test.name();
    }

    static void Mark(const std::string& where)
    {
        const char* path = std::getenv("TEST_PREMATURE_EXIT_FILE");
        if (path == nullptr || *path == '\0')
            return;
        if (FILE* file = std::fopen(path, "w")) {
            std::fputs(where.c_str(), file);
            std::fclose(file);
        }
    }

    void OnTestStart(const ::testing::TestInfo& test) override { Mark("during " + NameOf(test)); }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        Mark("after " + NameOf(test) + " ended, outside any test");
        // The full output names a skipped test itself; brief output prints
        // only the reason.
        if (test.result()->Skipped() && GTEST_FLAG_GET(brief)) {
            std::printf("[  SKIPPED ] %s\n", NameOf(test).c_str());
            std::fflush(stdout);
        }
    }
};

// Appended before main runs, as the tests themselves are registered; the
// result printer GoogleTest picks from its flags stays the default one.
const bool kRunningTestListened = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    return true;
}();

}  // namespace
