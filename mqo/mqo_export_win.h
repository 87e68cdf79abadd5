// The MQO export behind the panel's "Set to MQO" (slot 10, whole model) and "DAT to MQO" (one
// slot) buttons: save dialog, texture files, text files and messages on Win32.
#pragma once

#include <cstdint>
#include <string>

class CAPP_OBJECT;

// The save dialog under program folder + "Model\" (created), then the export. True after a
// complete export and when the dialog is cancelled; false when a file of the export could not
// be written (its line is then in the Information box).
bool ExportMqo(CAPP_OBJECT& app, uint8_t slot);

// The save dialog; false on cancel. path and title lose a trailing ".mqo". The working
// directory stays as it was.
bool ChooseMqoSavePath(CAPP_OBJECT& app, std::string& basePath, std::string& baseTitle);

// The export after the dialog, to a base path and title already cut before ".mqo".
bool ExportMqoToPath(CAPP_OBJECT& app, uint8_t slot, const std::string& basePath,
                     const std::string& baseTitle);

// Rewrites a bitmap file, read through the whole-file reader, as an uncompressed 24-bit bitmap
// with every channel brightened, through the checked writer. Empty when it was rewritten, else
// the line that says why not; the file is then as it was.
std::string BrightenTextureBitmap(const std::string& path);
