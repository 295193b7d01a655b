// Reading a case: the case file, its ball file and the vibrating-wall table.
// Every count is held to the program's limits and every value to what the
// program can compute with before anything is sized from it; a damaged file
// is refused with a message that names the file and what was wrong.
#include "dem/Disc.h"
#include "framework/FileNames.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace disc;

// The whitespace-separated values of a text file, with its first line apart.
class DiscCaseTokens {
public:
    // Keeps the name only for messages and reads the whole text at once, so every later call works
    // on m_text in memory. m_pos is not reset here, so each file read below gets a fresh object.
    bool Open(const std::string& path, const std::string& name)
    {
        m_name = name;
        // Only a file on a disk is read: a device (aux, com1, con) or a pipe
        // has no end to read to.
        return AfxReadWholeFile(path.c_str(), m_text, nullptr);
    }
    // True for a file holding nothing but spaces, tabs, carriage returns and newlines. It is
    // checked before Header so that a blank case file gets its own message.
    bool Empty() const { return m_text.find_first_not_of(" \t\r\n") == std::string::npos; }
    // Takes the text up to the first newline and moves m_pos just past it. With no newline,
    // substr(0, npos) takes the whole text and m_pos goes to the end, so Word then finds nothing.
    // Example: "Slope run \r\n12 ..." gives "Slope run", with the trailing space and CR trimmed
    // but tabs kept, and the result is then cut to kHeaderLength.
    std::string Header()
    {
        const size_t end = m_text.find('\n');
        std::string line = m_text.substr(0, end);
        m_pos = end == std::string::npos ? m_text.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.size() > static_cast<size_t>(kHeaderLength))
            line.resize(kHeaderLength);
        return line;
    }
    // Skips whitespace, then takes the run of non-space characters that follows. The unsigned char
    // cast keeps isspace defined for bytes above 127. When only whitespace is left it returns
    // false, with m_pos at the end.
    bool Word(std::string& word)
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        word.assign(m_text, start, m_pos - start);
        return true;
    }
    // A real; false with m_problem set when the file ends or holds no number.
    bool Real(const char* what, double& value)
    {
        std::string word;
        if (!Word(word)) {
            m_problem = m_name + " ends before the " + what;
            return false;
        }
        // strtod must use the whole word, must not report ERANGE and must give a finite value. So
        // "12abc" is refused, and so are the "inf" and "nan" that strtod accepts.
        char* end = nullptr;
        errno = 0;
        value = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end != 0 || errno == ERANGE || !std::isfinite(value)) {
            // The word is quoted only up to 40 characters, so one long run of junk cannot swamp
            // the message.
            m_problem = m_name + ": \"" + word.substr(0, 40) + "\" is not a number (" + what + ")";
            return false;
        }
        return true;
    }
    // A whole number from lo to hi.
    bool Count(const char* what, int& value, int lo, int hi)
    {
        double v = 0;
        if (!Real(what, v))
            return false;
        if (v != std::floor(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << m_name << ": the " << what << " " << v << " is not a whole number from " << lo << " to " << hi;
            m_problem = s.str();
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }
    // Peeks at the next word and puts m_pos back, so nothing is used up. It is true when only
    // whitespace remains.
    bool AtEnd()
    {
        std::string word;
        const size_t keep = m_pos;
        const bool more = Word(word);
        m_pos = keep;
        return !more;
    }
    const std::string& Problem() const { return m_problem; }
    // Public so that ReadProps, ReadWalls and ReadCase can set their own messages; the broken
    // handler in ReadCase reports whatever is here.
    std::string m_problem;

private:
    std::string m_name, m_text;
    size_t m_pos = 0;
};

// Names are resolved against m_context.folder unless the folder is empty or the name is absolute.
// Example: folder "runs" and name "balls.dat" give runs/balls.dat with the platform's separator.
std::string CDisc::PathOf(const std::string& name) const
{
    if (m_context.folder.empty() || std::filesystem::path(name).is_absolute())
        return name;
    return (std::filesystem::path(m_context.folder) / name).string();
}

// Records the message for callers, prints it, and always returns false, so a reader can end with
// return Fail(...).
bool CDisc::Fail(const std::string& message)
{
    m_context.error = message;
    Con().Print("\nERROR, %s", message.c_str());
    return false;
}

static bool ReadProps(DiscCaseTokens& in, ContactProps& p, const char* what)
{
    // Seven values, addressed 1 to 7 through Value(k). Each must be a finite number and not
    // negative, and the first bad one stops the read.
    for (int k = 1; k <= 7; ++k) {
        if (!in.Real(what, p.Value(k)))
            return false;
        if (p.Value(k) < 0) {
            in.m_problem = std::string("the ") + what + " hold a negative value";
            return false;
        }
    }
    return true;
}

bool CDisc::ReadWalls(DiscCaseTokens& in)
{
    // Walls are 0 to kMaxWalls. The vector has nw + 1 entries so that walls are numbered from 1
    // and entry 0 is never read.
    int nw = 0;
    if (!in.Count("number of walls", nw, 0, kMaxWalls))
        return false;
    Con().Print("\nreading info for %d walls", nw);
    m_model.walls.assign(nw + 1, Wall());
    for (int w = 1; w <= nw; ++w) {
        Wall& wall = m_model.walls[w];
        for (int k = 1; k <= 9; ++k)
            if (!in.Real("wall lines", wall.Value(k)))
                return false;
        int kind = 0;
        if (!in.Count("wall kind", kind, 0, kMaxWallKind))
            return false;
        wall.kind = kind;
        // The side is tested only once all nine values and the kind are in; it must be exactly 1
        // or -1.
        if (wall.side != 1 && wall.side != -1) {
            in.m_problem = "wall " + std::to_string(w) + " has a contact side other than 1 or -1";
            return false;
        }
        // The two extra values follow only for a wall whose HasKindValues is true. UpdateGeometry
        // runs after every value of the wall is set.
        if (wall.HasKindValues() && (!in.Real("wall kind values", wall.k23) || !in.Real("wall kind values", wall.k25)))
            return false;
        wall.UpdateGeometry();
    }
    Con().Print("\nfinished reading info for %d walls", nw);
    return true;
}

bool CDisc::ReadCase(const std::string& name)
{
    // Everything is reset first, so any failure below leaves no half-read case and m_caseRead
    // stays false.
    m_caseRead = false;
    m_model.Clear();
    m_context.error.clear();
    DiscCaseTokens in;
    if (name.empty())
        return Fail("no case file was named");
    if (!in.Open(PathOf(name), name))
        return Fail("cannot open the case file " + name);
    if (in.Empty())
        return Fail("the case file " + name + " is empty");
    // Copies the message before Clear, then reports it and returns false.
    auto broken = [&] {
        const std::string problem = in.Problem();
        m_model.Clear();
        return Fail(problem);
    };

    m_model.header = in.Header();
    int nb = 0;
    // The case file's order is: header line, start time, number of balls (at least 1), ball file
    // name, walls, flexible walls, polygons, contact properties, damping, tolerances and gravity.
    if (!in.Real("start time", m_model.startTime) || !in.Count("number of balls", nb, 1, kMaxBalls))
        return broken();
    Con().Print("finished reading no. of balls. nb=%d", nb);
    if (!in.Word(m_model.ballFile)) {
        in.m_problem = name + " ends before the ball file's name";
        return broken();
    }
    if (m_model.ballFile.size() > static_cast<size_t>(kNameLength))
        m_model.ballFile.resize(kNameLength);
    Con().Print("\nfinished reading filename for binfo");

    // The balls
    DiscCaseTokens balls;
    if (!balls.Open(PathOf(m_model.ballFile), m_model.ballFile)) {
        // The name is copied because m_model.Clear() comes before the message is built.
        const std::string ballFile = m_model.ballFile;
        m_model.Clear();
        return Fail("cannot open the ball file " + ballFile);
    }
    // Each ball takes 15 values from the ball file.
    m_model.balls.assign(nb + 1, Ball());
    for (int i = 1; i <= nb; ++i) {
        Ball& b = m_model.balls[i];
        for (int k = 1; k <= 15; ++k)
            if (!balls.Real("ball values", b.Prop(k))) {
                // When the ball file simply runs out, the message gives the count instead.
                // Example: nb = 10 and the file ends during ball 8 gives "holds 7 balls, the case
                // 10". The message is then moved into in, so broken reports it.
                if (balls.AtEnd())
                    balls.m_problem = m_model.ballFile + " holds " + std::to_string(i - 1) + " balls, the case " +
                                      std::to_string(nb);
                in.m_problem = balls.Problem();
                return broken();
            }
        if (!(b.r > 0 && b.mass > 0 && b.inertia > 0)) {
            in.m_problem = "ball " + std::to_string(i) + " needs a positive radius, mass and inertia";
            return broken();
        }
    }
    Con().Print("\nfinished reading info for %d balls", nb);

    if (!ReadWalls(in))
        return broken();
    // Taken after ReadWalls and used as the upper bound for every wall number that follows.
    const int nw = m_model.Nw();

    int nf = 0;
    if (!in.Count("number of flexible walls", nf, 0, kMaxFlexibleWalls))
        return broken();
    Con().Print("\nnumber of flexible wall = %d", nf);
    m_model.flexible.assign(nf + 1, FlexibleWall());
    for (int f = 1; f <= nf; ++f) {
        FlexibleWall& fw = m_model.flexible[f];
        for (int k = 1; k <= 6; ++k)
            if (!in.Real("flexible walls", fw.Value(k)))
                return broken();
        // The start and end walls are read as reals, so each must be a whole number naming a wall
        // from 1 to nw.
        const bool wallsExist = fw.startWall >= 1 && fw.startWall <= nw && fw.endWall >= 1 && fw.endWall <= nw &&
                                fw.startWall == std::floor(fw.startWall) && fw.endWall == std::floor(fw.endWall);
        if ((fw.kind != 0 && fw.kind != 1) || (fw.side != 1 && fw.side != -1) || !(fw.spacing > 0) || !wallsExist) {
            in.m_problem = "flexible wall " + std::to_string(f) +
                           " needs kind 0 or 1, side 1 or -1, a positive spacing and existing walls";
            return broken();
        }
    }
    Con().Print("\nfinished reading info for %d flexible boundaries", nf);

    int np = 0;
    if (!in.Count("number of polygons", np, 0, kMaxPolygons))
        return broken();
    Con().Print("\nreading properties for %d polygon(s)", np);
    m_model.polygons.assign(np + 1, disc::Polygon());
    for (int p = 1; p <= np; ++p) {
        disc::Polygon& poly = m_model.polygons[p];
        for (int k = 1; k <= 10; ++k)
            if (!in.Real("polygons", poly.Value(k)))
                return broken();
        if (!(poly.mass > 0 && poly.inertia > 0)) {
            in.m_problem = "polygon " + std::to_string(p) + " needs a positive mass and inertia";
            return broken();
        }
        int count = 0;
        // A polygon lists 0 to nw walls, and each must be a number from 1 to nw. IndexPolygons
        // runs only once every polygon is complete.
        if (!in.Count("number of polygon walls", count, 0, nw))
            return broken();
        poly.walls.resize(count);
        for (int& w : poly.walls)
            if (!in.Count("polygon wall number", w, 1, nw))
                return broken();
    }
    m_model.IndexPolygons();

    if (!ReadProps(in, m_model.ballBall, "ball-ball contact properties"))
        return broken();
    Con().Print("\nread ball-ball contact properties");
    // One set of properties for each wall, numbered from 1 like the walls.
    m_model.rigid.assign(nw + 1, ContactProps());
    for (int w = 1; w <= nw; ++w)
        if (!ReadProps(in, m_model.rigid[w], "ball-rigid wall contact properties"))
            return broken();
    Con().Print("\nread ball-rigid wall contact properties");
    // One extra set is read for each distinct non-zero kind, in the order of the first wall that
    // has it. Example: walls of kinds 0, 2, 2 and 3 read a set for kind 2, then one for kind 3.
    for (int w = 1; w <= nw; ++w) {
        const int kind = m_model.walls[w].Kind();
        if (kind == 0 || m_model.kindPresent[kind])
            continue;
        if (!ReadProps(in, m_model.kindProps[kind], "other wall contact properties"))
            return broken();
        m_model.kindPresent[kind] = true;
        Con().Print("\nread other wall contact props");
    }

    if (!in.Real("global damping", m_model.gdampu) || !in.Real("global damping", m_model.gdampt))
        return broken();
    Con().Print("\nread global damping for u and theta");
    if (!in.Real("contact tolerance", m_model.dntol) || !in.Real("gravity", m_model.gravity))
        return broken();
    Con().Print("\nread normal disp. tolerance dntol and gravity");
    Con().Print("\ndntol =%g gravity =%g", m_model.dntol, m_model.gravity);
    if (!in.Real("accumulator tolerances", m_model.tolU) || !in.Real("accumulator tolerances", m_model.tolTheta))
        return broken();
    Con().Print("\nread accumulator delta u and theta tolerance");
    // All six values are read before the check. Gravity alone may be negative.
    if (m_model.gdampu < 0 || m_model.gdampt < 0 || m_model.dntol < 0 || m_model.tolU < 0 || m_model.tolTheta < 0) {
        in.m_problem = "damping, contact tolerance and accumulator tolerances must not be negative";
        return broken();
    }

    bool vibrating = false;
    for (int w = 1; w <= nw; ++w)
        vibrating = vibrating || m_model.walls[w].IsTableDriven();
    // ReadVibrationTable has already reported its own failure, so only the model is cleared here.
    if (vibrating && !ReadVibrationTable()) {
        m_model.Clear();
        return false;
    }

    Con().Print("\nfinished reading %s", name.c_str());
    // The grid is built only after the whole case is read, because its shape depends on the radii,
    // dntol and the wall ends. m_caseRead is set last.
    m_search.SetupGrid(m_model);
    m_time = m_model.startTime;
    m_caseRead = true;
    // Outputs chosen for the case before may name balls, walls or polygons
    // this one does not have.
    CheckChoicesAgainstCase();
    return true;
}

// The table is named on the console in either mode: the automatic run reads
// no menu answers, but a case with table-driven walls still asks for its
// table, and the run's console (its input stream) answers.
bool CDisc::ReadVibrationTable()
{
    std::string name;
    Con().Print("\nenter vibrating wall data file name");
    // The name is read from the console, limited to kNameLength. The direction is asked again
    // until it is 4, 5 or 6, and input that ends stops the read.
    if (!Con().ReadWord(name, kNameLength))
        return Fail("no vibrating wall data file was named");
    int direction = 0;
    while (direction < 4 || direction > 6) {
        Con().Print("enter vibration direction (x=4,y=5,th=6)");
        if (!Con().ReadInt(direction))
            return Fail("no vibration direction was given");
    }
    m_model.vibrationDirection = direction;
    DiscCaseTokens in;
    if (!in.Open(PathOf(name), name))
        return Fail("cannot open the vibrating wall data file " + name);
    double v = 0;
    m_model.vibration.clear();
    // Values are read until the file ends or kMaxVibrationValues are held; any values beyond the
    // cap are left unread. Because AtEnd peeks first, a failure in Real means a word that is not a
    // number.
    while (static_cast<int>(m_model.vibration.size()) < kMaxVibrationValues && !in.AtEnd()) {
        if (!in.Real("vibration values", v))
            return Fail(in.Problem());
        m_model.vibration.push_back(v);
    }
    // A table with no values is refused, so at least one value is held whenever this returns true.
    if (m_model.vibration.empty())
        return Fail("the vibrating wall data file " + name + " holds no values");
    return true;
}
