// Loading skin bitmaps and cutting regions from them by the key colour.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "skin/bitmap_region.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"
#include "skin_test_support.h"

namespace {

// Exact key colour for painting test pixels; the cut itself uses kSkinKeyColour with its
// tolerance.
const QRgb kMagenta = qRgb(255, 0, 255);

// Records a failure when no region can be made, yet returns an empty region so the calling test
// can go on.
QRegion Cut(const QImage& image) {
    const std::optional<QRegion> region =
        MakeRegionFromBitmap(image, kSkinKeyColour, kSkinKeyTolerance);
    EXPECT_TRUE(region.has_value());
    return region.value_or(QRegion());
}

// An inclusive id range that shares one size and depth. bitsPerPixel is checked against the file
// bytes, not the decoded image.
struct ResourceCase {
    int firstId, lastId, width, height, bitsPerPixel;
};

// Every bitmap the program names exists at its size and depth.
TEST(SkinResources, EveryBitmapHasItsSizeAndDepth) {
    const ResourceCase cases[] = {
        {129, 129, 393, 452, 24}, {132, 132, 320, 240, 24}, {136, 136, 300, 35, 24},
        {214, 214, 320, 240, 24}, {223, 223, 197, 49, 24},  {138, 143, 24, 24, 24},
        {144, 147, 17, 17, 24},   {151, 156, 29, 26, 24},   {148, 148, 18, 12, 8},
        {149, 150, 90, 15, 24},   {164, 164, 2, 20, 8},     {165, 165, 2, 20, 8},
        {166, 166, 1, 20, 8},     {172, 177, 61, 14, 24},   {205, 213, 120, 28, 24},
    };
    // Each range is walked id by id, so SCOPED_TRACE names the failing bitmap.
    for (const ResourceCase& c : cases) {
        for (int id = c.firstId; id <= c.lastId; ++id) {
            SCOPED_TRACE(id);
            SkinBitmap skin;
            ASSERT_TRUE(LoadSkinBitmap(skin, id));
            EXPECT_TRUE(skin.paletteMade);
            EXPECT_EQ(skin.width, c.width);
            EXPECT_EQ(skin.height, c.height);
            EXPECT_EQ(skin.image.size(), QSize(c.width, c.height));
            const QByteArray bytes = *ReadSkinBitmapResource(id);
            // After the 14-byte file header, offset 28 is the bit-count field of the BMP info
            // header.
            EXPECT_EQ(static_cast<uchar>(bytes[28]), c.bitsPerPixel);
            // Only 8-bit bitmaps carry a palette, and it must equal the decoded colour table;
            // 24-bit ones load with an empty palette.
            if (c.bitsPerPixel == 8) {
                EXPECT_FALSE(skin.palette.isEmpty());
                EXPECT_EQ(skin.palette, skin.image.colorTable());
            } else {
                EXPECT_TRUE(skin.palette.isEmpty());
            }
        }
    }
    // Main buttons are checked separately: all are 18 high, but their widths are 80 or 79.
    for (int id = kBmpFirstMainButton; id <= kBmpLastMainButton; ++id) {
        SCOPED_TRACE(id);
        SkinBitmap skin;
        ASSERT_TRUE(LoadSkinBitmap(skin, id));
        EXPECT_EQ(skin.height, 18);
        EXPECT_TRUE(skin.width == 80 || skin.width == 79);
    }
}

TEST(SkinResources, CursorsAndIconLoad) {
    EXPECT_TRUE(LoadSkinCursor(kCurDivider).has_value());
    EXPECT_TRUE(LoadSkinCursor(kCurDividerHidden).has_value());
    // A missing id gives no cursor at all.
    EXPECT_FALSE(LoadSkinCursor(skin_test::kMissingBitmapId).has_value());
    EXPECT_FALSE(LoadSkinIcon(kIconApp).isNull());
}

// Shaped pieces are cut by magenta: corners see-through, middle kept.
TEST(SkinResources, ShapedBitmapsHaveMagentaCorners) {
    for (int id : {kBmpSplash, kBmpBrowseNormal, kBmpPlayNormal, kBmpStopNormal, kBmpMuteNormal,
                   kBmpSearchButtonNormal, kBmpAddFavouriteNormal}) {
        SCOPED_TRACE(id);
        SkinBitmap skin;
        ASSERT_TRUE(LoadSkinBitmap(skin, id));
        const QRegion region = Cut(skin.image);
        EXPECT_FALSE(region.contains(QPoint(0, 0)));
        EXPECT_FALSE(region.contains(QPoint(skin.width - 1, skin.height - 1)));
        EXPECT_TRUE(region.contains(QPoint(skin.width / 2, skin.height / 2)));
        // A full bounding box shows that opaque pixels reach every edge, even though the two
        // opposite corners are cut.
        EXPECT_EQ(region.boundingRect(), QRect(0, 0, skin.width, skin.height));
    }
}

// The drawing of a bitmap at twice the size, shown on dense screens, is the same picture drawn
// with finer pixels: it is not the bitmap with each pixel doubled (which looks blocky), and
// averaged back down it is close to the bitmap. The thumb and the header's edges are redrawn
// with lines one fine pixel wide, so their averages differ by design.
TEST(SkinResources, SharpDrawingsAreTheSamePictureWithFinerPixels) {
    using Channel = int (*)(QRgb);
    // Each channel is compared on its own, so an error in one colour isn't hidden by the others.
    const Channel kChannels[] = {qRed, qGreen, qBlue};
    const struct {
        int id;
        bool sameAverage;
    } cases[] = {{kBmpMainBackground, true},
                 {kBmpPlayerBackground, true},
                 {kBmpTransportBar, true},
                 {kBmpPlayerScreen, true},
                 {kBmpSplash, true},
                 {kBmpSliderLeft, true},
                 {kBmpSliderRight, true},
                 {kBmpBrowseNormal, true},
                 {kBmpPlayNormal, true},
                 {kBmpSearchButtonNormal, true},
                 {kBmpAddFavouriteNormal, true},
                 {kBmpSliderThumb, false},
                 {kBmpHeaderLeft, false},
                 {kBmpHeaderRight, false},
                 {kBmpHeaderFill, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both images go to RGB32 so pixel() returns comparable values whatever the file's depth.
        const QImage small = QImage(SkinBitmapPath(c.id)).convertToFormat(QImage::Format_RGB32);
        const QImage sharp = QImage(QStringLiteral(":/bitmaps/%1@2x.bmp").arg(c.id))
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(small.isNull());
        // The sharp drawing must be exactly twice the size both ways, so each small pixel maps to
        // one 2 x 2 block.
        ASSERT_EQ(sharp.size(), small.size() * 2);
        int finerBlocks = 0;
        double difference = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                const QRgb block[4] = {sharp.pixel(2 * x, 2 * y), sharp.pixel(2 * x + 1, 2 * y),
                                       sharp.pixel(2 * x, 2 * y + 1),
                                       sharp.pixel(2 * x + 1, 2 * y + 1)};
                // A block with any pixel unlike its first counts as finer detail; a plainly
                // doubled bitmap would give zero such blocks.
                if (std::any_of(block + 1, block + 4, [&](QRgb p) { return p != block[0]; }))
                    ++finerBlocks;
                for (const Channel channel : kChannels) {
                    const int sum = channel(block[0]) + channel(block[1]) + channel(block[2]) +
                                    channel(block[3]);
                    // Adds the absolute gap between the block's mean and the small pixel, per
                    // channel. For example, reds 100, 100, 120, 120 against a small red of 105 add
                    // 5.
                    difference += std::abs(sum / 4.0 - channel(small.pixel(x, y)));
                }
            }
        }
        EXPECT_GT(finerBlocks, 0) << "the bitmap with each pixel doubled";
        if (c.sameAverage) {
            // Dividing by 3 channels times the pixel count gives the mean gap per channel, which
            // must stay under 5 of 255.
            EXPECT_LT(difference / (3.0 * small.width() * small.height()), 5.0);
        }
    }
}

TEST(LoadSkinBitmap, PaletteComesFromTheColourTable) {
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(1, 2, 3)});
    indexed.fill(1);
    SkinBitmap skin;
    ASSERT_TRUE(LoadSkinBitmapFromData(skin, skin_test::BmpBytes(indexed)));
    EXPECT_TRUE(skin.paletteMade);
    EXPECT_EQ(skin.width, 4);
    EXPECT_EQ(skin.height, 2);
    // Only the entries that were set are checked, so a longer palette also passes.
    ASSERT_GE(skin.palette.size(), 3);
    EXPECT_EQ(skin.palette[0], qRgb(10, 20, 30));
    EXPECT_EQ(skin.palette[1], qRgb(200, 100, 50));
}

TEST(LoadSkinBitmap, OldStyleHeaderLoadsWithoutPalette) {
    // A 2 x 1, 24-bit bitmap with the 12-byte header of the first bitmap format.
    QByteArray bytes("BM", 2);
    // BMP fields are little-endian, so these writers emit the low byte first.
    auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&bytes](quint16 v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char(v >> 8));
    };
    // File size: 14-byte file header, 12-byte core header and 8 bytes of pixels.
    u32(14 + 12 + 8);
    u32(0);
    // Pixel data starts right after both headers, at 26.
    u32(14 + 12);
    // A header size of 12 marks the core header, with 16-bit width, height, planes and bit count.
    u32(12);
    u16(2);
    u16(1);
    u16(1);
    u16(24);
    // Two 24-bit pixels take 6 bytes, padded to 8 because each row is a multiple of 4 bytes.
    bytes.append(QByteArray("\x00\x00\xff\x00\xff\x00\x00\x00", 8));  // red, green, padding
    SkinBitmap skin;
    ASSERT_TRUE(LoadSkinBitmapFromData(skin, bytes));
    EXPECT_TRUE(skin.IsLoaded());
    EXPECT_FALSE(skin.paletteMade);
    // The test expects a loaded image, yet no palette and a width left at 0.
    EXPECT_EQ(skin.width, 0);

    // Drawing needs the palette: nothing reaches the target.
    QImage target = skin_test::Filled(2, 1, qRgb(1, 1, 1));
    QPainter painter(&target);
    DrawSkinBitmap(painter, skin, QPoint(0, 0));
    painter.end();
    // The target keeps its fill, showing that DrawSkinBitmap drew nothing.
    EXPECT_EQ(target.pixel(0, 0), qRgb(1, 1, 1));
}

TEST(LoadSkinBitmap, MissingOrUnreadableResourceFails) {
    SkinBitmap skin;
    EXPECT_FALSE(LoadSkinBitmap(skin, skin_test::kMissingBitmapId));
    EXPECT_FALSE(LoadSkinBitmap(skin, skin_test::kBrokenBitmapId));
    // Both failures leave the bitmap unloaded and without a palette.
    EXPECT_FALSE(skin.IsLoaded());
    EXPECT_FALSE(skin.paletteMade);
}

TEST(LoadSkinBitmap, ColourTableRunningPastTheEndFails) {
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    indexed.fill(0);
    QByteArray bytes = skin_test::BmpBytes(indexed);
    // The colours-used field is little-endian, so its low half now reads 0x7FFF. That means at
    // least 32767 four-byte entries, far past the end of a 2 x 2 file.
    bytes[46] = char(0xFF);  // colours used: far more than the file holds
    bytes[47] = char(0x7F);
    SkinBitmap skin;
    EXPECT_FALSE(LoadSkinBitmapFromData(skin, bytes));
}

// A splash-sized bitmap with magenta corners: the region is the box of the other pixels.
TEST(MakeRegionFromBitmap, MagentaCornersAreCutAndBoxIsTheRest) {
    QImage image = skin_test::Filled(197, 49, qRgb(40, 50, 60));
    for (int y = 0; y < 4; ++y) {
        // Each corner gets a stair of 4, 3, 2 and 1 pixels over rows 0 to 3 (x < 4 - y), mirrored
        // through 196 - x and 48 - y.
        for (int x = 0; x < 4 - y; ++x) {
            image.setPixel(x, y, kMagenta);
            image.setPixel(196 - x, y, kMagenta);
            image.setPixel(x, 48 - y, kMagenta);
            image.setPixel(196 - x, 48 - y, kMagenta);
        }
    }
    const QRegion region = Cut(image);
    // The box stays whole because row 0 from x = 4 on, and the middle rows, still reach every
    // edge.
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 197, 49));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(196, 48)));
    EXPECT_TRUE(region.contains(QPoint(4, 0)));
    EXPECT_TRUE(region.contains(QPoint(98, 24)));

    // A frame of magenta rows and columns shrinks the box.
    QImage framed = skin_test::Filled(20, 10, kMagenta);
    for (int y = 2; y < 7; ++y)
        for (int x = 3; x < 15; ++x) framed.setPixel(x, y, qRgb(0, 0, 0));
    // Opaque pixels run over x 3 to 14 and y 2 to 6, so the box is 12 wide and 5 high from (3, 2).
    EXPECT_EQ(Cut(framed).boundingRect(), QRect(3, 2, 12, 5));
}

TEST(MakeRegionFromBitmap, ToleranceIsEightPerChannelInclusive) {
    struct Case {
        QRgb pixel;
        bool cut;
    };
    // A pixel is cut only if every channel is within 8 of 255, 0, 255. 250, 6, 249 is off by 5, 6,
    // 6, and 247, 8, 247 by exactly 8. A red or blue of 246, or a green of 9, is one step past.
    const Case cases[] = {
        {qRgb(255, 0, 255), true},  {qRgb(250, 6, 249), true},  {qRgb(247, 8, 247), true},
        {qRgb(246, 0, 255), false}, {qRgb(255, 9, 255), false}, {qRgb(255, 0, 246), false},
        {qRgb(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QColor(c.pixel).name().toStdString());
        // Black neighbours keep the region from being empty, so only pixel 1 decides the case.
        QImage image = skin_test::Filled(3, 1, qRgb(0, 0, 0));
        image.setPixel(1, 0, c.pixel);
        EXPECT_EQ(!Cut(image).contains(QPoint(1, 0)), c.cut);
    }
}

TEST(MakeRegionFromBitmap, AllMagentaGivesAnEmptyRegion) {
    // 252, 4, 251 is within tolerance everywhere, so every pixel is cut.
    const QRegion region = Cut(skin_test::Filled(30, 12, qRgb(252, 4, 251)));
    EXPECT_TRUE(region.isEmpty());
    EXPECT_TRUE(region.boundingRect().isEmpty());
    // A null image gives no region at all, unlike an all-cut image, which gives an empty one.
    EXPECT_FALSE(MakeRegionFromBitmap(QImage(), kSkinKeyColour, kSkinKeyTolerance).has_value());
}

// More runs than one batch holds: the batches' union is exactly the opaque pixels.
TEST(MakeRegionFromBitmap, ManyRunsAcrossBatchesGiveExactShape) {
    QImage image = skin_test::Filled(120, 90, kMagenta);
    // The pattern repeats with y % 3, making runs of 1, 2 or 3 opaque pixels between cut ones. Row
    // 0 alone has 60 single-pixel runs.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x / (1 + y % 3) + y) % 2 == 0) image.setPixel(x, y, qRgb(x, y, 0));
    const QRegion region = Cut(image);
    // More rects than one batch holds proves the cut went through several batches.
    EXPECT_GT(region.rectCount(), kRegionBatchRects);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(region.contains(QPoint(x, y)), image.pixel(x, y) != kMagenta)
                << x << "," << y;
}

}  // namespace
