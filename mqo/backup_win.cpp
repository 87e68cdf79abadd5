#include "mqo/backup_win.h"

#include "app/app_object.h"
#include "app/dat_path.h"
#include "fileio/whole_file_win.h"
#include "model/character_model.h"
#include "mqo/backup_ids.h"

namespace {

const char* const RESTORE_CONFIRM_SUFFIX = " will be restored. Are you sure?";
const char* const RESTORE_FAILED_TEXT = "Restoration failed.";
const char* const RESTORE_DONE_TEXT = "DAT file restored.";

bool FileHolds(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> back;
  return fileio::ReadWholeFile(path, back) == fileio::READ_RESULT::READ && back == bytes;
}

}  // namespace

DAT_WRITE_RESULT ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return fileio::WriteWholeFile(path, bytes) == fileio::WRITE_RESULT::WRITTEN ? DAT_WRITE_OK
                                                                               : DAT_WRITE_UNCHANGED;
}

bool MakeBackupOnce(const std::string& datPath, const std::string& backupPath,
                    const std::vector<uint8_t>& datBytes) {
  const size_t cut = backupPath.find_last_of('\\');
  if (cut != std::string::npos) CreateDirectoryA(backupPath.substr(0, cut + 1).c_str(), nullptr);
  if (CopyFileA(datPath.c_str(), backupPath.c_str(), TRUE)) {
    if (FileHolds(backupPath, datBytes)) return true;
    // A copy that does not hold the DAT would be kept as "the original" for good.
    DeleteFileA(backupPath.c_str());
    return false;
  }
  // Kept from an earlier conversion: the first backup stays.
  std::vector<uint8_t> existing;
  return fileio::ReadWholeFile(backupPath, existing) == fileio::READ_RESULT::READ &&
         !existing.empty();
}

std::vector<CBACKUP_ENTRY> ListBackups(const std::string& programFolder,
                                       const std::string& gameFolder,
                                       const std::string& originalDatFolder) {
  std::vector<CBACKUP_ENTRY> entries;
  WIN32_FIND_DATAA found;
  HANDLE search =
      FindFirstFileA((programFolder + BACKUP_FOLDER_NAME + "*.dat").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CBACKUP_ENTRY entry;
    entry.romSet = 0;
    if (!SplitBackupFileName(entry, found.cFileName)) continue;
    CDAT_ITEM item;
    item.romSet = entry.romSet;
    item.folder = entry.folder;
    item.file = entry.file;
    entry.datPath = datpath::MakeDatPath(item, gameFolder, originalDatFolder);
    entries.push_back(entry);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

RESTORE_RESULT RestoreBackup(const CBACKUP_ENTRY& entry, const std::string& programFolder,
                             CCHARACTER_MODEL* model) {
  // A backup that names no DAT path (ROM set 0, folder or file not a number) restores nothing.
  if (entry.datPath.empty()) return RESTORE_FAILED;
  const std::string folder = programFolder + BACKUP_FOLDER_NAME;
  const std::string backupPath = folder + entry.backupFileName;
  std::vector<uint8_t> backup;
  if (fileio::ReadWholeFile(backupPath, backup) != fileio::READ_RESULT::READ) return RESTORE_FAILED;
  // The DAT as it stands, kept once more; not checked (a missing DAT keeps the old file).
  CopyFileA(entry.datPath.c_str(), (folder + LAST_BACKUP_FILE_NAME).c_str(), FALSE);
  if (ReplaceFileBytes(entry.datPath, backup) == DAT_WRITE_UNCHANGED) return RESTORE_FAILED;
  if (model != nullptr) {
    CDAT_ITEM item;
    item.romSet = entry.romSet;
    item.folder = entry.folder;
    item.file = entry.file;
    const uint8_t slot = model->FindSlotOfItem(item);
    if (slot < MODEL_SLOT_COUNT) model->LoadSlot(slot, item, 0);
  }
  DeleteFileA(backupPath.c_str());
  return RESTORE_OK;
}

INT_PTR CDLG_BACKUP::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (owner == nullptr) return FALSE;
  HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
  switch (message) {
    case WM_INITDIALOG: {
      entries = ListBackups(owner->programFolder, owner->gameFolder, owner->originalDatFolder);
      // Inserted by position, so rows keep the listing order despite the sort style.
      for (size_t i = 0; i < entries.size(); ++i)
        SendMessageA(list, LB_INSERTSTRING, i,
                     reinterpret_cast<LPARAM>(entries[i].backupFileName.c_str()));
      entryCache = entries.empty() ? nullptr : entries.data();
      entryCount = static_cast<int32_t>(entries.size());
      return FALSE;
    }
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }

  const int id = LOWORD(wParam);
  if (id == IDC_BACKUP_LIST) {
    if (HIWORD(wParam) == LBN_SELCHANGE) {
      const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
      if (row >= 0 && row < entryCount)
        SetDlgItemTextA(dialog, IDC_BACKUP_PATH, entryCache[row].datPath.c_str());
    }
    return FALSE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (id != IDOK) return FALSE;

  const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (row < 0 || row >= entryCount) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  const CBACKUP_ENTRY entry = entryCache[row];
  if (MessageBoxA(dialog, (entry.datPath + RESTORE_CONFIRM_SUFFIX).c_str(), "Confirm",
                  MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return FALSE;
  // The success box comes before the reload, as the slot reload may take a while.
  if (RestoreBackup(entry, owner->programFolder, nullptr) != RESTORE_OK) {
    MessageBoxA(dialog, RESTORE_FAILED_TEXT, "Error", MB_ICONWARNING);
    return FALSE;
  }
  MessageBoxA(dialog, RESTORE_DONE_TEXT, "Success", MB_ICONINFORMATION);
  CDAT_ITEM item;
  item.romSet = entry.romSet;
  item.folder = entry.folder;
  item.file = entry.file;
  const uint8_t slot = owner->characterModel.FindSlotOfItem(item);
  if (slot < MODEL_SLOT_COUNT) owner->characterModel.LoadSlot(slot, item, 0);
  EndDialog(dialog, 1);
  return TRUE;
}
