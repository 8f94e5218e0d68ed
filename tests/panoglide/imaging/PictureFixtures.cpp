/*
 * Builds small BMP, Targa, TIFF and Photoshop files in memory from a spec each. The makers append
 * header fields and pixels in file order to a ByteWriter, whose calls chain because each returns
 * the writer. Pixels come from PatternColour, so a test can work out what a reader should give
 * back without a stored picture. A spec may also describe a file that is cut short or that a
 * reader should refuse; the makers write such values as given, with few checks.
 */
#include "PictureFixtures.h"

#include <algorithm>
#include <cstring>
#include <fstream>

// Keeps only the low eight bits. The wider writers are built from this one, so a value too large
// for its field is cut, not reported.
ByteWriter& ByteWriter::u8(unsigned v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
}
ByteWriter& ByteWriter::le16(unsigned v) { return u8(v & 255).u8((v >> 8) & 255); }
ByteWriter& ByteWriter::le32(uint32_t v) { return le16(v & 0xFFFF).le16(v >> 16); }
ByteWriter& ByteWriter::be16(unsigned v) { return u8((v >> 8) & 255).u8(v & 255); }
ByteWriter& ByteWriter::be32(uint32_t v) { return be16(v >> 16).be16(v & 0xFFFF); }
ByteWriter& ByteWriter::text(const char* s) {
    bytes.insert(bytes.end(), s, s + std::strlen(s));
    return *this;
}
ByteWriter& ByteWriter::raw(const Bytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}
ByteWriter& ByteWriter::zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
}

// Red depends on x alone and green on y alone, so swapped or shifted rows and columns show up.
// Pixel (2, 1) is red 50, green 130, blue 212, alpha 57. The casts wrap at 256: red at x = 13
// would be 270 and becomes 14, so wide pictures repeat values.
Colour PatternColour(int x, int y) {
    return Colour{static_cast<uint8_t>(10 + 20 * x), static_cast<uint8_t>(100 + 30 * y),
                  static_cast<uint8_t>(200 + x + 10 * y), static_cast<uint8_t>(50 + x + 5 * y)};
}

Bytes MakeBmp(const BmpSpec& s) {
    // BMP rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and get a
    // stride of 12.
    int stride = (s.width * (s.bits / 8) + 3) & ~3;
    // A negative height goes into the header as it is, but its absolute value sets how many rows
    // are written.
    int rows = s.height < 0 ? -s.height : s.height;
    uint32_t palette = s.bits == 8 ? 1024 : 0;
    // Clamped so that headerSize - 40 further down cannot wrap round to a huge count.
    uint32_t headerSize = s.headerSize < 40 ? 40 : s.headerSize;
    uint32_t offset = 14 + headerSize + palette;
    uint32_t pixelBytes = static_cast<uint32_t>(stride * rows);
    ByteWriter w;
    // Only the size field changes for a short declaration; all rows are still written. A 4 x 4
    // picture at 24 bits has its pixels at 54 and 48 bytes of them, so the field says 78 instead
    // of 102.
    w.text("BM").le32(offset + (s.declareShortFile ? pixelBytes / 2 : pixelBytes)).le32(0).le32(offset);
    w.le32(headerSize).le32(static_cast<uint32_t>(s.width)).le32(static_cast<uint32_t>(s.height)).le16(1).le16(s.bits);
    w.le32(s.compression).le32(0).le32(2835).le32(2835).le32(0).le32(0);
    w.zeros(headerSize - 40);
    if (s.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            if (s.greyPalette) {
                // Palette entries are stored blue, green, red and an unused byte.
                w.u8(i).u8(i).u8(i).u8(0);
            } else {
                w.u8(i).u8(255 - i).u8(i / 2).u8(0);
            }
        }
    }
    for (int row = 0; row < rows; ++row) {
        int y = rows - 1 - row;  // bottom line first
        size_t start = w.bytes.size();
        for (int x = 0; x < s.width; ++x) {
            Colour c = PatternColour(x, y);
            if (s.colour) {
                const uint32_t rgb = s.colour(x, y);
                c = Colour{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                           255};
                // The 8-bit case below writes the red byte, so the index has to be moved there.
                if (s.bits == 8) c.red = c.green;
            }
            switch (s.bits) {
                case 8: w.u8(c.red); break;
                // Five bits a channel with blue lowest; the low three bits of each are lost. Pixel
                // (0, 0) with red 10, green 100, blue 200 gives 1024 + 384 + 25 = 1433.
                case 16: w.le16((c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10)); break;
                case 24: w.u8(c.blue).u8(c.green).u8(c.red); break;
                case 32: w.u8(c.blue).u8(c.green).u8(c.red).u8(c.alpha); break;
                default: w.u8(c.red); break;
            }
        }
        while (w.bytes.size() - start < static_cast<size_t>(stride)) {
            w.u8(0);
        }
    }
    return w.bytes;
}

// Writes the 18-byte header, then the id text, the colour map and the pixel rows, which Targa does
// not pad. The map entries are all zero; they take up space that a reader has to step over.
Bytes MakeTarga(const TargaSpec& s) {
    ByteWriter w;
    w.u8(s.idLength).u8(s.mapLength ? 1 : 0).u8(s.imageType).le16(0).le16(s.mapLength).u8(s.mapEntryBits);
    w.le16(0)
        .le16(0)
        .le16(static_cast<unsigned>(s.width))
        .le16(static_cast<unsigned>(s.height))
        .u8(s.depth)
        .u8(s.descriptor);
    for (int i = 0; i < s.idLength; ++i) {
        w.u8('i');
    }
    w.zeros(static_cast<size_t>(s.mapLength) * s.mapEntryBits / 8);
    bool topFirst = (s.descriptor & 0x20) != 0;
    // The cut drops the last rows in file order: the top lines of a bottom-up file, or the bottom
    // lines when the top comes first. The header still gives the full height.
    for (int row = 0; row < s.height && static_cast<size_t>(row) < s.cutRowsAfter; ++row) {
        int y = topFirst ? row : s.height - 1 - row;
        for (int x = 0; x < s.width; ++x) {
            Colour c = PatternColour(x, y);
            switch (s.depth) {
                case 8: w.u8(c.red); break;
                case 16: w.le16((c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10)); break;
                case 24: w.u8(c.blue).u8(c.green).u8(c.red); break;
                case 32: w.u8(c.blue).u8(c.green).u8(c.red).u8(c.alpha); break;
                default:
                    // Other depths get as many bytes a pixel as the depth calls for, so a 48-bit
                    // pixel is six red bytes.
                    for (int k = 0; k < s.depth / 8; ++k) w.u8(c.red);
                    break;
            }
        }
    }
    return w.bytes;
}

Bytes MakeTiff(const TiffSpec& s) {
    const bool be = s.bigEndian;
    // Pixel data first (from byte 8), then the strip table, then the directory.
    int rowsPerStrip = s.rowsPerStrip > 0 ? s.rowsPerStrip : s.height;
    size_t dataBytes = static_cast<size_t>(s.width) * s.height * s.samples;
    // Rounds up, so a last strip may be shorter: 5 rows at 2 a strip make 3 strips.
    size_t strips = rowsPerStrip > 0 ? (static_cast<size_t>(s.height) + rowsPerStrip - 1) / rowsPerStrip : 0;
    // A single offset needs no table, as it fits in the directory entry itself.
    size_t tableBytes = strips > 1 ? strips * (s.shortOffsets ? 2 : 4) : 0;
    uint32_t directoryAt =
        s.directoryAt ? s.directoryAt : static_cast<uint32_t>((8 + dataBytes + tableBytes + 1) & ~size_t(1));
    ByteWriter w;
    w.text(be ? "MM" : "II").put16(be, 42).put32(be, directoryAt);
    std::vector<uint32_t> stripStarts;
    for (int y = 0; y < s.height; ++y) {
        // rowsPerStrip is 0 only when the height is 0, and then this loop does not run, so there
        // is no division by zero.
        if (y % rowsPerStrip == 0) {
            stripStarts.push_back(static_cast<uint32_t>(w.bytes.size()));
        }
        for (int x = 0; x < s.width; ++x) {
            Colour c = PatternColour(x, y);
            const uint8_t sample[4] = {c.red, c.green, c.blue, c.alpha};
            for (int k = 0; k < s.samples; ++k) {
                w.u8(sample[k % 4]);
            }
        }
    }
    uint32_t tableAt = static_cast<uint32_t>(w.bytes.size());
    // Two SHORT offsets fit in the entry's value field, where TIFF keeps them.
    const bool inlineTable = s.shortOffsets && stripStarts.size() == 2;
    if (stripStarts.size() > 1 && !inlineTable) {
        for (uint32_t start : stripStarts) {
            // Short offsets keep only 16 bits, so each strip has to start below 65536 for the
            // table to be right.
            s.shortOffsets ? w.put16(be, start) : w.put32(be, start);
        }
    }
    if (w.bytes.size() > directoryAt) {
        return {};  // the caller placed the directory inside the data
    }
    // The check above keeps this subtraction from wrapping when the directory position was given
    // by the caller.
    w.zeros(directoryAt - w.bytes.size());

    struct Entry {
        unsigned tag, type;
        uint32_t count, value;
    };
    // TIFF wants entries in ascending tag order. The optional 277 and 278 are appended in that
    // order, and a new tag has to go in at its place.
    std::vector<Entry> entries = {
        {256, 4, 1, static_cast<uint32_t>(s.width)},
        {257, 4, 1, static_cast<uint32_t>(s.height)},
        {259, 3, 1, static_cast<uint32_t>(s.compression)},
        {273, s.shortOffsets ? 3u : 4u, static_cast<uint32_t>(stripStarts.size()),
         stripStarts.size() > 1 ? tableAt
         : stripStarts.empty()  ? 0
                                : stripStarts[0]},
    };
    if (s.writeSamples) {
        entries.push_back({277, 3, 1, static_cast<uint32_t>(s.samples)});
    }
    if (s.rowsPerStrip > 0) {
        entries.push_back({278, 3, 1, static_cast<uint32_t>(s.rowsPerStrip)});
    }
    w.put16(be, static_cast<unsigned>(entries.size()));
    for (const Entry& e : entries) {
        w.put16(be, e.tag).put16(be, e.type).put32(be, e.count);
        if (e.tag == 273 && inlineTable) {
            w.put16(be, stripStarts[0]).put16(be, stripStarts[1]);
        } else if (e.type == 3 && e.count == 1) {
            w.put16(be, e.value).put16(be, 0);  // a SHORT sits in the first half of the field
        } else {
            w.put32(be, e.value);
        }
    }
    // A zero offset to the next directory ends the chain.
    w.put32(be, 0);
    return w.bytes;
}

Bytes MakePsd(const PsdSpec& s) {
    ByteWriter w;
    w.text("8BPS").be16(1).zeros(6).be16(s.channels).be32(s.height).be32(s.width).be16(s.depth).be16(s.mode);
    if (s.mode == 2) {
        // The palette is stored as three planes of 256 bytes, all reds first, then greens, then
        // blues.
        w.be32(768);
        for (int plane = 0; plane < 3; ++plane) {
            for (int i = 0; i < 256; ++i) {
                w.u8(plane == 0 ? i : plane == 1 ? 255 - i : i / 2);
            }
        }
    } else {
        w.be32(0);
    }
    // The section has four bytes of content, so a reader that ignored its length would be four
    // bytes out from here on.
    w.be32(4).be32(0xDEADBEEF);  // image resources, skipped
    w.be32(0);                   // layer and mask information
    w.be16(s.compression);
    const int bytesPerSample = s.depth / 8;
    auto sample = [&](int channel, int x, int y) -> uint8_t {
        Colour c = PatternColour(x, y);
        const uint8_t v[4] = {c.red, c.green, c.blue, c.alpha};
        return v[channel % 4];
    };
    if (s.compression == 1) {
        // Every row packed as literal runs of at most 128 bytes.
        std::vector<Bytes> rows;
        for (int ch = 0; ch < s.channels; ++ch) {
            for (int y = 0; y < s.height; ++y) {
                Bytes raw;
                for (int x = 0; x < s.width; ++x) {
                    raw.push_back(sample(ch, x, y));
                    // Samples are big-endian, so the pattern value is the high byte and 0x5A the
                    // filler below it: red 10 at 16 bits is 0x0A5A.
                    for (int k = 1; k < bytesPerSample; ++k) raw.push_back(0x5A);
                }
                Bytes packed;
                for (size_t i = 0; i < raw.size(); i += 128) {
                    size_t n = std::min<size_t>(128, raw.size() - i);
                    // In PackBits a count byte of n - 1 announces n literal bytes. A raw row of
                    // 300 bytes becomes runs of 128, 128 and 44, with counts 127, 127 and 43, 303
                    // bytes in all.
                    packed.push_back(static_cast<uint8_t>(n - 1));
                    packed.insert(packed.end(), raw.begin() + i, raw.begin() + i + n);
                }
                rows.push_back(packed);
            }
        }
        // The lengths of all rows of all channels come before the first packed row, which is why
        // the rows are collected first.
        for (const Bytes& r : rows) w.be16(static_cast<unsigned>(r.size()));
        for (const Bytes& r : rows) w.raw(r);
    } else {
        for (int ch = 0; ch < s.channels; ++ch) {
            for (int y = 0; y < s.height; ++y) {
                for (int x = 0; x < s.width; ++x) {
                    w.u8(sample(ch, x, y));
                    for (int k = 1; k < bytesPerSample; ++k) w.u8(0x5A);
                }
            }
        }
    }
    if (s.truncate) {
        w.bytes.resize(w.bytes.size() - 2);
    }
    return w.bytes;
}

// A file that could not be opened also gives false, since the stream stays in its failed state
// through the write.
bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
