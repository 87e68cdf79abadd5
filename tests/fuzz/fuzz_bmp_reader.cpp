// BMP reader of the image layer (used by the JPG image module, the texture brightening
// and the D3DX layer's image information) on arbitrary bytes; small pictures that load are
// also run through the JPEG encoder. The texture brightening must take exactly what the
// reader takes, and the header reader everything the reader takes, with the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/bmp.h"
#include "image/jpeg_encoder.h"
#include "mqo/texture_brighten.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RgbImage image;
  std::vector<uint8_t> brightened;
  const bool brightens = BrightenBitmapFile(data, size, brightened);
  BMP_HEADER header;
  const bool hasHeader = ReadBmpHeader(data, size, &header);
  if (!hasHeader && (header.width != 0 || header.infoSize != 0)) std::abort();
  if (!ReadBmpFromMemory(data, size, &image)) {
    if (image.width != 0 || image.height != 0 || !image.pixels.empty()) std::abort();
    if (brightens || !brightened.empty()) std::abort();
    return 0;
  }
  if (!brightens ||
      brightened.size() != 54 + static_cast<size_t>(BmpRowBytes(image.width, 24)) * image.height)
    std::abort();
  if (!hasHeader || header.width != image.width ||
      (header.height < 0 ? -header.height : header.height) != image.height)
    std::abort();
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    std::abort();
  if (static_cast<size_t>(image.width) * image.height <= 4096) {
    std::vector<uint8_t> jpeg;
    const uint32_t quality = size > 0 ? data[size - 1] : 85;
    if (!EncodeJpeg(image, quality, &jpeg) || jpeg.size() < 4) std::abort();
  }
  return 0;
}
