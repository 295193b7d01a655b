// After a print the program answers the keyboard again: the main window is
// the active one, and Ctrl+S pressed on the keyboard saves the document, for
// a print from the slope window and one from its print preview.
#include "ShellFixture.h"

#include <cstdio>
#include <string>

#include "framework/Document.h"
#include "framework/Preview.h"
#include "res/resource.h"
#include "support/PrintedPdf.h"
#include "support/WhenShown.h"

namespace {

class PrintActivationTest : public ShellTest {
protected:
    // Pumps the program's messages as its own loop does (accelerators
    // included) until the condition holds or about three seconds have passed.
    template <class Condition>
    static bool RunUntil(Condition done, int rounds = 300)
    {
        for (int i = 0; i < rounds && !done(); ++i) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    continue;
                if (!app->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
            ::Sleep(10);
        }
        return done();
    }
    // Ctrl+S as the keyboard gives it.
    static void PressCtrlS()
    {
        INPUT keys[4] = {};
        const WORD codes[4] = {VK_CONTROL, 'S', 'S', VK_CONTROL};
        for (int i = 0; i < 4; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = codes[i];
            keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, keys, sizeof(INPUT));
    }
};

}  // namespace

TEST_F(PrintActivationTest, AfterPrintingTheFrameIsActiveAndCtrlSSaves)
{
    if (!HaveDefaultPrinter())
        GTEST_SKIP() << "no printer in this session";
    MessageBoxRecorder boxes;
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "print-activation.cla";

    const struct Case {
        const char* name;
        bool fromPreview;
    } cases[] = {{"File, Print", false}, {"Print from the preview", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        Idle();
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        CView* view = child->GetActiveView();
        CDocument* doc = view->GetDocument();
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        doc->SetPathName(path.c_str(), FALSE);
        ::SetForegroundWindow(frame->m_hWnd);
        ASSERT_TRUE(RunUntil([&] { return ::GetActiveWindow() == frame->m_hWnd; }));

        // The print dialog is answered with its Print button.
        WhenShown print([] {
            if (HWND dialog = ::GetActiveWindow())
                ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        if (c.fromPreview) {
            view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
            ASSERT_NE(dynamic_cast<CPreviewView*>(frame->GetActiveView()), nullptr);
            frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
        } else {
            frame->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        }
        RunUntil([] { return false; }, 50);  // half a second for the frame to settle, as for the user
        EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd));
        EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(::GetForegroundWindow(), frame->m_hWnd);

        doc->SetModifiedFlag(TRUE);
        PressCtrlS();
        EXPECT_TRUE(RunUntil([&] { return !doc->IsModified(); }));
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    std::remove(path.c_str());
}
