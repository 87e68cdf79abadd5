// The settings store of the running program: the Windows profile functions on one file.
#pragma once

#include <string>

#include "app/settings.h"

class CPROFILE_STORE : public CSETTINGS_STORE {
 public:
  explicit CPROFILE_STORE(std::string path) : file(std::move(path)) {}

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) override;
  std::string GetString(const char* section, const char* key, const char* defaultValue) override;
  void WriteString(const char* section, const char* key, const char* value) override;

 private:
  std::string file;
};
