// Opening and saving a whole document through the document's own open and
// save: a computed document is written the same way twice and opens with its
// results, and a file that is no sectioned text is handed to the older reader.
#include "tests/model/ComputeTestSupport.h"
#include "tests/model/DocumentFixture.h"
#include "model/MainFrameServices.h"
#include "tests/support/DiskFull.h"
#include "tests/support/DocumentFormatsInstalled.h"
#include "tests/support/LongNames.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class ComputedDocumentFile : public ComputeDocTest {};

// The status bar's message pane as the document sets it.
struct StatusMessages : CMainFrameServices {
    std::vector<std::string> texts;
    CMainFrameServices* previous = InstallMainFrameServices(this);
    ~StatusMessages() override { InstallMainFrameServices(previous); }
    void SetStatusMessage(LPCSTR text) override { texts.emplace_back(text); }
};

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

// What the bounds of a computation did to its rocks (paths thinned, crossings
// not recorded) stays with the saved document: opening it says it again, and
// each path keeps its own. The fields follow the path's number on its line,
// so that a reader that does not know them reads past them, and a file
// without them (every older file) opens with nothing said.
TEST_F(ComputedDocumentFile, ABoundThatAppliedIsFoundAgainAfterSaveAndOpen) {
    SetIcePit(6);
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(boxes.texts.size(), 1u);
    const CResultBounds bounds = doc->GetResultBounds();
    ASSERT_EQ(bounds.thinnedForBouncing, 6);
    ASSERT_EQ(bounds.rocksWithDroppedCrossings, 6);
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string path = std::string(dir) + "clastor-bounded.cla";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    boxes.texts.clear();
    auto reopened = std::make_unique<CTalusimDoc>();
    StatusMessages status;
    ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
    ASSERT_EQ(reopened->GetRockPathCount(), 6);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(reopened->GetRockPath(r)->GetBounds().what, doc->GetRockPath(r)->GetBounds().what) << r;
        EXPECT_EQ(reopened->GetRockPath(r)->GetBounds().droppedCrossings,
                  doc->GetRockPath(r)->GetBounds().droppedCrossings)
            << r;
    }
    const CResultBounds again = reopened->GetResultBounds();
    EXPECT_EQ(again.thinnedForBouncing, 6);
    EXPECT_EQ(again.droppedCrossings, bounds.droppedCrossings);
    // Said where it stops nothing: a document opened to be printed has
    // nobody to answer a box.
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(status.texts.size(), 1u);
    EXPECT_EQ(status.texts[0], static_cast<LPCSTR>(DescribeResultBoundsBriefly(again)));
    EXPECT_EQ(status.texts[0].rfind("These results were bounded: 6 rock paths drawn with less detail, ", 0), 0u)
        << status.texts[0];
    // Saved again, the same file.
    const std::string text = ReadAll(path);
    const std::string resaved = std::string(dir) + "clastor-bounded-2.cla";
    ASSERT_TRUE(reopened->OnSaveDocument(resaved.c_str()));
    EXPECT_EQ(ReadAll(resaved), text);

    // The path lines as an older program wrote them: nothing to say.
    std::string older;
    size_t fields = 0;
    bool paths = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        paths = line.rfind("[START SECTION] 01 ROCK_PATHS", 0) == 0 || (paths && line.rfind("[END SECTION]", 0) != 0);
        const size_t tab = line.find('\t');
        if (paths && tab != std::string::npos) {
            line = line.substr(0, tab) + "\r\n";
            ++fields;
        }
        older += line;
        at = end;
    }
    EXPECT_EQ(fields, 6u);
    const std::string olderPath = WriteTextFile("bounded-older.cla", older);
    boxes.texts.clear();
    status.texts.clear();
    auto old = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(old->OnOpenDocument(olderPath.c_str()));
    EXPECT_EQ(old->GetRockPathCount(), 6);
    EXPECT_FALSE(old->GetResultBounds().Any());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(status.texts.empty());

    // The numbers after a path's number are both there, as the program
    // writes them, or none; anything else it never writes refuses the file,
    // naming its line, rather than opening with the bound silently dropped.
    const size_t first = text.find("\t" + std::to_string(CRockBounds::kThinnedForBouncing) + "\t",
                                   text.find("[START SECTION] 01 ROCK_PATHS"));
    ASSERT_NE(first, std::string::npos);
    const size_t lineEnd = text.find("\r\n", first);
    struct Case {
        const char* tail;
        bool opens;
        const char* words;  // of the refusal
    };
    const Case cases[] = {
        {"\t3\t2", true, ""},
        {"", true, ""},
        {" \t", true, ""},
        {"\t9\t0", false, "holds a value outside the range 0 to 7."},
        {"\t8\t0", false, "holds a value outside the range 0 to 7."},
        {"\t-1\t0", false, "holds a value outside the range 0 to 7."},
        {"\t3\t-1", false, "holds a value outside the range 0 to"},
        {"\tnan\t5", false, "does not hold the numbers that belong there."},
        {"\t3\tinf", false, "does not hold the numbers that belong there."},
        {"\t3\t99999999999", false, "does not hold the numbers that belong there."},
        {"\t3\t2147483648", false, "does not hold the numbers that belong there."},
        {"\t3.5\t2", false, "does not hold the numbers that belong there."},
        {"\t3", false, "does not hold the numbers that belong there."},
        {"\t3\t2\t1", false, "does not hold the numbers that belong there."},
        {"\t3\t2x", false, "does not hold the numbers that belong there."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
        std::string edited = text;
        edited.replace(first, lineEnd - first, c.tail);
        const std::string editedPath = WriteTextFile("bounded-edited.cla", edited);
        boxes.texts.clear();
        auto opened = std::make_unique<CTalusimDoc>();
        EXPECT_EQ(opened->OnOpenDocument(editedPath.c_str()), c.opens ? TRUE : FALSE);
        if (c.opens) {
            ASSERT_EQ(opened->GetRockPathCount(), 6);
            const bool bounded = std::string(c.tail) == "\t3\t2";
            EXPECT_EQ(opened->GetRockPath(0)->GetBounds().what, bounded ? 3 : 0);
            EXPECT_EQ(opened->GetRockPath(0)->GetBounds().droppedCrossings, bounded ? 2 : 0);
        } else {
            ASSERT_FALSE(boxes.texts.empty());
            EXPECT_NE(boxes.texts[0].find(c.words), std::string::npos) << boxes.texts[0];
        }
    }
    if (!HasFailure()) ::DeleteFileA(path.c_str());
    if (!HasFailure()) ::DeleteFileA(resaved.c_str());
}

// A collector's largest hits, where a bounded run kept only a sample of
// them, stay with the saved document: the maxima follow the hits' count on
// its line, written only then, so that every other file is written as
// before and a reader that does not know them reads past them. Without them
// the reopened collector showed the largest of the hits kept.
TEST_F(ComputedDocumentFile, ABarriersMaximaOfEveryHitAreFoundAgainAfterSaveAndOpen) {
    SetIcePit(6);
    doc->m_bConsiderAngularVelocity = true;
    AddLine(20, 0.2, 40, 0.2, true);
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    auto linesOf = [](CTalusimDoc& d) { return CollectAs<CTalusimBarrier>(*d.GetDatabase(), 20, KIND_BARRIER, 21); };
    ASSERT_EQ(linesOf(*doc).size(), 1u);
    CTalusimBarrier* collector = linesOf(*doc)[0];
    ASSERT_FALSE(collector->MaximaAreOfHitsKept());
    const int kinds[] = {CTalusimBarrier::kGraphTranslationalEnergy, CTalusimBarrier::kGraphRotationalEnergy,
                         CTalusimBarrier::kGraphTotalEnergy, CTalusimBarrier::kGraphVelocity,
                         CTalusimBarrier::kGraphAngularVelocity};
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string path = std::string(dir) + "clastor-bounded-maxima.cla";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::string text = ReadAll(path);

    auto reopened = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
    ASSERT_EQ(linesOf(*reopened).size(), 1u);
    CTalusimBarrier* again = linesOf(*reopened)[0];
    EXPECT_EQ(again->GetHitUpperBound(false), collector->GetHitUpperBound(false));
    for (int kind : kinds) {
        EXPECT_EQ(again->GetGraphMaximum(kind), collector->GetGraphMaximum(kind)) << kind;
        EXPECT_EQ(again->GetGraphMinimum(kind), collector->GetGraphMinimum(kind)) << kind;
    }
    const std::string resaved = std::string(dir) + "clastor-bounded-maxima-2.cla";
    ASSERT_TRUE(reopened->OnSaveDocument(resaved.c_str()));
    EXPECT_EQ(ReadAll(resaved), text);

    // The count line with the maxima, and as it reads in other forms: the
    // count alone (an older file) opens with the maxima of the hits kept;
    // anything the program never writes there refuses the file.
    const std::string comment = "* Number of Barrier Hits\r\n";
    const size_t first = text.find(comment) + comment.size();
    ASSERT_NE(first, comment.size() - 1);
    const size_t lineEnd = text.find("\r\n", first);
    const std::string line = text.substr(first, lineEnd - first);
    const std::string count = line.substr(0, line.find('\t'));
    ASSERT_NE(line, count);
    struct Case {
        std::string line;
        bool opens;
    };
    const Case cases[] = {
        {count, true},
        {count + "\t1\t2\t3", false},
        {count + "\t1\t2\t3\t4\t5\t6", false},
        {count + "\t1\t2\tnan\t4\t5", false},
        {count + "\t1\t2\t3\t4\tx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string edited = text;
        edited.replace(first, lineEnd - first, c.line);
        const std::string editedPath = WriteTextFile("bounded-maxima-edited.cla", edited);
        auto opened = std::make_unique<CTalusimDoc>();
        EXPECT_EQ(opened->OnOpenDocument(editedPath.c_str()), c.opens ? TRUE : FALSE);
        if (c.opens) {
            ASSERT_EQ(linesOf(*opened).size(), 1u);
            EXPECT_TRUE(linesOf(*opened)[0]->MaximaAreOfHitsKept());
            bool lower = false;
            for (int kind : kinds)
                lower = lower || linesOf(*opened)[0]->GetGraphMaximum(kind) < collector->GetGraphMaximum(kind);
            EXPECT_TRUE(lower);
        }
    }
    if (!HasFailure()) ::DeleteFileA(path.c_str());
    if (!HasFailure()) ::DeleteFileA(resaved.c_str());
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
        EXPECT_EQ(boxes.messages[0], "Unable to write file\n" + old.Path() + "\nThe disk is full.");
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(savers[i](old.c_str()));
        EXPECT_EQ(boxes.messages.size(), 1u);
        EXPECT_GT(old.Bytes().size(), 512u);
        EXPECT_EQ(old.Names().size(), 1u);
    }
}

// A document is opened and saved under its whole name or not at all: a name
// too long is refused with the reason, and the document its first 259
// characters name is neither read nor replaced. A name that is no file on a
// disk (a device under any case and extension, the system's endless device)
// is refused at once, not read for ever.
TEST(DocumentOpen, NamesTooLongAndDevicesAreRefusedWithTheReason)
{
    LongNameFolder folder("documents");
    auto saved = NewDocument();
    const std::string plain = folder.Folder() + "plain.cla";
    ASSERT_TRUE(saved->OnSaveDocument(plain.c_str()));
    const std::string document = LongNameFolder::Read(plain);
    ::DeleteFileA(plain.c_str());

    std::vector<std::pair<std::string, const char*>> names = {
        {folder.Name(260, ".cla"), "too long"}, {folder.Name(300, ".cla"), "too long"},
        {"aux.cla", "device"},  {folder.Folder() + "AUX.cla", "device"},  {"com1.cla", "device"},
        {"Com1.CSP", "device"}, {"nul.dat", "device"},
    };
    for (const std::string& device : CharacterDevices())
        names.push_back({device, "device"});
    for (const auto& [name, reason] : names) {
        SCOPED_TRACE(name.size() > 40 ? name.substr(name.size() - 40) : name);
        // The file the name would give when cut holds a document of its own,
        // and a file of the long name itself exists too.
        const std::string lookAlike = LongNameFolder::Cut(name);
        if (lookAlike != name) {
            LongNameFolder::Plant(lookAlike, document);
            LongNameFolder::Plant(name, document);
        }
        {
            MessageBoxRecorder boxes;
            CTalusimDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(name.c_str()));
            ASSERT_EQ(boxes.messages.size(), 1u);
            EXPECT_EQ(boxes.messages[0].rfind("Unable to open file\n" + name + "\n", 0), 0u) << boxes.messages[0];
            EXPECT_NE(boxes.messages[0].find(reason), std::string::npos);
        }
        {
            MessageBoxRecorder boxes;
            saved->SetModifiedFlag();
            EXPECT_FALSE(saved->OnSaveDocument(name.c_str()));
            ASSERT_EQ(boxes.messages.size(), 1u);
            EXPECT_EQ(boxes.messages[0].rfind("Unable to write file\n" + name + "\n", 0), 0u) << boxes.messages[0];
            EXPECT_NE(boxes.messages[0].find(reason), std::string::npos);
            EXPECT_TRUE(saved->IsModified());
        }
        if (lookAlike != name) {
            EXPECT_EQ(LongNameFolder::Read(lookAlike), document);
            EXPECT_EQ(LongNameFolder::Read(name), document);
            EXPECT_EQ(folder.Names().size(), 2u);  // no temporary file left
            LongNameFolder::Remove(lookAlike);
            LongNameFolder::Remove(name);
        }
    }
}
