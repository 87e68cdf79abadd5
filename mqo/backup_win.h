// DAT backups on Windows, all through the one whole-file reader and writer: the DAT replaced
// whole, the one backup made before a conversion, and the restore-from-backup dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mqo/backup.h"
#include "mqo/convert.h"
#include "panel/dialog_object_win.h"

class CCHARACTER_MODEL;

static const char* const DLG_BACKUP = "IDD_DIALOG_BACKUP";

// The bytes through the one checked writer: the file is either replaced whole or left as it
// was (DAT_WRITE_UNCHANGED, with the writer's reason in `failure` when given).
DAT_WRITE_RESULT ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                                  std::string* failure = nullptr);

// The backup before a conversion. Creates the backup folder; an earlier backup at the backup
// path (CountsAsEarlierBackup: the first backup) is kept; anything else there that can be read
// (an empty file, a cut copy) is not a backup and is replaced, and a missing one is made: the
// DAT's bytes are written through the checked writer and must read back equal. A file that
// cannot be read (held by another program, a folder) is never replaced. False, with the reason
// in `failure`, when no complete backup is there afterwards.
bool MakeBackupOnce(const std::string& backupPath, const std::vector<uint8_t>& datBytes,
                    std::string& failure);

// The backups in programFolder + "Backup\" that can be restored, in directory-listing order:
// files whose name the conversion makes (SplitBackupFileName) and whose game DAT, under the
// game folder or the original-DAT folder, exists.
std::vector<CBACKUP_ENTRY> ListBackups(const std::string& programFolder,
                                       const std::string& gameFolder,
                                       const std::string& originalDatFolder);

// Puts a backup back: it must be a DAT the loader reads whole (not empty), and the game DAT
// must exist (a restore never creates one). The game DAT as it stands goes to
// "Backup\LastBackupFile.dat", then the backup's bytes over the game DAT, both through the
// checked writer; the game DAT must then read back as the backup. Only then is the slot that
// shows it reloaded (resetMotions 0, when a model is given) and the backup deleted. True when
// the backup is restored. False when it is not: the game DAT is as it was (or, when it read back
// wrong, the backup is kept). `note` receives the reason of a failure, or after a restore that
// the backup could not be deleted.
bool RestoreBackup(const CBACKUP_ENTRY& entry, const std::string& programFolder,
                   CCHARACTER_MODEL* model, std::string& note);

// "Restore DAT from Backup".
class CDLG_BACKUP : public CDLG_OBJECT {
 public:
  CDLG_BACKUP() = default;
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<CBACKUP_ENTRY> entries;  // one per list row, in row order
};
