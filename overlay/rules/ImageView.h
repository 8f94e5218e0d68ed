// A frame's pixel memory as plain numbers: rows of blue, green, red (and a fourth byte).
#pragma once

#include <cstdint>

namespace overlay {

struct ImageView {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;         // bytes from one stored row to the next
    int bytesPerPixel = 3;  // 3 or 4
    bool bottomUp = false;  // the first stored row is the bottom line

    // Row y counted from the top of the picture.
    uint8_t* Row(int y) const {
        const int r = bottomUp ? height - 1 - y : y;
        return pixels + static_cast<intptr_t>(r) * stride;
    }
    bool Valid() const {
        return pixels != nullptr && width > 0 && height > 0 && (bytesPerPixel == 3 || bytesPerPixel == 4);
    }
};

}  // namespace overlay
