// Panoglide's preferences: one small text of key=value lines held in memory and written
// back to "<application name>.ini". Lookups are plain substring searches on that text, so
// the file's exact bytes decide what users see; see Settings.cpp for the rules.
#pragma once

#include <cstddef>

// Largest number of characters the settings text holds (the buffer adds a NUL).
constexpr int kSettingsTextLimit = 1023;

// Application name used for the header line and the file name; at most 63 characters kept.
// Start-up hands "Panoglide"; that is also the value before any call.
void SetApplicationName(const char* name);
const char* ApplicationName();

// Folder the settings file lives in. Empty (the default) means the platform's choice: the
// Windows folder on Windows ("c:" when it cannot be found), the home folder elsewhere.
// Tests point it at a scratch folder.
void SetSettingsFolder(const char* folder);
// Full path of the settings file as ReadSettingsFile and WriteSettingsFile use it.
const char* SettingsFilePath();

// Loads the text from the file; a missing or foreign file leaves only the header line.
void ReadSettingsFile();
// Writes the text to the file, byte for byte; silently does nothing when it cannot.
void WriteSettingsFile();

// The whole text as held in memory (for the writer and for inspection).
const char* SettingsText();

// Copies the value of key (or dflt when absent) into out: at most maxChars characters and a
// NUL, so out must hold maxChars + 1 bytes.
void GetSettingText(const char* key, const char* dflt, char* out, int maxChars);
void SetSettingText(const char* key, const char* value);
int GetSettingInt(const char* key, int dflt);
void SetSettingInt(const char* key, int value);
