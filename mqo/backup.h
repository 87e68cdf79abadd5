// Backups of game DAT files under "Backup\" in the program folder: their names, and the
// entries of the restore dialog parsed back from those names. Platform-free.
#pragma once

#include <cstdint>
#include <string>

static const char* const BACKUP_FOLDER_NAME = "Backup\\";
static const char* const LAST_BACKUP_FILE_NAME = "LastBackupFile.dat";

// romSet "@" folder "@" file ".dat", e.g. 1@27@82.dat. Empty when the ROM set is 0 or the
// folder or file text is not plain decimal digits, so a name never leaves "Backup\".
std::string MakeBackupFileName(uint8_t romSet, const std::string& folder,
                               const std::string& file);

// One backup file that can be restored.
class CBACKUP_ENTRY {
 public:
  std::string datPath;         // the game DAT it belongs to
  std::string backupFileName;  // name in "Backup\", as listed
  uint8_t romSet;              // low byte of the first field
  std::string folder;
  std::string file;
};

// Splits a backup file name: not "LastBackupFile.dat", then the ROM set before the first "@",
// the folder up to the second "@" and the file up to the first ".dat" after it (both
// case-sensitive). Fills everything but datPath. False for a name not in that form.
bool SplitBackupFileName(CBACKUP_ENTRY& entry, const std::string& name);
