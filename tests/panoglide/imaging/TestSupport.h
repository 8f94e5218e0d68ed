// Helpers shared by the imaging tests: captured message boxes, a scratch folder, pixel
// access by image coordinates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteCursor.h"
#include "CDib.h"
#include "PictureFixtures.h"

// Replaces the message box while alive and keeps every text shown.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    const std::vector<std::string>& Texts() const;
};

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string File(const std::string& name) const;
    void Write(const std::string& name, const Bytes& bytes) const;
    Bytes ReadBack(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Blue, green, red (and alpha) of the pixel at x, y with y counted from the top line.
Colour PixelAt(const CDib& picture, int x, int yFromTop);
// 8 bits: the red value as index; 16 bits: packed 5-5-5.
void SetPixel(CDib& picture, int x, int yFromTop, Colour c);

// Reads bytes through ReadFrom as if from a file of that name.
int ReadBytes(CDib& picture, const Bytes& bytes, const char* path = "");
// Reads bytes with one reader alone, as ReadFrom hands a file to it (before any other
// decoder has a go at a file it refuses).
using PictureReader = int (*)(CDib& picture, ByteCursor& file);
int ReadBytesWith(PictureReader reader, CDib& picture, const Bytes& bytes);

// Path of a committed fixture file.
std::string FixturePath(const std::string& name);

#include <gtest/gtest.h>

// Whether every pixel shows PatternColour the right way up (alpha too when asked).
::testing::AssertionResult MatchesPattern(const CDib& picture, bool withAlpha = false);
