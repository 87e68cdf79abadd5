#include "model/mesh_commands.h"

namespace {

// Body bytes after the head for a known code; false for the end code and unknown codes.
bool BodySize(uint16_t code, uint32_t n, uint64_t& body) {
  if (code == MESH_COMMAND_END) return false;
  if (IsMaterialCommand(code)) {
    body = 42;  // the 44 material bytes start at byte 2 of the head
  } else if (IsTextureCommand(code)) {
    body = 14;  // the 16 name bytes start at byte 2 of the head
  } else if (code == MESH_COMMAND_TRIANGLES) {
    body = 30u * static_cast<uint64_t>(n);
  } else if (code == MESH_COMMAND_STRIP) {
    body = n == 0 ? 30u : 30u + 10u * static_cast<uint64_t>(n - 1);
  } else if (code == MESH_COMMAND_SKIP_4353) {
    body = 8u + 20u * static_cast<uint64_t>(n);
  } else if (code == MESH_COMMAND_SKIP_0043) {
    body = 10u * static_cast<uint64_t>(n);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool CMESH_COMMAND_WALKER::Next(CMESH_COMMAND& command) {
  if (ended_ || !chunk_.Has(pos_, 4)) {
    ended_ = true;
    return false;
  }
  const uint8_t* c = chunk_.start + pos_;
  const uint16_t code = ReadU16LE(c);
  const uint32_t n = ReadU16LE(c + 2);
  uint64_t body = 0;
  if (!BodySize(code, n, body) || !chunk_.Has(pos_ + 4, body)) {
    ended_ = true;
    return false;
  }
  command.code = code;
  command.count = n;
  command.position = pos_;
  command.bodySize = body;
  command.head = c;
  pos_ += 4 + body;  // inside the chunk: at most 2^32 - 1
  return true;
}
