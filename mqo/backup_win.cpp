/*
 * Makes, lists and restores DAT backups on disk and runs the dialog that offers them. A
 * conversion's backup and a restored DAT are both read again and compared before they count as
 * done. The dialog fills its rows from ListBackups, passes the chosen entry to RestoreBackup and
 * then reloads the model slot itself. A row number in the list box is also the index into entries,
 * so the two must stay in step.
 */
#include "mqo/backup_win.h"

#include "app/app_object_win.h"
#include "model/dat_path.h"
#include "fileio/whole_file_win.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "res/resource_ids.h"

namespace {

const char* const RESTORE_CONFIRM_SUFFIX = " will be restored. Are you sure?";
const char* const RESTORE_FAILED_TEXT = "Restoration failed.";
const char* const RESTORE_DONE_TEXT = "DAT file restored.";

// A failed read counts as a mismatch. The whole file is loaded a second time, so callers free
// buffers they no longer need first.
bool FileHolds(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> back;
  return fileio::ReadWholeFile(path, back) == fileio::READ_RESULT::READ && back == bytes;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Not the opposite of IsFolder: both give false when the attributes cannot be obtained, as for a
// missing path.
bool IsPlainFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The checked writer, its failure as a text.
bool WriteChecked(const std::string& path, const std::vector<uint8_t>& bytes,
                  std::string& failure) {
  // The failure text is set only when the write fails, so a caller's empty text stays empty on
  // success.
  const fileio::WRITE_RESULT r = fileio::WriteWholeFile(path, bytes);
  if (r == fileio::WRITE_RESULT::WRITTEN) return true;
  failure = fileio::WriteFailureText(path, r);
  return false;
}

}  // namespace

DAT_WRITE_RESULT ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                                  std::string* failure) {
  std::string why;
  if (WriteChecked(path, bytes, why)) return DAT_WRITE_OK;
  if (failure != nullptr) *failure = why;
  return DAT_WRITE_UNCHANGED;
}

bool MakeBackupOnce(const std::string& backupPath, const std::vector<uint8_t>& datBytes,
                    std::string& failure) {
  failure.clear();
  const size_t cut = backupPath.find_last_of('\\');
  if (cut != std::string::npos) fileio::CreateFolder(backupPath.substr(0, cut + 1));
  // Tested before the read, so a folder in the way gets its own reason.
  if (IsFolder(backupPath)) {
    failure = fileio::WriteFailureText(backupPath, fileio::WRITE_RESULT::NOT_A_FILE);
    return false;
  }
  std::vector<uint8_t> existing;
  const fileio::READ_RESULT read = fileio::ReadWholeFile(backupPath, existing);
  if (read == fileio::READ_RESULT::READ && CountsAsEarlierBackup(existing, datBytes))
    return true;  // the first backup stays
  if (read != fileio::READ_RESULT::READ && read != fileio::READ_RESULT::MISSING) {
    // What cannot be read may be a real backup: it is not replaced.
    failure = fileio::ReadFailureText(backupPath, read);
    return false;
  }
  // Swapping with an empty vector releases the memory, which clear() need not do, before the
  // read-back loads another copy. From here the path is either missing or holds bytes that do not
  // count as a backup.
  std::vector<uint8_t>().swap(existing);
  if (!WriteChecked(backupPath, datBytes, failure)) return false;
  if (!FileHolds(backupPath, datBytes)) {
    failure = "The backup " + backupPath + " did not read back as the DAT file.";
    return false;
  }
  return true;
}

std::vector<CBACKUP_ENTRY> ListBackups(const std::string& programFolder,
                                       const std::string& gameFolder,
                                       const std::string& originalDatFolder) {
  std::vector<CBACKUP_ENTRY> entries;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((programFolder + BACKUP_FOLDER_NAME + "*.dat").c_str(), &found);
  // A pattern that matches nothing also ends here, with an empty list and no handle to close.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    // In a do-while, continue jumps to the condition, so a skipped file still advances the search.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CBACKUP_ENTRY entry;
    // The pattern also finds "LastBackupFile.dat"; it has no '@' and drops out here.
    if (!SplitBackupFileName(entry, found.cFileName)) continue;
    CDAT_ITEM item;
    item.romSet = entry.romSet;
    item.folder = entry.folder;
    item.file = entry.file;
    entry.datPath = datpath::MakeDatPath(item, gameFolder, originalDatFolder);
    // A restore only replaces a DAT that is there.
    if (entry.datPath.empty() || !IsPlainFile(entry.datPath)) continue;
    entries.push_back(entry);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

bool RestoreBackup(const CBACKUP_ENTRY& entry, const std::string& programFolder,
                   CCHARACTER_MODEL* model, std::string& note) {
  note.clear();
  const std::string folder = programFolder + BACKUP_FOLDER_NAME;
  const std::string backupPath = folder + entry.backupFileName;
  CBACKUP_ENTRY named;
  // The name is parsed again because it becomes part of a path that is read and finally deleted.
  // This also refuses "LastBackupFile.dat" as a source, which is overwritten further down. The
  // parsed parts in named are not used.
  if (entry.datPath.empty() || !SplitBackupFileName(named, entry.backupFileName)) {
    note = "The file " + backupPath + " is not a backup of a DAT file.";
    return false;
  }
  std::vector<uint8_t> backup;
  fileio::READ_RESULT read = fileio::ReadWholeFile(backupPath, backup);
  if (read != fileio::READ_RESULT::READ) {
    note = fileio::ReadFailureText(backupPath, read);
    return false;
  }
  // The size is tested first, as the chunk check takes a 32-bit length.
  if (backup.size() > UINT32_MAX ||
      !IsWholeChunkStream(backup.data(), static_cast<uint32_t>(backup.size()))) {
    note = "The backup " + backupPath + " is empty or is not a DAT file. It was not restored.";
    return false;
  }
  // The DAT as it stands is kept once more; a DAT that is not there is never created.
  std::vector<uint8_t> current;
  read = fileio::ReadWholeFile(entry.datPath, current);
  if (read != fileio::READ_RESULT::READ) {
    note = fileio::ReadFailureText(entry.datPath, read);
    return false;
  }
  // This must succeed before the game DAT is touched; a failure here leaves the DAT alone. The
  // file has one fixed name, so each restore replaces what the previous one saved.
  if (!WriteChecked(folder + LAST_BACKUP_FILE_NAME, current, note)) return false;
  std::vector<uint8_t>().swap(current);
  if (!WriteChecked(entry.datPath, backup, note)) return false;
  // On a mismatch the function leaves before the reload and the deletion, so both the backup and
  // the saved earlier DAT remain on disk.
  if (!FileHolds(entry.datPath, backup)) {
    note = "The file " + entry.datPath + " did not read back as the backup. The backup " +
           backupPath + " is kept.";
    return false;
  }
  if (model != nullptr) {
    CDAT_ITEM item;
    item.romSet = entry.romSet;
    item.folder = entry.folder;
    item.file = entry.file;
    const uint8_t slot = model->FindSlotOfItem(item);
    // A slot number of MODEL_SLOT_COUNT or above means that no slot shows this DAT.
    if (slot < MODEL_SLOT_COUNT) model->LoadSlot(slot, item, 0);
  }
  // Deletion comes last, once the restored DAT has been verified. Its failure still returns true
  // with a filled note, so callers must judge success by the result and not by the note.
  if (!DeleteFileA(backupPath.c_str()))
    note = "The backup " + backupPath + " could not be deleted; it stays in the list.";
  return true;
}

INT_PTR CDLG_BACKUP::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The cases below use owner for folders, messages and the model, so nothing is handled until it
  // is set.
  if (owner == nullptr) return FALSE;
  HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
  switch (message) {
    case WM_INITDIALOG: {
      entries = ListBackups(owner->programFolder, owner->gameFolder, owner->originalDatFolder);
      // Inserted by position, so rows keep the listing order despite the sort style.
      for (size_t i = 0; i < entries.size(); ++i)
        SendMessageA(list, LB_INSERTSTRING, i,
                     reinterpret_cast<LPARAM>(entries[i].backupFileName.c_str()));
      // FALSE tells Windows not to set the default keyboard focus.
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
      // LB_GETCURSEL gives -1 when no row is selected, so the sign is tested before the cast to an
      // unsigned type.
      if (row >= 0 && static_cast<size_t>(row) < entries.size())
        SetDlgItemTextA(dialog, IDC_BACKUP_PATH, entries[row].datPath.c_str());
    }
    return FALSE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (id != IDOK) return FALSE;

  const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
  // OK without a selection closes the dialog with 1, the same result as a finished restore; the
  // result alone does not tell whether a DAT was restored.
  if (row < 0 || static_cast<size_t>(row) >= entries.size()) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  // A copy, so the restore does not depend on the list while the message boxes run their own
  // message loops.
  const CBACKUP_ENTRY entry = entries[row];
  if (MessageBoxA(dialog, (entry.datPath + RESTORE_CONFIRM_SUFFIX).c_str(), "Confirm",
                  MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return FALSE;
  // The success box comes before the reload, as the slot reload may take a while.
  std::string note;
  // The null model keeps RestoreBackup from reloading the slot; that is done below, after the
  // success box. On failure the dialog stays open for another choice.
  if (!RestoreBackup(entry, owner->programFolder, nullptr, note)) {
    if (!note.empty()) owner->ShowInfo(note.c_str());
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
  // After a successful restore, a note can only say that the backup could not be deleted.
  if (!note.empty()) owner->ShowInfo(note.c_str());
  EndDialog(dialog, 1);
  return TRUE;
}
