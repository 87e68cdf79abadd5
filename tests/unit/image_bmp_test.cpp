// The image layer's bitmap reader and header writer.
#include "image/bmp.h"
#include "tests/unit/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Whatever the row order or pixel size in the file, the decoded pixels must equal the source
// picture, so a flipped image or a swapped channel fails. Compression 3 means bit fields, where
// colour masks describe the 32-bit pixel.
TEST(ImageBmpReader, ReadsSupportedLayouts) {
  struct Case {
    int w, h, bits;
    bool topDown;
    uint32_t compression;
  } cases[] = {
      {5, 3, 24, false, 0},  // rows padded from 15 to 16 bytes
      {5, 3, 24, true, 0},  {4, 2, 32, false, 0}, {3, 4, 32, true, 0},
      {2, 2, 32, false, 3}, {1, 1, 24, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " bits " << c.bits << " top-down "
                                    << c.topDown << " compression " << c.compression);
    RgbImage src = MakeNoise(c.w, c.h);
    std::vector<uint8_t> file = MakeBmp(src, c.bits, c.topDown, c.compression);
    RgbImage got;
    ASSERT_TRUE(ReadBmpFromMemory(file.data(), file.size(), &got));
    EXPECT_EQ(got.width, c.w);
    EXPECT_EQ(got.height, c.h);
    EXPECT_EQ(got.pixels, src.pixels);
  }
}

// A row of 5 pixels has 15 bytes and one of padding. The reader may demand the padding between
// rows but not after the last one.
TEST(ImageBmpReader, LastRowNeedsNoPadding) {
  RgbImage src = MakeNoise(5, 2);
  std::vector<uint8_t> file = MakeBmp(src, 24, false);
  file.pop_back();  // the final padding byte of the last row
  RgbImage got;
  ASSERT_TRUE(ReadBmpFromMemory(file.data(), file.size(), &got));
  EXPECT_EQ(got.pixels, src.pixels);
  file.pop_back();  // now a pixel byte is missing
  EXPECT_FALSE(ReadBmpFromMemory(file.data(), file.size(), &got));
}

TEST(ImageBmpReader, RefusesUnsupportedOrCorrupt) {
  // Each case damages one field of this file, so a refusal can be traced to that field. With 54
  // header bytes and 4 rows of 12 it has 102 bytes, which is why a 124-byte info header starting
  // at 14 runs past its end.
  const std::vector<uint8_t> good = MakeBmp(MakeNoise(4, 4), 24, false);
  struct Case {
    const char* what;
    size_t at;
    int width;  // 2 or 4 bytes written at 'at'
    uint32_t value;
  } cases[] = {
      {"magic", 0, 2, 0x4D42 + 1},
      {"pixel offset past the end", 10, 4, 0x7FFFFFFF},
      {"pixel offset inside the header", 10, 4, 20},
      {"core header", 14, 4, 12},
      {"header larger than the file", 14, 4, 124},
      {"zero width", 18, 4, 0},
      {"negative width", 18, 4, 0xFFFFFFFF},
      {"zero height", 22, 4, 0},
      {"most negative height", 22, 4, 0x80000000},
      {"huge picture in a small file", 18, 4, 60000},
      {"two planes", 26, 2, 2},
      {"8-bit", 28, 2, 8},
      {"16-bit", 28, 2, 16},
      {"run-length compression", 30, 4, 1},
      {"bit fields on 24-bit", 30, 4, 3},
      {"png compression", 30, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> f = good;
    if (c.width == 2)
      Put16(f, c.at, c.value);
    else
      Put32(f, c.at, c.value);
    RgbImage got;
    // A stale width shows that a failed read clears the output and does not just return false.
    got.width = 9;
    EXPECT_FALSE(ReadBmpFromMemory(f.data(), f.size(), &got));
    EXPECT_EQ(got.width, 0);
    EXPECT_TRUE(got.pixels.empty());
  }
  // Bit fields with other masks than 8-8-8.
  std::vector<uint8_t> bf = MakeBmp(MakeNoise(2, 2), 32, false, 3);
  // The masks follow the 54 header bytes, so this replaces the first one, red, with the usual
  // green mask.
  Put32(bf, 54, 0x0000FF00);
  RgbImage got;
  EXPECT_FALSE(ReadBmpFromMemory(bf.data(), bf.size(), &got));
}

// Rows of 32-bit pixels have no padding, so even the last byte is needed. A 24-bit file of this
// width would still be readable without its final padding.
TEST(ImageBmpReader, EveryTruncationFails) {
  const std::vector<uint8_t> good = MakeBmp(MakeNoise(3, 3), 32, true);
  RgbImage got;
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(ReadBmpFromMemory(good.data(), n, &got)) << n << " bytes";
  EXPECT_FALSE(ReadBmpFromMemory(nullptr, 0, &got));
}

// The header fields the reader hands out as stored; what it refuses is what no bitmap has.
TEST(ImageBmpReader, HeaderFieldsAsStored) {
  // Top-down files store a negative height. The header reader passes the sign on, so its callers
  // have to handle it.
  std::vector<uint8_t> file = MakeBmp(MakeNoise(5, 3), 24, true);
  Put32(file, 30, 1);  // run-length: refused by the pixel reader, not by the header reader
  BMP_HEADER header;
  ASSERT_TRUE(ReadBmpHeader(file.data(), file.size(), &header));
  EXPECT_EQ(header.pixelOffset, 54u);
  EXPECT_EQ(header.infoSize, 40u);
  EXPECT_EQ(header.width, 5);
  EXPECT_EQ(header.height, -3);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, 24);
  EXPECT_EQ(header.compression, 1u);
  std::vector<uint8_t> magic = file, core = file;
  magic[1] = 'X';
  Put32(core, 14, 12);  // the 12-byte core header
  // One byte short of the 14-byte file header plus the 40-byte info header.
  const std::vector<uint8_t> cut(file.begin(), file.begin() + 53);
  for (const std::vector<uint8_t>& bad : {magic, core, cut}) {
    EXPECT_FALSE(ReadBmpHeader(bad.data(), bad.size(), &header));
    // The header still holds width 5 from the good read when the loop starts, so 0 shows that a
    // refusal resets it.
    EXPECT_EQ(header.width, 0);
  }
  EXPECT_FALSE(ReadBmpHeader(nullptr, 0, &header));
}

// Written headers: size fields from the row rule (rows padded to 4 bytes), the optional fields
// as asked, and sizes that cannot be written refused.
TEST(ImageBmpWriter, Headers) {
  // The last column is the padded row length: 3 pixels of 24 bits take 9 bytes and are stored as
  // 12, while 32-bit rows never need padding.
  const struct {
    int32_t width, height;
    uint32_t bits;
    bool imageSize;
    uint32_t pixelsPerMetre;
    uint32_t row;
  } cases[] = {{3, 5, 24, false, 0, 12},
               {4, 1, 24, true, 2835, 12},
               {5, 2, 24, true, 0, 16},
               {1, 1, 32, true, 0, 4},
               {7, 3, 32, false, 2835, 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    EXPECT_EQ(BmpRowBytes(c.width, c.bits), c.row);
    BMP_HEADER_FIELDS fields;
    fields.imageSize = c.imageSize;
    fields.pixelsPerMetre = c.pixelsPerMetre;
    uint8_t h[BMP_HEADER_SIZE];
    uint32_t image = 0;
    ASSERT_TRUE(BuildBmpHeader(c.width, c.height, c.bits, fields, h, image));
    EXPECT_EQ(image, c.row * c.height);
    // Fields not set below, such as the compression at offset 30, must be zero. For 3 x 5 at 24
    // bits the image is 12 * 5 = 60 bytes and the file size field 114.
    std::vector<uint8_t> expected(54, 0);
    expected[0] = 'B';
    expected[1] = 'M';
    Put32(expected, 2, 54 + image);
    Put32(expected, 10, 54);
    Put32(expected, 14, 40);
    Put32(expected, 18, c.width);
    Put32(expected, 22, c.height);
    Put16(expected, 26, 1);
    Put16(expected, 28, c.bits);
    Put32(expected, 34, c.imageSize ? image : 0);
    Put32(expected, 38, c.pixelsPerMetre);
    Put32(expected, 42, c.pixelsPerMetre);
    EXPECT_EQ(std::vector<uint8_t>(h, h + 54), expected);
    // What the header says, the reader takes.
    std::vector<uint8_t> file(h, h + 54);
    file.resize(54 + image, 0);
    RgbImage got;
    ASSERT_TRUE(ReadBmpFromMemory(file.data(), file.size(), &got));
    EXPECT_EQ(got.width, c.width);
    EXPECT_EQ(got.height, c.height);
  }
  uint8_t h[BMP_HEADER_SIZE];
  // Starts at 7 so that the 0 expected after a refusal proves the size was cleared.
  uint32_t image = 7;
  const BMP_HEADER_FIELDS fields;
  EXPECT_FALSE(BuildBmpHeader(0, 5, 24, fields, h, image));
  EXPECT_EQ(image, 0u);
  EXPECT_FALSE(BuildBmpHeader(3, -5, 24, fields, h, image));
  EXPECT_FALSE(BuildBmpHeader(3, 5, 16, fields, h, image));
  // The image would take 196608 * 65536 bytes, which is exactly 3 * 2^32. Multiplied in 32 bits it
  // would wrap to 0 and look harmless, so the product has to be formed in a wider type.
  EXPECT_FALSE(BuildBmpHeader(65536, 65536, 24, fields, h, image));  // above 4 GB
  // 131072 * 16384 is exactly 2^31: it would fit an unsigned field but is refused as well.
  EXPECT_FALSE(BuildBmpHeader(32768, 16384, 32, fields, h, image));  // 2 GB
  // A result of 0 marks a row that is too long. 89478485 pixels make 2147483640 bits, which round
  // up to 2147483648, one past the signed 32-bit range. One pixel less makes 2147483616 bits,
  // already a multiple of 32.
  EXPECT_EQ(BmpRowBytes(0x7FFFFFFF / 24, 24), 0u);
  EXPECT_NE(BmpRowBytes(0x7FFFFFFF / 24 - 1, 24), 0u);
}

// The input has its top row first and the file its bottom row first, so bytes 5-8 must come
// straight after the 54-byte header. The single-byte checks read the low byte of little-endian
// fields, which is enough for values this small.
TEST(ImageBmpWriter, TopDownPixelsToA32BitFile) {
  const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // 1 x 2: top, bottom
  const std::vector<uint8_t> bmp = BuildBmp32File(pixels, 1, 2);
  ASSERT_EQ(bmp.size(), 62u);
  EXPECT_EQ(bmp[28], 32);
  EXPECT_EQ(bmp[34], 8);  // image size recorded
  EXPECT_EQ(bmp[38], 0);
  EXPECT_EQ(bmp[54], 5);  // bottom row first
  EXPECT_EQ(bmp[58], 1);
}
