// The command list of a mesh chunk: 4-byte heads (code word, count word), each followed by its
// body. Both the slot loader and the MQO-to-DAT conversion walk it with CMESH_COMMAND_WALKER,
// so the conversion's triangle order always matches the loaded slot's.
#pragma once

#include <cstdint>

#include "model/dat_chunks.h"

static const uint16_t MESH_COMMAND_END = 0xFFFF;
static const uint16_t MESH_COMMAND_TRIANGLES = 0x0054;  // count triangles of 30-byte records
static const uint16_t MESH_COMMAND_STRIP = 0x5453;      // one 30-byte record, 10 bytes per more
static const uint16_t MESH_COMMAND_SKIP_4353 = 0x4353;  // 8 bytes and count records of 20
static const uint16_t MESH_COMMAND_SKIP_0043 = 0x0043;  // count records of 10

// Material: 44 bytes from byte 2 of the head. Texture: a 16-byte name from byte 2 of the head.
inline bool IsMaterialCommand(uint16_t code) { return (code & 0x80F0) == 0x8010; }
inline bool IsTextureCommand(uint16_t code) { return (code & 0x80F0) == 0x8000; }

struct CMESH_COMMAND {
  uint16_t code = 0;
  uint32_t count = 0;             // the head's second word
  uint64_t position = 0;          // chunk offset of the head
  uint64_t bodySize = 0;          // bytes after the 4-byte head, up to the next head
  const uint8_t* head = nullptr;  // chunk start + position
};

class CMESH_COMMAND_WALKER {
 public:
  CMESH_COMMAND_WALKER(const CDAT_CHUNK& chunk, uint64_t commandAt)
      : chunk_(chunk), pos_(commandAt) {}

  // The next command, head and body wholly inside the chunk. False (and the walk stays ended)
  // at a head cut off by the chunk end, at the end code, at an unknown code or at a command
  // whose body reaches past the chunk.
  bool Next(CMESH_COMMAND& command);

 private:
  CDAT_CHUNK chunk_;
  uint64_t pos_;
  bool ended_ = false;
};
