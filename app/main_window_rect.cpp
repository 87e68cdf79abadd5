/*
 * Fits a window rectangle to the size limits and the desktop, and shifts a workspace corner to
 * screen coordinates.
 */
#include "app/main_window_rect.h"

void ClampMainWindowRect(CWINDOW_RECT& r, int32_t desktopWidth, int32_t desktopHeight) {
  if (r.width < 640) r.width = 640;
  if (r.height < 480) r.height = 480;
  if (r.width > 3200) r.width = 3200;
  if (r.height > 2400) r.height = 2400;
  // The desktop limit comes last, so it wins over the 640 minimum on a smaller desktop.
  if (r.width > desktopWidth) r.width = desktopWidth;
  if (r.height > desktopHeight) r.height = desktopHeight;
  // Centres with the clamped width: 1024 on 1920 gives x = 448.
  if (r.x < -r.width || r.x > desktopWidth) r.x = (desktopWidth - r.width) / 2;
  if (r.y < -r.height || r.y > desktopHeight) r.y = (desktopHeight - r.height) / 2;
}

CWINDOW_CORNER WorkspaceToScreen(CWINDOW_CORNER workspace, CWINDOW_CORNER monitorCorner,
                                 CWINDOW_CORNER workAreaCorner) {
  return {workspace.x + (workAreaCorner.x - monitorCorner.x),
          workspace.y + (workAreaCorner.y - monitorCorner.y)};
}
