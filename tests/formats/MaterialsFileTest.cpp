// The materials file: export, import, and files that cannot be read.
#include "tests/model/DocumentFixture.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include "formats/DocumentTextFile.h"
#include "framework/FileDialog.h"
#include "res/resource.h"
#include "tests/support/LongNames.h"

namespace {

// Collects every material entity of the document, whatever its category or group. The tests
// compare two calls' results with ASSERT_EQ, so they depend on the order staying the same while no
// material is added or removed. A new document holds six materials, as the count checks below
// assume.
std::vector<CTalusimSlopeType*> Materials(CTalusimDoc& doc)
{
    return EntitiesOf<CTalusimSlopeType>(doc, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
}

// Scans in the order Materials gives and returns the first exact match, or nullptr. Where two
// materials share a name, only the first is found, as in the "Clay" check of the round-trip test.
CTalusimSlopeType* MaterialNamed(CTalusimDoc& doc, const char* name)
{
    for (auto* m : Materials(doc))
        if (m->GetName() == name)
            return m;
    return nullptr;
}

// One expected material, with its values in the order the file's third and fourth record lines
// give them. name may be nullptr only where the record is matched by position rather than looked
// up.
struct MaterialValues {
    const char* name;
    COLORREF colour;
    double rn, rnSd, rt, rtSd, friction, frictionSd, roughnessSd;
};

// The values are compared with EXPECT_EQ, so any double that has passed through a file must come
// back bit for bit, not merely close. ASSERT_NE returns only from this helper, and the calling
// test goes on to its next check.
void ExpectMaterial(CTalusimDoc& doc, const MaterialValues& v)
{
    // v.name is used as a string here and in the lookup, so it must not be nullptr.
    SCOPED_TRACE(v.name);
    CTalusimSlopeType* m = MaterialNamed(doc, v.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetColour(), v.colour);
    EXPECT_EQ(m->GetRnMean(), v.rn);
    EXPECT_EQ(m->GetRnStdDev(), v.rnSd);
    EXPECT_EQ(m->GetRtMean(), v.rt);
    EXPECT_EQ(m->GetRtStdDev(), v.rtSd);
    EXPECT_EQ(m->GetFrictionAngleMean(), v.friction);
    EXPECT_EQ(m->GetFrictionAngleStdDev(), v.frictionSd);
    EXPECT_EQ(m->GetRoughnessStdDev(), v.roughnessSd);
}

// Fixture files live in the materials subfolder of CLASTOR_TEST_DATA.
std::string MaterialsFixture(const char* name)
{
    return std::string(CLASTOR_TEST_DATA) + "/materials/" + name;
}

// The exact banner that export writes, with CRLF line ends, up to the count line. The version line
// holds 1; tests that expect version 2 search the text for it instead of using this header.
const char kHeader[] =
    "*****************CLASTOR MATERIAL FILE*****************\r\n"
    "* File Version\r\n"
    "1\r\n"
    "* All lines beginning with an * are treated as comments\r\n"
    "* \r\n"
    "* Each Material is a set of 4 lines\r\n"
    "* line 1 is the material name\r\n"
    "* line 2 is the color (3 RGB components each 0->255)\r\n"
    "* line 3 is RN(mean), RN(std dev), RT(mean), RT(std dev)\r\n"
    "* line 4 is PHI(mean), PHI(std dev), ROUGHNESS(std dev)\r\n"
    "* \r\n"
    "* Number of Materials\r\n";

// Answers the file dialog with `path` and remembers how it was set up.
struct FileDialogHook {
    // The fields are static because the common-dialog hook is a plain function pointer with no
    // context. The test sets path before a command runs and reads the other fields after it.
    static inline std::string path;
    static inline std::string filter;
    static inline std::string ext;
    static inline DWORD flags = 0;
    static inline BOOL open = FALSE;
    // Runs for every common dialog while installed. Any dialog that is not a file dialog is
    // cancelled; a file dialog has its setup recorded and is then answered with IDOK.
    static INT_PTR Answer(CCommonDialog* dlg)
    {
        auto* file = dynamic_cast<CFileDialog*>(dlg);
        if (!file)
            return IDCANCEL;
        open = file->m_bOpenFileDialog;
        flags = file->m_ofn.Flags;
        ext = file->m_ofn.lpstrDefExt ? file->m_ofn.lpstrDefExt : "";
        // The filter's parts are separated by NULs in the dialog's form.
        filter.clear();
        // The list ends at an empty part, so the loop stops on the double NUL. For example,
        // "A\0*.a\0\0" becomes "A|*.a|", with a bar after every part including the last.
        for (const char* p = file->m_ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1)
            filter += std::string(p) + "|";
        // The command goes on as if the user had picked path.
        file->SetPathName(path.c_str());
        return IDOK;
    }
};

}  // namespace

// Checks the export byte for byte: banner, count, then name, colour, Rn/Rt line and
// friction/roughness line for each material, all with CRLF ends.
TEST(MaterialsFileTest, ExportWritesTheBannerCountAndFourLinesPerMaterial)
{
    auto doc = NewDocument();
    // Only two materials left: every one is still written, header included.
    auto all = Materials(*doc);
    // Indices 0 and 1 survive, so the count line must read 2.
    for (std::size_t i = 2; i < all.size(); ++i)
        doc->GetDatabase()->DeleteEntity(all[i], false);
    // Gives the second material a nonzero roughness deviation, which the built-in values leave at
    // 0.
    Materials(*doc)[1]->SetRoughnessStdDev(0.5);
    const std::string path = TestFolder() + "two.clm";
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));
    const auto m = Materials(*doc);
    std::string expected = std::string(kHeader) + "2\r\n";
    for (auto* material : m) {
        const COLORREF c = material->GetColour();
        char buf[256];
        // %g prints at most six significant digits, so this expected text matches only while every
        // value here prints the same under %g and in the export.
        std::snprintf(buf, sizeof buf, "%s\r\n%d\t%d\t%d\r\n%g\t%g\t%g\t%g\r\n%g\t%g\t%g\r\n",
                      (LPCSTR)material->GetName(), GetRValue(c), GetGValue(c), GetBValue(c), material->GetRnMean(),
                      material->GetRnStdDev(), material->GetRtMean(), material->GetRtStdDev(),
                      material->GetFrictionAngleMean(), material->GetFrictionAngleStdDev(),
                      material->GetRoughnessStdDev());
        expected += buf;
    }
    EXPECT_EQ(ReadTextFile(path), expected);
    // The built-in values as written by hand.
    EXPECT_NE(expected.find("Clean hard bedrock [default]\r\n128\t128\t128\r\n0.53\t0.04\t0.99\t0.04\r\n30\t2\t0\r\n"),
              std::string::npos);
}

TEST(MaterialsFileTest, ExportThenImportIntoTheSameDocumentChangesOnlyTheModifiedFlag)
{
    auto doc = NewDocument();
    // Values that six digits cannot carry, and two materials of one name.
    doc->CreateOrUpdateMaterial("Clay", RGB(1, 2, 3), 1.0 / 3.0, 0.01, 2.0 / 3.0, 0.02, 25.123456789, 1, 0.5, 0);
    // A second call with the same name adds a second entity; the other document later counts 6 + 2
    // = 8.
    doc->CreateOrUpdateMaterial("Clay", RGB(4, 5, 6), 0.2, 0.02, 0.7, 0.03, 26, 2, 1.5, 0);
    const std::string path = TestFolder() + "roundtrip.clm";
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));
    // Taken after the export, so this is the state the file was written from.
    auto before = Materials(*doc);
    std::vector<MaterialValues> values;
    for (auto* m : before)
        values.push_back({nullptr, m->GetColour(), m->GetRnMean(), m->GetRnStdDev(), m->GetRtMean(),
                          m->GetRtStdDev(), m->GetFrictionAngleMean(), m->GetFrictionAngleStdDev(),
                          m->GetRoughnessStdDev()});
    // Cleared so that the next check shows the import itself marks the document modified, even
    // though no value changes.
    doc->SetModifiedFlag(FALSE);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc->ImportMaterialsFrom(path.c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(doc->IsModified());
    auto after = Materials(*doc);
    // The same pointers in the same order show that each record updated an existing entity and
    // none was added. With both Clays present, the record at index i must reach entity i.
    ASSERT_EQ(after, before);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->GetColour(), values[i].colour);
        EXPECT_EQ(after[i]->GetRnMean(), values[i].rn);
        EXPECT_EQ(after[i]->GetRtMean(), values[i].rt);
        EXPECT_EQ(after[i]->GetFrictionAngleMean(), values[i].friction);
        EXPECT_EQ(after[i]->GetRoughnessStdDev(), values[i].roughnessSd);
    }

    // Into another document the two materials of one name arrive as two.
    auto other = NewDocument();
    ASSERT_TRUE(other->ImportMaterialsFrom(path.c_str()));
    EXPECT_EQ(Materials(*other).size(), 8u);
    // The lookup finds the first "Clay", the RGB(1, 2, 3) one, so records keep their file order
    // when they are added.
    ExpectMaterial(*other, {"Clay", RGB(1, 2, 3), 1.0 / 3.0, 0.01, 2.0 / 3.0, 0.02, 25.123456789, 1, 0.5});
}

TEST(MaterialsFileTest, ImportUpdatesAMaterialOfTheSameNameAndAddsNewOnesSkippingComments)
{
    auto doc = NewDocument();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc->ImportMaterialsFrom(MaterialsFixture("two-materials.clm").c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    // Six built-in materials plus one: the fixture's Asphalt record updates the existing material
    // and Wet clay is added.
    EXPECT_EQ(Materials(*doc).size(), 7u);
    ExpectMaterial(*doc, {"Asphalt [default]", RGB(10, 20, 30), 0.45, 0.05, 0.875, 0.03, 33.5, 1.5, 0.25});
    ExpectMaterial(*doc, {"Wet clay", RGB(0, 255, 128), 0.1, 0, 0.2, 0.01, 12, 0.5, 2});
    // The built-in material stays built-in; the new one is not.
    EXPECT_TRUE(MaterialNamed(*doc, "Asphalt [default]")->HasDefaultValues());
    EXPECT_FALSE(MaterialNamed(*doc, "Wet clay")->HasDefaultValues());
    // Names are compared exactly.
    EXPECT_EQ(MaterialNamed(*doc, "asphalt [default]"), nullptr);
}

// Each case gives the start of the single message expected and how many complete records survive.
// The import must return true, and mark the document modified, exactly when at least one record
// was kept.
TEST(MaterialsFileTest, BadFilesAreReportedAndKeepWhatWasCompleteBeforeTheFault)
{
    const std::string good = "A\n1\t2\t3\n0.1\t0.2\t0.3\t0.4\n30\t2\t0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // start of the message
        int imported;
    };
    const Case cases[] = {
        {"version 3", "* banner\n3\n1\n" + good, "Unable to read file version or file version not supported", 0},
        {"no version", "* only comments\n", "Unable to read file version or file version not supported", 0},
        {"empty file", "", "Unable to read file version or file version not supported", 0},
        {"no count", "1\n* count missing\n", "Unexpected end of file\nUnable to read file", 0},
        {"three announced, two there", "1\n3\n" + good + "B\n4\t5\t6\n0.1\t0.2\t0.3\t0.4\n30\t2\t0\nC\n7\t8\t9\n",
         "Unexpected end of file\nUnable to read file", 2},
        {"letters in the colour", "1\n2\n" + good + "B\n4\tx\t6\n0.1\t0.2\t0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\"", 1},
        {"colour out of range", "1\n1\nB\n4\t300\t6\n0.1\t0.2\t0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values", 0},
        {"three values for four", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\n30\t2\t0\n", "Unable to read file\n(invalid values", 0},
        {"not a number", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\t0.4\n30\tnan\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 6)", 0},
        {"infinite, after a comment", "1\n1\nB\n4\t5\t6\n* Rn and Rt\n0.1\tinf\t0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 6)", 0},
        // Standard deviations take what the Material Editor takes: 0 to 1e9.
        {"negative Rn deviation", "1\n2\n" + good + "B\n4\t5\t6\n0.1\t-0.2\t0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 9)", 1},
        {"Rt deviation above 1e9", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\t2e9\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 5)", 0},
        {"friction angle deviation above 1e9", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\t0.4\n30\t1e10\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 6)", 0},
        {"negative roughness deviation", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\t0.4\n30\t2\t-1\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 6)", 0},
        // And so do the means: Rn and Rt 0 to 1, the friction angle 0 to 90.
        {"Rn mean above 1", "1\n2\n" + good + "B\n4\t5\t6\n1.5\t0.2\t0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 9)", 1},
        {"negative Rt mean", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t-0.3\t0.4\n30\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 5)", 0},
        {"friction angle above 90", "1\n1\nB\n4\t5\t6\n0.1\t0.2\t0.3\t0.4\n90.5\t2\t0\n",
         "Unable to read file\n(invalid values for the material \"B\" on line 6)", 0},
        {"count not a number", "1\n* count\nmany\n" + good, "Unable to read file\n(line 3 does not give the number of materials)", 0},
        {"negative count", "1\n-1\n" + good, "Unable to read file\n(line 2 does not give the number of materials)", 0},
        {"huge count", "1\n2000000000\n" + good, "Unexpected end of file\nUnable to read file", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = NewDocument();
        doc->SetModifiedFlag(FALSE);
        // Every case writes the same file name, each one replacing the last.
        const std::string path = WriteTextFile("bad.clm", c.text);
        MessageBoxRecorder boxes;
        // "huge count" keeps its one record: the count is accepted, and reading stops at the end
        // of the file after the first record.
        EXPECT_EQ(doc->ImportMaterialsFrom(path.c_str()), c.imported > 0);
        ASSERT_EQ(boxes.messages.size(), 1u);
        // rfind with position 0 can only match at the start, so this is a starts-with test.
        EXPECT_EQ(boxes.messages[0].rfind(c.message, 0), 0u) << boxes.messages[0];
        EXPECT_EQ(Materials(*doc).size(), 6u + static_cast<std::size_t>(c.imported));
        EXPECT_EQ(doc->IsModified() != FALSE, c.imported > 0);
        if (c.imported > 0)
            ExpectMaterial(*doc, {"A", RGB(1, 2, 3), 0.1, 0.2, 0.3, 0.4, 30, 2, 0});
    }
}

TEST(MaterialsFileTest, FilesThatCannotBeOpenedOrCreatedAreReported)
{
    auto doc = NewDocument();
    MessageBoxRecorder boxes;
    // The folder is missing, so import cannot open the file and export cannot create it.
    const std::string missing = TestFolder() + "no-such-folder\\materials.clm";
    EXPECT_FALSE(doc->ImportMaterialsFrom(missing.c_str()));
    EXPECT_FALSE(doc->ExportMaterialsTo(missing.c_str()));
    // Import reports first, then export; each failure gives exactly one message.
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].rfind("Unable to open file", 0), 0u);
    EXPECT_EQ(boxes.messages[1].rfind("Unable to write file", 0), 0u);
    EXPECT_NE(boxes.messages[1].find("folder does not exist"), std::string::npos) << boxes.messages[1];
    EXPECT_EQ(Materials(*doc).size(), 6u);
}

// A name that is no file on a disk, or too long a name, is refused by both
// commands with the reason, at once; the file that a cut name would give
// keeps its bytes.
TEST(MaterialsFileTest, DevicesAndNamesTooLongAreRefusedWithTheReason)
{
    // Of the fixed names, the 260- and 300-character ones are expected to be refused as too long,
    // while the next test accepts 259 characters.
    LongNameFolder folder("materials");
    std::vector<std::pair<std::string, const char*>> names = {
        {"aux.clm", "device"}, {folder.Folder() + "COM1.clm", "device"}, {"nul.clm", "device"},
        {folder.Name(260, ".clm"), "too long"}, {folder.Name(300, ".clm"), "too long"}};
    for (const std::string& device : CharacterDevices())
        names.push_back({device, "device"});
    for (const auto& [name, reason] : names) {
        SCOPED_TRACE(name.size() > 40 ? name.substr(name.size() - 40) : name);
        // Where Cut gives a different name, a file with known content is planted there. The check
        // at the end shows that a refused name never writes into, or reads from, the file its cut
        // form would reach.
        const std::string lookAlike = LongNameFolder::Cut(name);
        if (lookAlike != name)
            LongNameFolder::Plant(lookAlike, "the user's own");
        auto doc = NewDocument();
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ImportMaterialsFrom(name.c_str()));
        EXPECT_FALSE(doc->ExportMaterialsTo(name.c_str()));
        ASSERT_EQ(boxes.messages.size(), 2u);
        // The message begins with its headline and then the full name given, each ending in a
        // newline; the reason is searched for separately.
        EXPECT_EQ(boxes.messages[0].rfind("Unable to open file\n" + name + "\n", 0), 0u) << boxes.messages[0];
        EXPECT_EQ(boxes.messages[1].rfind("Unable to write file\n" + name + "\n", 0), 0u) << boxes.messages[1];
        EXPECT_NE(boxes.messages[0].find(reason), std::string::npos);
        EXPECT_NE(boxes.messages[1].find(reason), std::string::npos);
        EXPECT_EQ(Materials(*doc).size(), 6u);
        // Refusal happens before anything is read, so the document is left unmodified.
        EXPECT_FALSE(doc->IsModified());
        if (lookAlike != name) {
            EXPECT_EQ(LongNameFolder::Read(lookAlike), "the user's own");
            ::DeleteFileA(lookAlike.c_str());
        }
    }
    // Neither command left any file behind in the folder.
    EXPECT_TRUE(folder.Names().empty());
}

// A name in the system's long-name form is the file of its plain name, held
// to the same checks: exported and imported as that file up to 259
// characters, refused past them; a "\\.\" name stays a device.
TEST(MaterialsFileTest, LongNameFormsAreTheFilesOfTheirPlainNames)
{
    LongNameFolder folder("materials-prefixed");
    const std::string longForm = "\\\\?\\";
    // One short name and one at the 259-character limit; both must pass in long form.
    for (const std::string& plain : {folder.Folder() + "rocks.clm", folder.Name(259, ".clm")}) {
        SCOPED_TRACE(plain.size());
        auto doc = NewDocument();
        doc->CreateOrUpdateMaterial("Scree", RGB(9, 8, 7), 0.3, 0.01, 0.8, 0.02, 31, 1, 0.4, 0);
        MessageBoxRecorder boxes;
        EXPECT_TRUE(doc->ExportMaterialsTo((longForm + plain).c_str()));
        EXPECT_NE(LongNameFolder::Read(plain).find("Scree"), std::string::npos);
        auto other = NewDocument();
        EXPECT_TRUE(other->ImportMaterialsFrom((longForm + plain).c_str()));
        EXPECT_NE(MaterialNamed(*other, "Scree"), nullptr);
        // The streamed message is evaluated only when the check fails, and then at least one
        // message exists to index.
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
        LongNameFolder::Remove(plain);
    }
    const std::pair<std::string, const char*> refused[] = {
        {longForm + folder.Name(260, ".clm"), "too long"},
        {"\\\\.\\" + folder.Folder() + "rocks.clm", "device"},
    };
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name.substr(0, 8));
        auto doc = NewDocument();
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ImportMaterialsFrom(name.c_str()));
        EXPECT_FALSE(doc->ExportMaterialsTo(name.c_str()));
        ASSERT_EQ(boxes.messages.size(), 2u);
        EXPECT_NE(boxes.messages[0].find(reason), std::string::npos) << boxes.messages[0];
        EXPECT_NE(boxes.messages[1].find(reason), std::string::npos) << boxes.messages[1];
    }
    EXPECT_TRUE(folder.Names().empty());
}

// Whatever a material is named (an older archive or a document may hold any
// name), the file gives it back: names that begin like a comment, a section's
// frame, blanks, no name at all, and backslashes before a star.
TEST(MaterialsFileTest, EveryNameComesBackUnchanged)
{
    // Fourteen names, including the empty name and ones made only of blanks, stars or backslashes.
    const char* const names[] = {"*cliff",        "**",        "* Number of Materials", "\\*escaped",
                                 "\\\\*two",  "\\plain",  "[END SECTION]",         "[START SECTION] 01 GENERAL",
                                 "  indented",   "trailing  ", " ",                     "",
                                 "a\\b\\c",  "*"};
    auto doc = NewDocument();
    COLORREF colour = RGB(10, 20, 30);
    for (const char* name : names) {
        doc->CreateOrUpdateMaterial(name, colour, 0.25, 0.01, 0.75, 0.02, 28, 1, 0.5, 0);
        // RGB(1, 1, 1) adds one to each channel. From (10, 20, 30), the fourteenth name gets (23,
        // 33, 43); no channel reaches 255, so no carry spills into the next one.
        colour += RGB(1, 1, 1);
    }
    const std::string path = TestFolder() + "names.clm";
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));

    // Into the same document: nothing changes but the modified flag.
    const auto before = Materials(*doc);
    std::vector<std::pair<std::string, COLORREF>> held;
    for (auto* m : before)
        held.emplace_back(static_cast<LPCSTR>(m->GetName()), m->GetColour());
    doc->SetModifiedFlag(FALSE);
    {
        MessageBoxRecorder boxes;
        ASSERT_TRUE(doc->ImportMaterialsFrom(path.c_str()));
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
    }
    const auto after = Materials(*doc);
    // Duplicate-looking and blank names still each update their own entity, in order, and no
    // entity is added.
    ASSERT_EQ(after, before);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(std::string(after[i]->GetName()), held[i].first);
        EXPECT_EQ(after[i]->GetColour(), held[i].second);
    }
    EXPECT_TRUE(doc->IsModified());

    // Into another document each arrives under its own name.
    auto other = NewDocument();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(other->ImportMaterialsFrom(path.c_str()));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
    // 6 built-in materials plus the 14 imported, each added under its own name.
    ASSERT_EQ(Materials(*other).size(), 6u + std::size(names));
    colour = RGB(10, 20, 30);
    for (const char* name : names) {
        ExpectMaterial(*other, {name, colour, 0.25, 0.01, 0.75, 0.02, 28, 1, 0.5});
        colour += RGB(1, 1, 1);
    }
    // Only a name that would read as a comment is written behind a backslash.
    const std::string text = ReadTextFile(path);
    // Each literal is C++ source: the file holds \*cliff for the name *cliff, and \\*escaped for
    // the name \*escaped. A run of backslashes followed by a star gains one backslash, while
    // \plain, which has no star, stays as it is.
    EXPECT_NE(text.find("\r\n\\*cliff\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\\\\*escaped\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\\plain\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[END SECTION]\r\n"), std::string::npos);
}

// A file of version 1 (every older copy of the program writes it) holds its
// names as they stand: a name that begins with backslashes is that name, and
// each record goes to the material of its own name, none to another.
TEST(MaterialsFileTest, AnOlderFileGivesEachRecordToItsOwnName)
{
    auto doc = NewDocument();
    const char* const names[] = {"\\*cliff", "\\\\*cliff", "\\cliff"};
    for (const char* name : names)
        doc->CreateOrUpdateMaterial(name, RGB(1, 1, 1), 0.5, 0, 0.5, 0, 30, 0, 0, 0);
    const std::size_t count = Materials(*doc).size();
    const std::string path = WriteTextFile("older-names.clm", std::string(kHeader) +
                                                                 "3\r\n"
                                                                 "\\*cliff\r\n10\t10\t10\r\n0.1\t0\t0.1\t0\r\n11\t0\t0\r\n"
                                                                 "\\\\*cliff\r\n20\t20\t20\r\n0.2\t0\t0.2\t0\r\n22\t0\t0\r\n"
                                                                 "\\cliff\r\n30\t30\t30\r\n0.3\t0\t0.3\t0\r\n33\t0\t0\r\n");
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc->ImportMaterialsFrom(path.c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    // All three records update existing materials. None is read as the name *cliff.
    EXPECT_EQ(Materials(*doc).size(), count);  // no "*cliff" added
    EXPECT_EQ(MaterialNamed(*doc, "*cliff"), nullptr);
    ExpectMaterial(*doc, {"\\*cliff", RGB(10, 10, 10), 0.1, 0, 0.1, 0, 11, 0, 0});
    ExpectMaterial(*doc, {"\\\\*cliff", RGB(20, 20, 20), 0.2, 0, 0.2, 0, 22, 0, 0});
    ExpectMaterial(*doc, {"\\cliff", RGB(30, 30, 30), 0.3, 0, 0.3, 0, 33, 0, 0});
}

// Names the Material Editor takes (none begins with a star) come back whole
// through Export and Import, in a file written exactly as older copies of the
// program wrote it (version 1, every name as it stands), so that they read it
// as they did. A name that begins with a star (an older archive may hold one)
// makes the file one of version 2, which older copies refuse rather than
// misread.
TEST(MaterialsFileTest, EditorNamesComeBackWholeInAFileOlderCopiesRead)
{
    // Every name here must pass IsStorableName; none begins with a star, so the export must stay
    // at version 1.
    const char* const names[] = {"\\*cliff", "\\\\*cliff", "\\cliff", "a\\b*", "\\", " lead", "trail ",
                                 "[START SECTION] 01 GENERAL", "35 characters, the editor's longest"};
    auto doc = NewDocument();
    auto all = Materials(*doc);
    // Only index 0 survives, so the count written is the number of names plus one.
    for (std::size_t i = 1; i < all.size(); ++i)
        doc->GetDatabase()->DeleteEntity(all[i], false);
    for (const char* name : names) {
        ASSERT_TRUE(CTalusimDoc::IsStorableName(name)) << name;
        doc->CreateOrUpdateMaterial(name, RGB(7, 8, 9), 0.25, 0, 0.5, 0, 20, 0, 0, 0);
    }
    const std::string path = TestFolder() + "editor-names.clm";
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));
    // The expected text is the version-1 header followed by every name exactly as it stands, with
    // no backslash added.
    std::string expected = std::string(kHeader) + std::to_string(std::size(names) + 1) + "\r\n";
    for (auto* m : Materials(*doc)) {
        const COLORREF c = m->GetColour();
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s\r\n%d\t%d\t%d\r\n%g\t%g\t%g\t%g\r\n%g\t%g\t%g\r\n",
                      (LPCSTR)m->GetName(), GetRValue(c), GetGValue(c), GetBValue(c), m->GetRnMean(),
                      m->GetRnStdDev(), m->GetRtMean(), m->GetRtStdDev(), m->GetFrictionAngleMean(),
                      m->GetFrictionAngleStdDev(), m->GetRoughnessStdDev());
        expected += buf;
    }
    EXPECT_EQ(ReadTextFile(path), expected);

    auto other = NewDocument();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(other->ImportMaterialsFrom(path.c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    for (const char* name : names)
        ExpectMaterial(*other, {name, RGB(7, 8, 9), 0.25, 0, 0.5, 0, 20, 0, 0});
    // Read back as version 1, \*cliff keeps its backslash and does not become *cliff.
    EXPECT_EQ(MaterialNamed(*other, "*cliff"), nullptr);

    // With a name beginning with a star the file is of version 2.
    doc->CreateOrUpdateMaterial("*cliff", RGB(1, 2, 3), 0.25, 0, 0.5, 0, 20, 0, 0, 0);
    // One star-led name switches the whole file to version 2. After that, every name beginning
    // with backslashes and a star gains one backslash, as the two searches below show.
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));
    const std::string text = ReadTextFile(path);
    EXPECT_NE(text.find("* File Version\r\n2\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\\*cliff\r\n1\t2\t3\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\\\\*cliff\r\n7\t8\t9\r\n"), std::string::npos);
    auto third = NewDocument();
    ASSERT_TRUE(third->ImportMaterialsFrom(path.c_str()));
    // Importing the version-2 file removes one backslash from each escaped name, so every name
    // comes back unchanged.
    ExpectMaterial(*third, {"*cliff", RGB(1, 2, 3), 0.25, 0, 0.5, 0, 20, 0, 0});
    for (const char* name : names)
        ExpectMaterial(*third, {name, RGB(7, 8, 9), 0.25, 0, 0.5, 0, 20, 0, 0});
}

// A line break in a name (an older archive may hold one) is written as a
// blank, and the material comes back to itself from its own export.
TEST(MaterialsFileTest, ANameWithALineBreakComesBackToItsMaterial)
{
    auto doc = NewDocument();
    // CR and LF each become a blank, so this name is written as "upper  slope", the same text as
    // the next material's name.
    doc->CreateOrUpdateMaterial("upper\r\nslope", RGB(1, 2, 3), 0.25, 0.01, 0.75, 0.02, 28, 1, 0.5, 0);
    doc->CreateOrUpdateMaterial("upper  slope", RGB(4, 5, 6), 0.3, 0.01, 0.7, 0.02, 29, 1, 0.5, 0);
    const std::string path = TestFolder() + "breaks.clm";
    ASSERT_TRUE(doc->ExportMaterialsTo(path.c_str()));
    EXPECT_NE(ReadTextFile(path).find("\r\nupper  slope\r\n1\t2\t3\r\n"), std::string::npos);
    const auto before = Materials(*doc);
    ASSERT_TRUE(doc->ImportMaterialsFrom(path.c_str()));
    // Both records carry the same written name, yet each returns to its own entity, and no entity
    // is added.
    ASSERT_EQ(Materials(*doc), before);
    ExpectMaterial(*doc, {"upper\r\nslope", RGB(1, 2, 3), 0.25, 0.01, 0.75, 0.02, 28, 1, 0.5});
    ExpectMaterial(*doc, {"upper  slope", RGB(4, 5, 6), 0.3, 0.01, 0.7, 0.02, 29, 1, 0.5});
}

TEST(MaterialsFileTest, TheCommandsAskForTheFileWithTheirFilterAndExtension)
{
    // Both the export and the import dialogs below are answered with this one path.
    FileDialogHook::path = TestFolder() + "command.clm";
    // The previous hook is kept so it can be put back once both commands have run.
    AfxCommonDialogHook previous = AfxSetCommonDialogHook(&FileDialogHook::Answer);
    auto doc = NewDocument();
    doc->CreateOrUpdateMaterial("Moraine", RGB(9, 8, 7), 0.3, 0.01, 0.8, 0.02, 31, 2, 0.5, 0);
    ::DeleteFileA(FileDialogHook::path.c_str());
    // The command is dispatched the way a menu choice would be, so the dialog setup and the export
    // both run.
    doc->OnCmdMsg(ID_EXPORT_MATERIALS, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(FileDialogHook::open);
    EXPECT_TRUE(FileDialogHook::flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(FileDialogHook::flags & OFN_HIDEREADONLY);
    EXPECT_EQ(FileDialogHook::ext, "clm");
    // The filter as the dialog received it, rebuilt with bars by the hook.
    EXPECT_EQ(FileDialogHook::filter, "Clastor Materials Files (*.clm)|*.clm|All Files (*.*)|*.*|");

    auto other = NewDocument();
    other->SetModifiedFlag(FALSE);
    other->OnCmdMsg(ID_IMPORT_MATERIALS, CN_COMMAND, nullptr, nullptr);
    // The hook is put back before the checks so that later tests get the normal dialog.
    AfxSetCommonDialogHook(previous);
    EXPECT_TRUE(FileDialogHook::open);
    EXPECT_TRUE(FileDialogHook::flags & OFN_FILEMUSTEXIST);
    ExpectMaterial(*other, {"Moraine", RGB(9, 8, 7), 0.3, 0.01, 0.8, 0.02, 31, 2, 0.5});
    // other was cleared before the command, so the import command itself marked it modified.
    EXPECT_TRUE(other->IsModified());
}

