// The set-up the show's tests share: a scratch folder of the test's own whose settings file is
// removed first, so every show made in a test starts from the default settings, with the
// message boxes and beeps caught instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Settings.h"
#include "UserFeedback.h"

class ShowTest : public ::testing::Test {
protected:
    explicit ShowTest(const char* folder) : folder_(folder) {}

    void SetUp() override {
        std::filesystem::create_directories(folder_);
        SetSettingsFolder(folder_.c_str());
        std::remove(SettingsFilePath());
        ReadSettingsFile();
        messages.clear();
        beeps = 0;
        oldBox_ = SetMessageBoxFunction([](const std::string& text) { messages.push_back(text); });
        oldBeep_ = SetBeepFunction([] { ++beeps; });
    }
    void TearDown() override {
        SetBeepFunction(oldBeep_);
        SetMessageBoxFunction(oldBox_);
        SetSettingsFolder("");
    }

    // The texts the boxes would have shown, and the beeps, since the test began.
    inline static std::vector<std::string> messages;
    inline static int beeps = 0;

private:
    std::string folder_;
    MessageBoxFunction oldBox_ = nullptr;
    BeepFunction oldBeep_ = nullptr;
};
