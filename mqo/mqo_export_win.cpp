/*
 * Runs an MQO export on Win32: asks for a save path, hands the character model to RunMqoExport and
 * does the file and message work that the export calls back for. ExportMqo chains
 * ChooseMqoSavePath and ExportMqoToPath, which passes a CWIN_EXPORT_SINK for the main window. The
 * sink's file methods return an empty string on success and a line of text on failure, so errors
 * travel back as text.
 */
#include "mqo/mqo_export_win.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "app/app_object_win.h"
#include "d3dx/d3dx8_texture_win.h"
#include "fileio/whole_file_win.h"
#include "mqo/mqo_export.h"
#include "mqo/texture_brighten.h"

namespace {

const DWORD OPENFILENAME_76_BYTES = 76;  // the structure without its Windows 2000 fields

class CWIN_EXPORT_SINK : public CMQO_EXPORT_SINK {
 public:
  explicit CWIN_EXPORT_SINK(HWND mainWindow) : main_(mainWindow) {}

  std::string SaveTexture(IDirect3DTexture8* texture, const std::string& path, bool dds) override {
    // Our D3DX layer writes through the checked writer: a failed save leaves the file as it was
    // and says why.
    const HRESULT hr =
        D3DXSaveTextureToFileA(path.c_str(), dds ? D3DXIFF_DDS : D3DXIFF_BMP, texture, nullptr);
    if (SUCCEEDED(hr)) return std::string();
    fileio::WRITE_RESULT written;
    // A failure that carries a write result gets the text for that result; a failure without one
    // is put down to reading the texture.
    if (FileWriteResultOf(hr, written)) return fileio::WriteFailureText(path, written);
    return "The file " + path +
           " could not be written: the texture could not be read. The file on disk was not "
           "changed.";
  }
  std::string BrightenBitmap(const std::string& path) override {
    return BrightenTextureBitmap(path);
  }
  std::string WriteTextFile(const std::string& path, const std::string& text) override {
    const std::string bytes = fileio::TextModeBytes(text);
    return fileio::WriteFailureText(path, fileio::WriteWholeFile(path, bytes));
  }
  void ShowSuccess(const std::string& text) override {
    MessageBoxA(main_, text.c_str(), "Success", MB_OK | MB_ICONINFORMATION);
  }

 private:
  HWND main_;
};

}  // namespace

bool ChooseMqoSavePath(CAPP_OBJECT& app, std::string& basePath, std::string& baseTitle) {
  const std::string folder = app.programFolder + "Model\\";
  fileio::CreateFolder(folder);
  // The zero fill matters: a first byte of zero tells the dialog that there is no file name to
  // start with.
  std::vector<char> file(32768, '\0');
  std::vector<char> title(256, '\0');
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = OPENFILENAME_76_BYTES;
  ofn.hwndOwner = app.GetMainWindowHandle();
  // Pairs of label and pattern, each ended by a zero; the literal's own terminator adds the second
  // zero that closes the list.
  ofn.lpstrFilter = "MQO File (*.mqo)\0*.mqo\0All Files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrFileTitle = title.data();
  ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  ofn.lpstrDefExt = "mqo";
  // Zero covers a cancel and a dialog error alike; both outputs are then left as the caller passed
  // them.
  if (GetSaveFileNameA(&ofn) == 0) return false;
  file.back() = '\0';
  title.back() = '\0';
  basePath = CutBeforeMqoExtension(file.data());
  baseTitle = CutBeforeMqoExtension(title.data());
  return true;
}

bool ExportMqoToPath(CAPP_OBJECT& app, uint8_t slot, const std::string& basePath,
                     const std::string& baseTitle) {
  const bool faceListEnabled =
      app.SendControlMessage(PANEL_ID_FACE_LIST, WM_ENABLE, 0, CONTROL_ENABLE_QUERY) != 0;
  CWIN_EXPORT_SINK sink(app.GetMainWindowHandle());
  return RunMqoExport(app.characterModel, slot, basePath, baseTitle, faceListEnabled, sink);
}

bool ExportMqo(CAPP_OBJECT& app, uint8_t slot) {
  // A slot above MQO_EXPORT_WHOLE_MODEL exports nothing and, like a cancel, gives true, so false
  // stays reserved for a failed export.
  if (slot > MQO_EXPORT_WHOLE_MODEL) return true;
  std::string basePath, baseTitle;
  if (!ChooseMqoSavePath(app, basePath, baseTitle)) return true;
  return ExportMqoToPath(app, slot, basePath, baseTitle);
}

// The result is built whole in memory before the same path is written, so a read or format failure
// never touches the file. The curve is applied on each call: a channel of 128 becomes 180, and a
// second call on the same file makes it 228.
std::string BrightenTextureBitmap(const std::string& path) {
  std::vector<uint8_t> bytes;
  const fileio::READ_RESULT read = fileio::ReadWholeFile(path, bytes);
  if (read != fileio::READ_RESULT::READ) return fileio::ReadFailureText(path, read);
  std::vector<uint8_t> brightened;
  if (!BrightenBitmapFile(bytes.data(), bytes.size(), brightened))
    return "The file " + path +
           " could not be brightened: it is not a bitmap of 24 or 32 bits. "
           "The file on disk was not changed.";
  return fileio::WriteFailureText(path, fileio::WriteWholeFile(path, brightened));
}
