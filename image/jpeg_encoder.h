// Baseline JPEG (JFIF) encoder: YCbCr 4:4:4, the example quantisation tables
// scaled by quality in the usual IJG way, and the example Huffman tables.
#ifndef KESTRUNE_IMAGE_JPEG_ENCODER_H
#define KESTRUNE_IMAGE_JPEG_ENCODER_H

#include <cstdint>
#include <vector>

#include "image/bmp.h"

const int kJpegMinQuality = 1;
const int kJpegMaxQuality = 100;

// Brings any quality value into 1..100.
int ClampJpegQuality(uint32_t quality);

// Encodes the picture; quality is clamped first. Returns false (out empty) for
// an empty, oversized or inconsistent picture.
bool EncodeJpeg(const RgbImage& image, uint32_t quality, std::vector<uint8_t>* out);

#endif
