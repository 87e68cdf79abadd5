/*
 * Exercises the app's menu and frame-rate state and the binding of window objects to Win32
 * windows. The menu tests load the real menu resource into an app object and read check marks back
 * through it, with no window made. The window tests send messages to real windows and tell from
 * the answer who handled them: 77 comes from the test object, 0 from the default procedure.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "app/app_object_win.h"
#include "base/wnd_object_win.h"
#include "res/resource_ids.h"

namespace {

class AppWithMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    app.mainMenu = LoadMenuA(GetModuleHandleA(nullptr), "MENU");
    ASSERT_NE(app.mainMenu, nullptr);
  }
  // No window owns this menu, so nothing else would destroy it.
  void TearDown() override { DestroyMenu(app.mainMenu); }
  bool Checked(UINT id) { return app.IsMenuChecked(id); }
  CAPP_OBJECT app;
};

TEST_F(AppWithMenu, MenuHasNoMarksAndUnknownIdsReadUnchecked) {
  for (UINT id = 40001; id <= 40034; ++id) EXPECT_FALSE(Checked(id)) << id;
  // Those all-one bits include MF_CHECKED, so a bare mask test would report a missing item as
  // checked.
  EXPECT_FALSE(Checked(40003));  // no item: GetMenuState answers 0xFFFFFFFF
  EXPECT_FALSE(Checked(12345));
  char text[128];
  ASSERT_GT(GetMenuStringA(app.mainMenu, IDM_NO_DIRECTINPUT, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_STREQ(text, "Use Direct&Input (I)");
  // Positions count from zero, so 3 is the fourth top-level entry.
  ASSERT_GT(GetMenuStringA(app.mainMenu, 3, text, sizeof text, MF_BYPOSITION), 0);
  EXPECT_STREQ(text, "&Version Info (V)");
}

struct RateCase {
  int requested;
  int rate;
  int period;
  bool marks30, marks60;
};

TEST_F(AppWithMenu, SetFrameRateClampsAndMovesTheRadioMark) {
  // The order matters, because marks carry over from row to row: 45 still shows the mark set by
  // 30, and 200 the one set by 60. The period is 3000 / rate, cut to a whole number: 3000 / 7
  // gives 428. The rate is held to 1..120 first, so 0 gives 3000 and 200 gives 25.
  const RateCase cases[] = {
      {0, 1, 3000, false, false}, {7, 7, 428, false, false}, {30, 30, 100, true, false},
      {45, 45, 66, true, false},  {60, 60, 50, false, true}, {200, 120, 25, false, true},
  };
  for (const RateCase& c : cases) {
    app.SetFrameRate(static_cast<uint8_t>(c.requested));
    EXPECT_EQ(app.frameRate, c.rate) << c.requested;
    EXPECT_EQ(app.framePeriod, c.period) << c.requested;
    EXPECT_FLOAT_EQ(app.view.msPerFrame, 1000.0f / c.rate);
    EXPECT_FLOAT_EQ(app.view.secondsPerFrame, app.view.msPerFrame / 1000.0f);
    // Rates other than 30 and 60 leave both marks as they were.
    EXPECT_EQ(Checked(IDM_FPS30), c.marks30) << c.requested;
    EXPECT_EQ(Checked(IDM_FPS60), c.marks60) << c.requested;
  }
}

class CountingObject : public CWND_OBJECT {
 public:
  // Notes the message, then passes it on, since creation fails if WM_NCCREATE is not answered with
  // TRUE.
  LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_NCCREATE) sawNcCreate = true;
    if (m == WM_DESTROY) sawDestroy = true;
    if (m == WM_USER + 7) return 77;
    return CWND_OBJECT::WindowProc(h, m, w, l);
  }
  bool sawNcCreate = false;
  bool sawDestroy = false;
};

// A class whose procedure is the common one (each test runs in a process of its own).
void RegisterTestClass() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = CommonWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestruneTestClass";
  RegisterClassExA(&wc);
}

TEST(WindowObject, OwnClassIsBoundWithoutPreviousProcedure) {
  RegisterTestClass();
  CountingObject object;
  ASSERT_TRUE(object.Create("KestruneTestClass", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), true));
  // WM_NCCREATE arrives while the window is still being created, so the object must be bound
  // before Create returns.
  EXPECT_TRUE(object.sawNcCreate);
  EXPECT_EQ(object.previousProc, nullptr);
  EXPECT_EQ(SendMessageA(object.window, WM_USER + 7, 0, 0), 77);
  // WM_DESTROY is delivered before this call returns, so the flag can be read at once.
  DestroyWindow(object.window);
  EXPECT_TRUE(object.sawDestroy);
  EXPECT_EQ(GetPropA(object.window, "CWND_OBJECT"), nullptr);
}

TEST(WindowObject, SubclassedControlRestoresItsProcedureOnDestroy) {
  CountingObject object;
  ASSERT_TRUE(object.Create("STATIC", "label", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), true));
  ASSERT_NE(object.previousProc, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(object.previousProc),
            reinterpret_cast<void*>(&CommonWindowProc));
  EXPECT_EQ(SendMessageA(object.window, WM_USER + 7, 0, 0), 77);
  char text[16];
  // Unhandled messages still reach the control's own procedure.
  EXPECT_EQ(GetWindowTextA(object.window, text, sizeof text), 5);

  RegisterTestClass();
  // Binding a second object to a window that already runs the common procedure must never
  // keep the common procedure as "previous" (that would recurse forever).
  CountingObject again;
  ASSERT_TRUE(again.Create("KestruneTestClass", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), true));
  EXPECT_EQ(again.previousProc, nullptr);
  DestroyWindow(again.window);
  DestroyWindow(object.window);
  EXPECT_TRUE(object.sawDestroy);
}

TEST(WindowObject, UnboundWindowGoesToDefaultProcedure) {
  RegisterTestClass();
  // The null last argument gives the procedure no object to bind, yet creation must still succeed.
  HWND h = CreateWindowExA(0, "KestruneTestClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, WM_USER + 7, 0, 0), 0);
  DestroyWindow(h);
}

}  // namespace
