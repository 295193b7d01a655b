/*
 * Answers the document's tool requests. Each call casts the generic entity to a CMeasure, or to a
 * CToolImage for scaling, and forwards to it. Any other entity is ignored: FinishTool counts it as
 * finished and RunFormatTool returns IDCANCEL. Each tools-file operation builds a new CToolsFile
 * set up by Configure with the same filter, extension, units, kind id and registry base.
 * InstallToolServices hands one static instance to the document side.
 */
#include "tools/ToolServices.h"

#include "tools/FormatToolDlg.h"
#include "tools/Measure.h"
#include "tools/ToolFactory.h"
#include "tools/ToolImage.h"
#include "tools/ToolsFile.h"

namespace {

// The cast gives null for a null pointer and for entities that are not tools, and every caller
// below checks for that.
CMeasure* Tool(CEntity* entity) { return dynamic_cast<CMeasure*>(entity); }

void Configure(CToolsFile& file, bool metric)
{
    file.SetFilter("Clastor Tools File(*.clt)|*.clt|All Files (*.*)|*.*||");
    file.SetDefaultExtension("clt");
    file.SetOption(metric);
    // These values are the same for every tools-file operation, so saving, loading and text output
    // agree.
    file.SetToolKindId(kToolKindId);
    file.SetRegistryBase(kToolRegistryBase);
}

} // namespace

CEntity* CToolServices::CreateTool(int type) { return CreateToolOfType(type); }

void CToolServices::SetRegistryBase(CEntity* tool, LPCSTR path)
{
    if (CMeasure* t = Tool(tool))
        t->SetRegistryBase(path);
}

void CToolServices::LoadStyleFromRegistry(CEntity* tool)
{
    if (CMeasure* t = Tool(tool))
        t->LoadStyleFromRegistry();
}

void CToolServices::SetDocumentOption(CEntity* tool, bool metric)
{
    if (CMeasure* t = Tool(tool))
        t->SetDocumentOption(metric);
}

void CToolServices::SetShiftConstrain(CEntity* tool, bool held)
{
    if (CMeasure* t = Tool(tool))
        t->SetShiftConstrain(held);
}

void CToolServices::SetControlPoint(CEntity* tool, int index, double x, double y)
{
    CMeasure* t = Tool(tool);
    if (t == nullptr)
        return;
    const CVector2D p(x, y);
    // Index 0 sets the start, 1 the end and 2 the third point; any other index is ignored.
    if (index == 0)
        t->SetStartPoint(p);
    else if (index == 1)
        t->SetEndPoint(p);
    else if (index == 2)
        t->SetThirdPoint(p);
}

void CToolServices::SetText(CEntity* tool, LPCSTR text)
{
    if (CMeasure* t = Tool(tool))
        t->SetText(text);
}

bool CToolServices::FinishTool(CEntity* tool)
{
    CMeasure* t = Tool(tool);
    // An entity that is not a tool counts as finished; for a tool, Place decides.
    return t == nullptr || t->Place();
}

void CToolServices::ClearImageScaling(CEntity* tool)
{
    // Only image tools have a scaling mode; for any other entity this does nothing.
    if (auto* image = dynamic_cast<CToolImage*>(tool))
        image->SetScaling(false);
}

INT_PTR CToolServices::RunFormatTool(CEntity* tool, CDocument* doc, CREGDatabase* database)
{
    CMeasure* t = Tool(tool);
    // A non-tool reports IDCANCEL, the same result as a dismissed dialog.
    if (t == nullptr)
        return IDCANCEL;
    CFormatToolDlg dialog;
    dialog.SetTool(t);
    dialog.SetDocument(doc, database);
    return dialog.DoModal();
}

bool CToolServices::SaveOrLoadToolsFile(CWnd* parent, CREGDatabase* database, bool save, bool metric,
                                        CString* path)
{
    CToolsFile file;
    Configure(file, metric);
    const bool done = file.SaveOrLoad(parent, database, save);
    // The last path is handed back whether or not the operation succeeded.
    if (path != nullptr)
        *path = file.GetLastPath();
    return done;
}

bool CToolServices::SaveToolsFileAs(CWnd* parent, CREGDatabase* database, LPCSTR proposed, bool metric,
                                    CString* written)
{
    CToolsFile file;
    Configure(file, metric);
    file.SetProposedName(proposed);
    // Unlike SaveOrLoadToolsFile, the written path is reported only after a successful save.
    if (!file.SaveOrLoad(parent, database, true))
        return false;
    if (written != nullptr)
        *written = file.GetLastPath();
    return true;
}

bool CToolServices::LoadToolsFile(CWnd* parent, CREGDatabase* database, LPCSTR path, bool metric)
{
    CToolsFile file;
    Configure(file, metric);
    return file.LoadFromPath(parent, database, path);
}

std::string CToolServices::ToolsFileText(CWnd* view, CREGDatabase* database, bool metric)
{
    CToolsFile file;
    Configure(file, metric);
    // With no parent window the database is given to the file directly before TextOf writes the
    // text.
    file.SetDatabase(database);
    return file.TextOf(view);
}

void InstallToolServices()
{
    // As a function-local static, every call installs the same object, and it lasts until the
    // program exits.
    static CToolServices services;
    InstallDrawingToolServices(&services);
}
