// File, Page Setup as the user works it: the dialog on the program's page
// settings, units, auto-formats (built in and the user's own, kept in the
// registry), and what reaches the application on OK and on Cancel.
#include "ShellFixture.h"

#include <dlgs.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/PageSetupDlg.h"
#include "res/dialogs-pagesetup.h"
#include "res/resource.h"
#include "support/PrintedPdf.h"
#include "tests/support/WhenShown.h"

namespace {

class PageSetupTest : public ShellTest {
protected:
    static HWND Shown(const char* caption) { return ::FindWindowA(nullptr, caption); }
    static std::string Text(HWND dialog, int id)
    {
        char text[64] = {};
        ::GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    static void Press(HWND dialog, int id)
    {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    static void Click(HWND dialog, int radio)
    {
        ::SendDlgItemMessageA(dialog, radio, BM_CLICK, 0, 0);
    }
    static void ChooseFormat(HWND dialog, int row)
    {
        HWND combo = ::GetDlgItem(dialog, IDC_PAGE_AUTO_FORMAT);
        ::SendMessageA(combo, CB_SETCURSEL, row, 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PAGE_AUTO_FORMAT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
    }
    static int Selected(HWND dialog)
    {
        return static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETCURSEL, 0, 0));
    }
    // Runs File, Page Setup with the user's actions.
    void PageSetup(std::function<void(HWND)> actions)
    {
        bool shown = false;
        WhenShown answer([&] {
            HWND dialog = Shown("Page Setup");
            ASSERT_NE(dialog, nullptr);
            shown = true;
            actions(dialog);
        });
        app->OnCmdMsg(ID_FILE_PAGE_SETUP, CN_COMMAND, nullptr, nullptr);
        EXPECT_TRUE(shown);
    }
    static void RemoveUserFormats()
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, CPageSetupDlg::s_strAutoFormatsKey);
    }
};

}  // namespace

TEST_F(PageSetupTest, BuiltInFormatsUnitsAndOkReachTheApplication)
{
    MessageBoxRecorder boxes;
    std::vector<std::string> formats;
    std::string topInches, topCm, leftCm, topAgain;
    PageSetup([&](HWND dialog) {
        HWND combo = ::GetDlgItem(dialog, IDC_PAGE_AUTO_FORMAT);
        for (int i = 0; i < ::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            char text[128] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            formats.emplace_back(text);
        }
        Click(dialog, IDC_PAGE_INCHES);
        ChooseFormat(dialog, 4);  // "Portrait - Binding on Left"
        topInches = Text(dialog, IDC_PAGE_MARGIN_TOP);
        Click(dialog, IDC_PAGE_CENTIMETERS);
        topCm = Text(dialog, IDC_PAGE_MARGIN_TOP);
        leftCm = Text(dialog, IDC_PAGE_MARGIN_LEFT);
        Click(dialog, IDC_PAGE_INCHES);
        topAgain = Text(dialog, IDC_PAGE_MARGIN_TOP);
        Press(dialog, IDOK);
    });
    ASSERT_GE(formats.size(), 7u);
    EXPECT_EQ(formats[0], "Landscape - Default");
    EXPECT_EQ(formats[6], "Portrait - Large Binding on Left");
    EXPECT_EQ(topInches, "0.5");
    EXPECT_EQ(topCm, "1.27");
    EXPECT_EQ(leftCm, "3.81");
    EXPECT_EQ(topAgain, "0.5");
    // OK hands the settings to the application.
    EXPECT_EQ(app->m_pageSettings.m_nAutoFormat, 4);
    EXPECT_TRUE(app->m_pageSettings.m_bPortrait);
    EXPECT_DOUBLE_EQ(app->m_pageSettings.m_dLeft, 1.5);
    EXPECT_TRUE(app->m_pageSettings.m_bInches);
    EXPECT_TRUE(boxes.texts.empty());
}

// What Page Setup hands to the main window redraws everything inside it: the
// open documents' views as well as the frame, so that no part of a view stays
// as the dialog left it.
TEST_F(PageSetupTest, AppliedSettingsRedrawTheViewsInsideTheMainWindow)
{
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->UpdateWindow();
    frame->UpdateWindow();
    ASSERT_FALSE(::GetUpdateRect(view->m_hWnd, nullptr, FALSE));

    CPageSetupResult result;
    result.settings = app->m_pageSettings;
    result.printMargins = app->m_bPrintMargins;
    frame->SendMessage(WM_PAGE_SETUP_RESULT, reinterpret_cast<WPARAM>(&result));
    RECT pending{};
    EXPECT_TRUE(::GetUpdateRect(view->m_hWnd, &pending, FALSE));
    RECT client{};
    view->GetClientRect(&client);
    EXPECT_TRUE(::EqualRect(&pending, &client));
    app->CloseAllDocuments(FALSE);
    Idle();
}

TEST_F(PageSetupTest, CancelPutsBackWhatWasThereAfterAutoAppliedChanges)
{
    CPageSettings printer;
    if (!CPageSetupDlg::ReadPrinterPage(printer))
        GTEST_SKIP() << "no default printer in this session";
    // Start from a known state: landscape default.
    PageSetup([&](HWND dialog) {
        ChooseFormat(dialog, 0);
        Press(dialog, IDOK);
    });
    const CPageSettings before = app->m_pageSettings;
    ASSERT_FALSE(before.m_bPortrait);
    BOOL appliedPortrait = FALSE;
    PageSetup([&](HWND dialog) {
        Click(dialog, IDC_PAGE_PORTRAIT);
        // Auto apply: the application already has the change.
        appliedPortrait = app->m_pageSettings.m_bPortrait;
        Press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(appliedPortrait);
    EXPECT_FALSE(app->m_pageSettings.m_bPortrait);
    EXPECT_EQ(app->m_pageSettings.m_nAutoFormat, before.m_nAutoFormat);
    EXPECT_DOUBLE_EQ(app->m_pageSettings.m_dLeft, before.m_dLeft);
    // The printer is back in landscape too.
    ASSERT_TRUE(CPageSetupDlg::ReadPrinterPage(printer));
    EXPECT_FALSE(printer.m_bPortrait);
}

TEST_F(PageSetupTest, UserFormatsAreSavedLoadedAndDeleted)
{
    RemoveUserFormats();
    MessageBoxRecorder boxes;
    // A name of one character is not saved; "Port" selects its own row, not
    // the built-in one its name begins.
    struct Save {
        const char* name;
    };
    std::vector<int> selected;
    std::vector<std::string> selectedText;
    int rowsAfterSaves = 0, rowsAfterDelete = 0;
    std::string deleteRefused;
    PageSetup([&](HWND dialog) {
        for (const Save& save : {Save{"P"}, Save{"Port"}, Save{"My margins"}}) {
            // Portrait chosen by hand: a custom set-up, which Save... offers to keep.
            ChooseFormat(dialog, 0);
            Click(dialog, IDC_PAGE_PORTRAIT);
            WhenShown name([&] {
                HWND named = Shown("New Auto-Format Name");
                ASSERT_NE(named, nullptr);
                ::SetDlgItemTextA(named, IDC_PAGE_FORMAT_NAME, save.name);
                Press(named, IDOK);
            });
            Press(dialog, IDC_PAGE_SAVE_FORMAT);
            selected.push_back(Selected(dialog));
            char text[128] = {};
            ::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETLBTEXT, Selected(dialog),
                                  reinterpret_cast<LPARAM>(text));
            selectedText.emplace_back(text);
        }
        rowsAfterSaves = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETCOUNT, 0, 0));
        // A built-in row cannot be deleted; the user's can.
        ::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_SETCURSEL, 2, 0);
        Press(dialog, IDC_PAGE_DELETE_FORMAT);
        deleteRefused = boxes.texts.empty() ? "" : boxes.texts.back();
        ::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_SETCURSEL, 7, 0);
        Press(dialog, IDC_PAGE_DELETE_FORMAT);
        rowsAfterDelete = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETCOUNT, 0, 0));
        Press(dialog, IDCANCEL);
    });
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(rowsAfterSaves, 9);  // "Port" and "My margins"; not "P"
    EXPECT_GE(selected[1], 7);
    EXPECT_EQ(selectedText[1], "Port");
    EXPECT_GE(selected[2], 7);
    EXPECT_EQ(selectedText[2], "My margins");
    EXPECT_EQ(deleteRefused, "The built-in Auto-Formats cannot be deleted");
    EXPECT_EQ(rowsAfterDelete, 8);
    RemoveUserFormats();
}

TEST_F(PageSetupTest, SavingANameThatBeginsABuiltInOneKeepsTheUsersMargins)
{
    RemoveUserFormats();
    MessageBoxRecorder boxes;
    std::string top, left;
    PageSetup([&](HWND dialog) {
        Click(dialog, IDC_PAGE_INCHES);
        ChooseFormat(dialog, 0);
        Click(dialog, IDC_PAGE_PORTRAIT);
        top = Text(dialog, IDC_PAGE_MARGIN_TOP);
        left = Text(dialog, IDC_PAGE_MARGIN_LEFT);
        WhenShown name([&] {
            HWND named = Shown("New Auto-Format Name");
            ASSERT_NE(named, nullptr);
            ::SetDlgItemTextA(named, IDC_PAGE_FORMAT_NAME, "Port");
            Press(named, IDOK);
        });
        Press(dialog, IDC_PAGE_SAVE_FORMAT);
        Press(dialog, IDOK);
    });
    // Not "Portrait - Logotip at the Top" (top 1.5, left 0.75): the margins just saved.
    EXPECT_GE(app->m_pageSettings.m_nAutoFormat, 7);
    EXPECT_TRUE(app->m_pageSettings.m_bPortrait);
    EXPECT_NEAR(app->m_pageSettings.m_dTop, std::stod(top), 0.006);  // shown with two decimals
    EXPECT_NEAR(app->m_pageSettings.m_dLeft, std::stod(left), 0.006);
    EXPECT_NE(app->m_pageSettings.m_dTop, 1.5);
    EXPECT_TRUE(boxes.texts.empty());
    RemoveUserFormats();
}

// A format is a registry key of its name: a name with "\" is refused with a
// message and the name dialog stays open for another; nothing reaches the
// registry that the list could not show or Delete not remove.
TEST_F(PageSetupTest, ANameWithABackslashIsRefused)
{
    RemoveUserFormats();
    MessageBoxRecorder boxes;
    bool stayedOpen = false;
    std::vector<std::string> rows;
    PageSetup([&](HWND dialog) {
        ChooseFormat(dialog, 0);
        Click(dialog, IDC_PAGE_PORTRAIT);
        WhenShown name([&] {
            HWND named = Shown("New Auto-Format Name");
            ASSERT_NE(named, nullptr);
            ::SetDlgItemTextA(named, IDC_PAGE_FORMAT_NAME, "Office\\Left binding");
            Press(named, IDOK);
            stayedOpen = ::IsWindow(named) && ::IsWindowVisible(named);
            ::SetDlgItemTextA(named, IDC_PAGE_FORMAT_NAME, "Office - Left binding");
            Press(named, IDOK);
        });
        Press(dialog, IDC_PAGE_SAVE_FORMAT);
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETCOUNT, 0, 0));
        for (int i = 7; i < count; ++i) {
            char text[128] = {};
            ::SendDlgItemMessageA(dialog, IDC_PAGE_AUTO_FORMAT, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        Press(dialog, IDCANCEL);
    });
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("cannot contain \"\\\""), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(rows, std::vector<std::string>{"Office - Left binding"});
    RemoveUserFormats();
}

// Letters in a margin are no 0: while typed nothing is applied, and OK says
// "Please enter a number." and stays open on the margin until it is mended.
TEST_F(PageSetupTest, LettersInAMarginAreRefusedWithAMessage)
{
    MessageBoxRecorder boxes;
    bool stayedOpen = false, onTheMargin = false;
    double leftWhileOpen = -1;
    PageSetup([&](HWND dialog) {
        Click(dialog, IDC_PAGE_INCHES);
        ChooseFormat(dialog, 4);
        ::SetDlgItemTextA(dialog, IDC_PAGE_MARGIN_LEFT, "abc");
        leftWhileOpen = app->m_pageSettings.m_dLeft;
        Press(dialog, IDOK);
        stayedOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
        onTheMargin = ::GetFocus() == ::GetDlgItem(dialog, IDC_PAGE_MARGIN_LEFT);
        ::SetDlgItemTextA(dialog, IDC_PAGE_MARGIN_LEFT, "1.25");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Please enter a number."});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(onTheMargin);
    EXPECT_NE(leftWhileOpen, 0.0);
    EXPECT_DOUBLE_EQ(app->m_pageSettings.m_dLeft, 1.25);
    EXPECT_TRUE(app->m_pageSettings.m_bInches);
}

// What the margins show is what OK takes, however soon after the typing: a
// margin typed over a built-in format makes the set-up custom at once when
// OK or Enter comes before the typing pause; a format picked after typing
// stays picked.
TEST_F(PageSetupTest, OkTakesTheMarginsTypedJustBefore)
{
    MessageBoxRecorder boxes;
    const struct Case {
        const char* name;
        BOOL autoApply;
        bool enter;       // Enter in the edit, else a click on OK
        int pickAfter;    // a format picked after the typing, or -1
        int format;       // what OK gives the application
        double left;
    } cases[] = {
        {"OK, auto apply", TRUE, false, -1, -1, 2.5},
        {"Enter, auto apply", TRUE, true, -1, -1, 2.5},
        {"OK, no auto apply", FALSE, false, -1, -1, 2.5},
        {"Enter, no auto apply", FALSE, true, -1, -1, 2.5},
        {"a format picked after typing", TRUE, false, 4, 4, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSetup([&](HWND dialog) {
            Click(dialog, IDC_PAGE_INCHES);
            ChooseFormat(dialog, 0);  // "Landscape - Default", left 1
            if (IsDlgButtonChecked(dialog, IDC_PAGE_AUTO_APPLY) != static_cast<UINT>(c.autoApply))
                Click(dialog, IDC_PAGE_AUTO_APPLY);
            // Typed over the whole text, keys as the user presses them.
            HWND left = ::GetDlgItem(dialog, IDC_PAGE_MARGIN_LEFT);
            ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(left), TRUE);
            ::SendMessageA(left, EM_SETSEL, 0, -1);
            if (c.enter) {
                for (char key : {'2', '.', '5'})
                    ::PostMessageA(left, WM_CHAR, static_cast<BYTE>(key), 1);
                ::PostMessageA(left, WM_KEYDOWN, VK_RETURN, 1);
                ::PostMessageA(left, WM_KEYUP, VK_RETURN, 0xC0000001);
                return;  // the dialog's own loop takes the keys
            }
            for (char key : {'2', '.', '5'})
                ::SendMessageA(left, WM_CHAR, static_cast<BYTE>(key), 1);
            if (c.pickAfter >= 0)
                ChooseFormat(dialog, c.pickAfter);
            Press(dialog, IDOK);
        });
        EXPECT_EQ(app->m_pageSettings.m_nAutoFormat, c.format);
        EXPECT_DOUBLE_EQ(app->m_pageSettings.m_dLeft, c.left);
        // Opened again, the dialog shows what was taken.
        std::string left;
        int selected = -2;
        PageSetup([&](HWND dialog) {
            left = Text(dialog, IDC_PAGE_MARGIN_LEFT);
            selected = Selected(dialog);
            Press(dialog, IDCANCEL);
        });
        EXPECT_EQ(left, c.left == 2.5 ? "2.5" : "1.5");
        EXPECT_EQ(selected, c.format);
    }
    EXPECT_TRUE(boxes.texts.empty());
}

namespace {

// The paper of the program's printer set-up (DMPAPER_...), 0 without one.
short ProgramPaper(CWinApp* app)
{
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    if (!app->GetPrinterDeviceDefaults(&pd) || pd.hDevMode == nullptr)
        return 0;
    const auto* mode = static_cast<const DEVMODEA*>(::GlobalLock(pd.hDevMode));
    const short paper = mode != nullptr ? mode->dmPaperSize : 0;
    ::GlobalUnlock(pd.hDevMode);
    return paper;
}

// The other tests print on the paper the program's printer set-up had before.
class PaperKept {
public:
    explicit PaperKept(CWinApp* app) : m_app(app), m_paper(ProgramPaper(app)) {}
    ~PaperKept()
    {
        PRINTDLGA pd{};
        pd.lStructSize = sizeof pd;
        if (m_paper == 0 || !m_app->GetPrinterDeviceDefaults(&pd) || pd.hDevMode == nullptr)
            return;
        if (auto* mode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode))) {
            mode->dmPaperSize = m_paper;
            ::GlobalUnlock(pd.hDevMode);
        }
    }

private:
    CWinApp* m_app;
    short m_paper;
};

// The two sides of a paper to a hundredth, the shorter first: the same sheet
// either way round.
std::pair<double, double> Sides(double a, double b)
{
    a = std::round(a * 100) / 100;
    b = std::round(b * 100) / 100;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

// The paper chosen in Print Setup is the paper of every page afterwards:
// printing (the first print of a run turns the printer to the first
// auto-format's orientation), Page Setup opened, each orientation clicked
// there, Cancel, and Print Setup again.
TEST_F(PageSetupTest, ThePaperChosenInPrintSetupStaysThroughPageSetupAndPrinting)
{
    const std::string folder = PrintFolder();
    if (folder.empty() || !HaveDefaultPrinter())
        GTEST_SKIP() << "no PDF printer in this session";
    MessageBoxRecorder boxes;
    const PaperKept kept(app);
    bool chosen = false;
    {
        WhenShown setup([&] {
            HWND dialog = ::GetActiveWindow();
            const LRESULT row = ::SendDlgItemMessageA(dialog, cmb2, CB_FINDSTRINGEXACT, -1,
                                                      reinterpret_cast<LPARAM>("US Letter"));
            chosen = row != CB_ERR;
            ::SendDlgItemMessageA(dialog, cmb2, CB_SETCURSEL, row, 0);
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, cmb2)));
            ::SendDlgItemMessageA(dialog, rad1, BM_CLICK, 0, 0);
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        app->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr);
    }
    if (!chosen)
        GTEST_SKIP() << "the printer offers no US Letter";
    ASSERT_EQ(ProgramPaper(app), DMPAPER_LETTER);

    const std::pair<double, double> letter(8.5, 11.0), letterPt(612.0, 792.0);
    auto printedPage = [&] {
        app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        Idle();
        CView* view = frame->MDIGetActive()->GetActiveView();
        const std::set<std::string> before = PdfFiles(folder);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        const std::pair<double, double> size = PdfPageSize(NewPdf(folder, before));
        app->CloseAllDocuments(FALSE);
        Idle();
        return Sides(size.first, size.second);
    };
    // A run's first print, straight after Print Setup.
    CPageSetupDlg::s_bFirstUse = TRUE;
    EXPECT_EQ(printedPage(), letterPt);
    EXPECT_EQ(ProgramPaper(app), DMPAPER_LETTER);

    struct Shown {
        const char* step;
        std::pair<double, double> sides;
        short paper;
    };
    std::vector<Shown> shown;
    PageSetup([&](HWND dialog) {
        Click(dialog, IDC_PAGE_INCHES);
        auto note = [&](const char* step) {
            const double height = std::stod(Text(dialog, IDC_PAGE_PAPER_HEIGHT));
            const double width = std::stod(Text(dialog, IDC_PAGE_PAPER_WIDTH));
            shown.push_back({step, Sides(height, width), ProgramPaper(app)});
        };
        note("opened");
        Click(dialog, IDC_PAGE_PORTRAIT);
        note("Portrait");
        Click(dialog, IDC_PAGE_LANDSCAPE);
        note("Landscape");
        Press(dialog, IDCANCEL);
    });
    ASSERT_EQ(shown.size(), 3u);
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.sides, letter);
        EXPECT_EQ(s.paper, DMPAPER_LETTER);
    }
    EXPECT_EQ(ProgramPaper(app), DMPAPER_LETTER);
    EXPECT_EQ(Sides(app->m_pageSettings.m_dPaperHeight, app->m_pageSettings.m_dPaperWidth), letter);
    EXPECT_EQ(printedPage(), letterPt);
    EXPECT_TRUE(boxes.texts.empty());
}

namespace {

// The program's printer set-up on another printer while it lives; the
// session's printer again afterwards.
class ProgramPrinter {
public:
    ProgramPrinter(CWinApp* app, const char* name) : m_app(app), m_mode(app->m_hDevMode), m_names(app->m_hDevNames)
    {
        m_app->m_hDevMode = m_app->m_hDevNames = nullptr;
        PRINTDLGA pd{};
        pd.lStructSize = sizeof pd;
        m_ok = ::SetDefaultPrinterA(name) && m_app->GetPrinterDeviceDefaults(&pd);
    }
    ~ProgramPrinter()
    {
        for (HGLOBAL h : {m_app->m_hDevMode, m_app->m_hDevNames})
            if (h != nullptr)
                ::GlobalFree(h);
        m_app->m_hDevMode = m_mode;
        m_app->m_hDevNames = m_names;
        HaveDefaultPrinter();
    }
    bool Ready() const { return m_ok; }

private:
    CWinApp* m_app;
    HGLOBAL m_mode, m_names;
    bool m_ok = false;
};

// Digits after the decimal point of a number's text.
size_t Decimals(const std::string& text)
{
    const size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

}  // namespace

// On a printer with unprintable strips: each margin's spin goes from the
// strip of its side to the paper less two strips, in the unit shown, after
// margins applied while centimetres were shown as well; the paper's height
// and width are shown to the margins' two decimals.
TEST_F(PageSetupTest, SpinLimitsFollowTheStripsInEitherUnit)
{
    const char* strips = std::getenv("CLASTOR_STRIPS_PRINTER");
    if (strips == nullptr || *strips == '\0')
        GTEST_SKIP() << "no printer with unprintable strips in this session";
    ProgramPrinter printer(app, strips);
    ASSERT_TRUE(printer.Ready());
    MessageBoxRecorder boxes;
    const struct Case {
        const char* name;
        std::function<void(HWND)> action;  // done while centimetres are shown
    } cases[] = {
        {"nothing", [](HWND) {}},
        {"a margin typed and applied",
         [](HWND dialog) {
             HWND left = ::GetDlgItem(dialog, IDC_PAGE_MARGIN_LEFT);
             ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(left), TRUE);
             ::SendMessageA(left, EM_SETSEL, 0, -1);
             ::SendMessageA(left, WM_CHAR, '3', 1);
             ::SendMessageA(dialog, WM_TIMER, 1, 0);  // the typing pauses
         }},
        {"Print Margins on Paper applied", [](HWND dialog) { Click(dialog, IDC_PAGE_PRINT_MARGINS); }},
    };
    const int spins[] = {IDC_PAGE_SPIN_TOP, IDC_PAGE_SPIN_BOTTOM, IDC_PAGE_SPIN_LEFT, IDC_PAGE_SPIN_RIGHT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSetup([&](HWND dialog) {
            if (IsDlgButtonChecked(dialog, IDC_PAGE_AUTO_APPLY) != BST_CHECKED)
                Click(dialog, IDC_PAGE_AUTO_APPLY);
            Click(dialog, IDC_PAGE_CENTIMETERS);
            c.action(dialog);
            CPageSettings page;
            ASSERT_TRUE(CPageSetupDlg::ReadPrinterPage(page));
            ASSERT_GT(page.m_dOffsetX, 0.2);
            ASSERT_GT(page.m_dOffsetY, 0.2);
            for (const double perInch : {1.0, 2.54}) {
                SCOPED_TRACE(perInch == 1.0 ? "inches" : "centimetres");
                Click(dialog, perInch == 1.0 ? IDC_PAGE_INCHES : IDC_PAGE_CENTIMETERS);
                for (int id : spins) {
                    auto* spin = dynamic_cast<CNumericSpinCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
                    ASSERT_NE(spin, nullptr);
                    const bool vertical = id == IDC_PAGE_SPIN_TOP || id == IDC_PAGE_SPIN_BOTTOM;
                    const double strip = vertical ? page.m_dOffsetY : page.m_dOffsetX;
                    const double paper = vertical ? page.m_dPaperHeight : page.m_dPaperWidth;
                    double low = 0, high = 0, step = 0;
                    spin->GetRange(low, high, step);
                    EXPECT_NEAR(low, strip * perInch, 1e-9) << id;
                    EXPECT_NEAR(high, (paper - 2 * strip) * perInch, 1e-9) << id;
                }
                const std::string height = Text(dialog, IDC_PAGE_PAPER_HEIGHT);
                const std::string width = Text(dialog, IDC_PAGE_PAPER_WIDTH);
                EXPECT_LE(Decimals(height), 2u) << height;
                EXPECT_LE(Decimals(width), 2u) << width;
                EXPECT_NEAR(std::stod(height), page.m_dPaperHeight * perInch, 0.005);
                EXPECT_NEAR(std::stod(width), page.m_dPaperWidth * perInch, 0.005);
            }
            Press(dialog, IDCANCEL);
        });
    }
    EXPECT_TRUE(boxes.texts.empty());
}
