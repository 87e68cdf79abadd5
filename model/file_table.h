// The game's file-id table: for every file id the ROM set that holds the file and its folder
// and file numbers, merged from VTABLE.DAT/FTABLE.DAT and ROM2\VTABLE2.DAT/ROM2\FTABLE2.DAT.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/dat_item.h"

class CAPP_OBJECT;

class CFILE_TABLE {
 public:
  // Reads a whole file (path, bytes out, size out) and reports a failure itself; the
  // application passes its whole-file reader here.
  using Reader =
      std::function<bool(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size)>;

  // Load results.
  static constexpr uint8_t LOAD_FAILED = 0;
  static constexpr uint8_t LOAD_ROM = 1;       // the ROM tables only
  static constexpr uint8_t LOAD_ROM_ROM2 = 2;  // the ROM and ROM2 tables

  // Largest table file read: 16 Mi ids, far beyond the game's, whose tables the arrays below
  // then hold in 48 MiB.
  static constexpr uint64_t MAX_FILE_SIZE = 16u * 1024u * 1024u;
  // Table files, relative to the game folder.
  static const char* const VTABLE_NAME;
  static const char* const FTABLE_NAME;
  static const char* const VTABLE2_NAME;
  static const char* const FTABLE2_NAME;

  CFILE_TABLE();

  CFILE_TABLE& SetOwner(CAPP_OBJECT* owner);
  CFILE_TABLE& SetReader(Reader reader);

  // Reads the four table files from gameFolder (which should end in "\") through the reader
  // and replaces the content. Without a reader nothing can be read and the result is
  // LOAD_FAILED.
  uint8_t Load(const std::string& gameFolder);

  // Replaces the content from table bytes already in memory; a null pointer stands for a file
  // that could not be read. Entries past the end of a shorter file count as ids without a file.
  uint8_t LoadFromMemory(const std::vector<uint8_t>* vtable, const std::vector<uint8_t>* ftable,
                         const std::vector<uint8_t>* vtable2, const std::vector<uint8_t>* ftable2);

  // Lowest id whose ROM set and packed folder/file (low 9 and 7 bits) match; -1 when none.
  int32_t FindFileId(uint8_t romSet, int32_t folder, int32_t file) const;

  // Fills the entry's folder and file texts from its fileId when the table holds that id under
  // the entry's ROM set; fileId and romSet are left as they were.
  bool ResolveItem(CDAT_ITEM& item) const;

  int32_t GetCount() const { return count; }

 private:
  void Clear();

  CAPP_OBJECT* owner;
  Reader reader;
  std::vector<uint8_t> romSets;         // per id: ROM set holding its file, 0 = none
  std::vector<uint16_t> packedEntries;  // per id: folder * 128 + file
  int32_t count;
};
