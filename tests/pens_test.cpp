/*
 * Checks the pen table that BuildPens fills: two colour schemes of 40 depth steps each, every
 * pen's pixel and width against the tables below. It also checks how PenKey turns a depth and
 * scheme into a key whose high byte picks the scheme row and low byte the step, the worked values
 * of PenBlend and PenChannel, and that DestroyPens empties every entry. The fixture builds the
 * table before each test and destroys it after, so no test sees pens left by another.
 */
#include "render/pens.h"

#include <gtest/gtest.h>

#include "gfx/gdi.h"

namespace {

class PenTable : public ::testing::Test
{
protected:
    void SetUp() override { BuildPens(thePenWidth); }
    void TearDown() override { DestroyPens(); }
};

// kControl0 falls from 255 at step 0 to 80 at step 39, and kControl1 falls from 255 to 84. Scheme
// 0 takes kControl0 for red and green and kControl1 for blue; scheme 1 takes kControl1 for red.
const int kControl0[40] = {255, 246, 237, 229, 221, 213, 206, 199, 192, 185, 178, 171, 165, 159,
                           153, 148, 143, 137, 132, 128, 123, 119, 115, 111, 108, 104, 101, 98,
                           95,  93,  90,  88,  87,  85,  83,  82,  81,  80,  80,  80};
const int kControl1[40] = {255, 250, 246, 241, 237, 233, 228, 224, 220, 215, 211, 206, 202, 198,
                           193, 189, 185, 180, 176, 171, 167, 163, 158, 154, 150, 145, 141, 136,
                           132, 128, 123, 119, 115, 110, 106, 101, 97,  93,  88,  84};
// Widths for a pen width of 20: 20 at the nearest step, down to 0 for the last three.
const int kWidth20[40] = {20, 19, 18, 17, 17, 16, 15, 15, 14, 13, 13, 12, 11, 11, 10, 10, 9, 9, 8, 8,
                          7,  7,  6,  6,  5,  5,  4,  4,  3,  3,  3,  2,  2,  2,  1,  1,  1, 0, 0, 0};

TEST_F(PenTable, ColoursAndWidthsOfAllEightyPens)
{
    EXPECT_EQ(thePenWidth, 20);
    EXPECT_EQ(theLastPenKey, -1);
    for (int i = 0; i < 40; ++i) {
        const CPen* blue = thePenTable[0][i];
        const CPen* red = thePenTable[1][i];
        ASSERT_TRUE(blue && red);
        EXPECT_EQ(blue->Pixel(), PixelFromColor(RGB(kControl0[i], kControl0[i], kControl1[i]))) << i;
        EXPECT_EQ(red->Pixel(), PixelFromColor(RGB(kControl1[i], kControl0[i], kControl0[i]))) << i;
        EXPECT_EQ(blue->Width(), kWidth20[i]) << i;
        EXPECT_EQ(red->Width(), kWidth20[i]) << i;
    }
}

TEST_F(PenTable, HalfDepthInSchemeOne)
{
    // 0.5 × 40 = 20, so the key is 1 × 256 + 20 = 276. Row 1, entry 20 gives kControl1[20] = 167,
    // kControl0[20] = 123 and kWidth20[20] = 7.
    const int nKey = PenKey(0.5f, 1);
    EXPECT_EQ(nKey, 276);
    const CPen* pen = thePenTable[nKey >> 8][nKey & 0xFF];
    EXPECT_EQ(pen->Pixel(), PixelFromColor(RGB(167, 123, 123)));
    EXPECT_EQ(pen->Width(), 7);
}

// The cases fit key = scheme × 256 + the step, with step = depth × 40 truncated and capped at 39.
// For example, 0.024 gives 0.96, so step 0; 0.025 gives step 1; 1.0 gives 40, which is capped to
// 39.
TEST(PenKey, StepsStayInsideTheTable)
{
    struct
    {
        float depth;
        int color;
        int key;
    } cases[] = {
        {0.0f, 0, 0},         {0.024f, 1, 256}, {0.025f, 0, 1},
        {0.99999994f, 0, 39}, {1.0f, 0, 39}, // a depth rounded up to the far limit
        {1.0f, 1, 256 + 39},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PenKey(c.depth, c.color), c.key) << c.depth;
}

TEST(PenFormulas, WorkedValues)
{
    // a^2 + c b a: 9/16 + 3/32 exactly; 0.49 + 0.21, which rounds to the
    // double nearest 0.7.
    EXPECT_EQ(PenBlend(0.75, 0.25, 0.5), 0.65625);
    EXPECT_EQ(PenBlend(0.7, 0.3, 1.0), 0.7);
    // The blend x 175 + 80, truncated: 255 near, 80 far, 202.5 in between.
    EXPECT_EQ(PenChannel(1.0, 0.0, 0.0), 255);
    // With a = 0 the blend is 0 whatever b and c are, so only the offset of 80 is left.
    EXPECT_EQ(PenChannel(0.0, 1.0, 1.0), 80);
    EXPECT_EQ(PenChannel(0.7, 0.3, 1.0), 202);
}

// This test has no fixture, so the table's state right after DestroyPens is what gets checked:
// every entry of both rows must be null.
TEST(PenTableLife, DestroyClearsTheEntries)
{
    BuildPens(20);
    DestroyPens();
    for (const auto& row : thePenTable)
        for (const CPen* pen : row)
            EXPECT_EQ(pen, nullptr);
}

} // namespace
