// Cases of the disk program written by the tests: a builder of the case and
// ball files in a folder of their own, and a document that records what a
// run hands it.
#pragma once

#include "dem/Disc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One wall as it is written on a case line; the defaults give a wall of length 1 along its angle,
// touched on side 1, of kind 0. extra1 and extra2 reach the file only for kinds 1 to 9 and 18.
struct DiscWallSpec {
    double xc = 0, yc = 0, theta = 0, vx = 0, vy = 0, vtheta = 0, d1 = 0, d2 = 1, side = 1, kind = 0;
    double extra1 = 0, extra2 = 0;
};

struct DiscCaseBuilder {
    std::string header = "test case";
    std::string ballFile = "balls.dsc";
    double startTime = 0;
    // Fifteen values per ball. Ball sets x, y and r at 0 to 2, vx and vy at 4 and 5, mass at 10
    // and inertia at 11, and leaves the rest at zero.
    std::vector<std::array<double, 15>> balls;
    std::vector<DiscWallSpec> walls;
    std::array<double, 7> ballBall{1e6, 0, 0, 0, 0, 0, 0};
    std::array<double, 7> wallProps{1e6, 0, 0, 0, 0, 0, 0};
    std::array<double, 7> kindProps{1e6, 0, 0, 0, 0, 0, 0};
    // These are written verbatim, so a test can put a whole block here as text, such as "1\n2 100
    // 1.5 ...".
    std::string flexible = "0";
    std::string polygons = "0";
    double gdampu = 0, gdampt = 0, dntol = 0.01, gravity = 0, tolU = 1e-3, tolTheta = 1e-3;

    // A ball of radius r and mass m (inertia of a uniform disk) at (x, y).
    void Ball(double x, double y, double r, double m, double vx = 0, double vy = 0, double inertia = -1)
    {
        // The default inertia is 0.5·m·r²: r 0.5 and m 2 give 0.25, the " 2 0.25" that the
        // damaged-case test edits.
        balls.push_back({x, y, r, 0, vx, vy, 0, 0, 0, 0, m, inertia < 0 ? 0.5 * m * r * r : inertia, 0, 0, 0});
    }
    // A rigid wall from (x1, y1) to (x2, y2), touched on its left (side 1).
    void Wall(double x1, double y1, double x2, double y2, double side = 1)
    {
        DiscWallSpec w;
        w.xc = x1;
        w.yc = y1;
        // The wall starts at (x1, y1) with d1 0 and ends at distance d2 along theta. Wall(0, 0,
        // 10, 0) gives theta 0 and d2 10.
        w.theta = std::atan2(y2 - y1, x2 - x1);
        w.d1 = 0;
        w.d2 = std::hypot(x2 - x1, y2 - y1);
        w.side = side;
        walls.push_back(w);
    }
    // Each value goes on its own line, at 17 digits so that a double reads back unchanged; 1e6
    // prints as "1000000".
    static std::string Props(const std::array<double, 7>& p)
    {
        std::ostringstream s;
        s.precision(17);
        for (double v : p)
            s << "\n" << v;
        return s.str();
    }
    std::string CaseText() const
    {
        std::ostringstream s;
        s.precision(17);
        // The header, start time, ball count, ball file name and wall count each take a line.
        // TwoBallsOneWall gives "...\n2\nballs.dsc\n1".
        s << header << "\n" << startTime << "\n" << balls.size() << "\n" << ballFile << "\n" << walls.size();
        std::vector<int> kinds;
        for (const DiscWallSpec& w : walls) {
            s << "\n" << w.xc << " " << w.yc << " " << w.theta << " " << w.vx << " " << w.vy << " " << w.vtheta << " "
              << w.d1 << " " << w.d2 << " " << w.side << " " << w.kind;
            const int k = static_cast<int>(w.kind);
            // The kind is cut to an int first, so 18.7 counts as 18 and gets its two extra values.
            if ((k >= 1 && k <= 9) || k == 18)
                s << " " << w.extra1 << " " << w.extra2;
        }
        s << "\n" << flexible << "\n" << polygons << Props(ballBall);
        // Every wall gets the same wallProps set, one per wall.
        for (size_t k = 0; k < walls.size(); ++k)
            s << Props(wallProps);
        // One kindProps set for each distinct positive kind, in the order first met; kind 0 gets
        // none, and a repeated kind adds nothing.
        for (const DiscWallSpec& w : walls) {
            const int k = static_cast<int>(w.kind);
            if (k > 0 && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
                kinds.push_back(k);
                s << Props(kindProps);
            }
        }
        s << "\n" << gdampu << " " << gdampt << "\n" << dntol << " " << gravity << "\n" << tolU << " " << tolTheta
          << "\n";
        return s.str();
    }
    // Each ball starts a new line and each value ends in a space, so the file begins with "\n" and
    // every line has a trailing space.
    std::string BallText() const
    {
        std::ostringstream s;
        s.precision(17);
        for (const auto& b : balls) {
            s << "\n";
            for (double v : b)
                s << v << " ";
        }
        return s.str();
    }
    void Write(const std::string& folder, const std::string& caseName = "case") const
    {
        WriteText(folder, caseName, CaseText());
        WriteText(folder, ballFile, BallText());
    }
    static void WriteText(const std::string& folder, const std::string& name, const std::string& text)
    {
        // Binary mode writes the text byte for byte, and an existing file is truncated. A failure
        // to open goes unreported.
        std::ofstream f(std::filesystem::path(folder) / name, std::ios::binary);
        f << text;
    }
};

// A folder of one test's files, removed afterwards.
class DiscFolder {
public:
    DiscFolder() : m_path(CreateDiscRunFolder()) {}
    ~DiscFolder()
    {
        // The error_code overload keeps the destructor from throwing when the folder cannot be
        // removed.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    // A file that cannot be opened reads as an empty string, since nothing is inserted from an
    // unopened buffer.
    std::string Read(const std::string& name) const
    {
        std::ifstream f(std::filesystem::path(m_path) / name, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        std::string text = s.str();   // written in text mode: line breaks as the system writes them
        // Dropping every '\r' lets CRLF output compare equal to expectations written with "\n".
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(std::filesystem::path(m_path) / name); }

private:
    std::string m_path;
};

// Records every frame and end point a run hands to its document.
class RecordingDiscDocument : public IDiscDocument {
public:
    bool active = true;
    int activeCalls = 0;
    // Below 0 the run is never cancelled. With 2, the first two calls return true, and the third
    // and all later ones return false, because active stays false.
    int cancelAfterCalls = -1;
    std::vector<DiscFrame> frames;
    int steps = 0, completes = 0;
    std::vector<std::array<double, 15>> settled;
    std::vector<std::pair<double, double>> endPoints;
    std::vector<int> endBalls;

    bool IsDiscRunActive() override
    {
        ++activeCalls;
        if (cancelAfterCalls >= 0 && activeCalls > cancelAfterCalls)
            active = false;
        return active;
    }
    void AddDiscFrame(const DiscFrame& f) override { frames.push_back(f); }
    void RecordDiscStep(int, double, double, double, double, double, double, double, double, double, double) override
    {
        ++steps;
    }
    void DiscFramesComplete() override { ++completes; }
    // Clearing keeps only the latest settled set.
    void ClearSettledDiscs() override { settled.clear(); }
    // Exactly 15 values are copied from p.
    void AddSettledDisc(const double p[15]) override
    {
        std::array<double, 15> a;
        std::copy(p, p + 15, a.begin());
        settled.push_back(a);
    }
    void RecordEndPoint(int ball, double x, double y) override
    {
        // endBalls and endPoints grow together, so equal indices belong to one end point.
        endBalls.push_back(ball);
        endPoints.emplace_back(x, y);
    }
};

// A disk program whose console writes into a string, with a case loaded.
struct LoadedDisc {
    // Members are built in this order and destroyed in reverse, so disc goes before the streams it
    // points to and before the folder is removed.
    DiscFolder folder;
    std::ostringstream out;
    std::istringstream in;
    CDisc disc;
    bool loaded = false;

    explicit LoadedDisc(const DiscCaseBuilder& c)
    {
        // The context has to be set before ReadCase, which reads the case from this folder and
        // writes its messages to out.
        disc.m_context.folder = folder.Path();
        disc.m_context.out = &out;
        disc.m_context.in = &in;
        c.Write(folder.Path());
        loaded = disc.ReadCase("case");
    }
};
