// Brightening of exported texture bitmaps: the channel curve and the 24-bit bitmap it writes.
// Platform-free; the Win32 side reads and writes the pixels through GDI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// trunc(255 x sin(c x pi' / 510)) in double precision, pi' the single-precision pi.
uint8_t BrightenChannel(uint8_t c);
// A 0x00BBGGRR colour (GetPixel form) with each channel through the curve.
uint32_t BrightenColorRef(uint32_t color);
// Every byte of a run of channel values through the curve (blue, green, red alike).
void BrightenBytes(uint8_t* bytes, size_t count);

// Bytes per row of a 24-bit bitmap, padded to 4; 0 when the width is not positive or too large.
uint32_t Bitmap24RowBytes(int32_t width);
// The 54 header bytes (file header and 40-byte information header) of an uncompressed 24-bit
// bottom-up bitmap with the given size; the image-size and colour fields are 0. False when the
// size is not positive or the file would not fit in 32 bits.
bool BuildBitmap24Header(int32_t width, int32_t height, uint8_t header[54],
                         uint32_t& imageSize);
