// The run entry of the disk program: the console's main menu, or the
// automatic run of one case.
#include "dem/Disc.h"

#include <cmath>
#include <cstring>
#include <iostream>

using namespace disc;

CDisc::CDisc() = default;
CDisc::~CDisc() = default;

// Creates the console on first use, on the context's streams, or on the standard streams where a
// stream pointer is null. Run replaces it at its start and drops it at its end, so a call between
// runs builds a new one.
CDiscConsole& CDisc::Con()
{
    if (!m_console)
        m_console = std::make_unique<CDiscConsole>(m_context.in ? *m_context.in : std::cin,
                                                   m_context.out ? *m_context.out : std::cout);
    return *m_console;
}

void CDisc::Banner()
{
    static const char* const lines[] = {
        "********************************************************",
        "*                                                      *",
        "*                    PROGRAM CDisc                     *",
        "*                     version 2.1                      *",
        "*                                                      *",
        "*       Program DISC is an implementation of the       *",
        "*    Discrete Element Method using two dimensional     *",
        "*                    disk elements.                    *",
        "*                                                      *",
        "********************************************************",
    };
    Con().Print("\nstatic byte size = %d", 912312);
    for (const char* line : lines)
        Con().Print("\n%s", line);
}

bool CDisc::Run()
{
    // Rebuilt on every run, so that streams changed in m_context since the last run are used. The
    // resets below let a second Run on the same object start from the defaults rather than from
    // the last run's choices.
    m_console = std::make_unique<CDiscConsole>(m_context.in ? *m_context.in : std::cin,
                                               m_context.out ? *m_context.out : std::cout);
    m_model.Clear();
    m_caseRead = m_dtSet = m_endSet = false;
    m_time = 0;
    m_dt = 0.0003;
    m_endTime = 0;
    m_notify = 0;
    m_stepsTaken = 0;
    // -1 marks an output as not chosen.
    m_statusInterval = m_plotInterval = m_forceInterval = m_infoInterval = -1;
    m_locationInterval = m_areaInterval = m_stressInterval = m_polyInfoInterval = m_polyForceInterval = -1;
    m_plotMethod = 0;
    m_plotEvery = 1;
    m_plotName.clear();
    m_infoName.clear();
    m_locationName.clear();
    // Closes any files a previous run left open before their names and lists are cleared.
    CloseOutputs();
    m_forceWalls.clear();
    m_infoProps.clear();
    m_historyContacts.clear();
    m_locationWalls.clear();
    m_stressPoints.clear();
    m_infoPolygons.clear();
    m_forcePolygons.clear();
    m_context.error.clear();

    Banner();
    bool ok = true;
    if (!m_context.interactive) {
        // The automatic mode takes its end time and plot interval from the context and sets the
        // flags the menus would set, so no menu is needed.
        m_endTime = m_context.endTime;
        m_dtSet = m_endSet = true;
        m_plotInterval = m_context.plotInterval;
        m_plotMethod = 1;
        if (!ReadCase("wr"))
            return false;
        EstimateTimeStep(true);
        // For example, an estimate of 0.001 with a divisor of 4 gives 0.00025. The negated test
        // also rejects NaN and zero, and isfinite rejects an infinite step, as from a divisor of
        // 0.
        const double dt = m_context.timeStep / m_context.timeStepDivisor;
        if (!(dt > 0) || !std::isfinite(dt))
            return Fail("the estimated time step is not a positive number: check the masses and stiffnesses");
        ok = Analyse(dt, m_endTime);
    } else {
        // Only 'q' or one analysis ends the loop. A failed check prints its message and shows the
        // menu again.
        for (;;) {
            char choice = 0;
            MainMenu(choice);
            if (choice == 'q')
                break;
            // Every choice but 'a' needs a case that has been read; 'q' has already left the loop
            // by this point.
            if (!m_caseRead && choice != 'a') {
                Con().Print("\nERROR, MUST RETRIEVE A CASE FROM DISC FIRST");
                continue;
            }
            if (choice == 'f' && (!m_dtSet || !m_endSet)) {
                Con().Print("\nERROR, MUST SET TIMESTEP AND END TIME FIRST");
                continue;
            }
            // TimesFit prints its own reason when the times do not fit.
            if (choice == 'f' && !TimesFit(m_time, m_endTime, m_dt, true))
                continue;
            switch (choice) {
            case 'a': CaseRetrievalMenu(); break;
            case 'b': InputAlterationMenu(); break;
            case 'c': TimeMenu(); break;
            case 'd': DataStorageMenu(); break;
            case 'e': NotificationMenu(); break;
            // 'f' reaches this branch and is handled after the switch.
            default: break;
            }
            // The analysis runs once; the program ends after it without returning to the menu.
            if (choice == 'f') {
                ok = Analyse(m_dt, m_endTime);
                break;
            }
        }
    }
    CloseOutputs();
    Con().Out().flush();
    m_console.reset();
    return ok;
}

void CDisc::MainMenu(char& choice)
{
    Con().Print("\n\n\n          MAIN MENU");
    Con().Print("\n a - Retrieve a Case from Disk");
    Con().Print("\n b - Alter Case Input");
    Con().Print("\n c - Set Timestep and Time of Simulation End");
    Con().Print("\n d - Set Data to be Stored During the Simulation");
    Con().Print("\n e - Set Timestep Notification");
    Con().Print("\n f - Perform Analysis");
    Con().Print("\n q - Quit Program");
    Con().Print("\n");
    for (;;) {
        choice = Con().ReadLetter();
        // Ended input must be tested before the letter is checked, or the loop below would spin
        // forever on input that can never arrive.
        if (Con().AtEnd()) {
            choice = 'q';   // the input has ended: nobody is left to answer
            return;
        }
        // The zero test is needed: strchr finds the string's terminator when it searches for '\0'.
        if (choice && std::strchr("abcdefq", choice))
            return;
    }
}
