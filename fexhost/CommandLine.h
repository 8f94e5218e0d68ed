// Parsing the values of fexhost's command-line options. Each parser is strict: the whole
// text must match, and numbers must be in range.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fexhost {

// The largest frame side the effects render (Panoglide's picture buffer, Keyloom's clip frames).
constexpr int32_t kMaxFrameSide = 8192;

bool ParseSize(const std::wstring& text, int32_t& width, int32_t& height);           // WxH, 1..kMaxFrameSide
bool ParseFrames(const std::wstring& text, int32_t& first, int32_t& last);           // A or A-B, A <= B
bool ParseRate(const std::wstring& text, int64_t& numerator, int64_t& denominator);  // NUM/DEN > 0
bool ParseInteger(const std::wstring& text, int64_t lo, int64_t hi, int64_t& out);
// colour:RRGGBB
bool ParseColour(const std::wstring& text, uint8_t& red, uint8_t& green, uint8_t& blue);
// The output file of one frame: the first %d, %0Nd or %Nd in the pattern becomes the frame
// number. False when the pattern holds another % sequence.
bool FramePath(const std::wstring& pattern, int32_t frame, std::wstring& out, bool& numbered);

// One option of a verb, named once: its handler takes the value (empty for a flag) and
// returns an empty text, or the error.
struct Option {
    const wchar_t* name;
    bool takesValue;
    std::function<std::string(const std::wstring& value)> apply;
};
// Applies args[first..] through the verb's option table. Returns an empty text, or the error
// ("render: unknown option --x", "render: --size needs a value", or a handler's own).
std::string ApplyOptions(const std::vector<std::wstring>& args, size_t first, const std::vector<Option>& options,
                         const std::string& verb);

}  // namespace fexhost
