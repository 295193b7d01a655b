/*
 * Adapts the document's own text, legacy-archive, crsp and material import and export methods to
 * the format-services interface; each override passes its arguments to the matching CTalusimDoc
 * method and returns that method's result.
 */
#include "formats/DocumentFormats.h"

#include "model/DocumentDependencies.h"
#include "model/DocumentFormatServices.h"

namespace {

class CDocumentFormats : public CDocumentFormatServices
{
public:
    bool ReadTextDocument(CTalusimDoc& doc, LPCSTR path, bool* notText) override
    {
        return doc.ReadTextDocument(path, notText);
    }
    bool WriteTextDocument(CTalusimDoc& doc, LPCSTR path) override { return doc.WriteTextDocument(path); }
    void ReadLegacyArchive(CTalusimDoc& doc, CArchive& ar) override { doc.ReadLegacyArchive(ar); }
    bool IsCrspFile(LPCSTR path) override { return CTalusimDoc::IsCrspFile(path); }
    BOOL OpenCrspDocument(CTalusimDoc& doc, LPCSTR path) override { return doc.OpenCrspDocument(path); }
    bool ImportMaterialsFrom(CTalusimDoc& doc, LPCSTR path) override { return doc.ImportMaterialsFrom(path); }
    bool ExportMaterialsTo(CTalusimDoc& doc, LPCSTR path) override { return doc.ExportMaterialsTo(path); }
};

}  // namespace

void InstallDocumentFormats()
{
    // A function-local static lasts until the program ends, so the installed pointer stays valid,
    // and repeated calls install the same object.
    static CDocumentFormats formats;
    InstallDocumentFormatServices(&formats);
}
