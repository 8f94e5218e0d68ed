// The stage's camera path drawn on a device context.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CameraPathDraw.h"
#include "Win32Layer.h"
#include "KeyFrame.h"
#include "Motion.h"

namespace {

KeyFrame Key(int time, float x) {
    KeyFrame k{};
    k.time = time;
    k.x = x;
    return k;
}

TEST(CameraPathTest, DrawsThePathInItsColourAndRedKeyMarks) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 100;
    info.bmiHeader.biHeight = -100;  // top-down, so row y is line y
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto pixel = [&](int x, int y) { return static_cast<uint32_t*>(bits)[y * 100 + x] & 0xffffff; };
    std::vector<KeyFrame> keys = {Key(0, 20), Key(30, 80)};
    keys[0].y = keys[1].y = 50;
    SetDrawingSurface(FromHdc(dc));
    DrawCameraPath(2, keys.data(), kEaseNone | kNoCurvesFlag, RGB(0, 255, 0), 1, 1.0, 0, 0);
    SetDrawingSurface(nullptr);
    GdiFlush();
    EXPECT_EQ(pixel(50, 50), 0x00ff00u);  // the line (DIB pixels are blue-green-red)
    EXPECT_EQ(pixel(50, 40), 0u);
    int red = 0;
    for (int y = 46; y < 54; ++y)
        for (int x = 16; x < 24; ++x) red += pixel(x, y) == 0xff0000u;
    EXPECT_GT(red, 4);             // the key mark, a ring around the key
    EXPECT_EQ(pixel(20, 44), 0u);  // and nothing beyond its 6 × 6 box
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
