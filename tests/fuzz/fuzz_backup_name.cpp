// Backup file names as a directory listing gives them, and files found at a backup path: a name
// is accepted only when it is the name made for what it parses to, and the rule for an earlier
// backup reads nothing outside either file. The first byte splits the rest into a name and the
// two files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/dat_chunks.h"
#include "mqo/backup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t rest = size - 1;
  size_t nameSize = data[0] % 64;
  if (nameSize > rest) nameSize = rest;
  const std::string name(reinterpret_cast<const char*>(data + 1), nameSize);
  CBACKUP_ENTRY entry;
  if (SplitBackupFileName(entry, name)) {
    if (MakeBackupFileName(entry.romSet, entry.folder, entry.file) != name) __builtin_trap();
    if (!IsBackupRomSet(entry.romSet) || entry.backupFileName != name) __builtin_trap();
    if (entry.folder.find_first_not_of("0123456789") != std::string::npos ||
        entry.file.find_first_not_of("0123456789") != std::string::npos)
      __builtin_trap();
  }
  // Both files in allocations of their own, so a read past either is caught.
  const uint8_t* files = data + 1 + nameSize;
  const size_t filesSize = rest - nameSize;
  const size_t half = filesSize / 2;
  std::vector<uint8_t> backup(files, files + half), dat(files + half, files + filesSize);
  backup.shrink_to_fit();
  dat.shrink_to_fit();
  const bool earlier = CountsAsEarlierBackup(backup, dat);
  if (earlier && backup.empty()) __builtin_trap();
  if (CountsAsEarlierBackup(dat, dat) !=
      (!dat.empty() && IsWholeChunkStream(dat.data(), uint32_t(dat.size()))))
    __builtin_trap();
  return 0;
}
