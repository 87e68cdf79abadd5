// The main window's size and position rules.
#pragma once

#include <cstdint>

#include "base/window_rect.h"

// Clamps the outer size to 640x480 .. 3200x2400 and the desktop, and centres an axis whose
// position lies off the desktop (the settings use -10000 and -5000 to ask for centring).
void ClampMainWindowRect(CWINDOW_RECT& rect, int32_t desktopWidth, int32_t desktopHeight);

// GetWindowPlacement gives a top-level window's restored rectangle in workspace coordinates,
// which leave out a taskbar at the top or left of the window's monitor: screen coordinates are
// them shifted by the offset of that monitor's work area from the monitor's own corner.
CWINDOW_CORNER WorkspaceToScreen(CWINDOW_CORNER workspace, CWINDOW_CORNER monitorCorner,
                                 CWINDOW_CORNER workAreaCorner);
