// Test driver: a console program run under the same Wine prefix and display as Kestrune.exe.
// Each invocation does one thing and prints its answer on standard output.
//   idle                               keep a hidden window alive until killed
//   wait-window CLASS TITLE MS         top-level window by class and/or title ("-" = any)
//   wait-dialog CAPTION MS             message box or dialog by caption; prints hwnd and text
//   wait-gone HWND MS                  until the window no longer exists
//   text HWND | rect HWND | client HWND | class HWND | style HWND | enabled HWND | visible HWND
//   child HWND ID                      GetDlgItem
//   children HWND                      every child: hwnd id class x y w h "text"
//   post HWND MSG WPARAM LPARAM        PostMessage (numbers in C notation)
//   send HWND MSG WPARAM LPARAM        SendMessage, prints the result
//   command HWND ID                    posts WM_COMMAND(ID)
//   cb-count HWND | cb-text HWND N | cb-sel HWND   combo box queries (wide text, see notes)
//   setsel HWND N                      CB_SETCURSEL and CBN_SELCHANGE to the parent
//   cb-rows HWND                       every row of a combo box, one per line (wide text)
//   pick HWND N                        a user's pick: CB_SETCURSEL, then the LBN_SELCHANGE that the
//                                      combo box's own drop-down list sends it (synchronous)
//   hold PATH MS [EVENT]               opens the file without sharing, prints "held", signals the
//                                      named event, keeps it open for MS milliseconds (as another
//                                      program would)
//   settext HWND TEXT                  WM_SETTEXT (a dialog's file-name field)
// Timings, printed in milliseconds (for measurements by hand, never for pass or fail):
//   time-send HWND MSG WPARAM LPARAM   a synchronous SendMessage; prints "ms result"
//   time-pick HWND N                   as pick
//   time-ok DIALOG CAPTION MS          posts OK to DIALOG, then waits for the dialog or message
//                                      box CAPTION (the export's "Success")
//   time-start EXE MS                  starts EXE in its folder and waits until its main window
//                                      ("Kestrune") answers, i.e. start-up has finished
//   bare-save                          a save dialog of the driver's own: from OK to its return
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Standard ids: the text of a message box, and a combo box's drop-down list.
const int MESSAGE_BOX_TEXT_ID = 0xFFFF;
const int COMBO_DROP_DOWN_LIST_ID = 1000;

unsigned long Num(const char* s) { return std::strtoul(s, nullptr, 0); }
HWND H(const char* s) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(Num(s))); }

void PrintHwnd(HWND h) {
  std::printf("0x%08lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)));
}

std::string Text(HWND h) {
  char buf[65536];
  LRESULT n = SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf),
                                  SMTO_ABORTIFHUNG, 5000, nullptr)
                  ? static_cast<LRESULT>(std::strlen(buf))
                  : 0;
  return std::string(buf, static_cast<size_t>(n));
}

struct FindData {
  const char* cls;
  const char* title;
  HWND found;
};

BOOL CALLBACK FindTop(HWND h, LPARAM lp) {
  FindData* d = reinterpret_cast<FindData*>(lp);
  char cls[256] = {}, title[1024] = {};
  GetClassNameA(h, cls, sizeof cls);
  GetWindowTextA(h, title, sizeof title);
  if (d->cls && std::strcmp(d->cls, cls) != 0) return TRUE;
  if (d->title && std::strcmp(d->title, title) != 0) return TRUE;
  d->found = h;
  return FALSE;
}

HWND WaitTop(const char* cls, const char* title, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    FindData d = {cls, title, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&d));
    if (d.found) return d.found;
    if (GetTickCount() - start > ms) return nullptr;
    Sleep(50);
  }
}

BOOL CALLBACK PrintChild(HWND h, LPARAM) {
  char cls[256] = {};
  GetClassNameA(h, cls, sizeof cls);
  RECT r;
  GetWindowRect(h, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(GetParent(h), &p);
  std::printf("0x%08lx %ld %s %ld %ld %ld %ld %d %d \"%s\"\n",
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)),
              static_cast<long>(GetDlgCtrlID(h)), cls, static_cast<long>(p.x),
              static_cast<long>(p.y), static_cast<long>(r.right - r.left),
              static_cast<long>(r.bottom - r.top), IsWindowEnabled(h) ? 1 : 0,
              IsWindowVisible(h) ? 1 : 0, Text(h).c_str());
  return TRUE;
}

LRESULT CALLBACK IdleProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(h, m, w, l);
}

int Idle() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = IdleProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestruneTestIdle";
  RegisterClassA(&wc);
  HWND h = CreateWindowA("KestruneTestIdle", "idle", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         wc.hInstance, nullptr);
  SetTimer(h, 1, 1000, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

struct ListBoxSearch {
  HWND combo;
  HWND found;
};

// The drop-down list of a combo box: a "ComboLBox" window owned by (or a child of) the combo.
BOOL CALLBACK FindComboList(HWND h, LPARAM lp) {
  ListBoxSearch* s = reinterpret_cast<ListBoxSearch*>(lp);
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (std::strcmp(cls, "ComboLBox") == 0 &&
      (GetWindow(h, GW_OWNER) == s->combo || GetParent(h) == s->combo)) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

HWND ComboListBox(HWND combo) {
  ListBoxSearch s = {combo, nullptr};
  EnumWindows(FindComboList, reinterpret_cast<LPARAM>(&s));
  if (!s.found) EnumChildWindows(combo, FindComboList, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

double NowMs() {
  LARGE_INTEGER frequency, count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A visible dialog or message box by caption, polled every millisecond.
HWND WaitVisibleDialog(const char* caption, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    FindData d = {"#32770", caption, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&d));
    if (d.found && IsWindowVisible(d.found)) return d.found;
    if (GetTickCount() - start > ms) return nullptr;
    Sleep(1);
  }
}

// The file-name field of a file dialog: a combo box (Explorer style) or an edit (old style).
HWND FileNameField(HWND dialog) {
  HWND name = GetDlgItem(dialog, cmb13);
  return name ? name : GetDlgItem(dialog, edt1);
}

double g_okAt = 0.0;

DWORD WINAPI AnswerBareSave(void*) {
  HWND dialog = WaitVisibleDialog(nullptr, 20000);
  if (!dialog) return 1;
  Sleep(300);  // settled, as a user would see it
  SendMessageA(FileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bare.mqo"));
  g_okAt = NowMs();
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return 0;
}

int BareSave() {
  char file[32768] = {}, title[256] = {}, folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = 76;
  ofn.lpstrFilter = "MQO File (*.mqo)\0*.mqo\0All Files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrInitialDir = folder;
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ofn.lpstrDefExt = "mqo";
  HANDLE helper = CreateThread(nullptr, 0, AnswerBareSave, nullptr, 0, nullptr);
  const BOOL ok = GetSaveFileNameA(&ofn);
  const double returned = NowMs();
  WaitForSingleObject(helper, 5000);
  if (!ok || g_okAt == 0.0) return 1;
  std::printf("%.1f\n", returned - g_okAt);
  return 0;
}

int TimeStart(const char* exe, DWORD ms) {
  std::string folder = exe;
  const size_t slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? "." : folder.substr(0, slash);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string command = std::string("\"") + exe + "\"";
  const double start = NowMs();
  if (!CreateProcessA(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &pi))
    return 1;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const DWORD begun = GetTickCount();
  for (;;) {
    HWND main = FindWindowA("Kestrune", nullptr);
    DWORD_PTR result = 0;
    if (main && SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, &result)) {
      std::printf("%.1f\n", NowMs() - start);
      return 0;
    }
    if (GetTickCount() - begun > ms) return 1;
    Sleep(1);
  }
}

// A user's pick in a combo box: CB_SETCURSEL, then the LBN_SELCHANGE its drop-down list sends.
bool Pick(HWND combo, unsigned long row, UINT ms) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(combo, CB_SETCURSEL, row, 0, SMTO_ABORTIFHUNG, 20000, &result);
  HWND list = ComboListBox(combo);
  const int listId = list ? GetDlgCtrlID(list) : COMBO_DROP_DOWN_LIST_ID;
  return SendMessageTimeoutA(combo, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list), SMTO_ABORTIFHUNG, ms, &result) != 0;
}

std::string WideToUtf8(const wchar_t* w) {
  char buf[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
  return n > 0 ? std::string(buf) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string cmd = argv[1];
  auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : "0"; };
  auto opt = [&](int i) -> const char* {
    return (i < argc && std::strcmp(argv[i], "-") != 0) ? argv[i] : nullptr;
  };

  if (cmd == "idle") return Idle();
  if (cmd == "hold") {
    // Another process may have the file open for a moment: keep trying for a while.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 1000 && file == INVALID_HANDLE_VALUE; ++i) {
      file = CreateFileA(arg(2), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
      if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION) return 1;
      if (file == INVALID_HANDLE_VALUE) Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    if (const char* name = opt(4)) {
      HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
      if (event != nullptr) {
        SetEvent(event);
        CloseHandle(event);
      }
    }
    Sleep(Num(arg(3)));
    CloseHandle(file);
    return 0;
  }
  if (cmd == "wait-window") {
    HWND h = WaitTop(opt(2), opt(3), Num(arg(4)));
    if (!h) return 1;
    PrintHwnd(h);
    return 0;
  }
  if (cmd == "wait-dialog") {
    HWND h = WaitTop("#32770", opt(2), Num(arg(3)));
    if (!h) return 1;
    HWND t = GetDlgItem(h, MESSAGE_BOX_TEXT_ID);
    std::printf("0x%08lx %s\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)),
                t ? Text(t).c_str() : "");
    return 0;
  }
  if (cmd == "bare-save") return BareSave();
  if (cmd == "time-start") return TimeStart(arg(2), Num(arg(3)));
  if (cmd == "wait-gone") {
    HWND h = H(arg(2));
    DWORD start = GetTickCount();
    while (IsWindow(h)) {
      if (GetTickCount() - start > Num(arg(3))) return 1;
      Sleep(50);
    }
    return 0;
  }
  HWND h = H(arg(2));
  if (cmd == "text") {
    std::printf("%s\n", Text(h).c_str());
  } else if (cmd == "rect" || cmd == "client") {
    RECT r;
    if (cmd == "rect") {
      GetWindowRect(h, &r);
      std::printf("%ld %ld %ld %ld\n", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
    } else {
      GetClientRect(h, &r);
      std::printf("%ld %ld\n", static_cast<long>(r.right), static_cast<long>(r.bottom));
    }
  } else if (cmd == "class") {
    char cls[256] = {};
    GetClassNameA(h, cls, sizeof cls);
    std::printf("%s\n", cls);
  } else if (cmd == "style") {
    std::printf("0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(h, GWL_STYLE)));
  } else if (cmd == "enabled") {
    std::printf("%d\n", IsWindowEnabled(h) ? 1 : 0);
  } else if (cmd == "visible") {
    std::printf("%d\n", IsWindowVisible(h) ? 1 : 0);
  } else if (cmd == "child") {
    HWND c = GetDlgItem(h, static_cast<int>(Num(arg(3))));
    if (!c) return 1;
    PrintHwnd(c);
  } else if (cmd == "children") {
    EnumChildWindows(h, PrintChild, 0);
  } else if (cmd == "post") {
    return PostMessageA(h, static_cast<UINT>(Num(arg(3))), Num(arg(4)),
                        static_cast<LPARAM>(Num(arg(5))))
               ? 0
               : 1;
  } else if (cmd == "send") {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(h, static_cast<UINT>(Num(arg(3))), Num(arg(4)),
                             static_cast<LPARAM>(Num(arg(5))), SMTO_ABORTIFHUNG, 20000, &result))
      return 1;
    std::printf("%ld\n", static_cast<long>(result));
  } else if (cmd == "command") {
    return PostMessageA(h, WM_COMMAND, Num(arg(3)), 0) ? 0 : 1;
  } else if (cmd == "cb-count") {
    std::printf("%ld\n", static_cast<long>(SendMessageA(h, CB_GETCOUNT, 0, 0)));
  } else if (cmd == "cb-sel") {
    std::printf("%ld\n", static_cast<long>(SendMessageA(h, CB_GETCURSEL, 0, 0)));
  } else if (cmd == "cb-text") {
    wchar_t buf[2048] = {};
    LRESULT n = SendMessageW(h, CB_GETLBTEXT, Num(arg(3)), reinterpret_cast<LPARAM>(buf));
    if (n < 0) return 1;
    std::printf("%s\n", WideToUtf8(buf).c_str());
  } else if (cmd == "cb-rows") {
    const LRESULT count = SendMessageW(h, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t buf[2048] = {};
      if (SendMessageW(h, CB_GETLBTEXTLEN, i, 0) >= 2048) return 1;
      if (SendMessageW(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf)) < 0) return 1;
      std::printf("%s\n", WideToUtf8(buf).c_str());
    }
  } else if (cmd == "setsel") {
    SendMessageA(h, CB_SETCURSEL, Num(arg(3)), 0);
    PostMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(h));
  } else if (cmd == "pick") {
    if (!Pick(h, Num(arg(3)), 20000)) return 1;
  } else if (cmd == "settext") {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arg(3)), SMTO_ABORTIFHUNG,
                             20000, &result))
      return 1;
  } else if (cmd == "time-send" || cmd == "time-pick") {
    DWORD_PTR result = 0;
    const double start = NowMs();
    if (cmd == "time-send") {
      if (!SendMessageTimeoutA(h, static_cast<UINT>(Num(arg(3))), Num(arg(4)),
                               static_cast<LPARAM>(Num(arg(5))), SMTO_ABORTIFHUNG, 120000, &result))
        return 1;
    } else if (!Pick(h, Num(arg(3)), 120000)) {
      return 1;
    }
    std::printf("%.1f %ld\n", NowMs() - start, static_cast<long>(result));
  } else if (cmd == "time-ok") {
    const double start = NowMs();
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!WaitVisibleDialog(opt(3), Num(arg(4)))) return 1;
    std::printf("%.1f\n", NowMs() - start);
  } else {
    std::fprintf(stderr, "unknown command %s\n", cmd.c_str());
    return 2;
  }
  return 0;
}
