// The dock bars of a frame and the bars docked in them, as a frame's window
// goes: the dock bars (made by the frame, deleting themselves) go before the
// frame object and the toolbars it holds as members.
#include <gtest/gtest.h>

#include "framework/AfxWin.h"
#include "framework/ControlBar.h"
#include "framework/ToolBar.h"
#include "WindowTestSupport.h"

namespace {

// A frame whose object outlives its window, so its toolbars can be looked at
// after the window has gone, as a frame's own destructor would find them.
class CDockTestFrame : public CFrameWnd {
public:
    CToolBar m_wndTop;
    CToolBar m_wndLeft;

protected:
    void PostNcDestroy() override {}
};

} // namespace

TEST(DockBarTest, BarsOutlivingTheirDockBarsNameNoneAndLeaveQuietly) {
    CDockTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame.m_wndTop.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(frame.m_wndLeft.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_IDW_TOOLBAR + 1));
    frame.m_wndTop.EnableDocking(CBRS_ALIGN_TOP);
    frame.m_wndLeft.EnableDocking(CBRS_ALIGN_LEFT);
    frame.DockControlBar(&frame.m_wndTop);
    frame.DockControlBar(&frame.m_wndLeft);
    ASSERT_NE(frame.m_wndTop.GetDockBar(), nullptr);
    ASSERT_NE(frame.m_wndLeft.GetDockBar(), nullptr);
    EXPECT_NE(frame.m_wndTop.GetDockBar(), frame.m_wndLeft.GetDockBar());

    // The window goes, and with it the dock bars, which delete themselves:
    // the toolbars still held by the frame object must not point at them, or
    // their destructors write into freed memory.
    frame.DestroyWindow();
    PumpPending();
    EXPECT_EQ(frame.m_wndTop.GetDockBar(), nullptr);
    EXPECT_EQ(frame.m_wndLeft.GetDockBar(), nullptr);
}

TEST(DockBarTest, ABarThatGoesFirstLeavesItsDockBar) {
    CDockTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    frame.EnableDocking(CBRS_ALIGN_TOP);
    auto* bar = new CToolBar;
    ASSERT_TRUE(bar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    bar->EnableDocking(CBRS_ALIGN_TOP);
    frame.DockControlBar(bar);
    CDockBar* dock = bar->GetDockBar();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->BarCount(), 1);
    bar->DestroyWindow();
    delete bar;
    EXPECT_EQ(dock->BarCount(), 0);
    frame.DestroyWindow();
    PumpPending();
}
