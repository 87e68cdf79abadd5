#include "image/jpeg_encoder.h"

#include <cmath>
#include <cstddef>

namespace {

// Example tables, natural (row-major) order.
const uint8_t kLumaQuant[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
const uint8_t kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

struct HuffTable {
  uint16_t code[256];
  uint8_t length[256];  // 0: symbol has no code
};

// Codes assigned in order of length (canonical Huffman codes).
HuffTable BuildHuffTable(const uint8_t bits[16], const uint8_t* values) {
  HuffTable t = {};
  unsigned code = 0;
  size_t k = 0;
  for (int len = 1; len <= 16; ++len) {
    for (int i = 0; i < bits[len - 1]; ++i) {
      t.code[values[k]] = static_cast<uint16_t>(code);
      t.length[values[k]] = static_cast<uint8_t>(len);
      ++code;
      ++k;
    }
    code <<= 1;
  }
  return t;
}

size_t CountValues(const uint8_t bits[16]) {
  size_t n = 0;
  for (int i = 0; i < 16; ++i) n += bits[i];
  return n;
}

// zigzag[k] = natural index of the k-th coefficient in zigzag order.
struct ZigZag {
  int index[64];
  ZigZag() {
    int k = 0;
    for (int s = 0; s < 15; ++s) {
      // Even diagonals run upwards (row decreasing), odd ones downwards.
      int lo = s < 8 ? 0 : s - 7, hi = s < 8 ? s : 7;
      for (int i = lo; i <= hi; ++i) {
        int row = (s % 2 == 0) ? s - i : i;
        index[k++] = row * 8 + (s - row);
      }
    }
  }
};
const ZigZag kZigZag;

void ScaleQuant(const uint8_t base[64], int quality, uint8_t out[64]) {
  int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  for (int i = 0; i < 64; ++i) {
    long v = (static_cast<long>(base[i]) * scale + 50) / 100;
    if (v < 1) v = 1;
    if (v > 255) v = 255;
    out[i] = static_cast<uint8_t>(v);
  }
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>* out) : out_(out) {}
  void Put(uint32_t bits, int count) {
    if (count <= 0) return;
    acc_ = (acc_ << count) | (bits & ((1u << count) - 1));
    filled_ += count;
    while (filled_ >= 8) {
      uint8_t b = static_cast<uint8_t>(acc_ >> (filled_ - 8));
      out_->push_back(b);
      if (b == 0xFF) out_->push_back(0x00);  // byte stuffing
      filled_ -= 8;
    }
    acc_ &= (1u << filled_) - 1;
  }
  void Flush() {
    if (filled_ > 0) Put(0x7F, 8 - filled_);  // pad with one-bits
  }

 private:
  std::vector<uint8_t>* out_;
  uint32_t acc_ = 0;
  int filled_ = 0;
};

int BitLength(int v) {
  unsigned a = static_cast<unsigned>(v < 0 ? -v : v);
  int n = 0;
  while (a) {
    ++n;
    a >>= 1;
  }
  return n;
}

struct Dct {
  float c[8][8];  // c[u][x] = C(u)/2 * cos((2x+1) u pi / 16)
  Dct() {
    const double pi = 3.14159265358979323846;
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x)
        c[u][x] = static_cast<float>((u == 0 ? std::sqrt(0.5) : 1.0) * 0.5 *
                                     std::cos((2 * x + 1) * u * pi / 16));
  }
  // In: level-shifted samples, natural order. Out: coefficients, natural order.
  void Forward(const float in[64], float out[64]) const {
    float tmp[64];
    for (int y = 0; y < 8; ++y)
      for (int u = 0; u < 8; ++u) {
        float s = 0;
        for (int x = 0; x < 8; ++x) s += c[u][x] * in[y * 8 + x];
        tmp[y * 8 + u] = s;
      }
    for (int u = 0; u < 8; ++u)
      for (int v = 0; v < 8; ++v) {
        float s = 0;
        for (int y = 0; y < 8; ++y) s += c[v][y] * tmp[y * 8 + u];
        out[v * 8 + u] = s;
      }
  }
};
const Dct kDct;

class Encoder {
 public:
  Encoder(int quality, std::vector<uint8_t>* out) : out_(out), bits_(out) {
    ScaleQuant(kLumaQuant, quality, quant_[0]);
    ScaleQuant(kChromaQuant, quality, quant_[1]);
    dc_[0] = BuildHuffTable(kDcLumaBits, kDcValues);
    dc_[1] = BuildHuffTable(kDcChromaBits, kDcValues);
    ac_[0] = BuildHuffTable(kAcLumaBits, kAcLumaValues);
    ac_[1] = BuildHuffTable(kAcChromaBits, kAcChromaValues);
  }

  void WriteHeaders(int width, int height) {
    static const uint8_t kSoiApp0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                       0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
    Bytes(kSoiApp0, sizeof kSoiApp0);
    // Quantisation tables, zigzag order.
    for (int t = 0; t < 2; ++t) {
      Marker(0xDB, 2 + 1 + 64);
      Byte(static_cast<uint8_t>(t));
      for (int k = 0; k < 64; ++k) Byte(quant_[t][kZigZag.index[k]]);
    }
    // Baseline frame, all three components at full resolution.
    Marker(0xC0, 2 + 6 + 3 * 3);
    Byte(8);
    Word(height);
    Word(width);
    Byte(3);
    static const uint8_t kComponents[9] = {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};
    Bytes(kComponents, sizeof kComponents);
    HuffSegment(0x00, kDcLumaBits, kDcValues);
    HuffSegment(0x10, kAcLumaBits, kAcLumaValues);
    HuffSegment(0x01, kDcChromaBits, kDcValues);
    HuffSegment(0x11, kAcChromaBits, kAcChromaValues);
    Marker(0xDA, 2 + 1 + 3 * 2 + 3);
    static const uint8_t kScan[10] = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    Bytes(kScan, sizeof kScan);
  }

  // samples: 64 values 0..255 in natural order; table 0 = luma, 1 = chroma.
  void Block(const float samples[64], int table, int* prevDc) {
    float shifted[64], coef[64];
    for (int i = 0; i < 64; ++i) shifted[i] = samples[i] - 128.0f;
    kDct.Forward(shifted, coef);
    int q[64];
    for (int k = 0; k < 64; ++k) {
      int n = kZigZag.index[k];
      long v = std::lround(coef[n] / quant_[table][n]);
      // Baseline limits: DC within 11 bits, AC within 10.
      const long limit = k == 0 ? 2047 : 1023;
      if (v > limit) v = limit;
      if (v < -limit) v = -limit;
      q[k] = static_cast<int>(v);
    }
    int diff = q[0] - *prevDc;
    *prevDc = q[0];
    Coded(dc_[table], diff, 0);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
      if (q[k] == 0) {
        ++run;
        continue;
      }
      while (run > 15) {
        Symbol(ac_[table], 0xF0);
        run -= 16;
      }
      Coded(ac_[table], q[k], run);
      run = 0;
    }
    if (run > 0) Symbol(ac_[table], 0x00);
  }

  // False when a symbol had no code in its table.
  bool Finish() {
    bits_.Flush();
    out_->push_back(0xFF);
    out_->push_back(0xD9);
    return ok_;
  }

 private:
  void Byte(uint8_t b) { out_->push_back(b); }
  void Bytes(const uint8_t* p, size_t n) { out_->insert(out_->end(), p, p + n); }
  void Word(int w) {
    Byte(static_cast<uint8_t>(w >> 8));
    Byte(static_cast<uint8_t>(w));
  }
  void Marker(uint8_t m, int length) {
    Byte(0xFF);
    Byte(m);
    Word(length);
  }
  void HuffSegment(uint8_t classId, const uint8_t bits[16], const uint8_t* values) {
    size_t n = CountValues(bits);
    Marker(0xC4, static_cast<int>(2 + 1 + 16 + n));
    Byte(classId);
    Bytes(bits, 16);
    Bytes(values, n);
  }
  void Symbol(const HuffTable& t, int symbol) {
    if (t.length[symbol] == 0) ok_ = false;
    bits_.Put(t.code[symbol], t.length[symbol]);
  }
  // A (run, size) symbol followed by the value's bits (ones' complement if negative).
  void Coded(const HuffTable& t, int value, int run) {
    int size = BitLength(value);
    Symbol(t, (run << 4) | size);
    if (size) bits_.Put(static_cast<uint32_t>(value < 0 ? value - 1 : value), size);
  }

  std::vector<uint8_t>* out_;
  BitWriter bits_;
  uint8_t quant_[2][64];
  HuffTable dc_[2], ac_[2];
  bool ok_ = true;
};

uint8_t ClampByte(float v) {
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

int ClampJpegQuality(uint32_t quality) {
  if (quality < static_cast<uint32_t>(kJpegMinQuality)) return kJpegMinQuality;
  if (quality > static_cast<uint32_t>(kJpegMaxQuality)) return kJpegMaxQuality;
  return static_cast<int>(quality);
}

bool EncodeJpeg(const RgbImage& image, uint32_t quality, std::vector<uint8_t>* out) {
  out->clear();
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxImagePixels) return false;
  if (image.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3) return false;

  // Planes padded to whole 8x8 blocks by repeating the last column and row.
  const int pw = (w + 7) & ~7, ph = (h + 7) & ~7;
  const size_t planeSize = static_cast<size_t>(pw) * static_cast<size_t>(ph);
  std::vector<uint8_t> planes[3];
  for (std::vector<uint8_t>& p : planes) p.resize(planeSize);
  for (int y = 0; y < ph; ++y) {
    const int sy = y < h ? y : h - 1;
    for (int x = 0; x < pw; ++x) {
      const int sx = x < w ? x : w - 1;
      const uint8_t* p = &image.pixels[(static_cast<size_t>(sy) * w + sx) * 3];
      const float r = p[0], g = p[1], b = p[2];
      const size_t i = static_cast<size_t>(y) * pw + x;
      planes[0][i] = ClampByte(0.299f * r + 0.587f * g + 0.114f * b);
      planes[1][i] = ClampByte(-0.168736f * r - 0.331264f * g + 0.5f * b + 128.0f);
      planes[2][i] = ClampByte(0.5f * r - 0.418688f * g - 0.081312f * b + 128.0f);
    }
  }

  out->reserve(planeSize / 2 + 1024);
  Encoder enc(ClampJpegQuality(quality), out);
  enc.WriteHeaders(w, h);
  int dc[3] = {0, 0, 0};
  float block[64];
  // One block of Y, Cb and Cr per unit (4:4:4).
  for (int by = 0; by < ph; by += 8) {
    for (int bx = 0; bx < pw; bx += 8) {
      for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 64; ++i)
          block[i] = planes[c][static_cast<size_t>(by + i / 8) * pw + bx + i % 8];
        enc.Block(block, c == 0 ? 0 : 1, &dc[c]);
      }
    }
  }
  if (!enc.Finish()) {
    out->clear();
    return false;
  }
  return true;
}
