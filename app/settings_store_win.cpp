/*
 * Passes each store call on to the ANSI profile functions for the file named at construction.
 */
#include "app/settings_store_win.h"

#include <windows.h>

#include <vector>

int32_t CPROFILE_STORE::GetInt(const char* section, const char* key, int32_t defaultValue) {
  return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, file.c_str()));
}

std::string CPROFILE_STORE::GetString(const char* section, const char* key,
                                      const char* defaultValue) {
  // Holds the longest text the settings accept plus its terminating null; n counts the characters
  // copied without that null.
  std::vector<char> buffer(32768);
  DWORD n = GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.c_str());
  return std::string(buffer.data(), n);
}

void CPROFILE_STORE::WriteString(const char* section, const char* key, const char* value) {
  WritePrivateProfileStringA(section, key, value, file.c_str());
}
