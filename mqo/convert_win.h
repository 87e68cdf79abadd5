// The Windows side of the MQO-to-DAT conversion: the open-file dialog, message boxes owned by
// the main window, whole-file reads, the backup, the DAT replacement and DDS reading through
// the view's device.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "mqo/convert.h"

class CVIEW_WINDOW;

class CWIN_CONVERT_PLATFORM : public CMQO_CONVERT_PLATFORM {
 public:
  CWIN_CONVERT_PLATFORM(HWND owner, const std::string& programFolder, CVIEW_WINDOW* view)
      : owner_(owner), programFolder_(programFolder), view_(view) {}

  bool ChooseMcdFile(std::string& path) override;
  fileio::READ_RESULT ReadTextFile(const std::string& path, std::vector<char>& text) override;
  void ShowError(const std::string& text) override;
  void ShowSuccess(const std::string& text) override;
  bool BackUpDat(const std::string& backupPath, const std::vector<uint8_t>& datBytes,
                 std::string& failure) override;
  DAT_WRITE_RESULT WriteDatFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                std::string& failure) override;
  std::string ProgramFolder() override { return programFolder_; }
  // Through D3DXGetImageInfoFromFileA and the view's CreateTextureFromFile; false without a
  // device.
  bool ReadDxt3Blocks(const std::string& path, uint32_t width, uint32_t height, uint8_t* blocks,
                      uint32_t size) override;

 private:
  HWND owner_;
  std::string programFolder_;
  CVIEW_WINDOW* view_;
};
