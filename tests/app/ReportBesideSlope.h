// The report window opened beside a slope window, both tiled in view, and
// the text its control shows: for the tests of a report kept current while
// the slope is worked on.
#pragma once

#include <windows.h>

#include <string>

#include "report/InfoViewer.h"
#include "res/resource.h"

inline std::string TextOf(CWnd& edit) {
    CString text;
    edit.GetWindowText(text);
    return std::string(static_cast<LPCSTR>(text));
}

// Opens the report of the slope window's document, tiles the two and hands
// back the report's view (null when none opened). `idle` runs the program's
// idle work, as the fixture does.
template <class Idle>
CInfoViewer* OpenReportTiledBeside(CMDIFrameWnd* frame, CMDIChildWnd* slopeChild, Idle idle) {
    frame->SendMessage(WM_COMMAND, ID_INFO_VIEWER);
    idle();
    CMDIChildWnd* reportChild = frame->MDIGetActive();
    auto* viewer = reportChild != nullptr ? dynamic_cast<CInfoViewer*>(reportChild->GetActiveView()) : nullptr;
    if (viewer == nullptr) return nullptr;
    frame->MDIActivate(slopeChild);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    idle();
    return viewer;
}
