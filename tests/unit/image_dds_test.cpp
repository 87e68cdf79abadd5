#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/dds.h"
#include "image/dxt.h"

namespace {

std::vector<uint8_t> DdsFile(uint32_t w, uint32_t h, uint32_t format, uint32_t levels) {
  std::vector<uint8_t> file = BuildDdsHeader(w, h, format, levels);
  for (uint32_t l = 0; l < levels; ++l) {
    file.resize(file.size() + TextureLevelSize(format, w, h), uint8_t(l + 1));
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  return file;
}

TEST(ImageDds, HeadersRoundTripAndDamageIsRefused) {
  const struct {
    uint32_t w, h, format, levels, level0;
  } cases[] = {{16, 16, DDS_FORMAT_DXT1, 1, 128},
               {64, 32, DDS_FORMAT_DXT3, 7, 2048},
               {16, 32, DDS_FORMAT_A8R8G8B8, 1, 2048},
               {8, 8, DDS_FORMAT_X8R8G8B8, 4, 256}};
  for (const auto& c : cases) {
    EXPECT_EQ(TextureLevelSize(c.format, c.w, c.h), c.level0);
    std::vector<uint8_t> file = DdsFile(c.w, c.h, c.format, c.levels);
    DDS_INFO info;
    ASSERT_TRUE(ParseDdsHeader(file.data(), file.size(), info)) << c.format;
    EXPECT_EQ(info.width, c.w);
    EXPECT_EQ(info.height, c.h);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.mipLevels, c.levels);
    EXPECT_EQ(info.dataOffset, 128u);
    // One byte short of the last level, a wrong magic, a size beyond the limits, an unknown
    // four-character code, more levels than the size allows.
    EXPECT_FALSE(ParseDdsHeader(file.data(), file.size() - 1, info));
    std::vector<uint8_t> bad = file;
    bad[0] = 'X';
    EXPECT_FALSE(ParseDdsHeader(bad.data(), bad.size(), info));
    bad = file;
    bad[17] = 0x80;  // width 32768 + w
    EXPECT_FALSE(ParseDdsHeader(bad.data(), bad.size(), info));
    bad = file;
    bad[8] |= 0x02;  // keep flags; mark a level count of 40
    bad[10] |= 0x02;
    bad[28] = 40;
    EXPECT_FALSE(ParseDdsHeader(bad.data(), bad.size(), info));
  }
  std::vector<uint8_t> dxt5 = DdsFile(4, 4, DDS_FORMAT_DXT1, 1);
  std::memcpy(&dxt5[84], "DXT5", 4);
  DDS_INFO info;
  EXPECT_FALSE(ParseDdsHeader(dxt5.data(), dxt5.size(), info));
  EXPECT_FALSE(ParseDdsHeader(dxt5.data(), 100, info));
}

TEST(ImageDxt, DecodesBlocksAndPixelRows) {
  // DXT1 in three-colour mode (c0 <= c1): indices 0, 1, 2 (mid-point), 3 (transparent).
  const uint8_t dxt1[8] = {0x00, 0x00, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};  // rows 0,1,2,3
  std::vector<uint8_t> bgra;
  ASSERT_TRUE(DecodeTextureToBgra(DDS_FORMAT_DXT1, dxt1, 8, 4, 4, bgra));
  ASSERT_EQ(bgra.size(), 64u);
  const uint8_t row0[16] = {0, 0, 0, 255, 255, 0, 0, 255, 127, 0, 0, 255, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bgra.data(), row0, 16), 0);
  // DXT3: explicit alpha 4 bits per texel, colour always four-colour mode; 2 x 2 crops a block.
  uint8_t dxt3[16] = {0x0F, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  ASSERT_TRUE(DecodeTextureToBgra(DDS_FORMAT_DXT3, dxt3, 16, 2, 2, bgra));
  const uint8_t expected3[16] = {0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};
  EXPECT_EQ(std::memcmp(bgra.data(), expected3, 16), 0);
  // X8R8G8B8 gets opaque alpha; a pitch below the row is refused.
  const uint8_t xrgb[8] = {1, 2, 3, 0, 4, 5, 6, 9};
  ASSERT_TRUE(DecodeTextureToBgra(DDS_FORMAT_X8R8G8B8, xrgb, 8, 2, 1, bgra));
  EXPECT_EQ(bgra[3], 255);
  EXPECT_EQ(bgra[7], 255);
  EXPECT_FALSE(DecodeTextureToBgra(DDS_FORMAT_X8R8G8B8, xrgb, 4, 2, 1, bgra));
  EXPECT_FALSE(DecodeTextureToBgra(0x35545844u, xrgb, 8, 2, 1, bgra));
}

}  // namespace
