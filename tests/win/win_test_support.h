// Helpers shared by the Win32 tests: the demo folders, folder clean-up, and a driver for modal
// dialogs of the test's own thread.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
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

// A fresh, empty folder (ending in "\") under the system's temporary folder, named for the test
// and this process.
inline std::string FreshFolder(const std::string& name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string folder =
      std::string(temp) + "kestrune_" + name + "_" + std::to_string(GetCurrentProcessId()) + "\\";
  DeleteTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// A top-level window of a plain class (DefWindowProcA) for a test's children: the view, the
// panel's controls, a dialog's owner. The caller destroys it.
inline HWND CreateParentWindow(DWORD style, int width, int height) {
  static const char* const CLASS_NAME = "KestruneTestParent";
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = CLASS_NAME;
  RegisterClassExA(&wc);  // fails harmlessly once the class is there
  return CreateWindowExA(0, CLASS_NAME, "", style, 0, 0, width, height, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// The whole text of a window.
inline std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  const int got = GetWindowTextA(window, buffer.data(), length + 1);
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

// The names in a folder (ending in "\"), "." and ".." left out.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(f);
  return ok && done == bytes.size();
}

// The file's bytes; "<missing>" when it cannot be read.
inline std::string FileBytes(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

// A Windows path as the host system names it, through Wine's own conversion; empty when the
// program does not run under Wine.
inline std::string HostPath(const std::string& path) {
  using TO_UNIX = char*(CDECL*)(const WCHAR*);
  const auto toUnix = reinterpret_cast<TO_UNIX>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (toUnix == nullptr) return std::string();
  WCHAR wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* unix = toUnix(wide);
  if (unix == nullptr) return std::string();
  std::string result = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

// Runs a command of the host system through /bin/sh (Wine starts host programs as well) and
// waits for it; its exit code, or -1 when it cannot be started or does not end within a minute.
// Wine's handle of a host process does not wait for it, so the command leaves its exit code in
// a file of our own when it ends.
inline int RunHostCommand(const std::string& command) {
  static int serial = 0;
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string marker = std::string(temp) + "kestrune_host_" +
                             std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(++serial) + ".rc";
  const std::string hostMarker = HostPath(marker);
  if (hostMarker.empty()) return -1;
  DeleteFileA(marker.c_str());
  std::string line = "/bin/sh -c \"( " + command + " ); echo $? > '" + hostMarker +
                     ".part' && mv '" + hostMarker + ".part' '" + hostMarker + "'\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 6000; ++i) {
    if (GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES) {
      Sleep(10);  // the rename is complete; the file holds the code and its line end
      HANDLE f = CreateFileA(marker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      char text[16] = {};
      DWORD got = 0;
      if (f != INVALID_HANDLE_VALUE) {
        ReadFile(f, text, sizeof text - 1, &got, nullptr);
        CloseHandle(f);
      }
      DeleteFileA(marker.c_str());
      return got > 0 ? std::atoi(text) : -1;
    }
    Sleep(10);
  }
  return -1;
}

// A small file system mounted over an empty folder for the life of the object (needs root):
// Fill() takes all of its room but `leaveKiB`, so writes fail part-way, as on a full disk.
class CFULL_DISK {
 public:
  CFULL_DISK(const std::string& folder, int sizeKiB) : host(HostPath(folder)) {
    mounted = !host.empty() && RunHostCommand("mount -t tmpfs -o size=" + std::to_string(sizeKiB) +
                                              "k tmpfs '" + host + "'") == 0;
  }
  ~CFULL_DISK() {
    if (mounted) RunHostCommand("umount -l '" + host + "'");
  }
  bool Mounted() const { return mounted; }
  void Fill(int leaveKiB = 0) {
    RunHostCommand("dd if=/dev/zero of='" + host + "/filler' bs=4k 2>/dev/null; truncate -s -" +
                   std::to_string(leaveKiB) + "k '" + host + "/filler'");
  }

 private:
  std::string host;
  bool mounted = false;
};

// The file held open without sharing by another process (the end-to-end driver, "hold"), as a
// program that has it open would; released when the object goes. The driver signals a named
// event once it holds the file, so nothing here opens the file while the driver takes it.
class CHELD_FILE {
 public:
  explicit CHELD_FILE(const std::string& path) {
    static LONG count = 0;
    const std::string eventName = "kestrune-held-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(InterlockedIncrement(&count));
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    if (event == nullptr) return;
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string driver = exe;
    driver = driver.substr(0, driver.find_last_of('\\') + 1) + "kdriver.exe";
    std::string line = "\"" + driver + "\" hold \"" + path + "\" 600000 " + eventName;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
      // A new Wine process can take many seconds to start on a loaded machine.
      HANDLE both[2] = {event, process.hProcess};
      held = WaitForMultipleObjects(2, both, FALSE, 120000) == WAIT_OBJECT_0;
    }
    CloseHandle(event);
  }
  ~CHELD_FILE() {
    if (process.hProcess == nullptr) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  bool Held() const { return held; }

 private:
  PROCESS_INFORMATION process = {};
  bool held = false;
};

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

inline BOOL CALLBACK EndDialogProc(HWND window, LPARAM) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770") EndDialog(window, 99);
  return TRUE;
}

inline void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *g_script;
  if (s.busy) return;
  s.busy = true;
  if (s.gaveUp || ++s.ticks > MAX_TICKS) {
    // EndDialog only marks a dialog; it goes when its modal loop next runs, so every tick ends
    // whatever is still open until the outermost loop has returned.
    s.gaveUp = true;
    EnumThreadWindows(GetCurrentThreadId(), EndDialogProc, 0);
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
