// Workbooks saved onto a disk that fills while the library writes them: a
// workbook said saved is one that opens, with all its rows; any other is
// refused as a full disk, with the old workbook of that name as it was and
// no temporary file left. Once through a disk the test makes fill (every
// write of the library's own counted), once on a small Linux disk mounted
// for the test. Whether a saved workbook opens is asked of the machine's
// own zip and spreadsheet readers (python3 with openpyxl), not of the
// program's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "excel/ExcelDispatch.h"
#include "excel/WholeZip.h"
#include "excel/XlsxWorkbook.h"
#include "framework/FileNames.h"
#include "tests/support/FillingDisk.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFiles.h"
#include "tests/support/UnixCommand.h"

namespace {

const char kTarget[] = "chart.xlsx";
const std::string kOld = "an older workbook, kept when a save fails";

void EmptyFolder(const std::string& folder)
{
    for (const std::string& n : NamesIn(folder))
        ::DeleteFileA((folder + "\\" + n).c_str());
}

// A table a chart is made of, as Chart in Excel writes one: a title row,
// then `rows` - 1 rows of two numbers.
void Fill(CXlsxWorkbook& book, int rows)
{
    book.SetText(1, 1, "Distance");
    book.SetText(1, 2, "Height");
    for (int r = 2; r <= rows; ++r) {
        book.SetNumber(r, 1, r * 0.125);
        book.SetNumber(r, 2, r * 3.75);
    }
    XlsxChartSpec chart;
    chart.lastRow = rows;
    chart.lastColumn = 2;
    chart.title = "Rock Endpoints";
    book.AddChart(chart);
}

// Saved workbooks are copied here, named "<rows> <case>.xlsx", and opened
// together at the end.
class OpenedLater
{
public:
    OpenedLater() : m_folder(FreshTempPath("clastor-saved-workbooks"))
    {
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        EmptyFolder(m_folder);
    }
    ~OpenedLater()
    {
        EmptyFolder(m_folder);
        ::RemoveDirectoryA(m_folder.c_str());
    }

    void Add(const std::string& path, int rows, const std::string& label)
    {
        WriteBytes((m_folder + "\\" + std::to_string(rows) + " " + label + ".xlsx").c_str(), ReadBytes(path.c_str()));
        ++m_count;
    }

    // Each workbook is a zip whose entries read back whole, and its sheet
    // holds every row with its last values. The reader's complaints, one
    // per workbook that does not open so.
    void ExpectAllOpen()
    {
        if (m_count == 0)
            return;
        const std::string script = m_folder + "\\check.py";
        WriteBytes(script.c_str(),
                   "import glob, os, sys, zipfile, openpyxl\n"
                   "for path in sorted(glob.glob(os.path.join(sys.argv[1], '*.xlsx'))):\n"
                   "    name = os.path.basename(path)\n"
                   "    rows = int(name.split(' ')[0])\n"
                   "    try:\n"
                   "        with zipfile.ZipFile(path) as z:\n"
                   "            bad = z.testzip()\n"
                   "            assert bad is None, 'entry %s is damaged' % bad\n"
                   "        sheet = openpyxl.load_workbook(path).active\n"
                   "        assert sheet.max_row == rows, '%d rows' % sheet.max_row\n"
                   "        assert sheet.cell(rows, 2).value == rows * 3.75, 'last row %r' % sheet.cell(rows, 2).value\n"
                   "        print('opens', name)\n"
                   "    except Exception as e:\n"
                   "        print('does not open:', name, '-', os.path.getsize(path), 'bytes -', e)\n");
        const std::string report = m_folder + "\\report.txt";
        const std::string unixFolder = UnixNameOf(m_folder);
        const int status = RunUnixScript("/usr/bin/python3 '" + UnixNameOf(script) + "' '" + unixFolder + "' > '" +
                                         UnixNameOf(report) + "' 2>&1");
        ASSERT_EQ(status, 0) << "python3 with openpyxl (which scripts/setup.sh installs) is needed to open the "
                                "saved workbooks";
        std::istringstream lines(ReadBytes(report.c_str()));
        int opened = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("opens ", 0) == 0)
                ++opened;
            else
                ADD_FAILURE() << "said saved, but " << line;
        }
        EXPECT_EQ(opened, m_count);
    }

private:
    std::string m_folder;
    int m_count = 0;
};

// One save of a workbook of `rows` rows over the old file in `folder`: said
// saved, or refused as a full disk with nothing changed in the folder
// beside `others`. Whether it was said saved.
bool SaveOnce(const std::string& folder, int rows, const std::vector<std::string>& others, OpenedLater& opened,
              const std::string& label)
{
    const std::string target = folder + "\\" + kTarget;
    CString reason;
    auto book = CXlsxWorkbook::Create(target.c_str(), &reason);
    if (book == nullptr) {
        ADD_FAILURE() << static_cast<LPCSTR>(reason);
        return false;
    }
    Fill(*book, rows);
    std::vector<std::string> expected = others;
    expected.push_back(kTarget);
    std::sort(expected.begin(), expected.end());
    bool saved = false;
    try {
        book->Save();
        saved = true;
        EXPECT_TRUE(book->IsSaved());
        opened.Add(target, rows, label);
    } catch (const CExcelError& e) {
        EXPECT_FALSE(book->IsSaved());
        EXPECT_EQ(std::string(e.what()), "The workbook could not be saved as\n" + target + "\n" +
                                             static_cast<LPCSTR>(AfxFileErrorText(ERROR_DISK_FULL)));
        EXPECT_EQ(ReadBytes(target.c_str()), kOld);
    }
    EXPECT_EQ(NamesIn(folder), expected);  // no temporary file left
    return saved;
}

}  // namespace

// Writes of the library's own that the disk cuts short or refuses: from a
// disk that takes none of the workbook to one that takes all of it, with
// the cut in the middle of the entries, in the directory and in its last
// record.
TEST(XlsxFillingDiskTest, AWorkbookSaidSavedOpensOnADiskThatFills)
{
    const std::string folder = FreshTempPath("clastor-filling-disk");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    OpenedLater opened;
    int saved = 0, refused = 0;
    for (const std::size_t room : {0u, 4096u, 8192u, 9000u, 10000u, 12288u, 16384u, 65536u}) {
        for (const int rows : {20, 50, 100, 150, 200}) {
            const std::string label = std::to_string(room) + " bytes free";
            SCOPED_TRACE(std::to_string(rows) + " rows, " + label);
            EmptyFolder(folder);
            WriteBytes((folder + "\\" + kTarget).c_str(), kOld);
            FillingDisk disk("clastor-filling-disk", room);
            ASSERT_TRUE(disk.Active());
            (SaveOnce(folder, rows, {}, opened, label) ? saved : refused)++;
        }
    }
    // The table reaches both ends: disks too small and disks with room.
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
    opened.ExpectAllOpen();
    EmptyFolder(folder);
    ::RemoveDirectoryA(folder.c_str());
}

// The same on a real disk: a tmpfs of 20 KB mounted for the test (which
// needs the right to mount, as the tests have when run as root), holding
// the old workbook (one 4 KB page) and a filler that leaves 4 to 16 KB free.
TEST(XlsxFillingDiskTest, AWorkbookSaidSavedOpensOnASmallRealDisk)
{
    const std::string folder = FreshTempPath("clastor-small-disk");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string unixFolder = UnixNameOf(folder);
    ASSERT_FALSE(unixFolder.empty()) << "the tests run under Wine";
    const int mounted = RunUnixScript("mount -t tmpfs -o size=20k clastor-small-disk '" + unixFolder + "'");
    if (mounted != 0) {
        ::RemoveDirectoryA(folder.c_str());
        GTEST_SKIP() << "a small disk could not be mounted at " << unixFolder << " (mounting needs root; status "
                     << mounted << "): the disk that the test makes fill covers the same cases";
    }
    OpenedLater opened;
    int saved = 0, refused = 0;
    for (const int freeKb : {4, 8, 12, 16}) {
        for (const int rows : {20, 50, 100, 150, 200}) {
            const std::string label = std::to_string(freeKb) + " KB free";
            SCOPED_TRACE(std::to_string(rows) + " rows, " + label);
            EmptyFolder(folder);
            WriteBytes((folder + "\\" + kTarget).c_str(), kOld);
            std::vector<std::string> others;
            if (freeKb < 16) {
                WriteBytes((folder + "\\filler").c_str(), std::string((16 - freeKb) * 1024, 'f'));
                others.push_back("filler");
            }
            (SaveOnce(folder, rows, others, opened, label) ? saved : refused)++;
        }
    }
    EmptyFolder(folder);
    EXPECT_EQ(RunUnixScript("umount '" + unixFolder + "'"), 0);
    ::RemoveDirectoryA(folder.c_str());
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
    opened.ExpectAllOpen();
}

// Where the parts go: the system's folder for temporary files on the same
// small disk as the workbook, as on an ordinary one-disk machine, or on a
// small disk of its own with the workbook on a roomy one. Either way a
// workbook said saved opens with all its rows, and any other is refused as
// a full disk, naming the folder for temporary files where a part was cut
// there (as it must where the workbook's own disk has room), with the old
// workbook as it was and no file of the save left on either disk.
TEST(XlsxFillingDiskTest, AWorkbookSaidSavedOpensWhereverItsPartsAreWritten)
{
    const std::string root = FreshTempPath("clastor-part-disks");
    ::CreateDirectoryA(root.c_str(), nullptr);
    const std::string roomy = root + "\\roomy", small = root + "\\small";
    ::CreateDirectoryA(roomy.c_str(), nullptr);
    {
        SmallDisk probe(small, 64);
        if (!probe.Mounted()) {
            ::RemoveDirectoryA(small.c_str());
            ::RemoveDirectoryA(roomy.c_str());
            ::RemoveDirectoryA(root.c_str());
            GTEST_SKIP() << "a small disk could not be mounted (mounting needs root)";
        }
    }
    OpenedLater opened;
    int saved = 0, refused = 0, refusedNamingParts = 0;
    for (const bool oneDisk : {true, false}) {
        for (const int freeKb : {4, 8, 12, 16, 24, 32, 48, 64, 96, 128}) {
            for (const int rows : {20, 200, 2000, 20000}) {
                const std::string label = std::to_string(freeKb) + " KB free" + (oneDisk ? "" : ", parts apart");
                SCOPED_TRACE(std::to_string(rows) + " rows, " + label);
                // The old workbook and a filler take a page each.
                SmallDisk disk(small, freeKb + 8);
                ASSERT_TRUE(disk.Mounted());
                const std::string folder = oneDisk ? small : roomy;
                const std::string parts = small + "\\temp";
                ::CreateDirectoryA(parts.c_str(), nullptr);
                WriteBytes((small + "\\filler").c_str(), std::string(4096, 'f'));
                WriteBytes((folder + "\\" + kTarget).c_str(), kOld);
                if (!oneDisk)
                    WriteBytes((small + "\\old").c_str(), std::string(4096, 'o'));
                TempFolderAt temp(parts);
                CString tempDir;
                ASSERT_TRUE(AfxGetTempFolder(tempDir));

                const std::string target = folder + "\\" + kTarget;
                auto book = CXlsxWorkbook::Create(target.c_str());
                ASSERT_NE(book, nullptr);
                Fill(*book, rows);
                try {
                    book->Save();
                    ++saved;
                    opened.Add(target, rows, label);
                } catch (const CExcelError& e) {
                    ++refused;
                    const std::string head = "The workbook could not be saved as\n" + target + "\n";
                    const std::string full = static_cast<LPCSTR>(AfxFileErrorText(ERROR_DISK_FULL));
                    const std::string namingParts = head +
                                                    "Its parts could not be written in the folder for temporary "
                                                    "files\n" + static_cast<LPCSTR>(tempDir) + "\n" + full;
                    if (oneDisk)
                        EXPECT_TRUE(e.what() == head + full || e.what() == namingParts) << e.what();
                    else
                        EXPECT_EQ(e.what(), namingParts);
                    refusedNamingParts += e.what() == namingParts;
                    EXPECT_EQ(ReadBytes(target.c_str()), kOld);
                }
                EXPECT_EQ(NamesIn(parts), std::vector<std::string>{});
                if (oneDisk)
                    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{kTarget, "filler", "temp"}));
                else
                    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{kTarget});
                book.reset();
                EmptyFolder(parts);
                ::RemoveDirectoryA(parts.c_str());
                EmptyFolder(small);
                EmptyFolder(roomy);
            }
        }
    }
    ::RemoveDirectoryA(small.c_str());
    ::RemoveDirectoryA(roomy.c_str());
    ::RemoveDirectoryA(root.c_str());
    // The table reaches both ends, and parts cut in the folder for temporary files.
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(refusedNamingParts, 0);
    opened.ExpectAllOpen();
}

// What the read-back takes for whole: a workbook as written, and none of it
// cut at any length, nor with a byte of an entry's data changed.
TEST(XlsxFillingDiskTest, OnlyAWholeWorkbookReadsBackWhole)
{
    const std::string path = FreshTempPath("clastor-whole.xlsx");
    {
        auto book = CXlsxWorkbook::Create(path.c_str());
        ASSERT_NE(book, nullptr);
        Fill(*book, 50);
        book->Save();
    }
    const std::string whole = ReadBytes(path.c_str());
    ::DeleteFileA(path.c_str());
    ASSERT_TRUE(IsWholeZip(whole));
    for (size_t length = 0; length < whole.size(); ++length)
        ASSERT_FALSE(IsWholeZip(std::string_view(whole).substr(0, length))) << "cut at " << length;
    // The middle of the first entry's data, past its local header, name and extra field.
    const size_t data = 30 + static_cast<unsigned char>(whole[26]) + static_cast<unsigned char>(whole[28]);
    std::string changed = whole;
    changed[data + 8] ^= 0x20;
    EXPECT_FALSE(IsWholeZip(changed));
}

// A part of a workbook is a whole XML document; cut anywhere, it is not.
TEST(XlsxFillingDiskTest, APartCutAnywhereIsNoWholeXml)
{
    const std::string part =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<!-- a comment > with a sign --><dimension ref=\"A1:B2\"/>"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\" note='a > b'><v>0</v></c></row>"
        "<row r=\"2\"><c r=\"B2\"><v>7.5</v></c></row></sheetData></worksheet>\n";
    ASSERT_TRUE(IsWholeXml(part));
    for (size_t length = 0; length < part.size() - 1; ++length)
        ASSERT_FALSE(IsWholeXml(std::string_view(part).substr(0, length))) << "cut at " << length;
    for (const char* broken : {"<a><b></a></b>", "<a></a><b></b>", "<a>text</a>tail", "text<a/>", "<a></b>", "",
                               "<?xml version=\"1.0\"?>", "<a b=\"1>\"</a>"})
        EXPECT_FALSE(IsWholeXml(broken)) << broken;
}
