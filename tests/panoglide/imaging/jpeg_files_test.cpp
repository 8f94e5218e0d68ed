// JPEG files read through the picture reader with the platform's JPEG library:
// TarnwickJpeg on Windows, libjpeg-turbo elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CDib.h"
#include "TestSupport.h"

namespace {

// JPEG is lossy and decoders differ slightly, so each channel may be off by up to 12, the limit
// included.
bool Near(Colour c, int red, int green, int blue) {
    return std::abs(c.red - red) <= 12 && std::abs(c.green - green) <= 12 && std::abs(c.blue - blue) <= 12;
}

TEST(JpegFiles, BaselineAndProgressiveJpegsLoadUprightBlueFirst) {
    for (const char* name : {"quadrants.jpg", "quadrants-progressive.jpg"}) {
        // The start size equals the fixture's 16 x 16, so among the size and depth checks the bit
        // count of 24 is the one that shows a load.
        CDib picture(16, 16, 8);
        std::string path = FixturePath(name);
        ASSERT_EQ(picture.Load(MakeFileRef(path.c_str()), nullptr, true), kLoadDone) << name;
        ASSERT_EQ(picture.Width(), 16);
        ASSERT_EQ(picture.Height(), 16);
        ASSERT_EQ(picture.BitCount(), 24);
        EXPECT_TRUE(Near(PixelAt(picture, 3, 3), 255, 0, 0)) << name << ": top left red";
        EXPECT_TRUE(Near(PixelAt(picture, 12, 3), 0, 255, 0)) << name << ": top right green";
        // Four different corners tell mistakes apart: an upside-down picture would also exchange
        // green and white, while swapped red and blue would leave those two in place.
        EXPECT_TRUE(Near(PixelAt(picture, 3, 12), 0, 0, 255)) << name << ": bottom left blue";
        EXPECT_TRUE(Near(PixelAt(picture, 12, 12), 255, 255, 255)) << name << ": bottom right white";
    }
}

TEST(JpegFiles, GreyJpegsBecomeGreyPictures) {
    CDib picture(16, 16, 8);
    std::string path = FixturePath("grey-halves.jpg");
    ASSERT_EQ(picture.Load(MakeFileRef(path.c_str()), nullptr, true), kLoadDone);
    // Both samples lie well away from the middle, where compression smears the edge between the
    // halves.
    Colour left = PixelAt(picture, 2, 8), right = PixelAt(picture, 13, 8);
    EXPECT_TRUE(Near(left, 255, 255, 255)) << int(left.red) << "/" << int(left.green) << "/" << int(left.blue);
    EXPECT_TRUE(Near(right, 0, 0, 0)) << int(right.red) << "/" << int(right.green) << "/" << int(right.blue);
}

}  // namespace
