#!/usr/bin/env python3
"""Makes the mutated inputs of the module-level fuzzing: one effect record (or show file) and
the picture or clip it names, for Keyloom, Plateon or Panoglide.

A case depends only on the module, the seed files and the case's seed text, so a case can
be made again from the seed written beside its reproducer:

    fuzz_mutate.py MODULE SEED_DIR CASE_SEED OUT_DIR

writes the record and the media file into OUT_DIR and prints the render arguments and the
mutations applied. Standard library only.
"""
import os
import random
import re
import struct
import sys
import zlib

I32 = [0, 1, -1, 2, -2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 4096, 8191, 8192, 8193,
       16384, 65320, 983072, 1 << 24, 0x3FFFFFFF, 0x40000000, 1073742064, 2147483632, 0x7FFFFFFE, 0x7FFFFFFF,
       -0x80000000, -0x7FFFFFFF, 0xFFFFFFFF, 0x80000000]
I16 = [0, 1, -1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x3FFF, 0x7FFF, -0x8000, 0xFFFF, 4096, 8191, 8192, 8193, 16384]
I8 = [0, 1, 2, 3, 4, 7, 8, 15, 16, 24, 32, 64, 0x7F, 0x80, 0xF5, 0xFE, 0xFF]
FLOATS = [0.0, -0.0, 1.0, -1.0, 0.5, 1e-45, 1e-38, 0.001, 89.99, 90.0, -90.0, 180.0, 360.0, -360.0, 1e4,
          8191.0, 8192.0, 8193.0, 16777217.0, 1e9, -1e9, 1e30, -1e30, 3.4e38, -3.4e38,
          float('inf'), float('-inf'), float('nan'), 90.5, 105.5, 110.0]
WIDTHS = {1: (I8, 'B'), 2: (I16, 'H'), 4: (I32, 'I')}


class Case:
    """One fuzz case: the files to write and how to render them."""

    def __init__(self, module):
        self.module = module
        self.record = b''
        self.record_name = 'record.rec'
        self.media = b''
        self.media_name = ''
        self.media_kind = ''
        self.args = []
        self.steps = []
        self.path_intact = True   # the record's path is the media file's, as written

    def note(self, text):
        self.steps.append(text)


# ---------------------------------------------------------------- value helpers

def interesting(r, width, old=None):
    values, _ = WIDTHS[width]
    if old is not None and r.random() < 0.35:
        delta = r.choice([1, -1, 2, -2, 16, -16, old, -old, 1 << (8 * width - 1)])
        return (old + delta) & ((1 << (8 * width)) - 1)
    return r.choice(values) & ((1 << (8 * width)) - 1)


def get_field(data, off, width, big=False):
    if off < 0 or off + width > len(data):
        return None
    _, code = WIDTHS[width]
    return struct.unpack_from(('>' if big else '<') + code, data, off)[0]


def set_field(data, off, width, value, big=False):
    if off < 0 or off + width > len(data):
        return False
    _, code = WIDTHS[width]
    struct.pack_into(('>' if big else '<') + code, data, off, value & ((1 << (8 * width)) - 1))
    return True


def mutate_field(r, case, data, off, width, name, big=False):
    old = get_field(data, off, width, big)
    if old is None:
        return False
    new = interesting(r, width, old)
    set_field(data, off, width, new, big)
    case.note('%s @%d: %d -> %d' % (name, off, old, new))
    return True


# ---------------------------------------------------------------- generic byte mutations

def flip_bits(r, case, data, lo=0, hi=None):
    hi = len(data) if hi is None else hi
    if hi <= lo:
        return
    n = r.choice([1, 1, 1, 2, 4, 8])
    spots = []
    for _ in range(n):
        i = r.randrange(lo, hi)
        bit = r.randrange(8)
        data[i] ^= 1 << bit
        spots.append('%d.%d' % (i, bit))
    case.note('bit flips at ' + ','.join(spots))


def random_bytes(r, case, data, lo=0, hi=None):
    hi = len(data) if hi is None else hi
    if hi <= lo:
        return
    for _ in range(r.randint(1, 4)):
        i = r.randrange(lo, hi)
        data[i] = r.randrange(256)
    case.note('random bytes in %d..%d' % (lo, hi))


def interesting_at(r, case, data, lo=0, hi=None):
    hi = len(data) if hi is None else hi
    width = r.choice([1, 2, 4])
    if hi - width <= lo:
        return
    mutate_field(r, case, data, r.randrange(lo, hi - width), width, 'value%d' % (8 * width),
                 big=r.random() < 0.2)


def truncate(r, case, data, lo=0):
    if len(data) <= lo + 1:
        return data
    cut = r.choice([r.randrange(lo, len(data)), len(data) - r.randint(1, min(64, len(data) - lo))])
    case.note('cut to %d of %d bytes' % (cut, len(data)))
    return data[:cut]


def block_edit(r, case, data, lo=0):
    if len(data) < lo + 4:
        return data
    a = r.randrange(lo, len(data))
    n = min(r.choice([1, 2, 4, 16, 256]), len(data) - a)
    what = r.choice(['delete', 'duplicate', 'insert'])
    case.note('%s %d bytes at %d' % (what, n, a))
    if what == 'delete':
        return data[:a] + data[a + n:]
    if what == 'duplicate':
        return data[:a + n] + data[a:a + n] + data[a + n:]
    return data[:a] + bytes(r.choice([0, 0xFF, r.randrange(256)]) for _ in range(n)) + data[a:]


def splice(r, case, data, other, lo=0):
    if len(data) < lo + 2 or len(other) < 2:
        return data
    a = r.randrange(lo + 1, len(data))
    b = r.randrange(1, len(other))
    case.note('splice: first %d bytes + another seed from %d' % (a, b))
    return data[:a] + other[b:]


def generic(r, case, data, other, keep=0):
    """One unstructured mutation; the first KEEP bytes (a signature) are left alone."""
    op = r.randrange(7)
    if op == 0:
        flip_bits(r, case, data, keep)
    elif op == 1:
        random_bytes(r, case, data, keep)
    elif op == 2:
        interesting_at(r, case, data, keep)
    elif op == 3:
        data = truncate(r, case, data, keep)
    elif op == 4:
        data = block_edit(r, case, data, keep)
    elif op == 5 and other is not None:
        data = splice(r, case, data, other, keep)
    else:
        interesting_at(r, case, data, keep, min(len(data), 512))
    return bytearray(data)


# ---------------------------------------------------------------- RIFF / AVI

def riff_chunks(data):
    """(header offset, id, size, data offset, list type or None) of every chunk, lists included."""
    out = []

    def walk(pos, end, depth):
        while pos + 8 <= end and depth < 6 and len(out) < 4000:
            cid = bytes(data[pos:pos + 4])
            size = struct.unpack_from('<I', data, pos + 4)[0]
            body = pos + 8
            if cid in (b'RIFF', b'LIST') and body + 4 <= end:
                out.append((pos, cid, size, body, bytes(data[body:body + 4])))
                walk(body + 4, min(end, body + size), depth + 1)
            else:
                out.append((pos, cid, size, body, None))
            pos = body + size + (size & 1)
    walk(0, len(data), 0)
    return out


AVIH = [(0, 4, 'avih.usPerFrame'), (4, 4, 'avih.maxBytesPerSec'), (12, 4, 'avih.flags'),
        (16, 4, 'avih.totalFrames'), (20, 4, 'avih.initialFrames'), (24, 4, 'avih.streams'),
        (28, 4, 'avih.suggestedBuffer'), (32, 4, 'avih.width'), (36, 4, 'avih.height')]
STRH = [(0, 4, 'strh.type'), (4, 4, 'strh.handler'), (8, 4, 'strh.flags'), (12, 2, 'strh.priority'),
        (16, 4, 'strh.initialFrames'), (20, 4, 'strh.scale'), (24, 4, 'strh.rate'), (28, 4, 'strh.start'),
        (32, 4, 'strh.length'), (36, 4, 'strh.suggestedBuffer'), (40, 4, 'strh.quality'),
        (44, 4, 'strh.sampleSize'), (48, 2, 'strh.frame.left'), (50, 2, 'strh.frame.top'),
        (52, 2, 'strh.frame.right'), (54, 2, 'strh.frame.bottom')]
STRF = [(0, 4, 'strf.size'), (4, 4, 'strf.width'), (8, 4, 'strf.height'), (12, 2, 'strf.planes'),
        (14, 2, 'strf.bitCount'), (16, 4, 'strf.compression'), (20, 4, 'strf.sizeImage'),
        (32, 4, 'strf.clrUsed'), (36, 4, 'strf.clrImportant')]


def mutate_avi(r, case, data, other):
    chunks = riff_chunks(data)
    if not chunks:
        return generic(r, case, data, other)
    by_id = {}
    for c in chunks:
        by_id.setdefault(c[1], []).append(c)
    op = r.randrange(9)
    if op <= 2:
        name = r.choice([b'avih', b'strh', b'strf', b'strf'])
        table = {b'avih': AVIH, b'strh': STRH, b'strf': STRF}[name]
        if name in by_id:
            c = r.choice(by_id[name])
            off, width, label = r.choice(table)
            if name == b'strh' and label == 'strh.sampleSize' and r.random() < 0.5:
                old = get_field(data, c[3] + off, 4)
                set_field(data, c[3] + off, 4, r.choice([3840, 1, 3, 0x7FFFFFFF]))
                case.note('strh.sampleSize: %s -> %d' % (old, get_field(data, c[3] + off, 4)))
            else:
                mutate_field(r, case, data, c[3] + off, width, label)
            return data
    if op == 3:
        c = r.choice(chunks)
        mutate_field(r, case, data, c[0] + 4, 4, 'size of %s' % c[1].decode('latin-1'))
        return data
    if op == 4:
        c = r.choice(chunks)
        at = c[0] + r.randrange(4) if c[4] is None or r.random() < 0.5 else c[3] + r.randrange(4)
        old = data[at]
        data[at] = r.choice([0, 0x20, old ^ 0x20, old + 1 & 0xFF, r.randrange(256)])
        case.note('tag byte @%d: %02X -> %02X' % (at, old, data[at]))
        return data
    if op == 5 and b'idx1' in by_id:
        c = by_id[b'idx1'][0]
        entries = max(0, min(c[2], len(data) - c[3]) // 16)
        if entries:
            e = c[3] + 16 * r.randrange(entries)
            which = r.choice([(4, 'flags'), (8, 'offset'), (12, 'size'), (12, 'size'), (0, 'id')])
            mutate_field(r, case, data, e + which[0], 4, 'idx1 entry %s' % which[1])
            return data
    frames = [c for c in chunks if c[4] is None and c[1][2:4] in (b'dc', b'db')]
    if op == 6 and frames:
        c = r.choice(frames)
        end = min(c[3] + c[2], len(data))
        if end > c[3]:
            if r.random() < 0.5:
                i = r.randrange(c[3], end)
                bit = r.randrange(8)
                data[i] &= ~(1 << bit) & 0xFF
                case.note('cleared bit %d of frame byte %d' % (bit, i))
            else:
                flip_bits(r, case, data, c[3], end)
            return data
    if op == 7:
        c = r.choice(chunks)
        cut = max(0, c[0] + r.choice([0, 4, 8, 9, 12, c[2] // 2 + 8]))
        cut = min(cut, len(data) - 1)
        case.note('cut at chunk %s + %d (%d bytes)' % (c[1].decode('latin-1'), cut - c[0], cut))
        return data[:cut]
    if op == 8 and other is not None:
        mine = [c for c in chunks if c[4] is None and c[1] in (b'strf', b'strh', b'avih', b'idx1')]
        theirs = riff_chunks(other)
        if mine:
            c = r.choice(mine)
            same = [t for t in theirs if t[1] == c[1] and t[4] is None]
            if same:
                t = r.choice(same)
                body = other[t[3]:t[3] + min(t[2], len(other) - t[3])]
                case.note('chunk splice: %s from another seed (%d bytes for %d)' %
                          (c[1].decode('latin-1'), len(body), c[2]))
                out = data[:c[3] - 4] + struct.pack('<I', len(body)) + body + \
                    data[c[3] + c[2] + (c[2] & 1):]
                return bytearray(out)
    return generic(r, case, data, other, 12)


# ---------------------------------------------------------------- MPEG-1

def start_codes(data):
    out = []
    i = data.find(b'\0\0\1')
    while i >= 0 and len(out) < 5000:
        if i + 3 < len(data):
            out.append(i)
        i = data.find(b'\0\0\1', i + 3)
    return out


def mutate_mpeg(r, case, data, other):
    codes = start_codes(data)
    if not codes:
        return generic(r, case, data, other)
    seq = [i for i in codes if data[i + 3] == 0xB3]
    op = r.randrange(7)
    if op <= 1 and seq:
        i = r.choice(seq) + 4
        choice = r.randrange(4)
        if choice == 0 and i < len(data):
            old = data[i]
            data[i] = r.choice([0xF5, 0xFF, 0x00, 0x01, 0x80, old ^ 0xFF])
            case.note('byte after sequence header code: %02X -> %02X' % (old, data[i]))
        elif choice == 1:
            mutate_field(r, case, data, i + r.randrange(4), 1, 'sequence header size/aspect byte')
        elif choice == 2:
            mutate_field(r, case, data, i + 4 + r.randrange(4), 1, 'sequence header rate/vbv byte')
        else:
            mutate_field(r, case, data, i + r.randrange(8), 2, 'sequence header field')
        return data
    if op == 2:
        i = r.choice(codes) + 3
        old = data[i]
        data[i] = r.choice([0x00, 0x01, 0xB3, 0xB5, 0xB8, 0xBA, 0xBB, 0xE0, 0xB7, r.randrange(256)])
        case.note('start code @%d: %02X -> %02X' % (i, old, data[i]))
        return data
    if op == 3:
        i = r.choice(codes)
        mutate_field(r, case, data, i + 4 + r.randrange(4), r.choice([1, 2]), 'field after start code %02X' % data[i + 3])
        return data
    if op == 4:
        i = r.choice(codes)
        cut = max(1, i + r.choice([0, 3, 4, 6, 12]))
        case.note('cut at start code %02X + %d' % (data[i + 3], cut - i))
        return data[:cut]
    if op == 5 and other is not None:
        theirs = start_codes(other)
        if theirs:
            a = r.choice(codes)
            b = r.choice(theirs)
            case.note('start-code splice: first %d bytes + another seed from %d' % (a, b))
            return bytearray(data[:a] + other[b:])
    lo = codes[0] + 4
    flip_bits(r, case, data, min(lo, len(data) - 1))
    return data


# ---------------------------------------------------------------- PNG

def png_chunks(data):
    out = []
    pos = 8
    while pos + 12 <= len(data) and len(out) < 1000:
        n = struct.unpack_from('>I', data, pos)[0]
        out.append((pos, bytes(data[pos + 4:pos + 8]), n))
        if n > len(data):
            break
        pos += 12 + n
    return out


def png_fix_crc(data, c):
    pos, _, n = c
    end = pos + 8 + n
    if end + 4 <= len(data):
        struct.pack_into('>I', data, end, zlib.crc32(bytes(data[pos + 4:end])) & 0xFFFFFFFF)


IHDR = [(0, 4, 'IHDR.width'), (4, 4, 'IHDR.height'), (8, 1, 'IHDR.bitDepth'), (9, 1, 'IHDR.colourType'),
        (10, 1, 'IHDR.compression'), (11, 1, 'IHDR.filter'), (12, 1, 'IHDR.interlace')]


def mutate_png(r, case, data, other):
    chunks = png_chunks(data)
    if not chunks:
        return generic(r, case, data, other, 8)
    fix = r.random() < 0.8
    op = r.randrange(7)
    if op <= 1:
        c = chunks[0]
        off, width, name = r.choice(IHDR)
        mutate_field(r, case, data, c[0] + 8 + off, width, name, big=True)
    elif op == 2:
        c = r.choice(chunks)
        mutate_field(r, case, data, c[0], 4, 'length of %s' % c[1].decode('latin-1'), big=True)
        fix = False
    elif op == 3:
        c = r.choice([c for c in chunks if c[2] > 0] or chunks)
        if c[2] > 0:
            flip_bits(r, case, data, c[0] + 8, min(len(data), c[0] + 8 + c[2]))
            case.note('in %s' % c[1].decode('latin-1'))
        if fix:
            png_fix_crc(data, c)
        return data
    elif op == 4:
        c = r.choice(chunks[1:] or chunks)
        end = c[0] + 12 + c[2]
        what = r.choice(['remove', 'duplicate'])
        case.note('%s chunk %s' % (what, c[1].decode('latin-1')))
        if what == 'remove':
            return data[:c[0]] + data[end:]
        return data[:end] + data[c[0]:end] + data[end:]
    elif op == 5 and other is not None:
        theirs = png_chunks(other)
        if theirs:
            c = r.choice(chunks)
            t = r.choice(theirs)
            case.note('chunk splice: %s in place of %s' % (t[1].decode('latin-1'), c[1].decode('latin-1')))
            return data[:c[0]] + other[t[0]:t[0] + 12 + t[2]] + data[c[0] + 12 + c[2]:]
    else:
        return generic(r, case, data, other, 8)
    if fix:
        png_fix_crc(data, chunks[0] if op <= 1 else r.choice(chunks))
    return data


# ---------------------------------------------------------------- BMP, Targa, GIF

BMP = [(2, 4, 'bfSize'), (10, 4, 'bfOffBits'), (14, 4, 'biSize'), (18, 4, 'biWidth'), (22, 4, 'biHeight'),
       (26, 2, 'biPlanes'), (28, 2, 'biBitCount'), (28, 2, 'biBitCount'), (30, 4, 'biCompression'),
       (34, 4, 'biSizeImage'), (46, 4, 'biClrUsed'), (50, 4, 'biClrImportant'), (54, 4, 'redMask'),
       (58, 4, 'greenMask'), (62, 4, 'blueMask'), (66, 4, 'alphaMask')]


def mutate_bmp(r, case, data, other):
    if r.random() < 0.7:
        off, width, name = r.choice(BMP)
        if name == 'biBitCount' and r.random() < 0.5:
            old = get_field(data, off, 2)
            set_field(data, off, 2, r.choice([0, 1, 2, 4, 7, 8, 15, 16, 24, 32, 48, 64]))
            case.note('biBitCount: %s -> %d' % (old, get_field(data, off, 2)))
        elif name == 'biCompression' and r.random() < 0.5:
            set_field(data, off, 4, r.choice([0, 1, 2, 3, 4, 5, 6, 11]))
            case.note('biCompression -> %d' % get_field(data, off, 4))
        else:
            mutate_field(r, case, data, off, width, name)
        return data
    return generic(r, case, data, other, 2)


TGA = [(0, 1, 'idLength'), (1, 1, 'colourMapType'), (2, 1, 'imageType'), (3, 2, 'colourMapFirst'),
       (5, 2, 'colourMapLength'), (7, 1, 'colourMapBits'), (8, 2, 'xOrigin'), (10, 2, 'yOrigin'),
       (12, 2, 'width'), (14, 2, 'height'), (16, 1, 'pixelBits'), (17, 1, 'descriptor')]


def mutate_tga(r, case, data, other):
    op = r.random()
    if op < 0.6:
        off, width, name = r.choice(TGA)
        if name == 'imageType' and r.random() < 0.6:
            set_field(data, off, 1, r.choice([0, 1, 2, 3, 9, 10, 11, 32, 33]))
            case.note('imageType -> %d' % data[2])
        elif name == 'pixelBits' and r.random() < 0.6:
            set_field(data, off, 1, r.choice([0, 1, 8, 15, 16, 24, 32, 33, 64]))
            case.note('pixelBits -> %d' % data[16])
        else:
            mutate_field(r, case, data, off, width, name)
        return data
    if op < 0.8 and len(data) > 18:
        # Packet headers and pixels of an RLE picture, or the pixels of a plain one.
        flip_bits(r, case, data, 18, min(len(data), 18 + 4096))
        return data
    return generic(r, case, data, other)


def mutate_gif(r, case, data, other):
    if len(data) < 13:
        return generic(r, case, data, other)
    op = r.randrange(6)
    if op == 0:
        off, width, name = r.choice([(6, 2, 'screen width'), (8, 2, 'screen height'), (10, 1, 'screen flags'),
                                     (11, 1, 'background index')])
        mutate_field(r, case, data, off, width, name)
        return data
    descs = [m.start() for m in re.finditer(b'\x2c', bytes(data[13:]))]
    descs = [13 + d for d in descs if 13 + d + 10 < len(data)][:50]
    if op in (1, 2) and descs:
        d = r.choice(descs)
        off, width, name = r.choice([(1, 2, 'image left'), (3, 2, 'image top'), (5, 2, 'image width'),
                                     (7, 2, 'image height'), (9, 1, 'image flags'), (10, 1, 'LZW code size')])
        mutate_field(r, case, data, d + off, width, name + ' (at a 0x2C byte)')
        return data
    if op == 3:
        flip_bits(r, case, data, 13)
        return data
    return generic(r, case, data, other, 6)


# ---------------------------------------------------------------- JPEG

def jpeg_segments(data):
    out = []
    pos = 2
    while pos + 4 <= len(data) and len(out) < 200:
        if data[pos] != 0xFF:
            break
        marker = data[pos + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            pos += 2
            continue
        if marker == 0xD9:
            break
        n = struct.unpack_from('>H', data, pos + 2)[0]
        out.append((pos, marker, n))
        pos += 2 + n
        if marker == 0xDA:
            # Entropy-coded data up to the next marker that is not a stuffed byte or a restart.
            while pos + 1 < len(data) and not (data[pos] == 0xFF and data[pos + 1] not in (0,) and
                                               not 0xD0 <= data[pos + 1] <= 0xD7):
                pos += 1
    return out


def mutate_jpeg(r, case, data, other):
    segs = jpeg_segments(data)
    if not segs:
        return generic(r, case, data, other, 2)
    op = r.randrange(8)
    sofs = [s for s in segs if s[1] in (0xC0, 0xC1, 0xC2)]
    if op <= 1 and sofs:
        s = r.choice(sofs)
        off, width, name = r.choice([(4, 1, 'SOF precision'), (5, 2, 'SOF height'), (7, 2, 'SOF width'),
                                     (9, 1, 'SOF components'), (11, 1, 'SOF sampling'), (12, 1, 'SOF table')])
        mutate_field(r, case, data, s[0] + off, width, name, big=True)
        return data
    if op == 2:
        s = r.choice(segs)
        mutate_field(r, case, data, s[0] + 2, 2, 'length of marker %02X' % s[1], big=True)
        return data
    if op == 3:
        s = r.choice(segs)
        if s[2] > 2:
            flip_bits(r, case, data, s[0] + 4, min(len(data), s[0] + 2 + s[2]))
            case.note('in segment %02X' % s[1])
        return data
    if op == 4:
        s = r.choice(segs)
        old = data[s[0] + 1]
        data[s[0] + 1] = r.choice([0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xDB, 0xDA, 0xDD, 0xE0, 0xFE])
        case.note('marker %02X -> %02X' % (old, data[s[0] + 1]))
        return data
    scans = [s for s in segs if s[1] == 0xDA]
    if op == 5 and scans:
        s = r.choice(scans)
        lo = s[0] + 2 + s[2]
        if lo < len(data) - 2:
            flip_bits(r, case, data, lo, len(data) - 2)
            return data
    if op == 6:
        s = r.choice(segs)
        end = s[0] + 2 + s[2]
        what = r.choice(['remove', 'duplicate', 'cut'])
        case.note('%s segment %02X' % (what, s[1]))
        if what == 'remove':
            return data[:s[0]] + data[end:]
        if what == 'duplicate':
            return data[:end] + data[s[0]:end] + data[end:]
        return data[:min(len(data) - 1, end + r.randrange(64))]
    return generic(r, case, data, other, 2)


# ---------------------------------------------------------------- TIFF

TIFF_TAGS = [256, 257, 258, 259, 262, 273, 277, 278, 279, 284, 317, 320, 338, 339]


def tiff_entries(data):
    if len(data) < 8 or data[:2] not in (b'II', b'MM'):
        return None, []
    big = data[:2] == b'MM'
    ifd = get_field(data, 4, 4, big)
    n = get_field(data, ifd, 2, big) if ifd is not None else None
    if n is None or n > 500:
        return big, []
    out = []
    for k in range(n):
        e = ifd + 2 + 12 * k
        if e + 12 > len(data):
            break
        out.append((e, get_field(data, e, 2, big), get_field(data, e + 2, 2, big), get_field(data, e + 4, 4, big)))
    return big, out


def mutate_tiff(r, case, data, other):
    big, entries = tiff_entries(data)
    if not entries:
        return generic(r, case, data, other, 4)
    op = r.randrange(8)
    e, tag, typ, count = r.choice(entries)
    if op <= 2:
        # The value: inline short or long, or the offset of the values.
        if typ == 3 and count == 1:
            mutate_field(r, case, data, e + 8, 2, 'tag %d value' % tag, big)
        else:
            mutate_field(r, case, data, e + 8, 4, 'tag %d value/offset' % tag, big)
    elif op == 3:
        mutate_field(r, case, data, e + 4, 4, 'tag %d count' % tag, big)
    elif op == 4:
        new = r.choice([0, 1, 2, 3, 4, 5, 7, 12, 13, 255])
        set_field(data, e + 2, 2, new, big)
        case.note('tag %d type %d -> %d' % (tag, typ, new))
    elif op == 5:
        # Drop the entry (the reader's defaults then apply) or make it another tag.
        new = r.choice(TIFF_TAGS + [0, 0xFFFF])
        set_field(data, e, 2, new, big)
        case.note('tag %d -> %d' % (tag, new))
    elif op == 6:
        if r.random() < 0.5:
            mutate_field(r, case, data, 4, 4, 'IFD offset', big)
        else:
            ifd = get_field(data, 4, 4, big)
            mutate_field(r, case, data, ifd, 2, 'IFD entry count', big)
    else:
        # Out-of-line values (strip offsets and byte counts, bits per sample).
        off = get_field(data, e + 8, 4, big)
        if count > 1 and off is not None and off + 4 <= len(data):
            k = r.randrange(min(count, (len(data) - off) // 4))
            mutate_field(r, case, data, off + 4 * k, 4 if typ == 4 else 2, 'tag %d element %d' % (tag, k), big)
        else:
            return generic(r, case, data, other, 4)
    return data


# ---------------------------------------------------------------- Photoshop

def mutate_psd(r, case, data, other):
    if len(data) < 26:
        return generic(r, case, data, other)
    op = r.randrange(6)
    if op <= 2:
        off, width, name = r.choice([(4, 2, 'version'), (12, 2, 'channels'), (14, 4, 'height'), (18, 4, 'width'),
                                     (22, 2, 'depth'), (24, 2, 'mode')])
        mutate_field(r, case, data, off, width, name, big=True)
        return data
    # Section lengths: colour mode data, image resources, layers and masks; then compression.
    pos = 26
    sections = []
    for name in ('colour mode data', 'image resources', 'layer and mask'):
        n = get_field(data, pos, 4, True)
        if n is None:
            break
        sections.append((pos, name))
        pos += 4 + n
    if op == 3 and sections:
        at, name = r.choice(sections)
        mutate_field(r, case, data, at, 4, 'length of ' + name, big=True)
        return data
    if op == 4 and pos + 2 <= len(data):
        if r.random() < 0.4:
            old = get_field(data, pos, 2, True)
            set_field(data, pos, 2, r.choice([0, 1, 2, 3, 0xFFFF]), True)
            case.note('compression %s -> %d' % (old, get_field(data, pos, 2, True)))
        else:
            # The RLE row byte counts follow the compression field.
            k = r.randrange(64)
            mutate_field(r, case, data, pos + 2 + 2 * k, 2, 'row byte count %d' % k, big=True)
        return data
    return generic(r, case, data, other, 4)


MEDIA_MUTATORS = {'avi': mutate_avi, 'mpg': mutate_mpeg, 'm1v': mutate_mpeg, 'png': mutate_png,
                  'bmp': mutate_bmp, 'tga': mutate_tga, 'gif': mutate_gif, 'jpg': mutate_jpeg,
                  'tif': mutate_tiff, 'psd': mutate_psd}


def mutate_media(r, case, data, other, ext):
    data = bytearray(data)
    for _ in range(r.choice([1, 1, 1, 2, 3])):
        if len(data) < 2:
            break
        if r.random() < 0.8:
            data = bytearray(MEDIA_MUTATORS[ext](r, case, data, other))
        else:
            data = generic(r, case, data, other)
    return bytes(data)


# ---------------------------------------------------------------- records

def windows_path(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def utf16_path(text):
    raw = text.encode('utf-16-le')[:510]
    return raw + b'\0' * (512 - len(raw))


def mutate_path_field(r, case, rec, width_bytes, wide):
    """A path that is not the media file: unterminated, empty, missing, a folder, odd text."""
    case.path_intact = False
    what = r.randrange(5)
    if what == 0:
        fill = 'A' * 300
        case.note('path without terminator')
    elif what == 1:
        fill = ''
        case.note('empty path')
    elif what == 2:
        fill = 'Z:\\no\\such\\file.' + case.media_name.rsplit('.', 1)[-1]
        case.note('path to a missing file')
    elif what == 3:
        fill = 'Z:\\tmp'
        case.note('path to a folder')
    else:
        fill = r.choice(['C:', '\\\\?\\', 'CON', 'x.avi', ':', '\\\\server\\share\\a.png'])
        case.note('path %r' % fill)
    if wide:
        raw = fill.encode('utf-16-le')[:width_bytes]
    else:
        raw = fill.encode('latin-1')[:width_bytes]
    rec[:width_bytes] = raw + b'\0' * (width_bytes - len(raw)) if len(raw) < width_bytes else raw


PLACEMENT_VALUES = [0, 1, -1, 120, 180, 240, 360, 361, 1000, 65535, 65536, -360, 1 << 20, 0x7FFFFFFF,
                    -0x80000000, 2147483632, 1073742064, 0x40000000, -0x40000000]


def placement(r):
    left, top = r.randint(-40, 300), r.randint(-40, 200)
    return [left, top, left + r.randint(1, 400), top + r.randint(1, 300)]


def mutate_placement(r, case, rec):
    p = list(struct.unpack_from('<4i', rec, 512))
    for _ in range(r.choice([1, 1, 2, 4])):
        k = r.randrange(4)
        p[k] = r.choice(PLACEMENT_VALUES) if r.random() < 0.8 else p[k] + r.choice([1, -1, 1 << 30])
        p[k] = (p[k] + 0x80000000) % (1 << 32) - 0x80000000
    if r.random() < 0.15:
        p = [p[2], p[3], p[0], p[1]]
    struct.pack_into('<4i', rec, 512, *p)
    case.note('placement %d,%d,%d,%d' % tuple(p))


def overlay_common(r, case, rec):
    """Field-aware and byte mutations of a Keyloom or Plateon record; path first, then the rest."""
    ops = r.choice([1, 1, 2, 3])
    for _ in range(ops):
        x = r.random()
        if x < 0.45:
            mutate_placement(r, case, rec)
        elif x < 0.55:
            mutate_path_field(r, case, rec, 512, True)
        elif x < 0.75:
            return False   # the module's own fields
        else:
            interesting_at(r, case, rec, 512, len(rec))
    return True


# Keyloom's movie readers as its record names them (the field at 528).
AVI_FILE_READER, MEDIA_GRAPH_READER = 1, 2


def keyloom_record(r, case, path, kind):
    rec = bytearray(utf16_path(path)) + struct.pack('<4ii4B4xiiiiBB2x', *placement(r), kind,
                                                   r.choice([0, 1]), 0, 200, 0, r.randint(0, 100),
                                                   *([r.randint(0, 100)] * 2), r.randint(0, 100),
                                                   r.choice([0, 1]), r.choice([0, 1]))
    assert len(rec) == 560
    return rec


KEYLOOM_FIELDS = [(528, 4, 'kind'), (532, 1, 'keySet'), (533, 1, 'keyRed'), (536, 1, 'reserved'),
                  (540, 4, 'transparency'), (544, 4, 'toleranceAbove'), (548, 4, 'toleranceBelow'),
                  (552, 4, 'smoothing'), (556, 1, 'loop'), (557, 1, 'hold')]


def mutate_keyloom_record(r, case, rec):
    if r.random() < 0.5 and not overlay_common(r, case, rec):
        off, width, name = r.choice(KEYLOOM_FIELDS)
        mutate_field(r, case, rec, off, width, name)
    elif r.random() < 0.3:
        off, width, name = r.choice(KEYLOOM_FIELDS)
        mutate_field(r, case, rec, off, width, name)


def plateon_record(r, path):
    rec = bytearray(utf16_path(path)) + struct.pack('<4ii', *placement(r), r.choice([100, 100, r.randint(0, 100)]))
    assert len(rec) == 532
    return rec


def mutate_plateon_record(r, case, rec):
    if r.random() < 0.6 and not overlay_common(r, case, rec):
        mutate_field(r, case, rec, 528, 4, 'opacity')


# ---------------------------------------------------------------- show records

def show_key(r, w, h, time, first, frames):
    width = r.choice([w, w * 0.5, w * r.uniform(0.05, 1.5)])
    return [r.uniform(0, w), 110.0 if first else 0.0, r.uniform(0, h), width, width * 0.75,
            r.choice([0.0, 0.0, r.uniform(-60, 60)]), r.choice([0.0, 0.0, r.uniform(-60, 60)]),
            r.choice([0.0, r.uniform(-180, 180)]), r.choice([1000.0, 2040.0, 3041.0, 4000.0, 1001.0]),
            0.0, 0.0, float(frames) if first else 0.0, time, 0, r.choice([0, 0, 1])]


KEY_FMT = '12fi2h'
KEY_NAMES = ['x', 'formatVersion', 'y', 'width', 'height', 'rotX', 'rotY', 'rotZ', 'ease', 'start',
             'overlap', 'showLength', 'time', 'markerLow', 'markerHigh']


def wrap_key_ints(key):
    """A mutated time or marker wraps as the stored integer would, instead of failing to pack."""
    k = list(key)
    k[12] = (int(k[12]) + 2**31) % 2**32 - 2**31
    k[13] = (int(k[13]) + 2**15) % 2**16 - 2**15
    k[14] = (int(k[14]) + 2**15) % 2**16 - 2**15
    return k


def show_record(path, keys, trailer, sound=None, big=False, length_delta=0, key_count=None):
    e = '>' if big else '<'
    fileref = struct.pack(e + 'hi', 0, 0) + path[:256].ljust(256, b'\0')
    body = fileref + struct.pack(e + 'i', len(keys) if key_count is None else key_count)
    body += b''.join(struct.pack(e + KEY_FMT, *wrap_key_ints(k)) for k in keys)
    if sound is not None:
        body += struct.pack(e + 'hi', 0, 0) + sound[:256].ljust(256, b'\0') + struct.pack(e + 'i', 0)
    tail = struct.pack(e + 'iiihh', *trailer) + b'\0' * 4
    length = 8 + len(body) + len(tail)
    stored = (length + length_delta + (1 << 31)) % (1 << 32) - (1 << 31)
    return struct.pack(e + 'Hhi', 0x1234, 1, stored) + body + tail


def panoglide_case(r, case, path, w, h, frames):
    count = r.choice([1, 2, 2, 3, 5, 8, 64])
    times = sorted(r.sample(range(0, max(frames, count + 1)), count)) if r.random() < 0.9 else \
        [r.randint(-5, frames) for _ in range(count)]
    keys = [show_key(r, w, h, t, i == 0, frames) for i, t in enumerate(times)]
    trailer = [r.choice([0, 0xFFFFFF, r.randrange(1 << 24)]), r.choice([0, 0, 5, 10, -1, 50]),
               r.choice([0, 0, 1]), 1, r.choice([0x3232, 0x3232, 0x2040, 0x00FF])]
    raw_path = path.encode('latin-1')
    sound = None
    big = False
    length_delta = 0
    key_count = None
    ops = r.choice([0, 1, 1, 2, 3])
    for _ in range(ops):
        x = r.randrange(12)
        if x <= 3:
            k = r.randrange(len(keys))
            f = r.randrange(len(KEY_NAMES))
            if f == 12:
                keys[k][f] = r.choice(I32)
                keys[k][f] = (keys[k][f] + 0x80000000) % (1 << 32) - 0x80000000
            elif f >= 13:
                keys[k][f] = r.choice([0, 1, -1, 0x7FFF, -0x8000])
            else:
                keys[k][f] = r.choice(FLOATS)
            case.note('key %d %s = %r' % (k, KEY_NAMES[f], keys[k][f]))
        elif x == 4:
            t = r.randrange(5)
            values = [[0, -1, 0xFFFFFF, 0x7FFFFFFF, -0x80000000], [0, -1, -7, 5, 99, 100, 250, 0x7FFFFFFF,
                      -0x80000000], [0, 1, 2, 255, -1, 0x7FFFFFFF], [0, 1, 2, -1], [0, -1, 0x3232, 0x7FFF,
                      0xFF, 0xFF00 - 0x10000, 0x0101]][t]
            trailer[t] = r.choice(values)
            case.note('trailer %s = %d' % (['matteColor', 'borderPercent', 'preBlur', 'videoColors',
                                            'toneCode'][t], trailer[t]))
        elif x == 5:
            trailer[1] = r.choice([5, 10, 25, 50, 100])
            case.note('border %d%%' % trailer[1])
        elif x == 6:
            key_count = r.choice([0, -1, 1, 63, 64, 65, len(keys) + 1, len(keys) - 1, 0x7FFFFFFF, -0x80000000])
            case.note('keyCount = %d (%d keys stored)' % (key_count, len(keys)))
        elif x == 7:
            length_delta = r.choice([1, -1, -20, -21, 4, 0x10000, -0x10000, 1 << 31])
            case.note('length field %+d' % length_delta)
        elif x == 8:
            big = True
            case.note('record in reversed byte order')
        elif x == 9:
            which = r.randrange(3)
            sound = [b'Z:\\no\\sound.wav', raw_path, b'A' * 256][which]
            case.note('sound item: %s' % ['a missing file', 'the picture', 'a path without terminator'][which])
        elif x == 10:
            case.path_intact = False
            raw_path = r.choice([b'A' * 256, b'', b'Z:', b'Z:\\no\\such\\picture.bmp', b'Z:\\tmp',
                                 raw_path[:-1] + b'x'])
            case.note('picture path %r' % raw_path[:40])
        else:
            while len(keys) < 64 and r.random() < 0.9:
                keys.append(show_key(r, w, h, keys[-1][12] + r.randint(0, 3), False, frames))
            case.note('%d keys' % len(keys))
    rec = bytearray(show_record(raw_path, keys, trailer, sound, big, length_delta, key_count))
    if r.random() < 0.15:
        rec = generic(r, case, rec, None, 270)   # past the picture's path
    return bytes(rec)


# ---------------------------------------------------------------- cases

SEED_EXTS = {'keyloom': ('avi', 'mpg', 'm1v'), 'plateon': ('png', 'bmp', 'gif', 'jpg'),
             'panoglide': ('bmp', 'tga', 'tif', 'psd', 'jpg')}


def list_seeds(module, seed_dir):
    names = sorted(n for n in os.listdir(seed_dir) if n.rsplit('.', 1)[-1] in SEED_EXTS[module])
    if not names:
        raise SystemExit('no seeds for %s in %s' % (module, seed_dir))
    return names


def size_of(name):
    m = re.search(r'(\d+)x(\d+)', name)
    return (int(m.group(1)), int(m.group(2))) if m else (64, 48)


def render_args(r, case, duration_choices):
    size = r.choice(['720x480'] * 6 + ['360x240', '64x48', '721x481'])
    duration = r.choice(duration_choices)
    first = r.choice([0, 0, max(0, duration - 3), r.randrange(max(1, duration))])
    args = ['--size', size, '--frames', '%d-%d' % (first, first + 2), '--duration', str(max(duration, first + 3))]
    if r.random() < 0.25:
        args += ['--bits', '32']
    if r.random() < 0.2:
        args += ['--field', str(r.choice([0, 1, 2]))]
    if r.random() < 0.3:
        args += ['--rate', r.choice(['25/1', '30000/1001', '1/1', '1000/1'])]
    if r.random() < 0.1:
        args += ['--top-down']
    return args


def make_case(module, seed_dir, case_seed, out_dir):
    """The case for CASE_SEED; its media file is named as it will be in OUT_DIR."""
    r = random.Random('%s:%s' % (module, case_seed))
    seeds = list_seeds(module, seed_dir)
    name = r.choice(seeds)
    ext = name.rsplit('.', 1)[-1]
    data = open(os.path.join(seed_dir, name), 'rb').read()
    same = [n for n in seeds if n.rsplit('.', 1)[-1] == ext and n != name]
    other = open(os.path.join(seed_dir, r.choice(same)), 'rb').read() if same else None
    case = Case(module)
    case.media_kind = name
    case.media_name = 'input.' + ext
    case.note('seed ' + name)
    media_path = windows_path(os.path.join(out_dir, case.media_name))
    mutate_media_too = r.random() < 0.75
    if module == 'keyloom':
        kind = r.choice([AVI_FILE_READER, MEDIA_GRAPH_READER]) if ext == 'avi' else MEDIA_GRAPH_READER
        case.note('kind %d' % kind)
        rec = keyloom_record(r, case, media_path, kind)
        if not mutate_media_too or r.random() < 0.4:
            mutate_keyloom_record(r, case, rec)
        case.record = bytes(rec)
        case.args = render_args(r, case, [10, 30, 300])
    elif module == 'plateon':
        rec = plateon_record(r, media_path)
        if not mutate_media_too or r.random() < 0.4:
            mutate_plateon_record(r, case, rec)
        case.record = bytes(rec)
        case.args = render_args(r, case, [3, 30, 300])
    else:
        w, h = size_of(name)
        frames = r.choice([3, 30, 125, 1000])
        case.record_name = 'show.pgx'
        case.record = panoglide_case(r, case, media_path, w, h, frames)
        case.args = render_args(r, case, [frames])
    case.media = mutate_media(r, case, data, other, ext) if mutate_media_too else data
    if not mutate_media_too:
        case.note('picture/clip unchanged')
    return case


def write_case(case, out_dir):
    with open(os.path.join(out_dir, case.record_name), 'wb') as f:
        f.write(case.record)
    with open(os.path.join(out_dir, case.media_name), 'wb') as f:
        f.write(case.media)


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    module, seed_dir, case_seed, out_dir = argv[1].lower(), argv[2], argv[3], argv[4]
    os.makedirs(out_dir, exist_ok=True)
    case = make_case(module, seed_dir, case_seed, out_dir)
    write_case(case, out_dir)
    print('render --record %s %s' % (case.record_name, ' '.join(case.args)))
    for s in case.steps:
        print('  ' + s)


if __name__ == '__main__':
    main(sys.argv)
