#include "panel/panel_window.h"

// Row 0 stands for no set; the sets of the saved-set file follow it.
void CSET_COMBO::ReloadSets() {
  EmptyWindowList();
  state.Clear();
  SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[Saved Set]"));
  SendMessageA(window, CB_SETCURSEL, 0, 0);
  state.currentRow = 0;
}
