// Import Materials over a document with results: new values for a material the
// slope is made of clear the results before they change it, and the graph
// windows show that nothing is left; anything else keeps the run.
#include "GraphWindowSupport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/DocumentFormatsInstalled.h"
#include "tests/support/FileDialogAnswer.h"
#include "model/TalusimSlopeType.h"
#include "res/resource.h"

namespace {

// GetTempPathA returns the folder with a trailing backslash, so the name is appended directly.
std::string TempFile(const char* name)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// A materials file of one material, as Export Materials writes one.
void WriteMaterial(const std::string& path, const char* name, COLORREF colour, double rn)
{
    // ASSERT_NE returns from this void function on failure, and the test goes on to fail later on
    // the import.
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Writes rn with %.17g, so the double reads back exactly and the later exact comparison with
    // rn / 2 can hold. The other values repeat those set on the used material.
    std::fprintf(f, "*****************CLASTOR MATERIAL FILE*****************\n* File Version\n1\n"
                    "* Number of Materials\n1\n%s\n%d\t%d\t%d\n%.17g\t0.04\t0.85\t0.04\n30\t2\t5\n",
                 name, GetRValue(colour), GetGValue(colour), GetBValue(colour), rn);
    std::fclose(f);
}

bool Contains(const std::vector<std::string>& texts, const char* text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_F(GraphWindowTest, ImportedMaterialsClearTheResultsTheyInvalidate)
{
    MakeSlope();
    CTalusimSlopeType* used = doc->GetFirstMaterial();
    ASSERT_NE(used, nullptr);
    ASSERT_TRUE(doc->GetSlope()->UsesMaterial(used));
    CTalusimSlopeType* unused = nullptr;
    // Keeps the last material the slope does not use.
    for (auto* m : CollectAs<CTalusimSlopeType>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP))
        if (!doc->GetSlope()->UsesMaterial(m))
            unused = m;
    ASSERT_NE(unused, nullptr);
    // The values the slope's material has, so that only what a case names differs.
    used->SetRnStdDev(0.04);
    used->SetRtMean(0.85);
    used->SetRtStdDev(0.04);
    used->SetFrictionAngleMean(30);
    used->SetFrictionAngleStdDev(2);
    used->SetRoughnessStdDev(5);
    const std::string usedName = static_cast<LPCSTR>(used->GetName());
    const double rn = used->GetRnMean();
    const COLORREF colour = used->GetColour();
    const std::string path = TempFile("clastor-graph-import.clm");
    Compute();
    CTalusimOlectraView* endPoints = Open(2940);
    ASSERT_NE(endPoints, nullptr);

    struct Case {
        const char* what;
        std::function<void()> write;
        bool clears;
    };
    // Only new values for a material the slope uses must clear the run.
    const Case cases[] = {
        {"the document's own materials", [&] { ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str())); }, false},
        {"another colour only", [&] { WriteMaterial(path, usedName.c_str(), RGB(1, 2, 3), rn); }, false},
        {"a material the slope does not use",
         [&] { WriteMaterial(path, static_cast<LPCSTR>(unused->GetName()), colour, rn / 2); }, false},
        {"a new material", [&] { WriteMaterial(path, "Scree from elsewhere", colour, rn / 2); }, false},
        {"new values for the slope's material", [&] { WriteMaterial(path, usedName.c_str(), colour, rn / 2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs again only after an earlier case has cleared the results, so each case starts with
        // paths and a graph showing data.
        if (doc->GetRockPathCount() == 0)
            Compute();
        const int paths = doc->GetRockPathCount();
        ASSERT_GT(paths, 0);
        ASSERT_TRUE(endPoints->HasData());
        c.write();
        {
            // The recorder and the answered file dialog last only for the import command, which
            // must show no message box.
            MessageBoxRecorder boxes;
            AnsweredFileDialog answer(path);
            doc->OnCmdMsg(ID_IMPORT_MATERIALS, CN_COMMAND, nullptr, nullptr);
            EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
        }
        // Lets the graph windows process their updates before their state is checked.
        Idle();
        EXPECT_TRUE(doc->IsModified());
        if (c.clears) {
            EXPECT_EQ(doc->GetRockPathCount(), 0);
            EXPECT_EQ(doc->GetLastDistributionIndex(), -1);
            EXPECT_EQ(used->GetRnMean(), rn / 2);
            EXPECT_FALSE(endPoints->HasData());
            EXPECT_TRUE(Contains(DrawnTexts(endPoints), "No Data Available"));
        } else {
            EXPECT_EQ(doc->GetRockPathCount(), paths);
            EXPECT_TRUE(endPoints->HasData());
        }
    }
    ::DeleteFileA(path.c_str());
}
