// The chunk stream of a DAT file: chunks laid end to end from offset 0, each with a 16-byte
// header (4-byte name, type and length word, 8 bytes not read). Every reader of DAT files walks
// it with CDAT_CHUNK_WALKER, which only hands out chunks that lie wholly inside the file.
#pragma once

#include <cstdint>
#include <cstring>

#include "image/byte_order.h"

static const uint8_t CHUNK_TYPE_MAIN = 0x07;
static const uint8_t CHUNK_TYPE_TEXTURE = 0x20;
static const uint8_t CHUNK_TYPE_SKELETON = 0x29;
static const uint8_t CHUNK_TYPE_MESH = 0x2A;
static const uint8_t CHUNK_TYPE_MOTION = 0x2B;
static const uint8_t CHUNK_TYPE_ITEM_ATTRIBUTES = 0x45;
static const uint32_t CHUNK_HEADER_SIZE = 16;

// One chunk, header included; `length` bytes from `start` are inside the file.
struct CDAT_CHUNK {
  const uint8_t* start = nullptr;
  uint32_t offset = 0;  // of the chunk header in the file
  uint32_t length = 0;  // at least 16, a multiple of 16
  uint8_t type = 0;

  // True when the count bytes at chunk offset `at` lie inside the chunk.
  bool Has(uint64_t at, uint64_t count) const { return at <= length && count <= length - at; }
  // The four name bytes, not terminated.
  const uint8_t* Name() const { return start; }
};

class CDAT_CHUNK_WALKER {
 public:
  CDAT_CHUNK_WALKER(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}

  // The next chunk; false at the end of the file or at a header that is cut off, shorter than
  // 16 bytes or reaches past the end of the file (the walk then stays ended).
  bool Next(CDAT_CHUNK& chunk);

  // Where the walk stopped: the offset of the first byte no chunk covered.
  uint32_t Position() const { return pos_; }

 private:
  const uint8_t* bytes_;
  uint32_t size_;
  uint32_t pos_ = 0;
  bool ended_ = false;
};

// Whether the walk covers the file to its last byte: at least one chunk, and no header that is
// cut off, malformed or reaches past the end. A file cut short fails unless it was cut exactly
// between two chunks.
bool IsWholeChunkStream(const uint8_t* bytes, uint32_t size);
