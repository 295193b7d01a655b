// The console under what a user may type: every value it takes lets its
// loops end, and no analysis takes more steps than the console announced.
#include "DiscCase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

DiscCaseBuilder FiveBalls(double startTime = 0)
{
    DiscCaseBuilder c;
    c.startTime = startTime;
    c.gravity = 9.81;
    c.dntol = 0.05;
    c.wallProps = {1e5, 6e4, 0.001, 0.001, 0, 0.5, 0};
    c.ballBall = c.wallProps;
    for (int i = 0; i < 5; ++i)
        c.Ball(1.5 * i, 1 + 0.1 * i, 0.5, 2);
    c.Wall(-5, 0, 20, 0);
    return c;
}

// Ends a run that has gone on longer than a test waits: a loop that never
// ends is cut, and shows as steps past the count announced.
class Watchdog : public IDiscDocument {
public:
    explicit Watchdog(double seconds)
        : m_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
    {
    }
    bool IsDiscRunActive() override
    {
        cut = Clock::now() > m_until;
        return !cut;
    }
    void AddDiscFrame(const DiscFrame&) override {}
    void RecordDiscStep(int, double, double, double, double, double, double, double, double, double, double) override {}
    void DiscFramesComplete() override {}
    void ClearSettledDiscs() override {}
    void AddSettledDisc(const double*) override {}
    void RecordEndPoint(int, double, double) override {}
    bool cut = false;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_until;
};

struct Session {
    std::string out;
    long long steps = 0;
    double announced = -1;   // the last count announced before the analysis
    bool started = false, completed = false, cut = false;
};

Session RunScript(const DiscFolder& folder, const std::string& script, double seconds = 2)
{
    std::istringstream in(script);
    std::ostringstream out;
    Watchdog watchdog(seconds);
    CDisc d;
    d.m_context.folder = folder.Path();
    d.m_context.in = &in;
    d.m_context.out = &out;
    d.m_context.document = &watchdog;
    d.Run();
    Session s;
    s.out = out.str();
    s.steps = d.StepsTaken();
    s.cut = watchdog.cut;
    const size_t started = s.out.find("\nSIMULATION STARTED");
    s.started = started != std::string::npos;
    s.completed = s.out.find("\nSIMULATION COMPLETED") != std::string::npos;
    const char* const kCount = "TOTAL NUMBER OF TIME-STEPS =";
    const size_t at = s.out.rfind(kCount, started);
    if (at != std::string::npos)
        s.announced = std::strtod(s.out.c_str() + at + std::strlen(kCount), nullptr);
    return s;
}

// What holds for every session: an analysis ends (by itself, or by the
// watchdog for one announced as long), never past the steps announced, and
// exactly at them when it completes.
void ExpectSound(const Session& s, const std::string& script)
{
    if (!s.started)
        return;
    ASSERT_GE(s.announced, 0) << "an analysis without a count announced\n" << script;
    EXPECT_LE(static_cast<double>(s.steps), s.announced) << script;
    if (s.completed) {
        EXPECT_EQ(static_cast<double>(s.steps), s.announced) << script;
    }
    if (s.cut) {
        EXPECT_GT(s.announced, 100000) << "a short run did not end by itself\n" << script;
    }
}

void ExpectInOrder(const std::string& out, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& t : texts) {
        const size_t found = out.find(t, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << t << "\n" << out;
        at = found + t.size();
    }
}

}  // namespace

TEST(DiscConsoleScripts, ValuesOutsideWhatTheLoopsCanFinishAreAskedAgain)
{
    DiscFolder folder;
    FiveBalls().Write(folder.Path());
    FiveBalls(1e13).Write(folder.Path(), "late");
    const std::string load = "a\na\ncase\n";
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> texts;   // printed in this order
        long long steps;                  // -1: no analysis
    };
    const Case cases[] = {
        {"every 2,147,483,647th disc in the points file", load + "d\nc\n1\n3\n2147483647\n2\nplot.txt\n\n"
                                                                  "c\nc\n0.001\nd\n0.002\n\nf\n",
         {"Every how many discs", "\nERROR, INVALID DATA, NUMBER OF BALLS=5", "Every how many discs",
          "enter plot file name", "TOTAL NUMBER OF TIME-STEPS =2", "\nSIMULATION COMPLETED"},
         2},
        // Without gravity the balls rest apart, so that any step holds them.
        {"a start time too large for the step", load + "b\ne\n0\nb\n1e13\n\nc\nc\n0.0001\n10\nd\n1e13\nd\n10000000000100\n\nf\n",
         {"\nenter new start time", "\nEnter Timestep", "cannot advance a simulation time of 1e+13", "RE-ENTER DATA",
          "\nEnter Time of Simulation End", "TOTAL NUMBER OF TIME-STEPS =0", "TOTAL NUMBER OF TIME-STEPS =10",
          "\nSIMULATION COMPLETED"},
         10},
        {"a start time far below zero after the step and the end",
         load + "c\nc\n0.0001\nd\n1\n\nb\nb\n-1e300\n0.5\n\nf\n",
         {"TOTAL NUMBER OF TIME-STEPS =10000", "\nenter new start time", "cannot advance a simulation time of 1e+300",
          "RE-ENTER DATA", "\nenter new start time", "TOTAL NUMBER OF TIME-STEPS =5000", "\nSIMULATION COMPLETED"},
         5000},
        {"more steps than an int counts", load + "c\nc\n1e-9\nd\n10\n1e-6\n\nf\n",
         {"that makes 10000000000 time-steps, more than 2147483647", "RE-ENTER DATA",
          "TOTAL NUMBER OF TIME-STEPS =1000", "\nSIMULATION COMPLETED"},
         1000},
        {"a case read later starts where the step cannot advance",
         load + "c\nc\n0.0001\nd\n1\n\na\na\nlate\nf\nq\n",
         {"TOTAL NUMBER OF TIME-STEPS =10000", "\nfinished reading late", "cannot advance",
          "\nERROR, MUST SET TIMESTEP AND END TIME FIRST"},
         -1},
        // The ball information's values go to the console, a line each.
        {"ball information during the run",
         load + "d\nd\n1\n1\n1\ninfo.txt\n1\n\nc\nc\n0.001\nd\n0.002\n\nf\n",
         {"\nSIMULATION STARTED\n0.001 0\n0.002 0\nSIMULATION COMPLETED"},
         2},
        // The tensor is divided by the circle's area: an area a double holds
        // but whose quotient it does not (1e-160 wrote "inf" on every line),
        // or none at all, is asked again, saying why.
        {"stress points whose circles have no area a tensor can be divided by",
         load + "d\nh\n1\n0 0 1e-300\n0 0 1e200\n0 0 1e-160\n0 0 1e300\n3 1 1\ntensor.txt\n1\n\nc\nc\n0.001\nd\n0.003\n\nf\n",
         {"\nERROR, A RADIUS OF 1e-300 GIVES THE CIRCLE AN AREA OF 0; THE STRESSES ARE DIVIDED BY IT, SO ITS AREA "
          "MUST LIE BETWEEN 1e-100 AND 1e+100",
          "for point 1 input xc yc r", "\nERROR, A RADIUS OF 1e+200 GIVES THE CIRCLE AN AREA OF inf;",
          "for point 1 input xc yc r", "\nERROR, A RADIUS OF 1e-160 GIVES THE CIRCLE AN AREA OF 3.14",
          "for point 1 input xc yc r", "\nERROR, A RADIUS OF 1e+300 GIVES THE CIRCLE AN AREA OF inf;",
          "for point 1 input xc yc r", "file name for tensor output", "\nSIMULATION COMPLETED"},
         3},
        // Tenths added up fall short of 1 after ten of them.
        {"steps that do not add up to the end exactly", load + "b\ne\n0\n\nc\nc\n0.1\nd\n1\n\nf\n",
         {"TOTAL NUMBER OF TIME-STEPS =10", "\nSIMULATION COMPLETED"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Session s = RunScript(folder, c.script);
        ExpectInOrder(s.out, c.texts);
        ExpectSound(s, c.script);
        EXPECT_FALSE(s.cut);
        if (c.steps < 0) {
            EXPECT_FALSE(s.started);
        } else {
            EXPECT_TRUE(s.completed);
            EXPECT_EQ(s.steps, c.steps);
        }
    }
    // The circle that was taken cuts the balls: the tensor is a number on every line.
    const std::string tensor = folder.Read("tensor.txt");
    EXPECT_EQ(std::count(tensor.begin(), tensor.end(), '\n'), 3) << tensor;
    EXPECT_EQ(tensor.find("nan"), std::string::npos) << tensor;
    EXPECT_EQ(tensor.find("inf"), std::string::npos) << tensor;
    // The points file holds every second disc: 1, 3 and 5, in three frames.
    const std::string plot = folder.Read("plot.txt");
    EXPECT_EQ(std::count(plot.begin(), plot.end(), '\n'), 1 + 3 * 3);
}

// Menu paths with answers drawn from edge values, in random order.
TEST(DiscConsoleScripts, RandomSessionsNeitherCrashNorRunPastTheirCount)
{
    DiscFolder folder;
    FiveBalls().Write(folder.Path());
    // A smaller case read mid-session, after outputs chosen in the first.
    DiscCaseBuilder one;
    one.ballFile = "one.dsc";
    one.Ball(0, 1, 0.5, 2);
    one.Wall(-5, 0, 5, 0);
    one.Write(folder.Path(), "one");
    const char* const reals[] = {"0",     "-1",    "1",      "0.5",    "1e-4",  "0.001",  "0.01",
                                 "0.1",   "2",     "10",     "1e13",   "-1e300", "1e300", "1e-300",
                                 "1e308", "-1e308", "4.9e-324", "1e-9", "3",     "nan",   "x"};
    const char* const whole[] = {"0", "1", "2", "3", "-1", "5", "1000", "2147483647", "-2147483647", "2147483648",
                                 "x"};
    const char* const steps[] = {"1e-4", "0.001", "0.01", "0.1", "1", "10", "1e-9", "1e-300", "0", "-1", "x"};
    const char* const ends[] = {"0.001", "0.01", "0.1", "1", "10", "1e13", "1e300", "-1", "0", "x"};
    const char* const paths[] = {
        "b\nb\n{R}\n\n", "b\nc\n{R}\n\n", "b\nd\n{R} {R}\n\n", "b\ne\n{R}\n\n", "b\ng\n{I}\n{R} {R} {R}\n\n",
        "b\nh\n{I}\n{R} {R} {R}\n\n", "b\ni\ny\n{R}\ny\n{R}\n\n", "b\nf\na\ny\n{R}\n{R}\n\n\n",
        "b\nf\nb\ny\nb\n{R}\n\n\n\n", "b\nf\ne\n{R} {R}\n\n\n", "c\nc\n{R}\n\n", "c\nd\n{R}\n\n", "c\na\nb\n\n",
        "e\n{I}\n", "d\nc\n{I}\n{I}\n{I}\nplot.txt\n\n", "d\nb\n{I}\nx\n\n", "d\na\nforce.txt\n{I}\n{I}\n{I}\n\n",
        "d\nd\n{I}\n{I}\n{I}\ninfo.txt\n{I}\n\n", "d\ne\n{I} {I}\nhist.txt\nn\n\n",
        "d\nf\nloc.txt\n{I}\n{I} {I}\n{I}\n\n", "d\nh\n{I}\n{R} {R} {R}\nstress.txt\n{I}\n\n", "a\na\ncase\n",
        "a\na\none\n", "d\nd\n5\n1\n1\ninfo.txt\n1\n\n", "d\nf\nloc.txt\n1\n1 12\n1\n\n",
        "zz\n", "\n"};
    std::mt19937 random(20261212);
    auto pick = [&random](const auto& list) { return std::string(list[random() % std::size(list)]); };
    for (int round = 0; round < 100; ++round) {
        std::string script = "a\na\ncase\n";
        for (int k = 1 + static_cast<int>(random() % 8); k > 0; --k) {
            std::string path = pick(paths);
            for (size_t at; (at = path.find('{')) != std::string::npos;)
                path.replace(at, 3, path[at + 1] == 'R' ? pick(reals) : pick(whole));
            script += path + "\n\n\n";   // back to the main menu, where a path left a menu open
        }
        // A step and an end from the pool; a refused one is answered with a
        // plain value (read as a menu letter, and ignored, after one taken).
        script += "c\nc\n" + pick(steps) + "\n0.001\nd\n" + pick(ends) + "\n0.01\n\n\n\nf\n";
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSound(RunScript(folder, script, 0.5), script);
    }
}

// Outputs chosen in a large case and a smaller case read after them: a
// choice that names a ball, wall or polygon the new case lacks is cleared
// with a word, and the analysis neither reads past the new case nor prints
// lines for bodies it does not have. A choice the new case still holds is
// kept, and its file starts again with the new case's start values.
// An output named like a device is refused, and the run goes on without it.
TEST(DiscConsoleScripts, OutputsNamedLikeDevicesAreRefused)
{
    DiscFolder folder;
    DiscCaseBuilder one;
    one.ballFile = "one.dsc";
    one.Ball(3, 1, 0.5, 2);
    one.Wall(-5, -1, 5, -1);
    one.Write(folder.Path(), "one");
    for (const char* device : {"nul", "NUL.txt", "com1", "aux.plt"}) {
        const std::string script = std::string("a\na\none\nd\nc\n1\n1\n") + device + "\n\nc\nc\n0.001\nd\n0.002\n\nf\n";
        const Session s = RunScript(folder, script, 10);
        ExpectInOrder(s.out, {std::string("\nERROR, cannot open ") + device + " for writing", "\nSIMULATION COMPLETED"});
    }
}

TEST(DiscConsoleScripts, ACaseReadAfterChoosingOutputsKeepsOnlyWhatItHolds)
{
    DiscFolder folder;
    DiscCaseBuilder big;
    big.ballFile = "big.dsc";
    for (int i = 0; i < 10000; ++i)
        big.Ball(2.0 * (i % 100), 2.0 * (i / 100), 0.5, 2);
    for (int w = 0; w < 1000; ++w)
        big.Wall(-10.0 * (w + 1), -5, -10.0 * w - 1, -5);
    big.polygons = "2\n2 100 1.5 0 0 0 0 0 0 0 1 1\n2 100 1.5 0 0 0 0 0 0 0 1 2";
    big.Write(folder.Path(), "big");
    DiscCaseBuilder one;
    one.ballFile = "one.dsc";
    one.Ball(3, 1, 0.5, 2);
    one.Wall(-5, -1, 5, -1);
    one.polygons = "1\n2 100 1.5 0 0 0 0 0 0 0 1 1";
    one.Write(folder.Path(), "one");

    const std::string readBig = "a\na\nbig\n", readOne = "a\na\none\n";
    const std::string run = "c\nc\n0.001\nd\n0.002\n\nf\n";
    const std::string chooseLast = "d\n"
                                   "d\n10000\n1\n1\ninfo.txt\n1\n"
                                   "a\nforce.txt\n1\n1000\n1\n"
                                   "f\nloc.txt\n1\n1000 12\n1\n"
                                   "e\n10000 -1000\nhist.txt\nn\n"
                                   "i\npinfo.txt\n1\n1\n2\n"
                                   "j\npforce.txt\n1\n1\n2\n\n";
    const std::string chooseFirst = "d\n"
                                    "c\n1\n1\nplot.txt\n"
                                    "d\n1\n1\n1\ninfo.txt\n1\n"
                                    "a\nforce.txt\n1\n1\n1\n"
                                    "f\nloc.txt\n1\n1 12\n1\n"
                                    "i\npinfo.txt\n1\n1\n1\n\n";

    const Session cleared = RunScript(folder, readBig + chooseLast + readOne + run, 10);
    ExpectInOrder(cleared.out, {"\nfinished reading one", "\nWALL 1000 IS NOT IN THIS CASE, WALL FORCES CLEARED",
                                "\nBALL 10000 IS NOT IN THIS CASE, BALL INFORMATION CLEARED",
                                "\nBODY 10000 IS NOT IN THIS CASE, CONTACT FORCE HISTORY CLEARED",
                                "\nWALL 1000 IS NOT IN THIS CASE, WALL LOCATIONS CLEARED",
                                "\nPOLYGON 2 IS NOT IN THIS CASE, POLYGON INFORMATION CLEARED",
                                "\nPOLYGON 2 IS NOT IN THIS CASE, POLYGON FORCES CLEARED", "\nSIMULATION STARTED"});
    ASSERT_TRUE(cleared.completed) << cleared.out;
    EXPECT_EQ(cleared.steps, 2);
    const size_t started = cleared.out.find("\nSIMULATION STARTED") + std::strlen("\nSIMULATION STARTED");
    EXPECT_EQ(cleared.out.substr(started, cleared.out.find("\nSIMULATION COMPLETED") - started), "")
        << "nothing is written for bodies the case does not have";

    // Chosen for ball 1, wall 1 and polygon 1, which the smaller case has too.
    const Session kept = RunScript(folder, readBig + chooseFirst + readOne + run, 10);
    EXPECT_EQ(kept.out.find("NOT IN THIS CASE"), std::string::npos) << kept.out;
    ASSERT_TRUE(kept.completed) << kept.out;
    ExpectInOrder(kept.out, {"\nSIMULATION STARTED", "\n0.001 ", "\n0.002 ", "\nSIMULATION COMPLETED"});
    // The files start with the smaller case: its wall and its ball, then a
    // frame of its ball at each of the two steps.
    EXPECT_EQ(folder.Read("plot.txt"),
              "\n    -5.000     -1.000      5.000     -1.000\n     3.000      1.000      0.500       0.000"
              "\n     3.000      1.000      0.500       0.000\n     3.000      1.000      0.500       0.000");
    EXPECT_EQ(folder.Read("info.txt"), "1\n0 3\n");
    EXPECT_EQ(folder.Read("loc.txt"), "0 -5\n\n0.001 -5");   // the wall's start point, x
}
