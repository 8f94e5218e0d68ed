// Drawing a picture with GDI: the top line of the picture lands at the top of the target.
#include <windows.h>

#include <gtest/gtest.h>

#include "CDib.h"
#include "TestSupport.h"

namespace {

TEST(DrawRect, DrawsThePictureUprightAndStretched) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = -4;  // top-down target, easy to index
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // The old bitmap is kept because a bitmap still selected into a device context cannot be
    // deleted; it goes back in before the clean-up below.
    HGDIOBJ previous = SelectObject(dc, bitmap);

    CDib picture(3, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(picture, x, y, PatternColour(x, y));
    // Doubling both sides turns each source pixel into a 2 x 2 block, hence the x / 2 and y / 2 in
    // the comparison.
    picture.Draw(DibRect{0, 0, 6, 4}, dc);
    // GDI may batch its calls, so the section's memory must not be read directly before the batch
    // is flushed.
    GdiFlush();

    const uint8_t* target = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint8_t* p = target + 4 * (y * 6 + x);
            Colour want = PatternColour(x / 2, y / 2);
            EXPECT_EQ(p[2], want.red) << x << "," << y;
            EXPECT_EQ(p[1], want.green) << x << "," << y;
            EXPECT_EQ(p[0], want.blue) << x << "," << y;
        }
    }
    // Draw leaves this stretch mode set on the caller's device context.
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
