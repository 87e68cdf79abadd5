// Helpers shared by the Win32 tests: the demo folders, folder clean-up, and a driver for modal
// dialogs of the test's own thread.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// The demo folders written by tools/gamedata/make_gamedata.py: KESTRUNE_GAMEDATA_DIR (a Unix
// path is taken through drive Z:), else "gamedata\" in the working directory. Empty when the
// marker file (relative to the folder) is not there.
inline std::string DemoFolder(const char* marker) {
  char value[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("KESTRUNE_GAMEDATA_DIR", value, sizeof value);
  std::string dir = n > 0 && n < sizeof value ? value : ".\\gamedata\\";
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
  for (char& ch : dir)
    if (ch == '/') ch = '\\';
  if (dir.back() != '\\') dir += '\\';
  return GetFileAttributesA((dir + marker).c_str()) == INVALID_FILE_ATTRIBUTES ? std::string()
                                                                                : dir;
}

// Deletes a folder (ending in "\") with everything in it, read-only files included.
inline void DeleteTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        DeleteTree(path + "\\");
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// A modal dialog of this thread is driven by a thread timer that the modal loop dispatches: each
// tick runs the current step of a script until it reports done. Actions that open a nested
// modal loop (OK that shows a message box) are posted, never sent.
using Step = std::function<bool()>;

struct Script {
  std::vector<Step> steps;
  size_t next = 0;
  int ticks = 0;
  bool busy = false;
  bool gaveUp = false;
};
inline Script* g_script = nullptr;
const int MAX_TICKS = 1500;  // a stuck script closes its dialogs instead of hanging the test

struct FoundWindow {
  const char* caption;
  HWND found;
};

inline BOOL CALLBACK FindDialogProc(HWND window, LPARAM param) {
  FoundWindow* want = reinterpret_cast<FoundWindow*>(param);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770") return TRUE;
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (want->caption && std::string(caption) != want->caption) return TRUE;
  want->found = window;
  return FALSE;
}

// A dialog window of this thread with the caption (any dialog for null).
inline HWND FindThreadDialog(const char* caption) {
  FoundWindow want = {caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&want));
  return want.found;
}

inline void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *g_script;
  if (s.busy) return;
  s.busy = true;
  if (++s.ticks > MAX_TICKS) {
    s.gaveUp = true;
    while (HWND open = FindThreadDialog(nullptr)) EndDialog(open, 99);
  } else if (s.next < s.steps.size() && s.steps[s.next]()) {
    ++s.next;
  }
  s.busy = false;
}

// Runs show() (which opens a modal dialog) while the steps drive it; returns what show returned.
inline int RunScripted(const std::function<int()>& show, std::vector<Step> steps) {
  Script script;
  script.steps = std::move(steps);
  g_script = &script;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
  EXPECT_NE(timer, 0u);
  const int result = show();
  KillTimer(nullptr, timer);
  g_script = nullptr;
  EXPECT_FALSE(script.gaveUp) << "the script got stuck at step " << script.next;
  EXPECT_EQ(script.next, script.steps.size()) << "the dialog ended before the script did";
  return result;
}

}  // namespace wintest
