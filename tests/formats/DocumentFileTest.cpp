// Opening and saving a whole document through the document's own open and
// save: a computed document is written the same way twice and opens with its
// results, and a file that is no sectioned text is handed to the older reader.
#include "tests/model/ComputeTestSupport.h"
#include "tests/model/DocumentFixture.h"
#include "tests/support/DiskFull.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

class ComputedDocumentFile : public ComputeDocTest {};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ComputedDocumentFile, AFixedSeedGivesTheSameFileTwiceAndTheFileReopensWithTheResults) {
    SetTalusSlope();
    AddPointSeeder(2.0, 42.0);
    AddLine(40, 3, 40, 20, true);
    doc->m_nRocks = 8;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string first = std::string(dir) + "clastor-compute-1.cla";
    const std::string second = std::string(dir) + "clastor-compute-2.cla";

    doc->RunSimulation(FALSE);
    ASSERT_TRUE(doc->OnSaveDocument(first.c_str()));
    doc->ClearRockPaths();
    doc->RunSimulation(FALSE);
    ASSERT_TRUE(doc->OnSaveDocument(second.c_str()));
    const std::string a = ReadAll(first);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadAll(second));

    auto* reopened = new CTalusimDoc;
    ASSERT_TRUE(reopened->OnOpenDocument(second.c_str()));
    EXPECT_EQ(reopened->GetRockPathCount(), doc->GetRockPathCount());
    EXPECT_EQ(reopened->GetEnvelopeCount(), doc->GetEnvelopeCount());
    for (int i = 0; i < doc->GetEnvelopeCount(); ++i)
        EXPECT_EQ(reopened->GetDistribution(i)->GetCount(DIST_VELOCITY), doc->GetDistribution(i)->GetCount(DIST_VELOCITY));
    delete reopened;
    ::DeleteFileA(first.c_str());
    ::DeleteFileA(second.c_str());
}

TEST(DocumentOpen, AFileThatIsNoSectionedTextGoesToTheOlderReader)
{
    MessageBoxRecorder boxes;
    const std::string path = WriteTextFile("legacy.cla", "* not a section\r\n");
    auto doc = std::make_unique<CTalusimDoc>();
    EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
    // No text-format message: the file was handed on, and what came back held no slope.
    for (const auto& m : boxes.messages)
        EXPECT_NE(m, "Unable to read file\n(invalid section header)");
    EXPECT_EQ(doc->GetDatabase()->GetEntityCount(), 0);
}

}  // namespace

// A disk that fills up part way through a save: the document's file and an
// exported materials file stay as they were, the user is told, and the
// document stays modified; with room each is replaced.
TEST(DocumentSave, ASaveThatFailsPartWayLeavesTheOldFile)
{
    auto doc = NewDocument();
    MessageBoxRecorder boxes;
    const std::function<bool(const char*)> savers[] = {
        [&](const char* path) { return doc->OnSaveDocument(path) != FALSE; },
        [&](const char* path) { return doc->ExportMaterialsTo(path); },
    };
    const char* names[] = {"slope.cla", "materials.clm"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        OldFileInFolder old(names[i]);
        doc->SetModifiedFlag();
        boxes.messages.clear();
        {
            DiskFullAfter full;
            EXPECT_FALSE(savers[i](old.c_str()));
        }
        EXPECT_TRUE(old.Untouched());
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], "Unable to write file\n" + old.Path());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(savers[i](old.c_str()));
        EXPECT_EQ(boxes.messages.size(), 1u);
        EXPECT_GT(old.Bytes().size(), 512u);
        EXPECT_EQ(old.Names().size(), 1u);
    }
}
