// Brightening of exported texture bitmaps: the channel curve and the 24-bit bitmap it writes.
// Platform-free; the Win32 side reads and writes the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/bmp.h"

// trunc(255 x sin(c x pi' / 510)) in double precision, pi' the single-precision pi.
uint8_t BrightenChannel(uint8_t c);
// Every byte of a run of channel values through the curve (blue, green, red alike).
void BrightenBytes(uint8_t* bytes, size_t count);

// The optional header fields of a brightened bitmap: image size and resolutions 0.
const BMP_HEADER_FIELDS BRIGHTENED_BMP_FIELDS = {false, 0};

// The brightened form of a bitmap file's bytes: every channel of its pixels through the curve,
// stored as an uncompressed 24-bit bottom-up bitmap with those header fields (an alpha channel
// is dropped). Takes what the bitmap reader of image/bmp.h takes: 24 or 32 bits per pixel,
// uncompressed or with the plain 8-8-8 bit fields, rows either way up. False, with `brightened`
// empty, for anything else or when there is no memory for the result.
bool BrightenBitmapFile(const uint8_t* data, size_t size, std::vector<uint8_t>& brightened);
