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
//
// At the end of a whole run it also lists, in the file CLASTOR_TEST_RUN_FILE
// names, how many tests ran and each test that did not run in full: skipped
// by itself, never started (a global set-up that skipped), disabled, or left
// out by a filter. A test counts as run only once it started and ended
// without skipping: a global environment that skips leaves GoogleTest's
// summary saying every test passed, with no test body run. The script reads
// that list, not the printed summary, whose words change with the output's
// colours. The list also names the source file of every test built into the
// program, so that test.sh sees each test source under tests/ built into a
// program that ran.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

class RunningTest : public ::testing::EmptyTestEventListener {
public:
    static void Mark(const std::string& where);

private:
    static std::string NameOf(const ::testing::TestInfo& test)
    {
        return std::string(test.test_suite_name()) + "." + test.name();
    }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override
    {
        const char* path = std::getenv("CLASTOR_TEST_RUN_FILE");
        if (path == nullptr || *path == '\0')
            return;
        FILE* file = std::fopen(path, "w");
        if (file == nullptr)
            return;
        std::fprintf(file, "ran %d\n", m_ran);
        std::set<std::string> sources;
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const ::testing::TestInfo& test = *suite.GetTestInfo(j);
                sources.insert(test.file());
                const char* how = nullptr;
                if (!test.should_run())
                    how = test.is_reportable() ? "disabled" : "left-out";
                else if (m_started.count(&test) == 0)
                    how = "not-started";
                else if (test.result()->Skipped())
                    how = "skipped";
                if (how != nullptr)
                    std::fprintf(file, "%s %s\n", how, NameOf(test).c_str());
            }
        }
        for (const std::string& source : sources)
            std::fprintf(file, "source %s\n", source.c_str());
        std::fclose(file);
    }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        m_started.insert(&test);
        Mark("during " + NameOf(test));
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (!test.result()->Skipped())
            ++m_ran;
        Mark("after " + NameOf(test) + " ended, outside any test");
        // The full output names a skipped test itself; brief output prints
        // only the reason.
        if (test.result()->Skipped() && GTEST_FLAG_GET(brief)) {
            std::printf("[  SKIPPED ] %s\n", NameOf(test).c_str());
            std::fflush(stdout);
        }
    }

    std::set<const ::testing::TestInfo*> m_started;
    int m_ran = 0;
};

void RunningTest::Mark(const std::string& where)
{
    const char* path = std::getenv("TEST_PREMATURE_EXIT_FILE");
    if (path == nullptr || *path == '\0')
        return;
    if (FILE* file = std::fopen(path, "w")) {
        std::fputs(where.c_str(), file);
        std::fclose(file);
    }
}

// The program's first code says that it started, before any other static
// object is made (one that throws, say): a file still holding the script's
// own first words means that none of the program's code ran.
struct StartMark {
    StartMark() { RunningTest::Mark("before its tests began"); }
};
__attribute__((init_priority(101))) const StartMark startMark;

// Appended before main runs, as the tests themselves are registered; the
// result printer GoogleTest picks from its flags stays the default one.
const bool kRunningTestListened = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    return true;
}();

}  // namespace
