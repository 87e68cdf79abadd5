// The JPG image module: BMP reader, JPEG encoder (checked with libjpeg as the
// reference decoder). The four file operations are tested under Wine.
#include "imgctl/bmp_reader.h"
#include "imgctl/jpeg_encoder.h"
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

RgbImage MakeNoise(int w, int h) {
    RgbImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 3);
    uint32_t s = 12345;
    for (uint8_t& b : img.pixels) {
        s = s * 1103515245u + 12345u;
        b = static_cast<uint8_t>(s >> 24);
    }
    return img;
}

#ifdef KESTRUNE_HAVE_LIBJPEG
struct Decoded {
    bool ok = false;
    RgbImage image;
    int lumaH = 0, lumaV = 0;
    int lumaQuant0 = 0, chromaQuant0 = 0;
};

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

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
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        d.ok = false;
        return d;
    }
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    d.lumaH = cinfo.comp_info[0].h_samp_factor;
    d.lumaV = cinfo.comp_info[0].v_samp_factor;
    d.lumaQuant0 = cinfo.quant_tbl_ptrs[0] ? cinfo.quant_tbl_ptrs[0]->quantval[0] : 0;
    d.chromaQuant0 = cinfo.quant_tbl_ptrs[1] ? cinfo.quant_tbl_ptrs[1]->quantval[0] : 0;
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
#define REQUIRE_LIBJPEG() GTEST_SKIP() << "libjpeg not available"
#endif

}  // namespace

TEST(ImgctlBmp, ReadsSupportedLayouts) {
    struct Case {
        int w, h, bits;
        bool topDown;
        uint32_t compression;
    } cases[] = {
        {5, 3, 24, false, 0},  // rows padded from 15 to 16 bytes
        {5, 3, 24, true, 0},   {4, 2, 32, false, 0}, {3, 4, 32, true, 0},
        {2, 2, 32, false, 3},  {1, 1, 24, false, 0},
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

TEST(ImgctlBmp, LastRowNeedsNoPadding) {
    RgbImage src = MakeNoise(5, 2);
    std::vector<uint8_t> file = MakeBmp(src, 24, false);
    file.pop_back();  // the final padding byte of the last row
    RgbImage got;
    ASSERT_TRUE(ReadBmpFromMemory(file.data(), file.size(), &got));
    EXPECT_EQ(got.pixels, src.pixels);
    file.pop_back();  // now a pixel byte is missing
    EXPECT_FALSE(ReadBmpFromMemory(file.data(), file.size(), &got));
}

TEST(ImgctlBmp, RefusesUnsupportedOrCorrupt) {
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
        got.width = 9;
        EXPECT_FALSE(ReadBmpFromMemory(f.data(), f.size(), &got));
        EXPECT_EQ(got.width, 0);
        EXPECT_TRUE(got.pixels.empty());
    }
    // Bit fields with other masks than 8-8-8.
    std::vector<uint8_t> bf = MakeBmp(MakeNoise(2, 2), 32, false, 3);
    Put32(bf, 54, 0x0000FF00);
    RgbImage got;
    EXPECT_FALSE(ReadBmpFromMemory(bf.data(), bf.size(), &got));
}

TEST(ImgctlBmp, EveryTruncationFails) {
    const std::vector<uint8_t> good = MakeBmp(MakeNoise(3, 3), 32, true);
    RgbImage got;
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ReadBmpFromMemory(good.data(), n, &got)) << n << " bytes";
    EXPECT_FALSE(ReadBmpFromMemory(nullptr, 0, &got));
}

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
