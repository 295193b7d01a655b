// The files a run writes: plot frames, "outball.txt", the system status file
// and the contact-force history. Every file goes into the run's folder.
#include "dem/Disc.h"
#include "framework/FileNames.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>

using namespace disc;

std::FILE* CDisc::OpenOutput(const std::string& name, const char* mode)
{
    // Only a file on a disk is written: a device name (aux, com1, nul) would
    // take the run's output, or hold the run, where the user asked for a file.
    const bool append = mode[0] == 'a';
    std::FILE* f = nullptr;
    // Append mode uses OPEN_ALWAYS, which keeps an existing file's content or creates a new file;
    // any other mode uses CREATE_ALWAYS, which empties the file first.
    const HANDLE file = AfxOpenDiskFile(PathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_TEXT | (append ? _O_APPEND : 0));
        // Once _open_osfhandle succeeds, the descriptor owns the handle, so a failed _fdopen
        // closes the descriptor and not the handle. Before that, the handle itself must be closed.
        // The caller owns the returned FILE and must fclose it.
        if (fd == -1)
            ::CloseHandle(file);
        else if ((f = _fdopen(fd, mode)) == nullptr)
            _close(fd);
    }
    // Every failure path leaves f null, so this one message covers them all.
    if (!f)
        Con().Print("\nERROR, cannot open %s for writing", name.c_str());
    return f;
}

void CDisc::CloseOutputs()
{
    for (OutputFile* f : {&m_plotFile, &m_locationFile, &m_areaFile, &m_stressFile, &m_polyInfoFile, &m_polyForceFile})
        f->reset();
}

void CDisc::WritePlotFrame(bool withWalls)
{
    std::FILE* plot = m_plotFile.get();
    if (!plot)
        return;
    if (withWalls)
        for (int w = 1; w <= m_model.Nw(); ++w) {
            const Wall& wall = m_model.walls[w];
            std::fprintf(plot, "\n%10.3f %10.3f %10.3f %10.3f", wall.x1, wall.y1, wall.x2, wall.y2);
        }
    // Method 1 writes every ball with its radius and angle. Otherwise only the positions of every
    // m_plotEvery-th ball are written: with 10 balls and a stride of 3, balls 1, 4, 7 and 10. A
    // stride below 1 counts as 1.
    if (m_plotMethod == 1) {
        for (int i = 1; i <= m_model.Nb(); ++i) {
            const Ball& b = m_model.balls[i];
            std::fprintf(plot, "\n%10.3f %10.3f %10.3f %11.3f", b.X(), b.Y(), b.r, b.Theta());
        }
    } else {
        // Counted wide: ball number plus the stride stays clear of the int's end.
        const long long every = std::max(1, m_plotEvery);
        for (long long i = 1; i <= m_model.Nb(); i += every)
            std::fprintf(plot, "\n%10.3f %10.3f", m_model.balls[i].X(), m_model.balls[i].Y());
    }
}

void CDisc::AppendOutball()
{
    // Each call appends one snapshot to the file: walls first, then balls, at %g precision.
    std::FILE* f = OpenOutput("outball.txt", "a+");
    if (!f)
        return;
    for (int w = 1; w <= m_model.Nw(); ++w) {
        const Wall& wall = m_model.walls[w];
        std::fprintf(f, "\n%g %g %g %g", wall.x1, wall.y1, wall.x2, wall.y2);
    }
    for (int i = 1; i <= m_model.Nb(); ++i) {
        const Ball& b = m_model.balls[i];
        std::fprintf(f, "\n%g %g %g %g", b.X(), b.Y(), b.r, b.Theta());
    }
    std::fclose(f);
}

void CDisc::StoreStatus()
{
    Con().Print("\nStoring system status for time= %g", m_time);
    // The status goes to "junk", which is emptied on every call. The order of what follows is the
    // file's layout, and whatever reads it back depends on that order.
    std::FILE* f = OpenOutput("junk", "w+");
    if (!f)
        return;
    const disc::Model& m = m_model;
    std::fprintf(f, "\n%g\n%s\n%g", 2.1, m.header.c_str(), m_time);
    // The counts are: balls, walls, flexible walls, polygons, the length of the vibration table,
    // and the contact search's highest number.
    std::fprintf(f, "\n%d %d %d %d %d %d", m.Nb(), m.Nw(), m.Nf(), m.Np(), static_cast<int>(m.vibration.size()),
                 m_search.HighestNumber());
    std::fprintf(f, "\n%s", m.ballFile.c_str());
    // %.17g lets each double be read back exactly. Flexible walls and property sets use %g, which
    // keeps only six significant digits.
    for (int i = 1; i <= m.Nb(); ++i)
        for (int k = 1; k <= 15; ++k)
            std::fprintf(f, "\n%.17g", m.balls[i].Prop(k));
    for (int w = 1; w <= m.Nw(); ++w) {
        const Wall& wall = m.walls[w];
        // Walls with kind values (kinds 1 to 9 or 18) write all 25 values. Every other wall stops
        // at 22, the kind, and leaves out k23 to k25.
        const int last = wall.HasKindValues() ? 25 : 22;
        for (int k = 1; k <= last; ++k)
            std::fprintf(f, "\n%.17g", wall.Value(k));
    }
    for (int k = 1; k <= m.Nf(); ++k)
        for (int v = 1; v <= 6; ++v)
            std::fprintf(f, "\n%g", const_cast<FlexibleWall&>(m.flexible[k]).Value(v));
    for (int p = 1; p <= m.Np(); ++p) {
        disc::Polygon& poly = const_cast<disc::Polygon&>(m.polygons[p]);
        // Only values 1 to 10 are written, mass through vtheta; the polygon's increments are not
        // stored. The wall count and the wall numbers follow.
        for (int v = 1; v <= 10; ++v)
            std::fprintf(f, "\n%.17g", poly.Value(v));
        std::fprintf(f, "\n%d", static_cast<int>(poly.walls.size()));
        for (int w : poly.walls)
            std::fprintf(f, "\n%d", w);
    }
    // Positions at the last boxing, x then y.
    for (int i = 1; i <= m.Nb(); ++i)
        std::fprintf(f, "\n%.17g", m_search.BoxedX(i));
    for (int i = 1; i <= m.Nb(); ++i)
        std::fprintf(f, "\n%.17g", m_search.BoxedY(i));
    const SlotLists& lists = m_search.Contacts();
    for (int i = 1; i <= m.Nb(); ++i)
        for (int n = lists.First(i); n; n = lists.Next(n))
            std::fprintf(f, "\n%d %d %d", i, lists.Body(n), lists.Number(n));
    std::fprintf(f, "\n%g %g %g %g", m_dt, m_endTime, m_search.Grid().xdim, m_search.Grid().ydim);
    std::fprintf(f, "\n%d %d", static_cast<int>(m_movedBalls.size()), static_cast<int>(m_movedWalls.size()));
    for (int i : m_movedBalls)
        std::fprintf(f, "\n%d", i);
    for (int w : m_movedWalls)
        std::fprintf(f, "\n%d", w);
    auto props = [f](const ContactProps& p) {
        ContactProps& q = const_cast<ContactProps&>(p);
        for (int k = 1; k <= 7; ++k)
            std::fprintf(f, "\n%g", q.Value(k));
    };
    props(m.ballBall);
    for (int w = 1; w <= m.Nw(); ++w)
        props(m.rigid[w]);
    // Only kinds flagged present write a set, in kind order. No count of them is written.
    for (int kind = 1; kind <= kMaxWallKind; ++kind)
        if (m.kindPresent[kind]) {
            Con().Print("\nwriting other wall contact props");
            props(m.kindProps[kind]);
        }
    std::fprintf(f, "\n%g %g\n%g %g\n%g %g", m.gdampu, m.gdampt, m.dntol, m.gravity, m.tolU, m.tolTheta);
    // The stream error is read before fclose. Either failure reports an error, but the finishing
    // message still follows.
    const bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed)
        Con().Print("\nERROR, the system status could not be written");
    Con().Print("\nFinished storing system status for time=%g", m_time);
}

void CDisc::WriteContactForces()
{
    const SlotLists& lists = m_search.Contacts();
    if (!lists.IsSized()) {
        // Chosen from the menu before any analysis: the contacts are found when
        // the analysis starts, and their forces are written from its first step.
        if (!m_historyContacts.empty())
            Con().Print("\nNO CONTACTS YET, THEIR FORCES ARE WRITTEN DURING THE ANALYSIS");
        return;
    }
    // The first history pair gets tag 16, and each later pair the next number. A pair keeps its
    // tag whether or not its contact exists.
    int tag = 15;
    for (auto [a, b] : m_historyContacts) {
        ++tag;
        // A pair whose first member is negative is swapped, so the positive member is searched as
        // the list owner. Only balls 1 to Nb own lists; any other value leaves number at 0.
        if (a < 0)
            std::swap(a, b);
        // If the body appears more than once in the list, the last node found gives the number.
        int number = 0;
        if (a > 0 && a <= m_model.Nb())
            for (int n = lists.First(a); n; n = lists.Next(n))
                if (lists.Body(n) == b)
                    number = lists.Number(n);
        const ContactState* st = number ? &m_search.State(number) : nullptr;
        // Only a contact with a positive normal force is reported. The printed forces are fn plus
        // dn and fs plus ds.
        if (st && st->fn > 0)
            Con().Print("\n%d %20.10f %25.15f %25.15f", tag, m_time, st->fn + st->dn, st->fs + st->ds);
        else
            Con().Print("\n%d %8.4f %8.4f %8.4f contact does not exist", tag, 0.0, 0.0, 0.0);
    }
}
