#include "Settings.h"

#include "SettingsLocation.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char gAppName[64] = "Panoglide";
char gFolder[260] = "";
char gPath[400] = "";
// The whole settings text; never longer than kSettingsTextLimit characters.
char gText[kSettingsTextLimit + 1] = "";

// Values are looked at only up to this many characters before CR and LF are removed.
constexpr std::size_t kValueScanLimit = 512;

void ResetToHeader() { std::snprintf(gText, sizeof gText, "[%s]\r\n", gAppName); }

// The entry of a key is the first "key=" anywhere in the text, even mid-line.
const char* FindPattern(const char* key, std::size_t* patternLength) {
    std::string pattern = std::string(key ? key : "") + "=";
    *patternLength = pattern.size();
    return std::strstr(gText, pattern.c_str());
}

}  // namespace

void SetApplicationName(const char* name) { std::snprintf(gAppName, sizeof gAppName, "%s", name ? name : ""); }

const char* ApplicationName() { return gAppName; }

void SetSettingsFolder(const char* folder) { std::snprintf(gFolder, sizeof gFolder, "%s", folder ? folder : ""); }

const char* SettingsFilePath() {
    char folder[260];
    char separator;
    if (gFolder[0]) {
        std::snprintf(folder, sizeof folder, "%s", gFolder);
        separator = FolderSeparator();
    } else {
        separator = DefaultSettingsFolder(folder, sizeof folder);
    }
    std::snprintf(gPath, sizeof gPath, "%s%c%s.ini", folder, separator, gAppName);
    return gPath;
}

void ReadSettingsFile() {
    std::memset(gText, 0, sizeof gText);
    if (std::FILE* f = std::fopen(SettingsFilePath(), "rb")) {
        // The text ends at the first NUL or after the limit, whichever comes first.
        std::fread(gText, 1, kSettingsTextLimit, f);
        std::fclose(f);
    }
    gText[kSettingsTextLimit] = '\0';
    // A file that never mentions the application is someone else's: start afresh.
    if (!std::strstr(gText, gAppName)) ResetToHeader();
}

void WriteSettingsFile() {
    std::FILE* f = std::fopen(SettingsFilePath(), "wb");
    if (!f) return;
    std::fwrite(gText, 1, std::strlen(gText), f);
    std::fclose(f);
}

const char* SettingsText() { return gText; }

void GetSettingText(const char* key, const char* dflt, char* out, int maxChars) {
    if (!out || maxChars < 0) return;
    std::size_t patternLength = 0;
    const char* value = nullptr;
    std::size_t valueLength = 0;
    if (const char* entry = FindPattern(key, &patternLength)) {
        value = entry + patternLength;
        // A value runs up to the next CR; without one the entry counts as absent.
        if (const char* cr = std::strchr(value, '\r')) {
            valueLength = static_cast<std::size_t>(cr - value);
        } else {
            value = nullptr;
        }
    }
    if (!value) {
        value = dflt ? dflt : "";
        valueLength = std::strlen(value);
    }
    if (valueLength > static_cast<std::size_t>(maxChars)) valueLength = maxChars;
    std::memcpy(out, value, valueLength);
    out[valueLength] = '\0';
}

void SetSettingText(const char* key, const char* value) {
    // Values are single-line: CR and LF are dropped.
    std::string clean;
    if (value) {
        for (std::size_t i = 0; i < kValueScanLimit && value[i]; ++i)
            if (value[i] != '\r' && value[i] != '\n') clean += value[i];
    }
    std::size_t patternLength = 0;
    const char* entry = FindPattern(key, &patternLength);
    std::string updated;
    if (entry) {
        const char* old = entry + patternLength;
        const char* cr = std::strchr(old, '\r');
        if (!cr) return;  // an unterminated last line cannot be changed
        updated.assign(gText, static_cast<std::size_t>(old - gText));
        updated += clean;
        updated += cr;
    } else {
        updated = gText;
        updated += key ? key : "";
        updated += '=';
        updated += clean;
        updated += "\r\n";
    }
    // A full text keeps what it had: the setting keeps its old value or stays absent.
    if (updated.size() > static_cast<std::size_t>(kSettingsTextLimit)) return;
    std::memcpy(gText, updated.c_str(), updated.size() + 1);
}

int GetSettingInt(const char* key, int dflt) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", dflt);
    char text[64];
    GetSettingText(key, number, text, 63);
    // Decimal conversion as atoi does it, but saturating instead of overflowing.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void SetSettingInt(const char* key, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    SetSettingText(key, number);
}
