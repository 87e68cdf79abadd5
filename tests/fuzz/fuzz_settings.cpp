// Settings file from arbitrary bytes: reading never fails, one shutdown write reaches a fixed
// point, and a folder text cannot change any other key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameNonFolderState(const CSETTINGS_STATE& a, const CSETTINGS_STATE& b) {
  return a.version == b.version && a.windowX == b.windowX && a.windowY == b.windowY &&
         a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight &&
         a.frameRate == b.frameRate && a.screenColor == b.screenColor &&
         std::memcmp(a.customColors, b.customColors, sizeof a.customColors) == 0 &&
         std::memcmp(a.menuChecked, b.menuChecked, sizeof a.menuChecked) == 0 &&
         std::memcmp(a.screenshotChecked, b.screenshotChecked, sizeof a.screenshotChecked) == 0 &&
         a.jpegQuality == b.jpegQuality &&
         std::memcmp(a.mqoSizeChecked, b.mqoSizeChecked, sizeof a.mqoSizeChecked) == 0 &&
         a.npcMode == b.npcMode && a.npcRow == b.npcRow && a.pcRow == b.pcRow &&
         std::memcmp(a.partRows, b.partRows, sizeof a.partRows) == 0 &&
         a.motionSpeed == b.motionSpeed && std::memcmp(a.speeds, b.speeds, sizeof a.speeds) == 0 &&
         std::memcmp(a.lightColors, b.lightColors, sizeof a.lightColors) == 0;
}

// One run: start-up reads, the window stays where it was put, shutdown writes.
CSETTINGS_STATE Run(CINI_TEXT_STORE& store) {
  CSETTINGS_STATE state;
  ReadSettings(store, state, [] { return std::string("C:\\Game\\"); });
  Check(state.frameRate >= 1 && state.frameRate <= 120);
  Check(state.motionSpeed >= 0 && state.motionSpeed <= 10);
  Check(state.gameFolder.size() <= 32767 && !state.gameFolder.empty());
  Check(!state.originalDatFolder.empty());
  WriteSettingsOnExit(store, state);
  for (const std::string& key : store.WriteLog())
    Check(key != "GENERAL/FFXIPath" && key != "GENERAL/OriginalDatPath");
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte splits off a folder text; the rest is the file.
  size_t folderSize = size ? data[0] % 64 : 0;
  if (folderSize + 1 > size) folderSize = size ? size - 1 : 0;
  const std::string folder(reinterpret_cast<const char*>(data) + (size ? 1 : 0), folderSize);
  const size_t fileStart = size ? 1 + folderSize : 0;
  const std::string file(reinterpret_cast<const char*>(data) + fileStart, size - fileStart);

  CINI_TEXT_STORE store(file);
  Run(store);
  const std::string once = store.Text();
  const CSETTINGS_STATE first = Run(store);
  Check(store.Text() == once);  // the written file is a fixed point

  CINI_TEXT_STORE reloaded(once);  // the text form loses nothing
  Check(reloaded.Text() == once);

  const std::string game = SetGameFolderSetting(store, folder, [] { return std::string("R\\"); });
  const std::string originalDat = SetOriginalDatFolderSetting(store, folder);
  for (char c : game + originalDat) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  CSETTINGS_STATE after;
  ReadSettings(store, after, [] { return std::string("C:\\Game\\"); });
  Check(SameNonFolderState(first, after));
  for (char c : after.gameFolder) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  return 0;
}
