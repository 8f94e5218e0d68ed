/*
 * Checks how pictures get in and out of files: loading with its fallbacks and messages, saving as
 * BMP or Targa, and the streams underneath. Load tries the given path, then the same file name in
 * the alternative folder. If that fails, the last argument decides between a message with
 * kLoadFailed and a silent placeholder drawing with kLoadPlaceholder. MessageCapture collects the
 * message texts and ScratchFolder holds the files. Round trips compare stored bytes, so row order
 * and padding count too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CDib.h"
#include "CrossPlatformFiles.h"
#include "CrossPlatformMessages.h"
#include "MemoryStream.h"
#include "TestSupport.h"

namespace {

void FillPattern(CDib& picture) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) SetPixel(picture, x, y, PatternColour(x, y));
}

// Recognises the drawing by its properties, not by a stored copy: 160 x 120 at 24 bits, pure black
// and white, and a plausible share of white. The size test must come first because the loops below
// use fixed bounds.
bool LooksLikeThePlaceholder(const CDib& picture) {
    if (picture.Width() != 160 || picture.Height() != 120 || picture.BitCount() != 24) return false;
    int white = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            Colour c = PixelAt(picture, x, y);
            if (c.red != c.green || c.green != c.blue || (c.red != 0 && c.red != 255)) return false;
            white += c.red == 255;
        }
    }
    // A drawing, not a blank: some white, mostly black.
    return white > 500 && white < 160 * 120 / 2;
}

TEST(ShowMessage, AppendsTheCodeUnlessItIsMinus9999) {
    MessageCapture messages;
    ShowMessage("Error opening graphics file", kNoMessageCode);
    ShowMessage("Can't read image file", 3);
    // A negative code is shown like any other; just the one reserved value suppresses the suffix.
    ShowMessage("Anything", -2);
    ASSERT_EQ(messages.Texts().size(), 3u);
    EXPECT_EQ(messages.Texts()[0], "Error opening graphics file");
    EXPECT_EQ(messages.Texts()[1], "Can't read image file  [ 3 ]");
    EXPECT_EQ(messages.Texts()[2], "Anything  [ -2 ]");
}

TEST(LoadResourceBitmap, ThePlaceholderIsA160By120Drawing) {
    CDib picture(16, 16, 8);
    ASSERT_TRUE(picture.LoadResourceBitmap(kPlaceholderBitmapId));
    EXPECT_TRUE(LooksLikeThePlaceholder(picture));
    // The frame line near the corner is white, the corner itself black.
    EXPECT_EQ(PixelAt(picture, 0, 0).red, 0);
    EXPECT_EQ(PixelAt(picture, 3, 60).red, 255);
    // No bitmap has this id. The failure must be noticed before the picture is recreated, so the
    // drawing loaded above stays.
    EXPECT_FALSE(picture.LoadResourceBitmap(999));
    EXPECT_EQ(picture.Width(), 160) << "a missing resource leaves the picture";
}

TEST(Load, MissingFileWithMessagesOffLoadsThePlaceholder) {
    MessageCapture messages;
    ScratchFolder folder;
    CDib picture(16, 16, 8);
    EXPECT_EQ(picture.Load(MakeFileRef(folder.File("missing.bmp").c_str()), nullptr, false), kLoadPlaceholder);
    EXPECT_TRUE(LooksLikeThePlaceholder(picture));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(Load, MissingFileWithMessagesOnSaysSoAndFails) {
    MessageCapture messages;
    ScratchFolder folder;
    CDib picture(16, 16, 8);
    EXPECT_EQ(picture.Load(MakeFileRef(folder.File("missing.bmp").c_str()), nullptr, true), kLoadFailed);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Can't open graphics file");
    EXPECT_EQ(picture.Width(), 16);
}

TEST(Load, FallsBackToTheAlternativeFolderByFileName) {
    ScratchFolder folder;
    folder.Write("beach.tga", MakeTarga({}));
    std::string alt = folder.File("");
    // The file name has to be cut off after a backslash as well as after a colon, whichever system
    // the tests run on, since stored paths may come from either.
    for (const char* original : {"C:\\gone\\beach.tga", "Disk:Pictures:beach.tga"}) {
        CDib picture(16, 16, 8);
        FileRef altFolder = MakeFileRef(alt.c_str());
        EXPECT_EQ(picture.Load(MakeFileRef(original), &altFolder, true), kLoadDone) << original;
        EXPECT_TRUE(MatchesPattern(picture)) << original;
    }
    CDib picture(16, 16, 8);
    // An empty alternative path counts as having no alternative, so the search ends with the
    // placeholder.
    FileRef empty = MakeFileRef("");
    EXPECT_EQ(picture.Load(MakeFileRef("C:\\gone\\beach.tga"), &empty, false), kLoadPlaceholder);
}

TEST(Load, UnreadableFilesShowTheirMessageOrThePlaceholder) {
    TargaSpec depth15;
    depth15.depth = 15;
    TiffSpec wide;
    wide.width = 8193;
    wide.height = 1;
    wide.samples = 1;
    // Each kind of failure has its own text: compressed data and excessive size get a fixed
    // sentence, while other unreadable files are named, with the reader's code 3 at the end.
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"zip.psd", MakePsd({3, 2, 3, 8, 3, 2}), "Can't read compressed images"},
        {"wide.tif", MakeTiff(wide), "Images must be smaller than 8192 pixels"},
        {"depth15.tga", MakeTarga(depth15), "Can't read image file \"depth15.tga\"  [ 3 ]"},
        {"lab.psd", MakePsd({3, 2, 3, 8, 9}), "Can't read image file \"lab.psd\"  [ 3 ]"},
    };
    ScratchFolder folder;
    // Each file is loaded twice, with messages on and then off. The inner scopes give each run a
    // fresh capture and a fresh picture, so nothing carries over from the first to the second.
    for (const Case& c : cases) {
        folder.Write(c.name, c.file);
        FileRef ref = MakeFileRef(folder.File(c.name).c_str());
        {
            MessageCapture messages;
            CDib picture(16, 16, 8);
            EXPECT_EQ(picture.Load(ref, nullptr, true), kLoadFailed) << c.name;
            ASSERT_EQ(messages.Texts().size(), 1u) << c.name;
            EXPECT_EQ(messages.Texts()[0], c.message) << c.name;
        }
        {
            MessageCapture messages;
            CDib picture(16, 16, 8);
            EXPECT_EQ(picture.Load(ref, nullptr, false), kLoadPlaceholder) << c.name;
            EXPECT_TRUE(messages.Texts().empty()) << c.name;
            EXPECT_TRUE(LooksLikeThePlaceholder(picture)) << c.name;
        }
    }
}

TEST(Load, APictureNeverCreatedLoadsNothing) {
    ScratchFolder folder;
    folder.Write("a.bmp", MakeBmp({}));
    // Creation fails for a zero size and leaves the picture empty. Load then gives up even with
    // messages off, where a created picture would receive the placeholder.
    CDib picture(0, 0, 8);
    EXPECT_EQ(picture.Load(MakeFileRef(folder.File("a.bmp").c_str()), nullptr, false), kLoadFailed);
}

TEST(Save, BmpRoundTripsWithTheExactFileSize) {
    struct Case {
        int width, height, bits;
    } cases[] = {{5, 3, 24}, {3, 4, 32}, {7, 2, 8}, {3, 3, 16}};
    ScratchFolder folder;
    for (const Case& c : cases) {
        CDib picture(c.width, c.height, c.bits);
        // The pattern also fills the padding bytes at the row ends, so the comparison further down
        // requires them to be written and read back as they are.
        for (size_t i = 0; i < picture.PixelBytes(); ++i) picture.RowPtr(0)[i] = static_cast<uint8_t>(i * 7 + 1);
        std::string path = folder.File("out.bmp");
        ASSERT_TRUE(picture.Save(MakeFileRef(path.c_str()), kPictureBmp));
        Bytes file = folder.ReadBack("out.bmp");
        size_t palette = c.bits == 8 ? 1024 : 0;
        // A 14-byte file header and a 40-byte picture header make 54. The 7 x 2 picture of 8 bits
        // adds 1024 bytes of palette and two rows of 8, 1094 in all.
        size_t expected = 54 + palette + picture.PixelBytes();
        ASSERT_EQ(file.size(), expected) << c.bits;
        EXPECT_EQ(file[2] | (file[3] << 8) | (file[4] << 16), static_cast<int>(expected));
        EXPECT_EQ(file[10] | (file[11] << 8), static_cast<int>(54 + palette));
        // Byte 38 is the low byte of the horizontal resolution, 14 + 24 bytes into the file. 1600
        // is 0x640, so it reads 0x40.
        EXPECT_EQ(file[38], 1600 & 255) << "the picture's own header, resolution 1600";
        CDib back(16, 16, 8);
        FileRef ref = MakeFileRef(path.c_str());
        ASSERT_EQ(back.Load(ref, nullptr, true), kLoadDone);
        ASSERT_EQ(back.PixelBytes(), picture.PixelBytes());
        EXPECT_EQ(std::memcmp(back.RowPtr(0), picture.RowPtr(0), picture.PixelBytes()), 0) << c.bits;
    }
}

TEST(Save, TargaRoundTripsWithoutRowPadding) {
    struct Case {
        int width, height, bits, descriptor;
    } cases[] = {{5, 3, 24, 0}, {3, 4, 32, 8}, {3, 2, 16, 0}};
    ScratchFolder folder;
    for (const Case& c : cases) {
        CDib picture(c.width, c.height, c.bits);
        FillPattern(picture);
        std::string path = folder.File("still.tga");
        // The .tga ending overrides the BMP kind passed in, so a caller cannot force a BMP under
        // such a name.
        ASSERT_TRUE(picture.Save(MakeFileRef(path.c_str()), kPictureBmp)) << "the name makes it a Targa";
        Bytes file = folder.ReadBack("still.tga");
        // Targa rows are packed: 5 x 3 at 24 bits takes 18 + 45 = 63 bytes, while the picture in
        // memory uses 16 bytes a row, 48 in all. Saving and loading therefore have to go row by
        // row.
        ASSERT_EQ(file.size(), 18u + static_cast<size_t>(c.width) * c.height * (c.bits / 8)) << c.bits;
        EXPECT_EQ(file[2], 2);
        EXPECT_EQ(file[12], c.width);
        EXPECT_EQ(file[14], c.height);
        EXPECT_EQ(file[16], c.bits);
        // The low four bits give the number of alpha bits, 8 for a 32-bit picture. The origin bits
        // stay zero, which means the bottom line comes first.
        EXPECT_EQ(file[17], c.descriptor);
        CDib back(16, 16, 8);
        ASSERT_EQ(back.Load(MakeFileRef(path.c_str()), nullptr, true), kLoadDone);
        EXPECT_EQ(std::memcmp(back.RowPtr(0), picture.RowPtr(0), picture.PixelBytes()), 0) << c.bits;
    }
}

TEST(Save, AFileThatCannotBeOpenedSaysSo) {
    MessageCapture messages;
    ScratchFolder folder;
    CDib picture(4, 4, 24);
    EXPECT_FALSE(picture.Save(MakeFileRef(folder.File("no/such/folder/x.bmp").c_str()), kPictureBmp));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Error opening graphics file");
}

TEST(WriteTo, KindTwoWritesNothingAndAFullDiskIsAFailure) {
    CDib picture(4, 4, 24);
    MemoryStream nothing;
    EXPECT_TRUE(picture.WriteTo(nothing, kPictureNothing));
    EXPECT_TRUE(nothing.Bytes().empty());
    for (int kind : {kPictureBmp, kPictureTarga}) {
        MemoryStream full;
        // Forty bytes end inside the BMP's 54 bytes of headers but beyond the Targa's 18, so one
        // kind fails in its headers and the other in its pixels.
        full.LimitWrites(40);
        EXPECT_FALSE(picture.WriteTo(full, kind)) << kind;
    }
    CDib empty(0, 0, 24);
    MemoryStream unused;
    // An empty picture is a failure, unlike the kind that writes nothing, which reports success.
    EXPECT_FALSE(empty.WriteTo(unused, kPictureBmp));
}

TEST(FileStream, OpensReadsWritesAndSeeksFromEachOrigin) {
    ScratchFolder folder;
    FileRef ref = MakeFileRef(folder.File("stream.bin").c_str());
    ref.volumeRef = -3;
    ref.folderId = 77;
    FileStream file;
    char byte = 0;
    // With no file open the result is -1, so it cannot be mistaken for a read of zero bytes.
    EXPECT_EQ(file.Read(&byte, 1), -1) << "nothing open";
    EXPECT_EQ(file.Write(&byte, 1), -1);
    EXPECT_FALSE(file.OpenFile(ref, kFileRead)) << "does not exist yet";
    ASSERT_TRUE(file.OpenFile(ref, kFileWrite));
    int32_t folderId = file.Ref().folderId;
    EXPECT_EQ(folderId, 77) << "the stream keeps the whole reference";
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    file.Close();
    // Closing twice must do no harm, and the same object can be opened again afterwards.
    file.Close();
    // Appending keeps the six bytes already there and makes the file abcdefgh, which the seeks
    // below count on.
    ASSERT_TRUE(file.OpenFile(ref, kFileAppend));
    EXPECT_EQ(file.Write("gh", 2), 2);
    file.Close();
    ASSERT_TRUE(file.OpenFile(ref, kFileRead));
    char buffer[8] = {};
    // Three back from the end of eight bytes is position 5. The read asks for 8 but gets the 3
    // that are left, and reports that shorter count.
    ASSERT_TRUE(file.Seek(-3, kSeekEnd));
    EXPECT_EQ(file.Read(buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "fgh");
    ASSERT_TRUE(file.Seek(1, kSeekStart));
    // Moves on from position 1 to 3, where the d stands; counted from the start instead, it would
    // find c.
    ASSERT_TRUE(file.Seek(2, kSeekCurrent));
    EXPECT_EQ(file.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'd');
}

}  // namespace

namespace {

TEST(Load, ReferencesWithoutATerminatorAreReadWithinTheirPath) {
    // References come from records and settings; their 256 characters need not end in NUL.
    FileRef full;
    // Fills the other fields along with the path. The 16 characters copied next bring no
    // terminator, so the path is filled to its last character and string functions would run on
    // past it.
    std::memset(&full, 'x', sizeof full);
    std::memcpy(full.path, "/no/such/folder/", 16);
    FileRef alt;
    std::memset(&alt, 'y', sizeof alt);
    std::memcpy(alt.path, "/no/other/folder/", 17);
    CDib picture(16, 16, 8);
    // Both references are unterminated, so this covers opening the path itself as well as cutting
    // off its file name and joining it to the alternative folder.
    EXPECT_EQ(picture.Load(full, &alt, false), kLoadPlaceholder);
    MessageCapture messages;
    // The folder does not exist, so saving fails with one message; the path must be read within
    // its bounds here too.
    EXPECT_FALSE(picture.Save(full, kPictureBmp));
    EXPECT_EQ(messages.Texts().size(), 1u);
}

}  // namespace
