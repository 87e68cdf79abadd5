// The MQO export behind the panel's "Set to MQO" (slot 10, whole model) and "DAT to MQO" (one
// slot) buttons: save dialog, texture files, text files and messages on Win32.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class CAPP_OBJECT;

// The save dialog under program folder + "Model\" (created), then the export. True after a
// complete export and when the dialog is cancelled; false only when the MQO or the
// conversion-data file cannot be opened for writing.
bool ExportMqo(CAPP_OBJECT& app, uint8_t slot);

// The save dialog; false on cancel. path and title are cut before their first ".mqo".
bool ChooseMqoSavePath(CAPP_OBJECT& app, std::string& basePath, std::string& baseTitle);

// The export after the dialog, to a base path and title already cut before ".mqo".
bool ExportMqoToPath(CAPP_OBJECT& app, uint8_t slot, const std::string& basePath,
                     const std::string& baseTitle);

// Rewrites a bitmap file as an uncompressed 24-bit bitmap with every channel brightened: the
// file is loaded as a device-compatible bitmap, every pixel mapped through a memory device
// context compatible with the main window's, and the result read back with GetDIBits.
// Nothing is reported; a file that cannot be loaded, read or written stays as it was.
void BrightenTextureBitmap(HWND mainWindow, const char* path);
