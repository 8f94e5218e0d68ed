/*
 * Turns option texts into checked values and runs a command's option table over its arguments.
 * ParseInteger does the number work for sizes, frame ranges and rates, which Split first cuts in
 * two; colours and frame patterns are scanned by character. The parsers report failure by
 * returning false, and ApplyOptions by a text that is empty on success.
 */
#include "CommandLine.h"

#include "HostPath.h"

#include <cwchar>

namespace fexhost {

// The limit of 18 characters keeps the sum below 10^18, so v cannot overflow int64_t. A lone
// minus, a plus sign and spaces are refused, leading zeros are accepted, and out is untouched on
// failure.
bool ParseInteger(const std::wstring& text, int64_t lo, int64_t hi, int64_t& out) {
    if (text.empty() || text.size() > 18) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == L'-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        v = v * 10 + (text[i] - L'0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

namespace {
// Cuts at the first separator only. For "1x2x3" the second half is "2x3", which ParseInteger then
// refuses, as it does an empty half.
bool Split(const std::wstring& text, wchar_t sep, std::wstring& a, std::wstring& b) {
    const size_t at = text.find(sep);
    if (at == std::wstring::npos) return false;
    a = text.substr(0, at);
    b = text.substr(at + 1);
    return true;
}
}  // namespace

bool ParseSize(const std::wstring& text, int32_t& width, int32_t& height) {
    std::wstring a, b;
    int64_t w, h;
    if (!Split(text, L'x', a, b) || !ParseInteger(a, 1, kMaxFrameSide, w) || !ParseInteger(b, 1, kMaxFrameSide, h))
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// "10-12" gives 10 and 12, "7" gives 7 and 7, and "12-10" fails. "-5" splits into an empty half
// and fails too, so negative frames cannot be given.
bool ParseFrames(const std::wstring& text, int32_t& first, int32_t& last) {
    constexpr int64_t kMax = 10000000;
    std::wstring a, b;
    int64_t f, l;
    if (Split(text, L'-', a, b)) {
        if (!ParseInteger(a, 0, kMax, f) || !ParseInteger(b, 0, kMax, l) || l < f) return false;
    } else {
        if (!ParseInteger(text, 0, kMax, f)) return false;
        l = f;
    }
    first = int32_t(f);
    last = int32_t(l);
    return true;
}

// The slash is required, so "25" fails where "25/1" passes. When only the denominator is bad,
// numerator has already been set, so callers must not use it after false.
bool ParseRate(const std::wstring& text, int64_t& numerator, int64_t& denominator) {
    std::wstring a, b;
    return Split(text, L'/', a, b) && ParseInteger(a, 1, 1000000000, numerator) &&
           ParseInteger(b, 1, 1000000000, denominator);
}

bool ParseColour(const std::wstring& text, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const std::wstring prefix = L"colour:";
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() != prefix.size() + 6) return false;
    uint8_t v[3];
    for (int i = 0; i < 3; ++i) {
        int byte = 0;
        for (int k = 0; k < 2; ++k) {
            const wchar_t c = text[prefix.size() + size_t(i) * 2 + size_t(k)];
            int d;
            if (c >= L'0' && c <= L'9')
                d = c - L'0';
            else if (c >= L'a' && c <= L'f')
                d = c - L'a' + 10;
            else if (c >= L'A' && c <= L'F')
                d = c - L'A' + 10;
            else
                return false;
            // Two hex digits make a byte: "80" gives 8 * 16 + 0 = 128, so colour:FF8000 is 255,
            // 128, 0.
            byte = byte * 16 + d;
        }
        v[i] = uint8_t(byte);
    }
    red = v[0];
    green = v[1];
    blue = v[2];
    return true;
}

// "out%04d.bmp" with frame 7 gives "out0007.bmp". A pattern without % is copied as it is and
// returns true with numbered false, so the caller can tell the two cases apart. There is no escape
// for a literal %.
bool FramePath(const std::wstring& pattern, int32_t frame, std::wstring& out, bool& numbered) {
    numbered = false;
    out.clear();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != L'%') {
            out += pattern[i];
            continue;
        }
        size_t j = i + 1;
        const bool zero = j < pattern.size() && pattern[j] == L'0';
        if (zero) ++j;
        int width = 0;
        // Stopping at 100 keeps width from overflowing on a long run of digits; widths above 20
        // are refused below.
        while (j < pattern.size() && pattern[j] >= L'0' && pattern[j] <= L'9' && width < 100)
            width = width * 10 + (pattern[j++] - L'0');
        if (j >= pattern.size() || pattern[j] != L'd' || numbered || width > 20) return false;
        std::wstring digits = std::to_wstring(frame);
        while (int(digits.size()) < width) digits.insert(digits.begin(), zero ? L'0' : L' ');
        out += digits;
        numbered = true;
        i = j;
    }
    return true;
}

// Handlers run in argument order as options are met, so those before a bad option have already
// taken effect. A repeated option calls its handler again.
std::string ApplyOptions(const std::vector<std::wstring>& args, size_t first, const std::vector<Option>& options,
                         const std::string& verb) {
    for (size_t i = first; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        const Option* option = nullptr;
        for (const Option& o : options)
            if (a == o.name) option = &o;
        const std::string narrow = Utf8(a);
        if (option == nullptr) return verb + ": unknown option " + narrow;
        std::wstring value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) return verb + ": " + narrow + " needs a value";
            // The next argument is the value whatever it looks like, even if it starts with "--".
            value = args[++i];
        }
        const std::string error = option->apply(value);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace fexhost
