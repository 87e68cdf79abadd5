/*
 * Loads a BMP file into a heap-allocated image, writes such an image out as a JPEG file and frees
 * it, holding the whole file in memory between disk and codec. The caller owns the handle from
 * ImgLoadBmpFile until it passes it to ImgFree. Load, save and free all set one shared failure
 * flag, which ImgLastCallFailed reads without changing.
 */
#include "imgctl/imgctl.h"

#include <cstdio>
#include <new>
#include <vector>

#include "imgctl/bmp_reader.h"
#include "imgctl/jpeg_encoder.h"

struct ImgImage {
    RgbImage image;
};

namespace {

bool g_lastCallFailed = false;

// The largest BMP file worth reading: the largest picture at 4 bytes per pixel
// plus row padding and headers.
const size_t kMaxBmpFileSize = static_cast<size_t>(kMaxImagePixels) * 4 + (1u << 20);

bool ReadWholeFile(const char* path, std::vector<uint8_t>* data) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = true;
    uint8_t chunk[65536];
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        // data never grows past the limit, so the subtraction cannot wrap.
        if (n > kMaxBmpFileSize - data->size()) {
            ok = false;
            break;
        }
        data->insert(data->end(), chunk, chunk + n);
        // A short read means end of file or an error, and ferror tells them apart; an empty file
        // succeeds with no data.
        if (n < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path);
    return ok;
}

}  // namespace

ImgHandle ImgLoadBmpFile(const char* path) {
    // Set first so that each early return reports failure; only the success path clears it.
    g_lastCallFailed = true;
    if (!path) return nullptr;
    try {
        std::vector<uint8_t> data;
        if (!ReadWholeFile(path, &data)) return nullptr;
        ImgImage* img = new ImgImage;
        if (!ReadBmpFromMemory(data.data(), data.size(), &img->image)) {
            delete img;
            return nullptr;
        }
        g_lastCallFailed = false;
        return img;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int ImgSaveJpegFile(const char* path, ImgHandle image, uint32_t quality, uint32_t /*reserved*/) {
    g_lastCallFailed = true;
    if (!path || !image) return 0;
    try {
        std::vector<uint8_t> jpeg;
        // Encoding ends before the file is opened, so a picture that cannot be encoded leaves an
        // existing file untouched.
        if (!EncodeJpeg(image->image, quality, &jpeg)) return 0;
        if (!WriteWholeFile(path, jpeg)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    g_lastCallFailed = false;
    return 1;
}

int ImgLastCallFailed() {
    return g_lastCallFailed ? 1 : 0;
}

void ImgFree(ImgHandle image) {
    delete image;
    g_lastCallFailed = false;
}
