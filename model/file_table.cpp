/*
 * Merges one or two pairs of table files into two parallel arrays indexed by file id, one holding
 * the ROM set and the other the packed folder and file. Load fetches the bytes through the
 * installed reader and hands them to LoadFromMemory, which fills the arrays and sets count last.
 * FindFileId searches from set, folder and file to an id, ResolveItem goes from an id to texts,
 * and both rely on the arrays holding count elements.
 */
#include "model/file_table.h"

#include <limits>
#include <new>
#include <utility>

#include "base/common.h"
#include "image/byte_order.h"

const char* const CFILE_TABLE::VTABLE_NAME = "VTABLE.DAT";
const char* const CFILE_TABLE::FTABLE_NAME = "FTABLE.DAT";
const char* const CFILE_TABLE::VTABLE2_NAME = "ROM2\\VTABLE2.DAT";
const char* const CFILE_TABLE::FTABLE2_NAME = "ROM2\\FTABLE2.DAT";

namespace {

// ROM-set byte of id, 0 when the file is too short to hold it.
uint8_t RomSetAt(const std::vector<uint8_t>& vtable, size_t id) {
  return id < vtable.size() ? vtable[id] : 0;
}

// Little-endian word of id, 0 when the file is too short to hold it.
uint16_t PackedAt(const std::vector<uint8_t>& ftable, size_t id) {
  // Halving the size ignores an odd last byte: 5 bytes hold ids 0 and 1, and id 2 gives 0.
  if (id >= ftable.size() / 2) return 0;
  return ReadU16LE(&ftable[2 * id]);
}

}  // namespace

CFILE_TABLE::CFILE_TABLE() : owner(nullptr), count(0) {}

CFILE_TABLE& CFILE_TABLE::SetOwner(CAPP_OBJECT* newOwner) {
  owner = newOwner;
  return *this;
}

CFILE_TABLE& CFILE_TABLE::SetReader(Reader newReader) {
  reader = std::move(newReader);
  return *this;
}

void CFILE_TABLE::Clear() {
  romSets.clear();
  romSets.shrink_to_fit();
  packedEntries.clear();
  packedEntries.shrink_to_fit();
  count = 0;
}

uint8_t CFILE_TABLE::Load(const std::string& gameFolder) {
  Clear();
  if (!reader) return LOAD_FAILED;
  std::vector<uint8_t> vtable, ftable, vtable2, ftable2;
  uint32_t size = 0;
  if (!reader(gameFolder + VTABLE_NAME, vtable, size)) return LOAD_FAILED;
  if (!reader(gameFolder + FTABLE_NAME, ftable, size)) return LOAD_FAILED;
  // Both ROM2 files are always attempted, so each missing one is reported.
  const bool haveVtable2 = reader(gameFolder + VTABLE2_NAME, vtable2, size);
  const bool haveFtable2 = reader(gameFolder + FTABLE2_NAME, ftable2, size);
  return LoadFromMemory(&vtable, &ftable, haveVtable2 ? &vtable2 : nullptr,
                        haveFtable2 ? &ftable2 : nullptr);
}

uint8_t CFILE_TABLE::LoadFromMemory(const std::vector<uint8_t>* vtable,
                                    const std::vector<uint8_t>* ftable,
                                    const std::vector<uint8_t>* vtable2,
                                    const std::vector<uint8_t>* ftable2) {
  Clear();
  if (!vtable || !ftable) return LOAD_FAILED;
  const bool merge = vtable2 && ftable2;

  // VTABLE2, when given, sets the number of ids by itself, even if FTABLE2 is absent and nothing
  // is merged.
  size_t ids = vtable2 ? vtable2->size() : vtable->size();
  // count is a signed 32-bit value, so the clamp keeps the cast at the end from overflowing.
  const size_t maxIds = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  if (ids > maxIds) ids = maxIds;

  try {
    romSets.resize(ids);
    packedEntries.resize(ids);
  } catch (const std::bad_alloc&) {
    // The second resize can throw after the first succeeded; clearing brings both arrays back to
    // the same length.
    Clear();
    return LOAD_FAILED;
  }
  for (size_t id = 0; id < ids; ++id) {
    uint8_t set = RomSetAt(*vtable, id);
    uint16_t packed = PackedAt(*ftable, id);
    if (merge) {
      const uint8_t set2 = RomSetAt(*vtable2, id);
      // A non-zero ROM2 set replaces set and packed word together; zero keeps the pair from the
      // base tables.
      if (set2 != 0) {
        set = set2;
        packed = PackedAt(*ftable2, id);
      }
    }
    romSets[id] = set;
    packedEntries[id] = packed;
  }
  count = static_cast<int32_t>(ids);
  return merge ? LOAD_ROM_ROM2 : LOAD_ROM;
}

int32_t CFILE_TABLE::FindFileId(uint8_t romSet, int32_t folder, int32_t file) const {
  // Folder 3, file 5 gives 3 * 128 + 5 = 389. The masks wrap larger numbers, folder 512 becoming
  // 0, so callers must check ranges first.
  const uint16_t key = static_cast<uint16_t>(((static_cast<uint32_t>(folder) & 0x1FFu) << 7) |
                                             (static_cast<uint32_t>(file) & 0x7Fu));
  for (int32_t id = 0; id < count; ++id) {
    const size_t i = static_cast<size_t>(id);
    if (romSets[i] == romSet && packedEntries[i] == key) return id;
  }
  return -1;
}

bool CFILE_TABLE::ResolveItem(CDAT_ITEM& item) const {
  const int32_t id = item.fileId;
  // An empty table has count 0, so every id is refused here.
  if (id < 0 || id >= count) return false;
  const size_t i = static_cast<size_t>(id);
  if (romSets[i] != item.romSet) return false;
  const uint16_t w = packedEntries[i];
  item.folder = IntToString((w >> 7) & 0x1FF, INT_TEXT_SIGNED);
  item.file = IntToString(w & 0x7F, INT_TEXT_SIGNED);
  return true;
}
