// Brightening of exported texture bitmaps: the channel curve and the 24-bit bitmap it writes.
// Platform-free; the Win32 side reads and writes the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// trunc(255 x sin(c x pi' / 510)) in double precision, pi' the single-precision pi.
uint8_t BrightenChannel(uint8_t c);
// Every byte of a run of channel values through the curve (blue, green, red alike).
void BrightenBytes(uint8_t* bytes, size_t count);

// Bytes per row of a 24-bit bitmap, padded to 4; 0 when the width is not positive or too large.
uint32_t Bitmap24RowBytes(int32_t width);
// The 54 header bytes (file header and 40-byte information header) of an uncompressed 24-bit
// bottom-up bitmap with the given size; the image-size and colour fields are 0. False when the
// size is not positive or the file would not fit in 32 bits.
bool BuildBitmap24Header(int32_t width, int32_t height, uint8_t header[54],
                         uint32_t& imageSize);

// The brightened form of a bitmap file's bytes: every channel of its pixels through the curve,
// stored as an uncompressed 24-bit bottom-up bitmap with the header above (an alpha channel is
// dropped). Takes what the bitmap reader of imgctl/bmp_reader.h takes: 24 or 32 bits per pixel,
// uncompressed or with the plain 8-8-8 bit fields, rows either way up. False, with `brightened`
// empty, for anything else or when there is no memory for the result.
bool BrightenBitmapFile(const uint8_t* data, size_t size, std::vector<uint8_t>& brightened);
