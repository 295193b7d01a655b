// The drawings of each window and their tools file: saving and loading it,
// and the question, when a window closes, whether to keep the drawings that
// changed since they were last loaded or saved. Drawings live in no other
// file: a window that closed without saving them would lose them unseen.
#include "model/DocumentDependencies.h"

#include <algorithm>
#include <vector>
#include "framework/FileNames.h"
#include "model/InteractionModes.h"
#include "tools/DrawingToolServices.h"
#include "tools/Measure.h"
#include "tools/ToolsFile.h"

std::string CTalusimDoc::DrawingsText(CWnd* pView)
{
    CEntity* unplaced = UnplacedDrawing(GetWorkingMode());
    if (unplaced == nullptr || unplaced->GetGroupId() != ToolGroupOf(pView))
        return DrawingToolServices().ToolsFileText(pView, &m_database, m_bMetric);
    // A handle being dragged is not put down yet: the window's drawings are
    // still those from before the drag, where Escape or a save puts them back.
    if (GetWorkingMode() == MODE_EDIT_TOOL_MOVE)
        return m_drawingsBeforeDrag;
    // A tool still waiting for its second point is no drawing yet: it is no
    // change to ask about, and no part of what a save would write.
    const int group = unplaced->GetGroupId();
    unplaced->SetGroupId(0);  // no window's
    std::string text = DrawingToolServices().ToolsFileText(pView, &m_database, m_bMetric);
    unplaced->SetGroupId(group);
    return text;
}

void CTalusimDoc::RememberDrawings(CWnd* pView) { m_savedDrawings[ToolGroupOf(pView)] = DrawingsText(pView); }

bool CTalusimDoc::DrawingsChanged(CWnd* pView)
{
    // A window that never saved or loaded drawings had none. One whose
    // drawings were all deleted since its file gave them has changed too:
    // the file would bring them back.
    const auto saved = m_savedDrawings.find(ToolGroupOf(pView));
    const std::string before = saved != m_savedDrawings.end() ? saved->second : std::string();
    return DrawingsText(pView) != before;
}

bool CTalusimDoc::HasChangedDrawings()
{
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (DrawingsChanged(GetNextView(pos)))
            return true;
    return false;
}

CEntity* CTalusimDoc::UnplacedDrawing(int mode) const
{
    // Of the modes that hold a point unplaced, the drawing tools' stages hold
    // it in a drawing: the tool being drawn, or the one being dragged.
    if (!HoldsUnplacedPoint(mode) || FirstToolStage(mode) == MODE_IDLE)
        return nullptr;
    return mode == MODE_EDIT_TOOL_MOVE ? m_pCurrentEntity : m_pCurrentTool;
}

bool CTalusimDoc::SaveDrawings(CWnd* pView, const CString& proposed)
{
    // A tool of this window whose first point is clicked and whose second is
    // not would be written ending wherever the mouse last was, a dragged
    // handle where the mouse is: the mode ends first, which takes the tool
    // out or puts the handle back, as Escape does.
    if (CEntity* unplaced = UnplacedDrawing(GetWorkingMode());
        unplaced != nullptr && unplaced->GetGroupId() == ToolGroupOf(pView))
        SetMode(MODE_IDLE);
    CString name = proposed;
    if (name.IsEmpty())
        if (CView* view = dynamic_cast<CView*>(pView))
            name = ProposedDrawingsFile(view);
    // Beside a document of a long name, a window's own drawings file may be
    // too long a name to write: the user is told so, and the dialog offers
    // the name in its folder to shorten.
    if (!name.IsEmpty() && AfxCheckFileName(name) == ERROR_FILENAME_EXCED_RANGE)
        AfxMessageBox(AfxFileFailureMessage("The drawings cannot be saved under the name proposed for them",
                                            name, ERROR_FILENAME_EXCED_RANGE) +
                          "\nPlease choose a shorter name.",
                      MB_ICONEXCLAMATION);
    CString path;
    if (!DrawingToolServices().SaveToolsFileAs(pView, &m_database, name, m_bMetric, &path))
        return false;
    NoteDrawingsFile(path, ToolGroupOf(pView));
    RememberDrawings(pView);
    return true;
}

CString CTalusimDoc::CompanionDrawingsFile() const
{
    // Beside the document, in its own folder, and never the document itself.
    return DrawingsFileBeside(GetPathName());
}

namespace {

bool Exists(const CString& path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

} // namespace

void CTalusimDoc::NoteDrawingsFile(const CString& path, int group)
{
    if (path.IsEmpty())
        return;
    m_drawingsFiles.erase(std::remove_if(m_drawingsFiles.begin(), m_drawingsFiles.end(),
                                         [&](const auto& file) { return file.first.CompareNoCase(path) == 0; }),
                          m_drawingsFiles.end());
    m_drawingsFiles.emplace_back(path, group);
}

bool CTalusimDoc::MayReplaceDrawingsFile(const CString& path, int group) const
{
    // A file read or written by a window holds that window's drawings (or
    // fewer); a window that closed took its note along. A file no open
    // window has noted holds drawings that none of them shows: from an
    // earlier run, or from a window closed since.
    for (const auto& file : m_drawingsFiles)
        if (file.first.CompareNoCase(path) == 0)
            return file.second == group;
    return !Exists(path);
}

CString CTalusimDoc::ProposedDrawingsFile(CView* pView)
{
    const CString companion = CompanionDrawingsFile();
    if (companion.IsEmpty())
        return CString();  // the tools file's own proposal for a document without a name
    const int group = ToolGroupOf(pView);
    if (MayReplaceDrawingsFile(companion, group))
        return companion;
    // Written back where the window's drawings last went or came from...
    for (auto it = m_drawingsFiles.rbegin(); it != m_drawingsFiles.rend(); ++it)
        if (it->second == group)
            return it->first;
    // ...or beside the companion file, named after the window: the companion
    // holds another window's drawings, or drawings no open window shows.
    int number = 0, index = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        ++index;
        if (GetNextView(pos) == pView)
            number = index;
    }
    const CString stem = companion.GetLength() > 4 && companion[companion.GetLength() - 4] == '.'
                             ? companion.Left(companion.GetLength() - 4)
                             : companion.Left(companion.GetLength() - 3);
    for (int n = number > 0 ? number : 2;; ++n) {
        CString name;
        name.Format("%s (window %d).clt", static_cast<LPCSTR>(stem), n);
        if (MayReplaceDrawingsFile(name, group))
            return name;
    }
}

CString CTalusimDoc::DrawingsWindowName(CView* pView)
{
    CString text;
    pView->GetWindowText(text);
    CString name = GetTitle();
    if (text.IsEmpty())
        return name;
    name += ":" + text;
    int number = 0, index = 0, same = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        ++index;
        CString other;
        view->GetWindowText(other);
        if (view == pView)
            number = index;
        else if (other == text)
            ++same;
    }
    if (same > 0) {
        CString suffix;
        suffix.Format(" (window %d)", number);
        name += suffix;
    }
    return name;
}

void CTalusimDoc::OnSaveToolsFile(CWnd* pParent) { SaveDrawings(pParent); }

void CTalusimDoc::OnOpenToolsFile(CWnd* pParent)
{
    // Into a window without drawings the file's drawings come as they are
    // in the file; added to others they make a set that no file holds yet.
    const bool hadNone = DrawingsText(pParent).empty();
    CString path;
    // Read whole, the file's drawings are all the window's now: a save may
    // write them back there.
    if (DrawingToolServices().SaveOrLoadToolsFile(pParent, &m_database, false, m_bMetric, &path))
        NoteDrawingsFile(path, ToolGroupOf(pParent));
    if (hadNone)
        RememberDrawings(pParent);
}

void CTalusimDoc::LoadCompanionDrawings(CWnd* pView)
{
    // One file, one window: loaded into every window, the same drawings would
    // show twice and each window would save over the other's file.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        if (view != pView && ToolGroupOf(view) == m_nCompanionGroup)
            return;
    }
    m_nCompanionGroup = ToolGroupOf(pView);
    const CString path = CompanionDrawingsFile();
    if (!path.IsEmpty())
        LoadToolsFile(pView, path);
}

void CTalusimDoc::LoadToolsFile(CWnd* pParent, LPCSTR path)
{
    const bool hadNone = DrawingsText(pParent).empty();
    // A file that is not there holds no drawing the window lacks; one read
    // only in part (damaged) holds some, which a save must not replace.
    const bool absent = !Exists(path);
    if (DrawingToolServices().LoadToolsFile(pParent, &m_database, path, m_bMetric) || absent)
        NoteDrawingsFile(path, ToolGroupOf(pParent));
    if (hadNone)
        RememberDrawings(pParent);
}

BOOL CTalusimDoc::SaveChangedDrawings(CFrameWnd* pOnly)
{
    std::vector<CView*> views;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        views.push_back(GetNextView(pos));
    for (CView* view : views) {
        if ((pOnly != nullptr && view->GetParentFrame() != pOnly) || !DrawingsChanged(view))
            continue;
        // Named as the window's title names it: several windows may ask in
        // turn. With more than one window, or when the drawings go elsewhere
        // than the companion file, the question says which file.
        const CString proposed = ProposedDrawingsFile(view);
        CString question = "Save changes to the drawings in " + DrawingsWindowName(view);
        if ((views.size() > 1 || proposed.CompareNoCase(CompanionDrawingsFile()) != 0) && !proposed.IsEmpty()) {
            const int slash = std::max(proposed.ReverseFind('\\'), proposed.ReverseFind('/'));
            question += " to " + proposed.Mid(slash + 1);
        }
        switch (AfxMessageBox(question + "?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            // A save that is cancelled or fails keeps the window open.
            if (!SaveDrawings(view, proposed))
                return FALSE;
            break;
        default:
            break;
        }
    }
    return TRUE;
}

BOOL CTalusimDoc::SaveModified()
{
    // The document first: saving it may give it the name that the tools
    // file's dialog then proposes.
    return CDocument::SaveModified() && SaveChangedDrawings(nullptr);
}

BOOL CTalusimDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
        if (frame != nullptr && frame != pFrame)
            return SaveChangedDrawings(pFrame);  // the document stays open in another window
    }
    return SaveModified();
}

void CTalusimDoc::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    // Under another name the companion tools file is another file, which
    // does not hold the drawings yet.
    const bool renamed = GetPathName().CompareNoCase(lpszPathName != nullptr ? lpszPathName : "") != 0;
    if (renamed)
        m_savedDrawings.clear();
    CDocument::SetPathName(lpszPathName, bAddToMRU);
    // The new companion file is the companion window's to write, as the old
    // one was, unless it holds drawings already (another document's).
    if (renamed && m_nCompanionGroup != 0 && !Exists(CompanionDrawingsFile()))
        NoteDrawingsFile(CompanionDrawingsFile(), m_nCompanionGroup);
}

void CTalusimDoc::OnChangedViewList()
{
    // A window that closed takes its record along (its drawings went with
    // it). Pruned before the base class, which may delete the document with
    // its last view.
    for (auto it = m_savedDrawings.begin(); it != m_savedDrawings.end();) {
        bool open = false;
        for (POSITION pos = GetFirstViewPosition(); pos != nullptr && !open;)
            open = ToolGroupOf(GetNextView(pos)) == it->first;
        it = open ? std::next(it) : m_savedDrawings.erase(it);
    }
    m_drawingsFiles.erase(std::remove_if(m_drawingsFiles.begin(), m_drawingsFiles.end(),
                                         [&](const auto& file) {
                                             for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
                                                 if (ToolGroupOf(GetNextView(pos)) == file.second)
                                                     return false;
                                             return true;
                                         }),
                          m_drawingsFiles.end());
    bool companionOpen = false;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr && !companionOpen;)
        companionOpen = ToolGroupOf(GetNextView(pos)) == m_nCompanionGroup;
    if (!companionOpen)
        m_nCompanionGroup = 0;
    CDocument::OnChangedViewList();
}
