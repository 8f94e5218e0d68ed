/*
 * Recognises a picture by its first bytes and walks the headers of that kind without decoding a
 * pixel. CheckPictureFile picks one checker, which puts its own ByteCursor at the first field it
 * needs, whatever was read before. Fields are mostly read in groups, with c.Ok() tested after the
 * group. The formats that state a size in pixels share CheckSize; the metafile has its bounds
 * tested instead. The first failed test ends the check with a string literal, which the caller
 * must not free, and null means no objection.
 */
#include "PictureFileCheck.h"

#include <cstring>

namespace overlay {

namespace {

// Takes 64-bit values so that an unsigned 32-bit PNG side stays positive and a negative BMP width
// stays negative.
const char* CheckSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return "the picture has no pixels";
    // The side tests come first and short-circuit, so the product is formed only for sides up to
    // 65535 and cannot overflow. Both limits matter: 65535 x 1024 is 67107840 and passes, 65535 x
    // 1025 is 67173375, above 67108864, and does not.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return "the picture is too large";
    return nullptr;
}

// BMP: a file header, an information header of a size Windows defines, masks, a palette,
// and the pixels from the offset the file header gives.
const char* CheckBmp(PictureBytes& file) {
    const uint64_t size = file.Size();
    // A read past the end leaves the cursor short: a header is read whole and tested once.
    ByteCursor c(file, 10);
    const uint32_t pixelsAt = c.U32LE();
    const uint32_t headerSize = c.U32LE();
    if (!c.Ok()) return "the BMP headers are cut short";
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return "the BMP information header has an unknown size";
    int64_t width, height;
    // The 12-byte header has none of the last four fields; their zeros make it an uncompressed
    // picture with a full default palette.
    uint32_t planes, bits, compression = 0, colours = 0, important = 0, imageSize = 0;
    bool topDown = false;
    if (headerSize == 12) {
        width = c.U16LE();
        height = c.U16LE();
        planes = c.U16LE();
        bits = c.U16LE();
    } else {
        width = static_cast<int32_t>(c.U32LE());
        const int32_t h = static_cast<int32_t>(c.U32LE());
        topDown = h < 0;
        // Widened before the sign is turned: the lowest 32-bit value has no positive counterpart
        // in 32 bits. It becomes 2147483648 here, which CheckSize refuses.
        height = topDown ? -int64_t{h} : h;
        planes = c.U16LE();
        bits = c.U16LE();
        compression = c.U32LE();
        imageSize = c.U32LE();
        c.Skip(8);  // resolution
        colours = c.U32LE();
        important = c.U32LE();
    }
    // Only the first 40 bytes of the longer headers are read, so the rest of a 52 to 124 byte
    // header is covered by the size comparison.
    if (!c.Ok() || 14 + uint64_t{headerSize} > size) return "the BMP headers are cut short";
    if (const char* why = CheckSize(width, height)) return why;
    if (planes != 1) return "the BMP has other than one plane";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "the BMP has an unknown bit count";
    if (headerSize == 12 && (bits == 16 || bits == 32)) return "the BMP has an unknown bit count";
    uint64_t masks = 0;
    switch (compression) {
        case 0: break;
        case 1:
        case 2:
            // Run-length coding 1 needs 8 bits a pixel and coding 2 needs 4, and neither may be
            // stored top-down.
            if (bits != (compression == 1 ? 8u : 4u) || topDown)
                return "the BMP's run-length coding does not fit its bit count";
            break;
        case 3:
        case 6:
            if (bits != 16 && bits != 32) return "the BMP's bit fields do not fit its bit count";
            // Masks follow the header as separate data only when it is 40 bytes long: three of 4
            // bytes for compression 3, four for 6. Longer headers have room for them inside.
            if (headerSize == 40) masks = compression == 3 ? 12 : 16;
            break;
        default: return "the BMP has an unknown compression";
    }
    // The palette: every entry of a picture of up to 8 bits unless the header says fewer;
    // an optional one of up to 256 entries for deeper pictures.
    const uint64_t maxColours = bits <= 8 ? uint64_t{1} << bits : 256;
    if (colours > maxColours) return "the BMP's colour count does not fit its bit count";
    // Zero colours means the full palette up to 8 bits a pixel, and no palette above that: 256
    // entries at 8 bits, none at 24.
    const uint64_t entries = colours ? colours : bits <= 8 ? maxColours : 0;
    // The shift is capped at 24, so a 32-bit picture may name at most 16777216 important colours.
    // When a colour count is given, it is a limit too.
    if (important > (bits <= 8 ? maxColours : uint64_t{1} << (bits > 24 ? 24 : bits)) ||
        (colours && important > colours))
        return "the BMP's important colour count does not fit its colours";
    // An 8-bit picture with a 40-byte header and no colour count ends its palette at 14 + 40 + 0 +
    // 256 * 4 = 1078. The 12-byte header uses 3-byte entries.
    const uint64_t paletteEnd = 14 + uint64_t{headerSize} + masks + entries * (headerSize == 12 ? 3 : 4);
    if (pixelsAt < 14 + uint64_t{headerSize} + masks) return "the BMP's pixels overlap its headers";
    if (paletteEnd > size) return "the BMP's palette runs past the end of the file";
    // Must precede the subtractions below, which are unsigned and would wrap if pixelsAt were past
    // the end.
    if (pixelsAt >= size) return "the BMP's pixels lie past the end of the file";
    if (compression == 1 || compression == 2) {
        // The length of coded rows does not follow from the width, so the size stated in the
        // header is measured instead.
        if (imageSize > size - pixelsAt) return "the BMP's pixels run past the end of the file";
    } else {
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes. CheckSize has already bounded both factors.
        const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        if (stride * static_cast<uint64_t>(height) > size - pixelsAt)
            return "the BMP's pixels run past the end of the file";
    }
    return nullptr;
}

// PNG: the header chunk first with a valid bit depth for its colour type, then chunks
// inside the file up to the end chunk, with picture data among them.
const char* CheckPng(PictureBytes& file) {
    ByteCursor c(file, 8);
    const uint32_t headerLength = c.U32BE();
    const uint32_t headerType = c.U32BE();
    const uint32_t width = c.U32BE(), height = c.U32BE();
    const uint8_t depth = c.U8(), colour = c.U8(), compression = c.U8(), filter = c.U8(), interlace = c.U8();
    if (!c.Ok()) return "the PNG header is cut short";
    if (headerLength != 13 || headerType != 0x49484452) return "the PNG does not start with its header chunk";
    if (const char* why = CheckSize(width, height)) return why;
    bool depthFits;
    switch (colour) {
        case 0: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
        case 3: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
        case 2:
        case 4:
        case 6: depthFits = depth == 8 || depth == 16; break;
        default: return "the PNG has an unknown colour type";
    }
    if (!depthFits) return "the PNG's bit depth does not fit its colour type";
    if (compression != 0 || filter != 0 || interlace > 1) return "the PNG has an unknown coding";
    // Back to the header chunk, so that the walk also tests its length and check sum against the
    // file's end.
    c.SeekTo(8);
    bool data = false;
    for (;;) {
        const uint32_t length = c.U32BE();
        const uint32_t type = c.U32BE();
        if (!c.Ok()) return "the PNG ends before its end chunk";
        if (length > 0x7FFFFFFFu) return "a PNG chunk has an impossible length";
        // Skipped before the type is looked at, so the end chunk too must lie wholly inside the
        // file. Each pass moves at least 12 bytes on, which ends the loop.
        c.Skip(uint64_t{length} + 4);  // and its check sum
        if (!c.Ok()) return "a PNG chunk runs past the end of the file";
        if (type == 0x49444154) data = true;  // IDAT
        if (type == 0x49454E44) break;        // IEND
    }
    return data ? nullptr : "the PNG has no picture data";
}

// GIF: the screen, its colour table, then extension and image blocks of sub-blocks, each
// image inside the screen, up to the trailer or the file's end between blocks.
const char* CheckGif(PictureBytes& file) {
    ByteCursor c(file, 6);
    const uint16_t screenWidth = c.U16LE(), screenHeight = c.U16LE();
    const uint8_t flags = c.U8();
    c.Skip(2);
    if (!c.Ok()) return "the GIF header is cut short";
    if (const char* why = CheckSize(screenWidth, screenHeight)) return why;
    // The low three bits give the table size: 0 means 3 << 1 = 6 bytes, 7 means 3 << 8 = 768. A
    // table running past the end is noticed by the first test in the loop.
    if (flags & 0x80) c.Skip(3u << ((flags & 7) + 1));
    // Each sub-block is a length byte and that many bytes; a zero length closes the chain. The Ok
    // test also stops it at the end of the file.
    auto subBlocks = [&c] {
        for (uint8_t n; (n = c.U8()) != 0 && c.Ok();) c.Skip(n);
        return c.Ok();
    };
    int images = 0;
    for (;;) {
        const uint8_t block = c.U8();
        // Some writers leave out the trailer; decoders stop at the end of the last block.
        if (!c.Ok()) return images ? nullptr : "the GIF ends before its first image";
        if (block == 0x3B) break;
        if (block == 0x21) {
            c.U8();  // label
            if (!subBlocks()) return "a GIF extension runs past the end of the file";
        } else if (block == 0x2C) {
            const uint16_t left = c.U16LE(), top = c.U16LE(), width = c.U16LE(), height = c.U16LE();
            const uint8_t imageFlags = c.U8();
            if (!c.Ok()) return "a GIF image header is cut short";
            // The 16-bit values are added as int, so 65535 + 1 is 65536 and cannot wrap round to
            // fit the screen.
            if (width == 0 || height == 0 || left + width > screenWidth || top + height > screenHeight)
                return "a GIF image lies outside its screen";
            if (imageFlags & 0x80) c.Skip(3u << ((imageFlags & 7) + 1));
            const uint8_t codeSize = c.U8();
            if (!c.Ok()) return "a GIF image is cut short";
            if (codeSize < 1 || codeSize > 11) return "a GIF image has an impossible code size";
            if (!subBlocks()) return "a GIF image runs past the end of the file";
            // Counted only once its sub-blocks are closed, so a file cut off inside its first
            // image is refused.
            ++images;
        } else {
            return "the GIF holds an unknown block";
        }
    }
    return images ? nullptr : "the GIF holds no image";
}

// JPEG: segments inside the file from the start marker up to the frame header, which
// gives a picture size and components a decoder can take.
const char* CheckJpeg(PictureBytes& file) {
    ByteCursor c(file, 2);
    for (;;) {
        uint8_t marker = c.U8();
        if (!c.Ok()) return "the JPEG ends before its frame header";
        if (marker != 0xFF) return "the JPEG's segments are out of step";
        // Extra 0xFF bytes may fill the space before a marker; the loop leaves the first other
        // byte in `marker`.
        while ((marker = c.U8()) == 0xFF && c.Ok()) {
        }
        if (!c.Ok()) return "the JPEG ends before its frame header";
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return "the JPEG has no frame header before its data";
        // A segment's length includes its own two bytes, so the later skip starts from here and
        // not from behind the length.
        const uint64_t start = c.Position();
        const uint16_t length = c.U16BE();
        if (!c.Ok() || length < 2) return "a JPEG segment has an impossible length";
        // C4, C8 and CC lie in the range of the frame markers but do not start a frame; they are
        // skipped like other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const uint8_t precision = c.U8();
            const uint16_t height = c.U16BE(), width = c.U16BE();
            const uint8_t components = c.U8();
            if (!c.Ok()) return "the JPEG frame header is cut short";
            if (precision != 8 && precision != 12) return "the JPEG has an unknown precision";
            if (const char* why = CheckSize(width, height)) return why;
            // The length covers 8 fixed bytes and 3 for each component, so three components need
            // exactly 17.
            if (components < 1 || components > 4 || length != 8 + 3 * components)
                return "the JPEG frame header does not fit its components";
            for (int i = 0; i < components; ++i) {
                c.U8();
                const uint8_t sampling = c.U8(), table = c.U8();
                // The two halves of the byte are separate factors, each 1 to 4: 0x21 is 2 and 1.
                if ((sampling >> 4) < 1 || (sampling >> 4) > 4 || (sampling & 15) < 1 || (sampling & 15) > 4 ||
                    table > 3)
                    return "a JPEG component has impossible sampling";
            }
            if (!c.Ok()) return "the JPEG frame header is cut short";
            return nullptr;
        }
        c.SeekTo(start);
        c.Skip(length);
        if (!c.Ok()) return "a JPEG segment runs past the end of the file";
    }
}

// TIFF: the first directory inside the file, every value it points at inside the file too,
// with a picture size and sample layout a decoder can take.
const char* CheckTiff(PictureBytes& file, bool bigEndian) {
    // Bytes per value, indexed by the entry's type; index 0 is never used, as the loop skips type
    // 0.
    static const uint8_t kTypeSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const uint64_t size = file.Size();
    ByteCursor c(file, 4);
    const uint32_t directory = c.U32(bigEndian);
    if (!c.Ok() || directory < 8 || directory >= size) return "the TIFF directory lies outside the file";
    c.SeekTo(directory);
    const uint16_t entries = c.U16(bigEndian);
    if (!c.Ok() || entries == 0) return "the TIFF directory is empty";
    // Two bytes of count, then 12 an entry: 10 entries at offset 8 end at 130.
    if (uint64_t{directory} + 2 + 12u * entries > size) return "the TIFF directory runs past the end of the file";
    // -1 marks a size that was not given. Samples and bits start at 1, which stands when their
    // tags are absent or not stored inline.
    int64_t width = -1, height = -1, samples = 1, bits = 1;
    for (int i = 0; i < entries; ++i) {
        // Each entry is sought afresh because the previous one may have left the cursor anywhere
        // within its 12 bytes.
        c.SeekTo(directory + 2 + 12u * i);
        const uint16_t tag = c.U16(bigEndian), type = c.U16(bigEndian);
        const uint32_t count = c.U32(bigEndian);
        const uint64_t valueAt = c.Position();
        if (!c.Ok()) return "the TIFF directory is cut short";
        if (type == 0 || type >= sizeof kTypeSize) continue;  // readers skip unknown types
        const uint64_t bytes = uint64_t{count} * kTypeSize[type];
        // Up to 4 bytes sit in the entry itself; anything longer is replaced by an offset. Three
        // 16-bit depths take 6 bytes, so their range is checked but `bits` keeps its earlier
        // value.
        if (bytes > 4) {
            const uint32_t at = c.U32(bigEndian);
            if (uint64_t{at} > size || bytes > size - at) return "a TIFF value lies outside the file";
        }
        if (count == 0 || bytes > 4 || (type != 3 && type != 4)) continue;  // the first value, when inline
        c.SeekTo(valueAt);
        const int64_t value = type == 3 ? c.U16(bigEndian) : c.U32(bigEndian);
        switch (tag) {
            case 256: width = value; break;
            case 257: height = value; break;
            case 258: bits = value; break;
            case 277: samples = value; break;
            default: break;
        }
    }
    // Values are read unsigned, so a negative one can only mean a missing tag; a stored zero is
    // left to CheckSize.
    if (width < 0 || height < 0) return "the TIFF gives no picture size";
    if (const char* why = CheckSize(width, height)) return why;
    if (samples < 1 || samples > 8 || bits < 1 || bits > 32) return "the TIFF has an impossible sample layout";
    return nullptr;
}

// Placeable WMF: its bounds and units, the metafile header, then records inside the file up
// to the end record.
const char* CheckWmf(PictureBytes& file) {
    ByteCursor c(file, 6);
    // Bounds are signed and may run in either direction, so only equal edges count as no size.
    const int16_t left = static_cast<int16_t>(c.U16LE()), top = static_cast<int16_t>(c.U16LE());
    const int16_t right = static_cast<int16_t>(c.U16LE()), bottom = static_cast<int16_t>(c.U16LE());
    const uint16_t inch = c.U16LE();
    c.SeekTo(22);
    const uint16_t type = c.U16LE(), headerWords = c.U16LE(), version = c.U16LE();
    if (!c.Ok()) return "the WMF headers are cut short";
    if (right == left || bottom == top || inch == 0) return "the WMF has no size";
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return "the WMF header is not a metafile header";
    // The 22 bytes of the placeable header and the 9 words, 18 bytes, of the metafile header put
    // the first record at 40.
    c.SeekTo(22 + 18);
    for (;;) {
        const uint64_t start = c.Position();
        const uint32_t words = c.U32LE();
        const uint16_t function = c.U16LE();
        if (!c.Ok()) return "the WMF ends before its end record";
        // The size counts the record's own 4-byte size and 2-byte function, 3 words in all.
        // Smaller values are impossible, and a zero would keep the loop in place.
        if (words < 3) return "a WMF record has an impossible size";
        if (function == 0) break;
        c.SeekTo(start);
        c.Skip(uint64_t{words} * 2);
        if (!c.Ok()) return "a WMF record runs past the end of the file";
    }
    return nullptr;
}

}  // namespace

const char* CheckPictureFile(PictureBytes& file) {
    uint8_t head[8] = {};
    // A file shorter than 8 bytes is still compared with the signatures that fit its length.
    const size_t n = file.Size() < sizeof head ? static_cast<size_t>(file.Size()) : sizeof head;
    if (!file.Read(0, head, n)) return "the file cannot be read";
    // Lengths are passed because two signatures contain a NUL. Testing n keeps the zero fill of
    // `head` from completing one: a 3-byte "II*" is not taken for a TIFF.
    auto starts = [&](const char* sig, size_t len) { return n >= len && std::memcmp(head, sig, len) == 0; };
    if (starts("BM", 2)) return CheckBmp(file);
    if (starts("\x89PNG\r\n\x1a\n", 8)) return CheckPng(file);
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return CheckGif(file);
    if (starts("\xFF\xD8", 2)) return CheckJpeg(file);
    if (starts("II*\0", 4)) return CheckTiff(file, false);
    if (starts("MM\0*", 4)) return CheckTiff(file, true);
    if (starts("\xD7\xCD\xC6\x9A", 4)) return CheckWmf(file);
    return nullptr;
}

}  // namespace overlay
