/*
 * Puts the conversion's dialogs, message boxes and file access on Win32 and Direct3D 8. Most
 * methods only forward to a helper with the owner window or a failure text passed along; the
 * open-file dialog and the DXT3 reader hold the real logic. Both report failure by returning false
 * and leave the caller's output untouched in that case.
 */
#include "mqo/convert_win.h"

#include <commdlg.h>

#include <cstring>

#include "model/character_model.h"
#include "mqo/backup.h"
#include "mqo/backup_win.h"
#include "view/view_window_win.h"
#include "d3dx/d3dx8_texture_win.h"
#include "fileio/whole_file_win.h"

namespace {

const DWORD MCD_FILE_BUFFER = 32768;
const DWORD MCD_TITLE_BUFFER = 256;

}  // namespace

bool CWIN_CONVERT_PLATFORM::ChooseMcdFile(std::string& path) {
  std::vector<char> file(MCD_FILE_BUFFER, '\0');
  std::vector<char> title(MCD_TITLE_BUFFER, '\0');
  // The folder is joined without a separator, so programFolder_ has to end in a backslash already.
  const std::string start = programFolder_ + "Model\\";
  // Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
  // second null that closes the list.
  static const char filter[] = "MQO File (*.mcd)\0*.mcd\0All Files (*.*)\0*.*\0";
  OPENFILENAMEA ofn;
  std::memset(&ofn, 0, sizeof ofn);
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the 76-byte form
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = MCD_FILE_BUFFER;
  ofn.lpstrFileTitle = title.data();
  ofn.nMaxFileTitle = MCD_TITLE_BUFFER;
  ofn.lpstrInitialDir = start.c_str();
  ofn.lpstrDefExt = "mcd";
  // Only the folder has to exist, so a typed name of a missing file can be returned; that shows up
  // when the file is read.
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_READONLY;
  // False covers a cancelled dialog as well as a dialog error, such as a path too long for the
  // buffer.
  if (!GetOpenFileNameA(&ofn)) return false;
  file.back() = '\0';
  path = file.data();
  return true;
}

fileio::READ_RESULT CWIN_CONVERT_PLATFORM::ReadTextFile(const std::string& path,
                                                        std::vector<char>& text) {
  // Cleared first, so any result other than READ leaves the text empty.
  text.clear();
  std::vector<uint8_t> bytes;
  const fileio::READ_RESULT result = fileio::ReadWholeFile(path, bytes, MQO_MAX_FILE_SIZE);
  if (result == fileio::READ_RESULT::READ) text.assign(bytes.begin(), bytes.end());
  return result;
}

void CWIN_CONVERT_PLATFORM::ShowError(const std::string& text) {
  MessageBoxA(owner_, text.c_str(), "Error", MB_ICONWARNING);
}

void CWIN_CONVERT_PLATFORM::ShowSuccess(const std::string& text) {
  MessageBoxA(owner_, text.c_str(), "Success", MB_ICONINFORMATION);
}

bool CWIN_CONVERT_PLATFORM::BackUpDat(const std::string& backupPath,
                                      const std::vector<uint8_t>& datBytes, std::string& failure) {
  return MakeBackupOnce(backupPath, datBytes, failure);
}

DAT_WRITE_RESULT CWIN_CONVERT_PLATFORM::WriteDatFile(const std::string& path,
                                                     const std::vector<uint8_t>& bytes,
                                                     std::string& failure) {
  return ReplaceFileBytes(path, bytes, &failure);
}

bool CWIN_CONVERT_PLATFORM::ReadDxt3Blocks(const std::string& path, uint32_t width, uint32_t height,
                                           uint8_t* blocks, uint32_t size) {
  if (view_ == nullptr || view_->device == nullptr || blocks == nullptr) return false;
  // DXT3 packs 4x4 pixels into 16 bytes: 256x128 gives 64 x 16 = 1024 bytes per row and 32 rows,
  // so size must be 32768. The 64-bit product cannot wrap for huge dimensions.
  const uint64_t rowBytes = static_cast<uint64_t>(width / 4) * 16u;
  const uint32_t rows = height / 4;
  if (rowBytes * rows != size) return false;
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  D3DXIMAGE_INFO info;
  std::memset(&info, 0, sizeof info);
  if (FAILED(D3DXGetImageInfoFromFileA(path.c_str(), &info))) return false;
  if (info.Width != width || info.Height != height || info.Format != D3DFMT_DXT3) return false;
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(view_->CreateTextureFromFile(path.c_str(), &texture)) || texture == nullptr)
    return false;
  bool copied = false;
  D3DSURFACE_DESC desc;
  // The file's header matched, but the created texture can differ in size or format, so level 0 is
  // checked again before its bytes are taken as DXT3 blocks.
  if (SUCCEEDED(texture->GetLevelDesc(0, &desc)) && desc.Width == width && desc.Height == height &&
      desc.Format == D3DFMT_DXT3) {
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
      if (locked.pBits != nullptr && locked.Pitch > 0 &&
          static_cast<uint64_t>(locked.Pitch) >= rowBytes) {
        const uint8_t* src = static_cast<const uint8_t*>(locked.pBits);
        // Pitch spans one row of blocks and may include padding, so rows are copied singly and
        // packed tightly in the output.
        for (uint32_t r = 0; r < rows; ++r)
          std::memcpy(blocks + rowBytes * r, src + static_cast<size_t>(locked.Pitch) * r,
                      static_cast<size_t>(rowBytes));
        copied = true;
      }
      texture->UnlockRect(0);
    }
  }
  texture->Release();
  return copied;
}
