/*
 * Drives the Working dialog for one computation. The engine calls BeforeRock before each rock and
 * DuringRock inside long ones; both create the dialog lazily once the show delay has passed,
 * unless an outer progress showed it from the start. Both limit bar updates to the update interval
 * and pump messages through Pump, which runs the idle work only when enough time has passed
 * relative to its last cost. Close, also called by the destructor, marks the run over so no later
 * call shows the dialog.
 */
#include "model/ComputeProgress.h"

#include <algorithm>

int CComputeProgress::Percent(unsigned long long k, unsigned long long n)
{
    // An empty run reports 1 percent, which also avoids dividing by zero.
    if (n == 0)
        return 1;
    // Example: k=3 of n=1000 gives 300/1000 = 0, raised to 1; k=999 gives 99.
    return static_cast<int>(std::max<unsigned long long>(1, 100ULL * k / n));
}

CComputeProgress::CComputeProgress(bool showProgress, int* runFlag, const char* title, bool outerActive,
                                   int outerIndex, int outerTotal)
    : m_pRunFlag(runFlag), m_title(title != nullptr ? title : ""), m_bShowProgress(showProgress),
      m_bOuterActive(outerActive), m_start(std::chrono::steady_clock::now())
{
    // With a show delay and no outer progress, showing waits for BeforeRock or DuringRock; a zero
    // delay shows the dialog at once.
    if (!showProgress || (!outerActive && s_showDelay.count() > 0))
        return;
    Show();
    if (outerActive && outerTotal > 0)
    {
        // A negative outer index counts as 0 for the percent, while the label still uses
        // outerIndex + 1.
        const long long index = outerIndex < 0 ? 0 : outerIndex;
        m_dialog->SetProgress(Percent(static_cast<unsigned long long>(index), static_cast<unsigned long long>(outerTotal)),
                              outerIndex + 1, outerTotal);
        Pump();
    }
}

void CComputeProgress::Show()
{
    m_dialog = std::make_unique<CWorkingDlg>(m_pRunFlag, m_title, "");
    m_dialog->GetFirstBar().SetDivisionLabel(m_bOuterActive);
}

CComputeProgress::~CComputeProgress()
{
    Close();
}

bool CComputeProgress::Pump()
{
    if (m_dialog == nullptr || m_bQuitting)
        return !m_bQuitting;
    // A zero from PumpMessages is taken as the application quitting; later Pump calls then return
    // false without pumping.
    if (m_dialog->PumpMessages(false) == 0)
    {
        m_bQuitting = true;
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    // Example: if the idle work last cost 2 ms, it runs again only after 38 ms (19 × 2).
    if (!m_bIdleDone || s_interval.count() == 0 || start - m_lastIdle >= kIdleWait * m_idleCost)
    {
        m_dialog->RunIdleWork();
        m_bIdleDone = true;
        m_lastIdle = std::chrono::steady_clock::now();
        m_idleCost = m_lastIdle - start;
    }
    return true;
}

bool CComputeProgress::BeforeRock(unsigned k, unsigned n)
{
    m_rock = k;
    m_rocks = n;
    if (!m_bShowProgress || m_bClosed)
        return !m_bQuitting;
    const auto now = std::chrono::steady_clock::now();
    if (m_dialog == nullptr)
    {
        if (m_bOuterActive || now - m_start < s_showDelay)
            return true;
        // A run that is nearly done by then finishes without the dialog
        // flashing up for its last moment: judged by the rocks thrown so
        // far, at least the show delay must still be to go.
        using Seconds = std::chrono::duration<double>;
        // Example: with a 400 ms delay, 500 ms elapsed and k=800 of n=1000, the remaining time is
        // 500×200/800 = 125 ms, under 400, so no dialog.
        if (k > 0 && k < n &&
            Seconds(now - m_start).count() * static_cast<double>(n - k) / k < Seconds(s_showDelay).count())
            return true;
        Show();
    }
    m_dialog->GetFirstBar().SetDivisionLabel(m_bOuterActive);
    if (m_bOuterActive)
        return !m_bQuitting;
    // The first update and the last rock are always due, whatever the interval.
    const bool due = !m_bUpdated || k + 1 >= n || now - m_lastUpdate >= s_interval;
    if (!due)
        return !m_bQuitting;
    m_bUpdated = true;
    m_lastUpdate = now;
    m_dialog->SetProgress(Percent(k, n), static_cast<int>(k + 1), static_cast<int>(n));
    return Pump();
}

bool CComputeProgress::DuringRock()
{
    const auto goesOn = [this]() { return !m_bQuitting && (m_pRunFlag == nullptr || *m_pRunFlag != 0); };
    if (!m_bShowProgress || m_bClosed || m_bOuterActive)
        return goesOn();
    const auto now = std::chrono::steady_clock::now();
    if (m_dialog == nullptr)
    {
        // However far the run has got, this rock alone has lasted long enough.
        if (now - m_start < s_showDelay)
            return goesOn();
        Show();
        // Clearing the flag makes the newly shown dialog update at once.
        m_bUpdated = false;
    }
    if (m_bUpdated && now - m_lastUpdate < s_interval)
        return goesOn();
    m_bUpdated = true;
    m_lastUpdate = now;
    m_dialog->SetProgress(Percent(m_rock, m_rocks), static_cast<int>(m_rock + 1), static_cast<int>(m_rocks));
    Pump();
    return goesOn();
}

void CComputeProgress::Close()
{
    // A run that is over never shows the dialog afterwards.
    m_bClosed = true;
    if (m_dialog == nullptr)
        return;
    m_dialog->Close();
    m_dialog.reset();
}
