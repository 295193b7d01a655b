// The console menus: case retrieval, input alteration, material properties,
// time, notification and data storage. Every value entered takes effect at
// once; a blank line returns to the menu above.
#include "dem/Disc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace disc;

namespace {
// Every step must move the clock by thousands of its last places (2^-40 of
// the largest time it shows), so that each step has a time of its own.
constexpr double kClockResolution = 0x1p-40;
// A run typed at the console takes at most this many steps. Runs read from
// a case (Throw Discs among them) are bounded by the counters' own range:
// the question asked before a long throw is what holds those.
constexpr long long kMostSteps = 2147483647;
// The areas a stress point's circle may have: the tensor is divided by it.
constexpr double kLeastStressArea = 1e-100;
constexpr double kMostStressArea = 1e100;
}

// Loops until a choice ends it. A blank letter (read as 0) returns, and any other letter than a or
// b shows the menu again.
void CDisc::CaseRetrievalMenu()
{
    for (;;) {
        Con().Print("\n\n      CASE RETRIEVAL MENU");
        Con().Print("\n a - Retrieve a New Case from Disk (start file)");
        Con().Print("\n b - Retrieve an Old Case from Disk (restart)");
        Con().Print("\n");
        const char c = Con().ReadLetter();
        if (c == 'a') {
            std::string name;
            Con().Print("\nenter file name for input data");
            // TimesChanged runs only when both the name and the case were read, so that the
            // timestep and end time already entered are checked against the new case's start time.
            // A failed read or load still leaves the menu.
            if (Con().ReadWord(name, kNameLength) && ReadCase(name))
                TimesChanged();   // the case brings its own start time
            return;
        }
        if (c == 'b') {
            Con().Print(" RESTART NOT ADDED TO PROGRAM");
            return;
        }
        // ReadLetter gives 0 for a blank line, which returns to the menu above.
        if (c == 0)
            return;
    }
}

// Each pass shows the menu and handles one letter. A number that fails to read inside any choice
// returns from the whole menu, not just from that choice.
void CDisc::InputAlterationMenu()
{
    for (;;) {
        Con().Print("\n      INPUT ALTERATION MENU");
        Con().Print("\n a    - Header");
        Con().Print("\n b    - Start Time");
        Con().Print("\n c    - Contact Tolerance");
        Con().Print("\n d    - Accumulator Tolerances");
        Con().Print("\n e    - Gravity");
        Con().Print("\n f    - Material Properties (Stiffness etc.)");
        Con().Print("\n g    - Any Ball Velocity");
        Con().Print("\n h    - Any Wall Velocity");
        Con().Print("\n i    - Boxing Parameters");
        Con().Print("\n");
        const char c = Con().ReadLetter();
        // v and w are scratch values shared by every choice below, for whichever one or two
        // numbers it reads.
        double v = 0, w = 0;
        switch (c) {
        case 0:
            return;
        case 'a':
            Con().Print("\n%s", m_model.header.c_str());
            Con().Print("\nenter new one-line header:  ");
            Con().ReadLine(m_model.header, kHeaderLength);
            break;
        case 'b':
            Con().Print("\n\nold start time %g", m_model.startTime);
            // With no timestep yet any start time is taken. Once a timestep is set, TimesFit must
            // pass: the end time is counted only if it has been entered too.
            for (;;) {
                Con().Print("\nenter new start time");
                if (!Con().ReadDouble(v))
                    return;
                if (!m_dtSet || TimesFit(v, m_endTime, m_dt, m_endSet))
                    break;
                Con().Print("\nRE-ENTER DATA");
            }
            // The start time is both the case's and the running clock's. TimesChanged then prints
            // the step count when both timestep and end time are set.
            m_model.startTime = m_time = v;
            TimesChanged();
            break;
        case 'c':
            Con().Print("\n\nold contact tolerance dntol %g", m_model.dntol);
            // Only a negative tolerance is asked for again; 0 is accepted.
            do {
                Con().Print("\nenter new contact tolerance dntol");
                if (!Con().ReadDouble(v))
                    return;
            } while (v < 0);
            m_model.dntol = v;
            m_search.SetupGrid(m_model);   // the boxes must stay wider than a ball and its tolerance
            break;
        case 'd':
            Con().Print("\n\nold accum. delta u,and theta tol %g %g", m_model.tolU, m_model.tolTheta);
            Con().Print("\nenter new accum. delta u and theta tol");
            // Both tolerances change together or neither does. A failed or negative entry keeps
            // the old pair, and if the first number fails to read the second is not read at all.
            if (Con().ReadDouble(v) && Con().ReadDouble(w) && v >= 0 && w >= 0) {
                m_model.tolU = v;
                m_model.tolTheta = w;
            }
            break;
        case 'e':
            Con().Print("\n\nold gravity %g", m_model.gravity);
            Con().Print("\ninput new gravity");
            // Any sign is taken. The contact pass subtracts gravity from each ball's y
            // acceleration, so a positive value pulls towards negative y.
            if (Con().ReadDouble(v))
                m_model.gravity = v;
            break;
        case 'f':
            MaterialMenu();
            break;
        case 'g': {
            int i = 0;
            // Balls are numbered from 1 to Nb(). A number out of range asks again, and a failed
            // read leaves the menu.
            for (;;) {
                Con().Print("\nwhich ball?");
                if (!Con().ReadInt(i))
                    return;
                if (i >= 1 && i <= m_model.Nb())
                    break;
                Con().Print("\nERROR, INVALID BALL NUMBER");
            }
            Ball& b = m_model.balls[i];
            Con().Print("\n\nx,y,r, old vx, vy, vtheta");
            Con().Print("\n%g %g %g %g %g %g", b.x, b.y, b.r, b.vx, b.vy, b.vtheta);
            Con().Print("\nenter new vx, vy, vtheta");
            double a = 0;
            // All three velocities change together only if all three read.
            if (Con().ReadDouble(v) && Con().ReadDouble(w) && Con().ReadDouble(a)) {
                b.vx = v;
                b.vy = w;
                b.vtheta = a;
            }
            break;
        }
        case 'h': {
            int k = 0;
            // Walls are numbered from 1 to Nw(), the same range the contact pass loops over.
            for (;;) {
                Con().Print("\nwhich wall?");
                if (!Con().ReadInt(k))
                    return;
                if (k >= 1 && k <= m_model.Nw())
                    break;
                Con().Print("\nERROR, INVALID WALL NUMBER");
            }
            Wall& wall = m_model.walls[k];
            Con().Print("\n\nxc,yc,thetac, old vx, vy, vtheta");
            Con().Print("\n%g %g %g %g %g %g", wall.xc, wall.yc, wall.thetac, wall.vx, wall.vy, wall.vtheta);
            Con().Print("\nenter new vx, vy, vtheta");
            double a = 0;
            // These feed the contact pass: vx and vy give the ball's velocity relative to the
            // wall, and vtheta turns the wall about its displaced centre (xc + dx, yc + dy). That
            // moves its joints and end points along the contact normal.
            if (Con().ReadDouble(v) && Con().ReadDouble(w) && Con().ReadDouble(a)) {
                wall.vx = v;
                wall.vy = w;
                wall.vtheta = a;
            }
            break;
        }
        case 'i': {
            const BoxGrid& g = m_search.Grid();
            Con().Print("\nBoxing Parameters");
            Con().Print("\n xdim= %g", g.xdim);
            Con().Print("\n ydim= %g", g.ydim);
            Con().Print("\n number of boxes in x= %d", g.nx);
            Con().Print("\n number of boxes in y= %d", g.ny);
            Con().Print("\n total number of boxes= %d", g.Count());
            Con().Print("\n width of boxed area= %g", g.Width());
            Con().Print("\n height of boxed area= %g", g.Height());
            // The boxed area can only grow. A width or height smaller than the present one, or one
            // that fails to read, is ignored and the present size stays.
            double width = g.Width(), height = g.Height();
            Con().Print("\nDo you want to increase the width (y-n)");
            if (Con().ReadLetter() == 'y') {
                Con().Print("\nenter new width");
                if (Con().ReadDouble(v) && v >= width)
                    width = v;
            }
            Con().Print("\nDo you want to increase the height (y-n)");
            if (Con().ReadLetter() == 'y') {
                Con().Print("\nenter new height");
                if (Con().ReadDouble(v) && v >= height)
                    height = v;
            }
            // Boxes per side are the size over the box dimension plus one. For example, width 10
            // with xdim 0.5 gives 21 columns, and height 4 with ydim 0.5 gives 9 rows, so 189
            // boxes. The count is kept in double, so a huge size shows as a huge number for the
            // check below instead of wrapping.
            const double boxes = (width / g.xdim + 1) * (height / g.ydim + 1);
            if (boxes > ContactSearch::MaxBoxes(m_model.Nb()))
                Con().Print("\nERROR, THAT WOULD MAKE %.0f BOXES; THE GRID STAYS AS IT IS", boxes);
            else
                m_search.ResizeGrid(width, height);
            break;
        }
        default:
            break;
        }
    }
}

// Letters a to g pick the seven entries in the order of names, whatever count or question the
// caller passes. Each letter stays in this menu until a blank line.
void CDisc::ContactPropertiesMenu(ContactProps& props, int /*shown*/, bool /*question*/)
{
    static const char* const names[] = {"Normal Stiffness", "Shear Stiffness", "Normal Contact Damping",
                                        "Shear Contact Damping", "Cohesion", "Friction", "Angularity Factor"};
    static const char* const prompts[] = {"Enter new normal stiffness", "Enter new shear stiffness",
                                          "Enter new normal damping", "Enter new shear damping",
                                          "Enter new cohesion", "Enter new tanphi(friction)",
                                          "Enter new angularity factor"};
    for (;;) {
        Con().Print("\n\n         CONTACT PROPERTIES MENU");
        for (int k = 0; k < 7; ++k)
            Con().Print("\n %c - %s", 'a' + k, names[k]);
        Con().Print("\n");
        const char c = Con().ReadLetter();
        if (c == 0)
            return;
        if (c < 'a' || c > 'g')
            continue;
        // Starting at -1 makes the prompt run at least once. A negative value asks again, and a
        // failed read leaves the menu with the entry unchanged.
        double v = -1;
        while (v < 0) {
            Con().Print("\n%s", prompts[c - 'a']);
            if (!Con().ReadDouble(v))
                return;
        }
        // The entries are numbered from 1, so letter a sets Value(1).
        props.Value(c - 'a' + 1) = v;
    }
}

void CDisc::MaterialMenu()
{
    // Prints the first count entries, numbered from 1, then opens the property menu only on a y
    // answer.
    auto show = [this](ContactProps& p, int count, const char* question) {
        Con().Print("\nold material properties");
        for (int k = 1; k <= count; ++k)
            Con().Print("\n%g", p.Value(k));
        Con().Print("%s", question);
        if (Con().ReadLetter() == 'y')
            ContactPropertiesMenu(p, count, true);
    };
    for (;;) {
        Con().Print("\n         MATERIAL PROPERTIES MENU");
        Con().Print("\n a - Change Mass,Inertia of a Ball Group (same radii)");
        Con().Print("\n b - Change Ball-Ball Contact Properties");
        Con().Print("\n c - Change Ball-Rigid Wall Contact Properties");
        Con().Print("\n d - Change Ball-Stress Wall Contact Properties");
        Con().Print("\n e - Change Global Damping");
        Con().Print("\n");
        const char c = Con().ReadLetter();
        switch (c) {
        case 0:
            return;
        case 'a': {
            // Radii within one part in 100,000 of the larger count as one group. For example, 1.0
            // and 1.000005 differ by 5e-6, under 1e-5, so they form a single group shown as 1.0.
            std::vector<double> radii;
            for (int i = 1; i <= m_model.Nb(); ++i) {
                const double r = m_model.balls[i].r;
                const bool known = std::any_of(radii.begin(), radii.end(), [r](double q) {
                    return std::fabs(q - r) < std::max(q, r) / 1e5;
                });
                if (!known)
                    radii.push_back(r);
            }
            for (double r : radii) {
                Ball* first = nullptr;
                // The first ball of the group, found with the same tolerance, supplies the old
                // mass and inertia shown.
                for (int i = 1; i <= m_model.Nb() && !first; ++i)
                    if (std::fabs(m_model.balls[i].r - r) < std::max(m_model.balls[i].r, r) / 1e5)
                        first = &m_model.balls[i];
                Con().Print("\n\nradius %g", r);
                Con().Print("\nold mass %g", first->mass);
                Con().Print("\nold inertia %g", first->inertia);
                Con().Print("\nchange them (y-n)");
                if (Con().ReadLetter() != 'y')
                    continue;
                double mass = 0, inertia = 0;
                Con().Print("\nnew mass");
                // A failed read of either value leaves the whole menu, with no ball changed.
                if (!Con().ReadDouble(mass))
                    return;
                Con().Print("\nnew intertia");
                if (!Con().ReadDouble(inertia))
                    return;
                // Zero, negative or NaN values are refused, and the menu goes on to the next
                // radius.
                if (!(mass > 0 && inertia > 0)) {
                    Con().Print("\nERROR, MASS AND INERTIA MUST BE GREATER THAN 0");
                    continue;
                }
                for (int i = 1; i <= m_model.Nb(); ++i) {
                    Ball& b = m_model.balls[i];
                    // The change reaches only balls within one part in a million of r, which is
                    // tighter than the grouping above. With 1.0 and 1.000005 grouped under 1.0,
                    // only the balls of radius 1.0 get the new values.
                    if (std::fabs(b.r - r) < b.r / 1e6) {
                        b.mass = mass;
                        b.inertia = inertia;
                    }
                }
            }
            break;
        }
        case 'b':
            // These seven values are the ball-ball properties the contact pass uses for every
            // ball-ball contact.
            show(m_model.ballBall, 7, "\ndo you wish to change any(y-n)");
            break;
        case 'c': {
            if (m_model.Nw() == 0) {
                Con().Print("\nERROR, NO WALLS IN THIS CASE");
                break;
            }
            int w = 0;
            for (;;) {
                Con().Print("\nwhich wall?");
                if (!Con().ReadInt(w))
                    return;
                // Only a wall of kind 0 has rigid-wall properties of its own, kept per wall in
                // rigid[w].
                if (w >= 1 && w <= m_model.Nw() && m_model.walls[w].Kind() == 0)
                    break;
                Con().Print("\nERROR, INVALID WALL NUMBER");
            }
            show(m_model.rigid[w], 7, "\ndo you wish to change any(y-n)?");
            break;
        }
        case 'd':
            if (!m_model.kindPresent[1]) {
                Con().Print("\nERROR, NO STRESS WALLS IN THIS CASE");
                break;
            }
            // Stress walls share one property set, kindProps[1], of which six values are shown.
            show(m_model.kindProps[1], 6, "\ndo you wish to change any(y-n)?");
            break;
        case 'e': {
            double u = 0, t = 0;
            Con().Print("\nold gdampu %g", m_model.gdampu);
            Con().Print("\nold gdampt %g", m_model.gdampt);
            Con().Print("enter new global damping gdampu,gdampt");
            // Both damping values change together, and only when both read and neither is
            // negative.
            if (Con().ReadDouble(u) && Con().ReadDouble(t) && u >= 0 && t >= 0) {
                m_model.gdampu = u;
                m_model.gdampt = t;
            }
            break;
        }
        default:
            break;
        }
    }
}

// The steps the loop will take (counted as the loop counts them, so that no
// run goes past the number shown).
void CDisc::PrintStepCount()
{
    Con().Print("\nTOTAL NUMBER OF TIME-STEPS =%lld", StepCount(m_time, m_endTime, m_dt));
}

// The least timestep is the largest clock magnitude times 2^-40, counting the end time only when
// withEnd is set. For example, a start of 0 and an end of 100 need at least 100 × 2^-40, about
// 9.1e-11. With no end and a start of 0 any timestep of 0 or more passes, and NaN never does.
bool CDisc::TimesFit(double from, double to, double dt, bool withEnd)
{
    const double largest = std::max(std::fabs(from), withEnd ? std::fabs(to) : 0.0);
    const double least = largest * kClockResolution;
    if (!(dt >= least)) {
        Con().Print("\n\nError in input, a timestep of %g cannot advance a simulation time of %g", dt, largest);
        Con().Print("\nthe timestep must be at least %g", least);
        return false;
    }
    if (withEnd) {
        // The count must lie between 0 and kMostSteps. For example, 0 to 1 at dt 1e-10 makes 1e10
        // steps, over 2147483647, and is refused. The figure printed is the plain quotient, not
        // StepCount's own count.
        const long long steps = StepCount(from, to, dt);
        if (steps < 0 || steps > kMostSteps) {
            Con().Print("\n\nError in input, that makes %.0f time-steps, more than %lld", to / dt - from / dt,
                        kMostSteps);
            Con().Print("\nenter a larger timestep or an earlier time of simulation end");
            return false;
        }
    }
    return true;
}

// Rechecks the timestep and end time after the clock or the case changed under them. It is a no-op
// while no timestep is set.
void CDisc::TimesChanged()
{
    if (m_dtSet && !TimesFit(m_time, m_endTime, m_dt, m_endSet))
        m_dtSet = m_endSet = false;   // both are asked for again before an analysis
    else if (m_dtSet && m_endSet)
        PrintStepCount();
}

void CDisc::TimeMenu()
{
    for (;;) {
        Con().Print("\n\n         TIME MENU");
        Con().Print("\n a - Calculate Critical Timestep");
        Con().Print("\n b - View Current Simulation Time");
        Con().Print("\n c - Enter Timestep");
        Con().Print("\n d - Enter Time of Simulation End");
        Con().Print("\n");
        const char c = Con().ReadLetter();
        double v = 0;
        switch (c) {
        case 0:
            return;
        case 'a':
            EstimateTimeStep(true);
            break;
        case 'b':
            Con().Print("Current Simulation Time : %g", m_time);
            break;
        case 'c':
            // Zero, negative or NaN timesteps are refused. A positive one must still fit the
            // current clock, and the end time too when that is set.
            for (;;) {
                Con().Print("\nEnter Timestep");
                if (!Con().ReadDouble(v))
                    return;
                if (!(v > 0))
                    Con().Print("\nERROR, TIMESTEP MUST BE GREATER THAN 0");
                else if (TimesFit(m_time, m_endTime, v, m_endSet))
                    break;
                else
                    Con().Print("\nRE-ENTER DATA");
            }
            m_dt = v;
            m_dtSet = true;
            if (m_endSet)
                PrintStepCount();
            break;
        case 'd':
            for (;;) {
                Con().Print("\nEnter Time of Simulation End");
                if (!Con().ReadDouble(v))
                    return;
                // The end may equal the current time. It must fit the timestep only if one is set;
                // an earlier end prints the current time and asks again.
                if (v >= m_time) {
                    if (!m_dtSet || TimesFit(m_time, v, m_dt, true))
                        break;
                    Con().Print("\nRE-ENTER DATA");
                    continue;
                }
                Con().Print("\n\nError in input, maximum simulation time is less");
                Con().Print("\nthan the current simulation time. RE-ENTER DATA");
                Con().Print("\ncurrent simulation time =%g", m_time);
            }
            m_endTime = v;
            m_endSet = true;
            if (m_dtSet)
                PrintStepCount();
            break;
        default:
            break;
        }
    }
}

void CDisc::NotificationMenu()
{
    // Zero turns notification off, and a negative count asks again. A failed read leaves m_notify
    // as it was.
    int n = -1;
    for (;;) {
        Con().Print("\nenter # of time steps between time notification");
        Con().Print("\nenter 0 for no time notification");
        if (!Con().ReadInt(n))
            return;
        if (n >= 0)
            break;
        Con().Print("ERROR, NUMBER CAN NOT BE LESS THAN 0");
    }
    m_notify = n;
}

// value is written only when a count of 0 or more was read. On a failed read it keeps its old
// value and false is returned, which the callers use to leave their settings as they were.
bool CDisc::ReadInterval(const char* question, int& value)
{
    int n = -1;
    for (;;) {
        Con().Print("%s", question);
        if (!Con().ReadInt(n))
            return false;
        if (n >= 0)
            break;
        Con().Print("\nERROR,INPUT IS LESS THAN 0");
    }
    value = n;
    return true;
}

// Nothing is stored until every answer has been read. A failure at any point leaves polygons,
// interval and fileName unchanged and returns false.
bool CDisc::ReadPolygonList(std::vector<int>& polygons, const char* fileQuestion, const char* intervalQuestion,
                            int& interval, std::string& fileName)
{
    const int np = m_model.Np();
    if (np == 0) {
        Con().Print("\nERROR, NO POLYGONS IN THIS SIMULATION RUN");
        return false;
    }
    std::string name;
    Con().Print("%s", fileQuestion);
    if (!Con().ReadWord(name, kNameLength))
        return false;
    int every = 0, count = 0;
    if (!ReadInterval(intervalQuestion, every))
        return false;
    for (;;) {
        Con().Print("number of polygons for which information is requested");
        if (!Con().ReadInt(count))
            return false;
        if (count >= 1 && count <= np)
            break;
        Con().Print("\nERROR, INVALID DATA, NUMBER OF POLYS=%d", np);
    }
    std::vector<int> chosen(count);
    // All count numbers are read before the list is judged. One out of range makes the whole list
    // be entered again; repeats are not checked.
    for (;;) {
        Con().Print("\npolygon id number(s)");
        bool valid = true;
        for (int& p : chosen) {
            if (!Con().ReadInt(p))
                return false;
            valid = valid && p >= 1 && p <= np;
        }
        if (valid)
            break;
        Con().Print("\nERROR, INVALID DATA");
    }
    polygons = chosen;
    interval = every;
    fileName = name;
    return true;
}

void CDisc::DataStorageMenu()
{
    static const char* const options[] = {
        " a    - Wall Forces", " b    - Restart Files", " c    - Plot Files", " d    - Ball Information for 1 Ball",
        " e    - Force History for any Contact", " f    - Wall Locations for Stress Walls",
        " g    - Ball Area for Flexible Stress Walls", " h    - Stress Tensor (interior stresses at a point)",
        " i    - Polygon Information (x,y,theta,vx,vy,vtheta)", " j    - Polygon Forces (x,y,fx,fy,fn,fs,wall#)"};
    const int nb = m_model.Nb(), nw = m_model.Nw();
    for (;;) {
        Con().Print("\n\n\n         DATA STORAGE MENU");
        for (const char* option : options)
            Con().Print("\n%s", option);
        Con().Print("\n");
        const char c = Con().ReadLetter();
        std::string name;
        switch (c) {
        case 0:
            return;
        case 'a': {
            Con().Print("file name for force output");
            if (!Con().ReadWord(name, kNameLength))
                return;
            int count = 0;
            for (;;) {
                Con().Print("\nhow many walls");
                if (!Con().ReadInt(count))
                    return;
                // A count above the number of walls prints a warning, and a negative count asks
                // again without a word. Zero gives an empty list.
                if (count > nw)
                    Con().Print("\nNumber greater than total number of walls=%d", nw);
                else if (count >= 0)
                    break;
            }
            std::vector<int> walls(count);
            // Every number is read before the list is judged, and only the first bad one is named.
            // Any bad one makes the whole list be entered again.
            for (bool valid = false; !valid;) {
                Con().Print("\nexternal wall numbers");
                valid = true;
                for (int& w : walls) {
                    if (!Con().ReadInt(w))
                        return;
                    if (valid && (w < 1 || w > nw)) {
                        Con().Print("\nWall %d does not exist, reenter numbers", w);
                        valid = false;
                    }
                }
            }
            // The wall list replaces the old one only if the interval read.
            if (ReadInterval("number of timesteps between force output", m_forceInterval))
                m_forceWalls = walls;
            break;
        }
        case 'b':
            Con().Print("\nenter number of time steps between system status storage");
            Con().Print("\n- system status is automatically stored at the");
            Con().Print("\n  end of this simulation run");
            Con().Print("\n- enter 0 if you want the status stored only");
            Con().Print("\n  at the end of this simulation run");
            // A failed interval read leaves the whole menu. Zero keeps the status to the end of
            // the run, as the prompt says.
            if (!ReadInterval("\n", m_statusInterval))
                return;
            Con().Print("\nenter one letter suffix to describe system status data files");
            Con().ReadWord(m_statusSuffix, 1);
            break;
        case 'c': {
            int interval = 0, method = 0;
            if (!ReadInterval("\n number of time steps between plots", interval))
                return;
            while (method < 1 || method > 3) {
                Con().Print("\n\n Method for Storing Coordinates");
                Con().Print("\n 1 - one file with the plot data of every stored time step");
                Con().Print("\n 2 - a different plot data file for every stored time step");
                Con().Print("\n 3 - a points (x,y) file for a points animation");
                Con().Print("\n");
                if (!Con().ReadInt(method))
                    return;
            }
            // Method 3 stores one disc in every n, with n from 1 to the ball count, or 1 when
            // there are no balls.
            int every = 1;
            if (method == 3) {
                for (;;) {
                    Con().Print("Every how many discs do you want stored?");
                    if (!Con().ReadInt(every))
                        return;
                    if (every >= 1 && every <= std::max(1, nb))
                        break;
                    Con().Print("\nERROR, INVALID DATA, NUMBER OF BALLS=%d", nb);
                }
            }
            // The new settings take effect and the old plot file is closed before the name is
            // asked for. If the name fails to read, they stay so with no file begun.
            m_plotInterval = interval;
            m_plotMethod = method;
            m_plotEvery = every;
            m_plotFile.reset();
            m_plotName.clear();
            if (method != 2) {
                Con().Print("enter plot file name");
                if (!Con().ReadWord(m_plotName, kNameLength))
                    return;
            }
            BeginPlotFile();
            break;
        }
        case 'd': {
            // Only these property numbers can be asked of a ball. Each number entered is asked
            // again until it is one of them, and repeats are allowed.
            static const int allowed[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15};
            int ball = 0, count = 0;
            do {
                Con().Print("\nwhich ball  ");
                if (!Con().ReadInt(ball))
                    return;
            } while (ball < 1 || ball > nb);
            for (int p : allowed)
                Con().Print("\n %2d", p);
            do {
                Con().Print(" how many of the above");
                if (!Con().ReadInt(count))
                    return;
            } while (count < 1 || count > 12);
            std::vector<int> props(count);
            Con().Print("\nnumbers");
            for (int& p : props)
                do {
                    if (!Con().ReadInt(p))
                        return;
                } while (std::find(std::begin(allowed), std::end(allowed), p) == std::end(allowed));
            Con().Print("filename for output file");
            if (!Con().ReadWord(name, kNameLength))
                return;
            if (!ReadInterval("number of timesteps between writes", m_infoInterval))
                return;
            // The choice replaces the old one only after every answer was read. BeginBallInfoFile
            // then starts its file from the current time.
            m_infoBall = ball;
            m_infoProps = props;
            m_infoName = name;
            BeginBallInfoFile();
            break;
        }
        case 'e': {
            std::vector<std::pair<int, int>> chosen;
            for (;;) {
                int a = 0, b = 0;
                Con().Print("\nenter the two body numbers (ball/-wall)\nmaking up the contact");
                if (!Con().ReadInt(a) || !Con().ReadInt(b))
                    return;
                // Positive numbers are balls from 1 to nb, and negative numbers are walls from -1
                // to -nw. Zero fits neither. For example, (3, -2), ball 3 against wall 2, is
                // accepted, while (-1, -2) is refused because a contact needs at least one ball.
                const bool aOk = a >= 1 ? a <= nb : a <= -1 && -a <= nw;
                const bool bOk = b >= 1 ? b <= nb : b <= -1 && -b <= nw;
                if (aOk && bOk && (a > 0 || b > 0) && a != b)
                    chosen.emplace_back(a, b);
                else
                    Con().Print("\nERROR, INVALID BODY NUMBERS");
                Con().Print("\nenter filename for output of contact forces");
                if (!Con().ReadWord(name, kNameLength))
                    return;
                Con().Print("\nanother contact (y/n)");
                if (Con().ReadLetter() != 'y')
                    break;
            }
            // The contacts entered replace the whole old list, even when none was accepted.
            m_historyContacts = chosen;
            WriteContactForces();
            break;
        }
        case 'f': {
            Con().Print("\nfile name for location output");
            if (!Con().ReadWord(name, kNameLength))
                return;
            int count = 0;
            do {
                Con().Print("\nhow many stress walls");
                if (!Con().ReadInt(count))
                    return;
            } while (count < 0 || count > nw);
            std::vector<std::pair<int, int>> walls(count);
            // Code 12 or 13 picks the coordinate that Wall::Value reports for each chosen wall.
            // Any other pair asks again.
            for (auto& [w, coordinate] : walls)
                for (;;) {
                    Con().Print("\nwall no. & vertical(12) or horizontal(13)");
                    if (!Con().ReadInt(w) || !Con().ReadInt(coordinate))
                        return;
                    if (w >= 1 && w <= nw && (coordinate == 12 || coordinate == 13))
                        break;
                    Con().Print("\nWall %d does not exist,reenter numbers", w);
                }
            if (!ReadInterval("\nnumber of timesteps between location output", m_locationInterval))
                return;
            m_locationWalls = walls;
            m_locationName = name;
            BeginLocationFile();
            break;
        }
        case 'g':
            Con().Print("\nfile name for area output");
            if (!Con().ReadWord(name, kNameLength))
                return;
            // The area file is opened, truncating it, only when the interval read.
            if (ReadInterval("\nnumber of timesteps between area output", m_areaInterval))
                m_areaFile.reset(OpenOutput(name, "w+"));
            break;
        case 'h': {
            int count = 0;
            do {
                Con().Print("\nnumber of stress points");
                if (!Con().ReadInt(count))
                    return;
            } while (count < 0 || count > 1000);
            // Up to 1000 points are taken. Each is asked again until its radius is above 0 and its
            // area lies within the bounds.
            std::vector<StressPoint> points(count);
            for (int k = 0; k < count; ++k)
                for (;;) {
                    Con().Print("\nfor point %d input xc yc r", k + 1);
                    if (!Con().ReadDouble(points[k].x) || !Con().ReadDouble(points[k].y) ||
                        !Con().ReadDouble(points[k].r))
                        return;
                    if (!(points[k].r > 0))
                        continue;
                    // The tensor is the contacts' forces times their lengths
                    // divided by the circle's area. An area a double barely
                    // holds gives a tensor it does not: a radius of 1e-160 has
                    // an area of 3e-320, above 0, and wrote "inf" on every
                    // line; 1e200 has no finite area at all. Between these
                    // bounds any sum below 1e200 divides to a number.
                    const double area = StressCircleArea(points[k].r);
                    if (area >= kLeastStressArea && area <= kMostStressArea)
                        break;
                    Con().Print("\nERROR, A RADIUS OF %g GIVES THE CIRCLE AN AREA OF %g; THE STRESSES ARE DIVIDED "
                                "BY IT, SO ITS AREA MUST LIE BETWEEN %g AND %g",
                                points[k].r, area, kLeastStressArea, kMostStressArea);
                }
            Con().Print("\nfile name for tensor output");
            if (!Con().ReadWord(name, kNameLength))
                return;
            // The points and their file replace the old ones only when the interval read.
            if (ReadInterval("\nnumber of timesteps between tensors", m_stressInterval)) {
                m_stressPoints = points;
                m_stressFile.reset(OpenOutput(name, "w+"));
            }
            break;
        }
        case 'i':
            // The info file is opened only when the whole polygon list was read.
            if (ReadPolygonList(m_infoPolygons, "file name for polygon info output",
                                "number of timesteps between info output", m_polyInfoInterval, name))
                m_polyInfoFile.reset(OpenOutput(name, "w+"));
            break;
        case 'j':
            // These polygons' forces come from m_polygonForces, which the contact pass fills as
            // each wall of a polygon meets a ball.
            if (ReadPolygonList(m_forcePolygons, "\nfile name for polygon force output",
                                "number of timesteps between info output", m_polyForceInterval, name))
                m_polyForceFile.reset(OpenOutput(name, "w+"));
            break;
        default:
            break;
        }
    }
}

void CDisc::BeginPlotFile()
{
    // Method 2 has no single file to reopen: each frame goes to a file of its own through
    // AppendOutball.
    if (m_plotMethod == 2) {
        AppendOutball();
        return;
    }
    m_plotFile.reset();   // closed before it is begun again: its last lines must not land in the new file
    m_plotFile.reset(OpenOutput(m_plotName, "w+"));
    // WritePlotFrame(true) writes the opening frame of the new file.
    WritePlotFrame(true);
}

void CDisc::BeginBallInfoFile()
{
    // Mode "w+" empties the file. It gets the property numbers, one per line, then one line of
    // time and value per property, and is closed again here.
    std::FILE* f = OpenOutput(m_infoName, "w+");
    if (!f)
        return;
    for (int p : m_infoProps)
        std::fprintf(f, "%d\n", p);
    for (int p : m_infoProps)
        std::fprintf(f, "%g %g\n", m_time, m_model.balls[m_infoBall].Prop(p));
    std::fclose(f);
}

void CDisc::BeginLocationFile()
{
    m_locationFile.reset();
    // The file stays open in m_locationFile after the opening lines, one time-and-value line per
    // chosen wall.
    m_locationFile.reset(OpenOutput(m_locationName, "w+"));
    if (std::FILE* f = m_locationFile.get())
        for (auto [w, coordinate] : m_locationWalls)
            std::fprintf(f, "%g %g\n", m_time, m_model.walls[w].Value(coordinate));
}

// A case read after outputs were chosen: a choice that names a ball, wall or
// polygon the new case does not have is cleared, with a word; the others
// stay, and their files start again with the new case's start values, so
// that no file begins with one case and goes on with another. Stress points
// are places, not numbers in the case, and stay as they are.
void CDisc::CheckChoicesAgainstCase()
{
    const int nb = m_model.Nb(), nw = m_model.Nw(), np = m_model.Np();
    // Returns the first number outside 1 to count, or 0 when every one fits.
    auto missing = [](const std::vector<int>& numbers, int count) {
        for (int n : numbers)
            if (n < 1 || n > count)
                return n;
        return 0;
    };
    if (const int w = missing(m_forceWalls, nw)) {
        Con().Print("\nWALL %d IS NOT IN THIS CASE, WALL FORCES CLEARED", w);
        m_forceWalls.clear();
        // An interval of -1 marks the output as off, since ReadInterval only stores 0 or more.
        m_forceInterval = -1;
    }
    // Only an active ball choice is checked. When its ball exists, the file starts again from the
    // new case's values.
    if (m_infoInterval >= 0 && (m_infoBall < 1 || m_infoBall > nb)) {
        Con().Print("\nBALL %d IS NOT IN THIS CASE, BALL INFORMATION CLEARED", m_infoBall);
        m_infoBall = 0;
        m_infoProps.clear();
        m_infoInterval = -1;
    } else if (m_infoInterval >= 0) {
        BeginBallInfoFile();
    }
    for (auto [a, b] : m_historyContacts) {
        // A ball number above nb or a wall number beyond -nw names the first missing body. For
        // example, with 50 balls the pair (60, -2) names body 60, and every contact's history is
        // cleared, not just that one.
        const int body = a > nb || -a > nw ? a : (b > nb || -b > nw ? b : 0);
        if (body != 0) {
            Con().Print("\nBODY %d IS NOT IN THIS CASE, CONTACT FORCE HISTORY CLEARED", body);
            m_historyContacts.clear();
            break;
        }
    }
    // Only the wall numbers of the location pairs are checked; the coordinate codes are not
    // numbers in the case.
    std::vector<int> locationWalls;
    for (auto [w, coordinate] : m_locationWalls)
        locationWalls.push_back(w);
    if (const int w = missing(locationWalls, nw)) {
        Con().Print("\nWALL %d IS NOT IN THIS CASE, WALL LOCATIONS CLEARED", w);
        m_locationWalls.clear();
        m_locationInterval = -1;
        m_locationFile.reset();
    } else if (m_locationFile) {
        BeginLocationFile();
    }
    if (const int p = missing(m_infoPolygons, np)) {
        Con().Print("\nPOLYGON %d IS NOT IN THIS CASE, POLYGON INFORMATION CLEARED", p);
        m_infoPolygons.clear();
        m_polyInfoInterval = -1;
        m_polyInfoFile.reset();
    }
    if (const int p = missing(m_forcePolygons, np)) {
        Con().Print("\nPOLYGON %d IS NOT IN THIS CASE, POLYGON FORCES CLEARED", p);
        m_forcePolygons.clear();
        m_polyForceInterval = -1;
        m_polyForceFile.reset();
    }
    // The plot starts again when a plot file is open. For method 2, which keeps no open file, it
    // starts again when plots are asked for and the run is interactive.
    if (m_plotFile || (m_plotMethod == 2 && m_plotInterval >= 0 && m_context.interactive))
        BeginPlotFile();
}
