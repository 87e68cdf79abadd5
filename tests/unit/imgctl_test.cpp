// The image layer's JPEG encoder, which the JPG image module writes its files with (checked
// with libjpeg as the reference decoder). The module's four file operations are tested under
// Wine.
#include "image/bmp.h"
#include "image/jpeg_encoder.h"
#include "tests/unit/image_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef KESTRUNE_HAVE_LIBJPEG
#include <jpeglib.h>
#endif

namespace {

#ifdef KESTRUNE_HAVE_LIBJPEG
// ok stays false unless the whole picture came through without an error or a warning; a quantiser
// of 0 means that the table is absent.
struct Decoded {
  bool ok = false;
  RgbImage image;
  int lumaH = 0, lumaV = 0;
  int lumaQuant0 = 0, chromaQuant0 = 0;
};

// base has to stay the first member: libjpeg hands back a pointer to it, and OnJpegError casts
// that pointer to the whole struct to reach jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg does not allow error_exit to return, and its default ends the process, so a fatal error
// jumps back into Decode instead.
void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

Decoded Decode(const std::vector<uint8_t>& jpeg) {
  Decoded d;
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  jpeg_create_decompress(&cinfo);
  // setjmp gives 0 on the first pass. After a fatal error in a later libjpeg call control comes
  // back here with 1, and the decoder is released before the failed result is returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    d.ok = false;
    return d;
  }
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(jpeg.data()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  d.lumaH = cinfo.comp_info[0].h_samp_factor;
  d.lumaV = cinfo.comp_info[0].v_samp_factor;
  d.lumaQuant0 = cinfo.quant_tbl_ptrs[0] ? cinfo.quant_tbl_ptrs[0]->quantval[0] : 0;
  d.chromaQuant0 = cinfo.quant_tbl_ptrs[1] ? cinfo.quant_tbl_ptrs[1]->quantval[0] : 0;
  // The colour space has to be set between reading the header and starting decompression. RGB
  // gives the three bytes per pixel that the buffer size and the row offsets below assume.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  d.image.width = static_cast<int>(cinfo.output_width);
  d.image.height = static_cast<int>(cinfo.output_height);
  d.image.pixels.resize(static_cast<size_t>(d.image.width) * d.image.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &d.image.pixels[static_cast<size_t>(cinfo.output_scanline) * d.image.width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // Warnings (corrupt data the decoder papered over) count as failure.
  d.ok = err.base.num_warnings == 0;
  jpeg_destroy_decompress(&cinfo);
  return d;
}

double MeanAbsError(const RgbImage& a, const RgbImage& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
  return sum / a.pixels.size();
}

// Peak signal-to-noise ratio in decibels: a mean squared error of 1 gives 10 * log10(65025), about
// 48.1. Identical pictures return 99, since the formula would divide by zero.
double Psnr(const RgbImage& a, const RgbImage& b) {
  double se = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    double d = a.pixels[i] - b.pixels[i];
    se += d * d;
  }
  double mse = se / a.pixels.size();
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

#define REQUIRE_LIBJPEG()
#else
// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body.
#define REQUIRE_LIBJPEG() GTEST_SKIP() << "libjpeg not available"
#endif

}  // namespace

TEST(ImgctlJpeg, QualityIsClamped) {
  struct Case {
    uint32_t in;
    int out;
  } cases[] = {{0, 1}, {1, 1}, {50, 50}, {100, 100}, {101, 100}, {255, 100}, {0xFFFFFFFF, 100}};
  for (const Case& c : cases) EXPECT_EQ(ClampJpegQuality(c.in), c.out) << c.in;

  RgbImage img = MakePicture(20, 20);
  std::vector<uint8_t> q0, q1, q255, q100;
  ASSERT_TRUE(EncodeJpeg(img, 0, &q0));
  ASSERT_TRUE(EncodeJpeg(img, 1, &q1));
  ASSERT_TRUE(EncodeJpeg(img, 255, &q255));
  ASSERT_TRUE(EncodeJpeg(img, 100, &q100));
  // EncodeJpeg clamps as well: an out-of-range quality gives the same bytes as the nearest allowed
  // one.
  EXPECT_EQ(q0, q1);
  EXPECT_EQ(q255, q100);
}

TEST(ImgctlJpeg, RefusesInconsistentPicture) {
  std::vector<uint8_t> out{1, 2, 3};
  RgbImage empty;
  EXPECT_FALSE(EncodeJpeg(empty, 85, &out));
  EXPECT_TRUE(out.empty());
  RgbImage shortPixels = MakePicture(4, 4);
  shortPixels.pixels.pop_back();
  EXPECT_FALSE(EncodeJpeg(shortPixels, 85, &out));
}

TEST(ImgctlJpeg, DecodesWithReferenceDecoder) {
  REQUIRE_LIBJPEG();
#ifdef KESTRUNE_HAVE_LIBJPEG
  // Sizes such as 17 x 9 leave partly filled 8 x 8 blocks at the right and bottom edges, and the
  // true size must still come back.
  const int sizes[][2] = {{1, 1}, {8, 8}, {16, 16}, {17, 9}, {37, 23}, {64, 48}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    RgbImage img = MakePicture(s[0], s[1]);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(img, 85, &jpeg));
    Decoded d = Decode(jpeg);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.image.width, s[0]);
    EXPECT_EQ(d.image.height, s[1]);
    EXPECT_EQ(d.lumaH, 1);  // 4:4:4
    EXPECT_EQ(d.lumaV, 1);
    EXPECT_LT(MeanAbsError(img, d.image), 3.0);
  }
#endif
}

TEST(ImgctlJpeg, QualityTakesEffect) {
  REQUIRE_LIBJPEG();
#ifdef KESTRUNE_HAVE_LIBJPEG
  RgbImage img = MakePicture(96, 64);
  // Luma and chroma DC quantisers of the scaled example tables (16 and 17).
  struct Case {
    // Below quality 50 the tables are scaled by 5000 / quality percent, from 50 on by 200 - 2 *
    // quality. Quality 10 gives 500%, so 16 becomes 80 and 17 becomes 85; quality 85 gives 30%,
    // and 4.8 and 5.1 both round to 5; quality 100 gives 0, raised to 1.
    uint32_t quality;
    int lumaDc, chromaDc;
  } cases[] = {{10, 80, 85}, {50, 16, 17}, {85, 5, 5}, {100, 1, 1}};
  size_t prevSize = 0;
  double prevPsnr = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(img, c.quality, &jpeg));
    Decoded d = Decode(jpeg);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.lumaQuant0, c.lumaDc);
    EXPECT_EQ(d.chromaQuant0, c.chromaDc);
    double psnr = Psnr(img, d.image);
    // Size and fidelity must both rise strictly from one case to the next, so the qualities have
    // to stay in ascending order.
    EXPECT_GT(jpeg.size(), prevSize);
    EXPECT_GT(psnr, prevPsnr);
    prevSize = jpeg.size();
    prevPsnr = psnr;
  }
  EXPECT_GT(prevPsnr, 45.0);
#endif
}

TEST(ImgctlJpeg, NoiseAtExtremeQualitiesDecodes) {
  REQUIRE_LIBJPEG();
#ifdef KESTRUNE_HAVE_LIBJPEG
  // Large coefficients and long zero runs both occur here.
  RgbImage noise = MakeNoise(48, 40);
  for (uint32_t q : {0u, 100u, 255u}) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(noise, q, &jpeg));
    Decoded d = Decode(jpeg);
    ASSERT_TRUE(d.ok) << q;
    EXPECT_EQ(d.image.width, 48);
    // Quality 0 is coded as 1, where noise is only required to decode at the right width.
    if (q >= 100) {
      EXPECT_GT(Psnr(noise, d.image), 12.0);
    }
  }
  RgbImage flat = MakePicture(33, 33);
  for (uint8_t& b : flat.pixels) b = 255;
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodeJpeg(flat, 100, &jpeg));
  Decoded d = Decode(jpeg);
  ASSERT_TRUE(d.ok);
  EXPECT_LT(MeanAbsError(flat, d.image), 1.0);
#endif
}
