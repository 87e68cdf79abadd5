/*
 * Runs the application object, which lives until WinMain returns its exit code.
 */
#include <windows.h>

#include "app/app_object_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  CAPP_OBJECT app;
  return app.Run(instance, showCommand);
}
