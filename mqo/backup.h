// Backups of game DAT files under "Backup\" in the program folder: their names, the entries of
// the restore dialog parsed back from those names, and what counts as a backup. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

static const char* const BACKUP_FOLDER_NAME = "Backup\\";
static const char* const LAST_BACKUP_FILE_NAME = "LastBackupFile.dat";
// Folder and file numbers of a backup name: decimal digits, at most this many.
static const size_t BACKUP_NUMBER_MAX_DIGITS = 9;

// The ROM sets a backup can name: 1 "ROM\", 2 "ROM2\" and 100 the original-DAT folder.
bool IsBackupRomSet(uint8_t romSet);

// romSet "@" folder "@" file ".dat", e.g. 1@27@82.dat. Empty unless the ROM set is 1, 2 or 100
// and the folder and file texts are 1 to BACKUP_NUMBER_MAX_DIGITS decimal digits, so a name
// never leaves "Backup\" and always parses back to the same DAT.
std::string MakeBackupFileName(uint8_t romSet, const std::string& folder, const std::string& file);

// One backup file that can be restored.
class CBACKUP_ENTRY {
 public:
  std::string datPath;         // the game DAT it belongs to
  std::string backupFileName;  // name in "Backup\", as listed
  uint8_t romSet = 0;
  std::string folder;
  std::string file;
};

// Accepts exactly the names MakeBackupFileName makes: the ROM set written "1", "2" or "100",
// "@", the folder digits, "@", the file digits, ".dat" (case-sensitive), nothing before or
// after. Fills everything but datPath; false for any other name ("LastBackupFile.dat",
// "257@300@7.dat", "1@300@8.dat.dat", ...).
bool SplitBackupFileName(CBACKUP_ENTRY& entry, const std::string& name);

// Whether a file found at the backup path is an earlier backup, to be kept (the first backup
// of a DAT stays): a DAT the loader reads whole (IsWholeChunkStream: not empty, not cut inside a
// chunk) that is not this DAT cut short between two chunks (its chunk headers the first ones of
// the DAT, but fewer). A conversion changes bytes inside chunks only, so the first backup has
// the DAT's size and chunk headers; one of another layout (the DAT was replaced since) is kept
// as well, as it may be the only copy of the original.
bool CountsAsEarlierBackup(const std::vector<uint8_t>& backup, const std::vector<uint8_t>& dat);
