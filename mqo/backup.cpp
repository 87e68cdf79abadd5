#include "mqo/backup.h"

#include "app/common.h"
#include "app/dat_path.h"

std::string MakeBackupFileName(uint8_t romSet, const std::string& folder,
                               const std::string& file) {
  if (romSet == 0 || !datpath::IsDecimalDigits(folder) || !datpath::IsDecimalDigits(file))
    return std::string();
  return IntToString(romSet, 0) + "@" + folder + "@" + file + ".dat";
}

bool SplitBackupFileName(CBACKUP_ENTRY& entry, const std::string& name) {
  if (name == LAST_BACKUP_FILE_NAME) return false;
  entry.backupFileName = name;
  const size_t first = name.find('@');
  if (first == std::string::npos) return false;
  int32_t romSet = 0;
  if (!ParseNumberInt(name.substr(0, first).c_str(), romSet)) romSet = 0;
  entry.romSet = static_cast<uint8_t>(romSet & 0xFF);
  const size_t second = name.find('@', first + 1);
  if (second == std::string::npos) return false;
  entry.folder = name.substr(first + 1, second - first - 1);
  const size_t dat = name.find(".dat", second + 1);
  if (dat == std::string::npos) return false;
  entry.file = name.substr(second + 1, dat - second - 1);
  return true;
}
