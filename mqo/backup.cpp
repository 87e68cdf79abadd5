/*
 * Builds and takes apart the names of backup files and judges whether bytes already on disk
 * deserve to be kept as a backup. Parsing ends by building the name again from its parts, so both
 * directions obey the same limits. The code works on names and bytes its callers hand in and opens
 * no file itself.
 */
#include "mqo/backup.h"

#include <cstring>

#include "base/common.h"
#include "model/dat_path.h"
#include "model/dat_chunks.h"

namespace {

const char* const BACKUP_EXTENSION = ".dat";

bool IsBackupNumber(const std::string& text) {
  return text.size() <= BACKUP_NUMBER_MAX_DIGITS && datpath::IsDecimalDigits(text);
}

}  // namespace

bool IsBackupRomSet(uint8_t romSet) { return romSet == 1 || romSet == 2 || romSet == 100; }

std::string MakeBackupFileName(uint8_t romSet, const std::string& folder, const std::string& file) {
  if (!IsBackupRomSet(romSet) || !IsBackupNumber(folder) || !IsBackupNumber(file))
    return std::string();
  return IntToString(romSet, INT_TEXT_SIGNED) + "@" + folder + "@" + file + BACKUP_EXTENSION;
}

bool SplitBackupFileName(CBACKUP_ENTRY& entry, const std::string& name) {
  const size_t extension = std::strlen(BACKUP_EXTENSION);
  // The size test also keeps the subtraction after it from wrapping below zero.
  if (name.size() <= extension ||
      name.compare(name.size() - extension, extension, BACKUP_EXTENSION) != 0)
    return false;
  const size_t first = name.find('@');
  if (first == std::string::npos) return false;
  const size_t second = name.find('@', first + 1);
  if (second == std::string::npos) return false;
  const std::string romSetText = name.substr(0, first);
  if (!IsBackupNumber(romSetText)) return false;
  int32_t romSet = 0;
  // The range is settled before the cast to uint8_t, where 257 would turn into 1.
  if (!ParseNumberInt(romSetText.c_str(), romSet) || romSet < 0 || romSet > 255) return false;
  const std::string folder = name.substr(first + 1, second - first - 1);
  const std::string file = name.substr(second + 1, name.size() - extension - second - 1);
  // One rule for both directions: only a name that is made again exactly is accepted.
  if (MakeBackupFileName(static_cast<uint8_t>(romSet), folder, file) != name) return false;
  // The entry is written only after the last check, so a refused name leaves it untouched.
  entry.backupFileName = name;
  entry.romSet = static_cast<uint8_t>(romSet);
  entry.folder = folder;
  entry.file = file;
  return true;
}

bool CountsAsEarlierBackup(const std::vector<uint8_t>& backup, const std::vector<uint8_t>& dat) {
  if (backup.size() > UINT32_MAX || dat.size() > UINT32_MAX) return false;
  const uint32_t size = static_cast<uint32_t>(backup.size());
  if (!IsWholeChunkStream(backup.data(), size)) return false;
  if (backup.size() >= dat.size()) return true;
  // Shorter than the DAT: a copy cut between two chunks has the DAT's first chunk headers.
  CDAT_CHUNK_WALKER a(backup.data(), size);
  CDAT_CHUNK_WALKER b(dat.data(), static_cast<uint32_t>(dat.size()));
  CDAT_CHUNK ca, cb;
  // For a DAT of chunks A B C, a backup A B runs out with every header matched and is refused; A D
  // differs at the second chunk and counts.
  while (a.Next(ca))
    if (!b.Next(cb) || std::memcmp(ca.start, cb.start, CHUNK_HEADER_SIZE) != 0) return true;
  return false;
}
