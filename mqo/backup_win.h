// DAT backups on Windows: whole-file reading, a DAT replaced through a temporary file in its
// own folder, the one backup made before a conversion, and the restore-from-backup dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mqo/backup.h"
#include "mqo/convert.h"
#include "panel/dialog_object.h"

class CCHARACTER_MODEL;

static const char* const DLG_BACKUP = "IDD_DIALOG_BACKUP";

// The bytes through the one checked writer: the file is either replaced whole or left as it
// was (DAT_WRITE_UNCHANGED).
DAT_WRITE_RESULT ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Creates the backup folder and copies the DAT to the backup path unless a file is there. A new
// copy must read back as `datBytes` (else it is deleted); an existing backup must be readable
// and not empty. False when no usable backup exists afterwards.
bool MakeBackupOnce(const std::string& datPath, const std::string& backupPath,
                    const std::vector<uint8_t>& datBytes);

// The backups in programFolder + "Backup\", in directory-listing order, with their DAT paths
// under the game folder or the original-DAT folder.
std::vector<CBACKUP_ENTRY> ListBackups(const std::string& programFolder,
                                       const std::string& gameFolder,
                                       const std::string& originalDatFolder);

enum RESTORE_RESULT : uint8_t {
  RESTORE_OK = 0,
  RESTORE_FAILED,  // the game DAT is as it was; the backup is kept
};

// Copies the game DAT to "Backup\LastBackupFile.dat", puts the backup in its place, reloads the
// slot that shows it (resetMotions 0) and deletes the backup.
RESTORE_RESULT RestoreBackup(const CBACKUP_ENTRY& entry, const std::string& programFolder,
                             CCHARACTER_MODEL* model);

// "Restore DAT from Backup".
class CDLG_BACKUP : public CDLG_OBJECT {
 public:
  CDLG_BACKUP() = default;
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<CBACKUP_ENTRY> entries;  // one per list row, in row order
  CBACKUP_ENTRY* entryCache = nullptr;
  int32_t entryCount = 0;
};
