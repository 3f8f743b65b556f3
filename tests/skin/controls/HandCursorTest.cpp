// The built-in hand cursor's AND and XOR planes: bit order, the fingertip at
// the hotspot, and a white fill closed in by a black outline.
#include "skin/controls/HandCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The enumerator order matters: Row uses it as an index into ".#o!", so Transparent prints '.',
// Black '#', White 'o' and Inverted '!'.
enum Pixel { Transparent, Black, White, Inverted };

// Each row takes 4 bytes, so a row is 32 pixels wide. For example, (6, 0) reads byte 0, bit 1. A
// set AND bit keeps the screen, and the XOR bit then inverts it. A clear AND bit paints the XOR
// bit: 1 is white, 0 is black.
Pixel At(int x, int y) {
    const int byte = y * 4 + x / 8;
    const int bit = 7 - x % 8;  // most significant bit is the leftmost pixel
    const bool andBit = (kHandCursorAndPlane[byte] >> bit) & 1;
    const bool xorBit = (kHandCursorXorPlane[byte] >> bit) & 1;
    if (andBit) return xorBit ? Inverted : Transparent;
    return xorBit ? White : Black;
}

std::string Row(int y) {
    std::string s;
    for (int x = 0; x < kHandCursorWidth; ++x) s += ".#o!"[At(x, y)];
    return s;
}

TEST(HandCursor, SizeAndHotspot) {
    // 128 bytes are 32 rows of 4 bytes each.
    EXPECT_EQ(kHandCursorPlaneBytes, 128);
    EXPECT_EQ(kHandCursorHotspotX, 6);
    EXPECT_EQ(kHandCursorHotspotY, 0);
    // Row 0 is "......##", so column 6 is the first black pixel of the fingertip.
    EXPECT_EQ(At(kHandCursorHotspotX, kHandCursorHotspotY), Black) << "the fingertip is the hotspot";
}

TEST(HandCursor, ChosenRows) {
    const struct {
        int y;
        const char* pixels;  // . transparent, # black, o white
    } cases[] = {
        {0, "......##........................"},  {1, ".....#oo#......................."},
        {6, ".....#oo#oo###.................."},  {10, ".#oo##oooooooo#oo#.............."},
        {21, "......##########................"}, {22, "................................"},
        {31, "................................"},
    };
    // Whole rows are compared, so a failure shows every pixel of the row at once.
    for (const auto& c : cases) EXPECT_EQ(Row(c.y), c.pixels) << "row " << c.y;
}

TEST(HandCursor, NoInvertedPixelsAndEmptyBottomRows) {
    for (int y = 0; y < kHandCursorHeight; ++y)
        for (int x = 0; x < kHandCursorWidth; ++x) {
            EXPECT_NE(At(x, y), Inverted) << x << ", " << y;
            // The hand ends at row 21, the bottom of the outline, so rows 22 to 31 must stay
            // transparent.
            if (y >= 22) {
                EXPECT_EQ(At(x, y), Transparent) << x << ", " << y;
            }
        }
}

TEST(HandCursor, WhiteFillIsClosedInByTheOutline) {
    // Flood the transparent area from the edges; it must never reach white.
    std::vector<int> seen(static_cast<std::size_t>(kHandCursorWidth) * kHandCursorHeight, 0);
    std::vector<std::pair<int, int>> stack;
    // Every border pixel becomes a seed. Seeds outside the image are dropped by the bounds check
    // below.
    for (int i = 0; i < kHandCursorWidth; ++i) {
        stack.push_back({i, 0});
        stack.push_back({i, kHandCursorHeight - 1});
        stack.push_back({0, i});
        stack.push_back({kHandCursorWidth - 1, i});
    }
    int whiteReached = 0, whiteCount = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < 0 || y < 0 || x >= kHandCursorWidth || y >= kHandCursorHeight) continue;
        int& s = seen[static_cast<std::size_t>(y) * kHandCursorWidth + static_cast<std::size_t>(x)];
        // Marking a pixel as seen before spreading from it means no pixel is pushed again, so the
        // loop ends.
        if (s) continue;
        s = 1;
        const Pixel p = At(x, y);
        // A white pixel is counted when reached but is not spread from. Black and white pixels
        // both stop the flood, so only transparent pixels carry it.
        if (p == White) ++whiteReached;
        if (p != Transparent) continue;
        stack.push_back({x + 1, y});
        stack.push_back({x - 1, y});
        stack.push_back({x, y + 1});
        stack.push_back({x, y - 1});
    }
    for (int y = 0; y < kHandCursorHeight; ++y)
        for (int x = 0; x < kHandCursorWidth; ++x) whiteCount += At(x, y) == White;
    EXPECT_EQ(whiteReached, 0);
    // Requiring more than 100 white pixels makes an empty or outline-only cursor fail, even though
    // nothing white was reached.
    EXPECT_GT(whiteCount, 100) << "a filled hand";
}

TEST(HandCursor, EveryBlackPixelBordersTheFill) {
    // The outline only: a black pixel with no white one among its eight
    // neighbours is a stray dot beside the hand.
    for (int y = 0; y < kHandCursorHeight; ++y) {
        for (int x = 0; x < kHandCursorWidth; ++x) {
            if (At(x, y) != Black) continue;
            bool bordersFill = false;
            // The offset (0, 0) is the pixel itself, which is black, so it never counts as fill.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kHandCursorWidth && ny < kHandCursorHeight && At(nx, ny) == White) {
                        bordersFill = true;
                    }
                }
            }
            EXPECT_TRUE(bordersFill) << x << ", " << y;
        }
    }
}

}  // namespace
