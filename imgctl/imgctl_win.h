// Our JPG image module (Win32): the four operations of the screenshot's image library, files
// read and written through the program's whole-file reader and writer.
// Load a BMP file, write it as a JPEG file with a quality byte, tell whether the
// previous call failed, free the image. Single-threaded use.
#ifndef KESTRUNE_IMGCTL_IMGCTL_WIN_H
#define KESTRUNE_IMGCTL_IMGCTL_WIN_H

#include <cstdint>

#include "fileio/whole_file.h"

struct ImgImage;
typedef ImgImage* ImgHandle;

// Loads a 24-bit or 32-bit uncompressed BMP file; null on failure.
ImgHandle ImgLoadBmpFile(const char* path);
// Writes the image as a baseline JPEG file. quality is clamped to 1..100;
// reserved is 0. Returns non-zero on success; a failed write leaves no file.
int ImgSaveJpegFile(const char* path, ImgHandle image, uint32_t quality, uint32_t reserved);
// Non-zero when the previous call of this module failed.
int ImgLastCallFailed();
// Our addition: the file writer's result of the last ImgSaveJpegFile (WRITTEN when that call
// succeeded or failed before it came to writing the file).
fileio::WRITE_RESULT ImgLastWriteResult();
// Frees an image from ImgLoadBmpFile; null is allowed.
void ImgFree(ImgHandle image);

#endif
