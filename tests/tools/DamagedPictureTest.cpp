// Damaged picture files of each format the image tool takes, made from
// whole ones: each is refused with the load message (quietly when asked)
// before any loader reads past its end, and the whole ones beside them still
// load. Then the same through a tools file: the picture's drawing is left
// out and the drawings around it stay.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "framework/MessageBox.h"
#include "framework/Wnd.h"
#include "geometry/REGDatabase.h"
#include "tools/PictureCheck.h"
#include "tools/ToolArrow.h"
#include "tools/ToolImage.h"
#include "tools/ToolsFile.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using Bytes = std::string;

// Reads a whole fixture from the test data's images folder as raw bytes. If the file cannot be
// opened, the stream iterators read nothing and the result is empty.
Bytes Fixture(const char* name)
{
    std::ifstream in(std::string(CLASTOR_TEST_DATA) + "/images/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian 16-bit store, low byte first: v = 0x1234 at 10 puts 0x34 at 10 and 0x12 at 11. The
// caller must keep at + 1 inside b, because operator[] checks no bounds.
void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
// Little-endian 32-bit store as two 16-bit halves, low half first, so 54 at offset 10 fills bytes
// 10 to 13 with 0x36, 0, 0, 0.
void Put32(Bytes& b, size_t at, unsigned long v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, (v >> 16) & 0xFFFF);
}
// Big-endian 16-bit store, high byte first, the byte order of JPEG segment lengths and frame
// sizes: 0xFFF0 puts 0xFF and then 0xF0.
void PutBe16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xFF);
}

// A bitmap file as a writer lays it out: file header, 40-byte header, the
// colour table (all of the format's colours, or the number used), pixels.
struct Bmp {
    // The defaults give a 120 x 80 bitmap at 24 bits with no colour table. Each case in Cases
    // changes one or two of these fields.
    int width = 120, height = 80, bits = 24;
    unsigned long compression = BI_RGB, coloursUsed = 0, imageSize = 0;

    // Traced for the defaults: stride 360, 80 rows, no table, pixels at offset 54 and a file of 54
    // + 28800 = 28854 bytes. For 8 bits with the full table, the offset is 54 + 1024 = 1078.
    Bytes Make() const
    {
        // Each row is padded to whole 32-bit words. 120 pixels at 24 bits is 2880 bits, which
        // becomes (2880 + 31) / 32 = 90 words, or 360 bytes. At 7 bits, 840 bits become 27 words,
        // or 108 bytes.
        const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
        // A negative height marks top-down rows, so only its magnitude counts toward the bytes
        // needed.
        const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
        // A nonzero coloursUsed sets the table length on its own, so 300 colours at 8 bits gives
        // 300 entries. Otherwise 8 bits or fewer get every colour (1 << 8 = 256, 1 << 7 = 128),
        // and more bits get none.
        const size_t entries = coloursUsed != 0 ? coloursUsed : bits <= 8 ? (1u << bits) : 0;
        // 14 bytes of file header and 40 of info header make 54, then each table entry takes 4
        // bytes.
        const size_t offset = 54 + entries * 4;
        // Every table and pixel byte is 0x7F. The header fields written below overwrite the first
        // 54 bytes.
        Bytes b(offset + stride * rows, '\x7F');
        b[0] = 'B';
        b[1] = 'M';
        // Offsets follow the bitmap layout: 2 file size, 10 pixel offset, 14 header size, 18 and
        // 22 width and height, 26 planes, 28 bits, 30 compression, 34 image size, 46 colours used.
        Put32(b, 2, static_cast<unsigned long>(b.size()));
        Put32(b, 6, 0);
        Put32(b, 10, static_cast<unsigned long>(offset));
        Put32(b, 14, 40);
        Put32(b, 18, static_cast<unsigned long>(width));
        Put32(b, 22, static_cast<unsigned long>(height));
        Put16(b, 26, 1);
        Put16(b, 28, bits);
        Put32(b, 30, compression);
        Put32(b, 34, imageSize);
        Put32(b, 38, 2835);
        Put32(b, 42, 2835);
        Put32(b, 46, coloursUsed);
        Put32(b, 50, 0);
        return b;
    }
};

// Takes the bytes by value, so the caller's copy stays whole. Every use here shortens the bytes; a
// longer length would pad with zero bytes.
Bytes Cut(Bytes b, size_t length)
{
    b.resize(length);
    return b;
}

// A folder under the temp path that removes, on destruction, only the files written through Write
// and then the folder itself.
struct TempFolder {
    explicit TempFolder(const char* name)
    {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        // GetTempPathA returns a path that ends in a backslash, so the name is appended directly.
        path = std::string(dir) + name;
        ::CreateDirectoryA(path.c_str(), nullptr);
    }
    ~TempFolder()
    {
        for (const std::string& f : files)
            ::DeleteFileA(f.c_str());
        ::RemoveDirectoryA(path.c_str());
    }
    // The path is recorded before the file is written, so the destructor deletes it even if the
    // write fails.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        files.push_back(path + "\\" + name);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(files.back(), std::ios::binary) << bytes;
        return files.back();
    }
    std::string path;
    std::vector<std::string> files;
};

// The extension goes into the file name the image tool loads. expected is the result CheckPicture
// must give, and Whole also means the tool must load the file.
struct PictureCase {
    const char* name;
    const char* extension;
    Bytes bytes;
    PictureCheck expected;
};

std::vector<PictureCase> Cases()
{
    const Bmp whole;
    const Bytes bmp = whole.Make();
    // Each Bmp starts from the defaults, so each case differs from the whole bitmap only in the
    // fields set below.
    Bmp topDown, twoColours, manyColours, zeroWidth, zeroHeight, oddBits, huge, rle;
    topDown.height = -80;
    twoColours.bits = 8;
    twoColours.coloursUsed = 2;
    manyColours.bits = 8;
    manyColours.coloursUsed = 300;
    zeroWidth.width = 0;
    zeroHeight.height = 0;
    oddBits.bits = 7;
    rle.bits = 8;
    rle.compression = BI_RLE8;
    // At 8 bits with the full table, the file holds 54 + 1024 + 80 rows of 120 bytes, which is
    // 10678 bytes. Yet it declares 1 << 20 = 1048576 bytes of run-length data.
    rle.imageSize = 1u << 20;
    // Only the header's width and height change, to 100000 each, while the file keeps its 28854
    // bytes.
    Bytes hugeDimensions = bmp;
    Put32(hugeDimensions, 18, 100000);
    Put32(hugeDimensions, 22, 100000);
    Bytes offsetPastEnd = bmp, offsetInHeader = bmp, offsetTooLate = bmp, headerSize = bmp;
    // Traced against the 28854-byte bitmap: offset 28870 lies past the end. Offset 30 lies inside
    // the 54 header bytes. Offset 4054 leaves 24800 bytes, short of the 28800 that 80 rows of 360
    // need.
    Put32(offsetPastEnd, 10, static_cast<unsigned long>(bmp.size() + 16));
    Put32(offsetInHeader, 10, 30);
    Put32(offsetTooLate, 10, 54 + 4000);
    // 99 is written where the info header's size of 40 belongs.
    Put32(headerSize, 14, 99);
    Bmp palette;
    palette.bits = 8;
    // An 8-bit bitmap with its full 1024-byte table. Cutting it at 54 + 500 ends halfway through
    // the table.
    const Bytes eightBit = palette.Make();

    const Bytes jpg = Fixture("quad.jpg");
    // The search starts at 2 to pass the file's two-byte start marker. Every offset below is taken
    // from this frame header.
    const size_t frame = jpg.find("\xFF\xC0", 2);   // height at +5, width at +7
    // jpgNoEnd drops the last two bytes. jpgLongSegment rewrites the length at offset 4, the first
    // segment's length after the start and segment markers, to 65520.
    Bytes jpgNoEnd = Cut(jpg, jpg.size() - 2), jpgZeroWidth = jpg, jpgLongSegment = jpg, jpgHuge = jpg;
    PutBe16(jpgZeroWidth, frame + 7, 0);
    PutBe16(jpgLongSegment, 4, 0xFFF0);
    // 65000 x 65000 is 4225000000 pixels. The header is otherwise intact, so the expected result
    // is TooManyPixels rather than Damaged.
    PutBe16(jpgHuge, frame + 5, 65000);
    PutBe16(jpgHuge, frame + 7, 65000);

    const Bytes gif = Fixture("quad.gif");
    // GIF fields are little-endian, hence Put16. The image's width sits 5 bytes after the
    // separator found here.
    const size_t image = gif.find(',');   // the image descriptor: width at +5, height at +7
    // The 6-byte signature and 7-byte screen descriptor end at 13, so a 20-byte file stops 7 bytes
    // into what follows them.
    Bytes gifZeroSize = gif, gifHugeScreen = gif, gifTableCut = Cut(gif, 20);
    Put16(gifZeroSize, image + 5, 0);
    // Screen width at 6 and height at 8, both 65535, make 4294836225 pixels.
    Put16(gifHugeScreen, 6, 65535);
    Put16(gifHugeScreen, 8, 65535);

    using C = PictureCheck;
    // Three bitmaps and one GIF without its trailer byte must check Whole and load. Every other
    // case must be refused.
    return {
        {"whole 120 x 80", "bmp", bmp, C::Whole},
        {"top-down rows", "bmp", topDown.Make(), C::Whole},
        {"two colours of 256", "bmp", twoColours.Make(), C::Whole},
        {"pixel data cut off, headers intact", "bmp", Cut(bmp, 54 + 960), C::Damaged},
        {"last row short by a byte", "bmp", Cut(bmp, bmp.size() - 1), C::Damaged},
        {"pixel offset past the end", "bmp", offsetPastEnd, C::Damaged},
        {"pixel offset inside the header", "bmp", offsetInHeader, C::Damaged},
        {"pixel offset leaving too few rows", "bmp", offsetTooLate, C::Damaged},
        {"100000 x 100000 declared", "bmp", hugeDimensions, C::Damaged},
        {"zero width", "bmp", zeroWidth.Make(), C::Damaged},
        {"zero height", "bmp", zeroHeight.Make(), C::Damaged},
        {"7 bits a pixel", "bmp", oddBits.Make(), C::Damaged},
        {"300 colours for 8 bits", "bmp", manyColours.Make(), C::Damaged},
        {"colour table cut off", "bmp", Cut(eightBit, 54 + 500), C::Damaged},
        {"run-length data longer than the file", "bmp", rle.Make(), C::Damaged},
        {"unknown header size", "bmp", headerSize, C::Damaged},
        {"cut inside the header", "bmp", Cut(bmp, 30), C::Damaged},
        {"empty", "bmp", Bytes(), C::Damaged},
        {"text", "bmp", Bytes("no picture here\r\n"), C::Damaged},
        {"bitmap cut off, named as a JPEG", "jpg", Cut(bmp, 54 + 960), C::Damaged},
        {"JPEG cut in half", "jpg", Cut(jpg, jpg.size() / 2), C::Damaged},
        {"JPEG without its end", "jpg", jpgNoEnd, C::Damaged},
        {"JPEG frame of zero width", "jpg", jpgZeroWidth, C::Damaged},
        {"JPEG segment longer than the file", "jpg", jpgLongSegment, C::Damaged},
        {"JPEG of 65000 x 65000", "jpg", jpgHuge, C::TooManyPixels},
        {"empty JPEG", "jpg", Bytes(), C::Damaged},
        {"text as a GIF", "gif", Bytes("GIF89a"), C::Damaged},
        {"GIF cut in half", "gif", Cut(gif, gif.size() / 2), C::Damaged},
        {"GIF colour table cut off", "gif", gifTableCut, C::Damaged},
        {"GIF image of zero width", "gif", gifZeroSize, C::Damaged},
        {"GIF screen of 65535 x 65535", "gif", gifHugeScreen, C::TooManyPixels},
        {"GIF without its trailer", "gif", Cut(gif, gif.size() - 1), C::Whole},
    };
}

} // namespace

// For each case, the bytes are checked directly, then written to a numbered file with the case's
// extension and loaded through the image tool. The number keeps every file name distinct within
// the folder.
TEST(DamagedPicture, EachFormatIsCheckedAgainstWhatItsHeaderPromises)
{
    TempFolder folder("clastor-damaged-pictures");
    int n = 0;
    for (const PictureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const BYTE*>(c.bytes.data());
        EXPECT_EQ(CheckPicture(bytes, c.bytes.size()), c.expected);
        const std::string path = folder.Write("picture" + std::to_string(++n) + "." + c.extension, c.bytes);
        MessageBoxRecorder messages;
        CToolImage tool;
        // The first argument false asks for the refusal message. The second load below passes true
        // and must show none.
        const bool loaded = tool.LoadImageFile(false, path.c_str());
        EXPECT_EQ(loaded, c.expected == PictureCheck::Whole);
        // A refused load must leave the tool holding no image, and a whole one must leave an image
        // of nonzero width.
        EXPECT_EQ(tool.HasImage(), loaded);
        if (loaded) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_GT(tool.GetImageSize().cx, 0);
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        // Only a TooManyPixels refusal appends kTooManyPixelsNote. A damaged file's message is the
        // prefix and the path alone.
        const std::string note = c.expected == PictureCheck::TooManyPixels ? kTooManyPixelsNote : "";
        EXPECT_EQ(messages.texts[0], "Unable to load image file: " + path + note);
        MessageBoxRecorder quiet;
        EXPECT_FALSE(tool.LoadImageFile(true, path.c_str()));
        EXPECT_TRUE(quiet.texts.empty());
    }
}

// A tools file naming a picture that cannot be read whole: the file's other
// drawings are read, the picture's is left out with the reload message.
TEST(DamagedPicture, ADrawingsFileNamingOneStillOpens)
{
    TempFolder folder("clastor-damaged-in-file");
    // The damaged picture goes into the same folder as the tools file written below, so both
    // places the loader tries hold it.
    const std::string picture = folder.Write("cut.bmp", Fixture("cut-pixels.bmp"));
    CWnd view;
    CREGDatabase db;
    auto* arrow = new CToolArrow;
    arrow->SetStartPoint(CVector2D(1, 1));
    arrow->SetEndPoint(CVector2D(5, 5));
    arrow->SetGroupId(ToolGroupOf(&view));
    db.AddEntity(arrow, false);
    auto* image = new CToolImage;
    // The image must load whole here so that Write records a picture block for it. Its names are
    // redirected to the damaged file afterwards.
    ASSERT_TRUE(image->LoadImageFile(true, std::string(CLASTOR_TEST_DATA "/images/quad.bmp").c_str()));
    image->SetStartPoint(CVector2D(2, 8));
    image->SetEndPoint(CVector2D(6, 4));
    image->SetGroupId(ToolGroupOf(&view));
    db.AddEntity(image, false);
    CToolsFile file;
    file.SetFilter("Clastor Tools File(*.clt)|*.clt|All Files (*.*)|*.*||");
    file.SetToolKindId(2181);
    file.SetRegistryBase("Software\\Brevantics\\Clastor\\EditTools\\");
    file.SetDatabase(&db);
    std::string text = file.Write(&view);
    // The picture's block names the damaged file, by name and by path.
    const size_t block = text.find("Bitmap\n");
    ASSERT_NE(block, std::string::npos);
    // Each label is searched for only after the picture's block. Its value, up to the line's end,
    // is replaced. label[1] tells the two labels apart: the file name becomes cut.bmp and the path
    // name becomes the damaged file's full path.
    for (const char* label : {"*file_name\n", "*path_name\n"}) {
        const size_t value = text.find(label, block) + strlen(label);
        text.replace(value, text.find('\n', value) - value, label[1] == 'f' ? "cut.bmp" : picture);
    }
    const std::string tools = folder.Write("drawings.clt", text);

    MessageBoxRecorder messages;
    CREGDatabase read;
    // The load must succeed even though the picture fails. Only the arrow remains, as entity 0.
    ASSERT_TRUE(file.LoadFromPath(&view, &read, tools.c_str()));
    ASSERT_EQ(read.GetEntityCount(), 1);
    EXPECT_NE(dynamic_cast<CToolArrow*>(read.GetEntityAt(0)), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    // The message names the file beside the tools file first, then the recorded path.
    EXPECT_EQ(messages.texts[0], "Unable to load image file: " + folder.path + "\\cut.bmp" +
                                     "\nTried to load from same location as the tools file\nand from: " + picture);
}
