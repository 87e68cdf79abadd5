#include "model/dat_chunks.h"

bool CDAT_CHUNK_WALKER::Next(CDAT_CHUNK& chunk) {
  if (ended_ || bytes_ == nullptr || pos_ >= size_) {
    ended_ = true;
    return false;
  }
  // The header word must be in the file before it is read.
  if (size_ - pos_ < 8) {
    ended_ = true;
    return false;
  }
  const uint32_t word = ReadU32LE(bytes_ + pos_ + 4);
  const uint32_t length = ((word >> 7) & 0x7FFFFu) * 16u;
  if (length < CHUNK_HEADER_SIZE || length > size_ - pos_) {
    ended_ = true;
    return false;
  }
  chunk.start = bytes_ + pos_;
  chunk.offset = pos_;
  chunk.length = length;
  chunk.type = static_cast<uint8_t>(word & 0x7Fu);
  pos_ += length;  // length >= 16 and within the file: always progress, never wraps
  return true;
}

bool IsWholeChunkStream(const uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size == 0) return false;
  CDAT_CHUNK_WALKER walker(bytes, size);
  CDAT_CHUNK chunk;
  while (walker.Next(chunk)) {
  }
  return walker.Position() == size;
}
