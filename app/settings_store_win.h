// The settings stores of the running program: the Windows profile functions on one file.
#pragma once

#include <string>

#include "app/settings.h"

// Reads the settings file itself (start-up); it writes nothing.
class CPROFILE_STORE : public CSETTINGS_STORE {
 public:
  explicit CPROFILE_STORE(std::string path) : file(std::move(path)) {}

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) override;
  std::string GetString(const char* section, const char* key, const char* defaultValue) override;
  void WriteString(const char* section, const char* key, const char* value) override;

 private:
  std::string file;
};

// Changes the settings file without ever leaving it cut: the profile functions rewrite a file
// in place at every key, so they work on a temporary copy of it (made from its bytes, so keys
// the program does not write stay), which Commit then puts in place through the checked
// writer. A kill at any moment leaves the old file or the new one, whole.
class CPROFILE_UPDATE : public CSETTINGS_STORE {
 public:
  explicit CPROFILE_UPDATE(std::string path);
  ~CPROFILE_UPDATE() override;
  CPROFILE_UPDATE(const CPROFILE_UPDATE&) = delete;
  CPROFILE_UPDATE& operator=(const CPROFILE_UPDATE&) = delete;

  // Reads and writes go to the copy.
  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) override;
  std::string GetString(const char* section, const char* key, const char* defaultValue) override;
  void WriteString(const char* section, const char* key, const char* value) override;

  // Puts the changed copy in place of the file. Empty on success; otherwise the text to show,
  // and the file is as it was.
  std::string Commit();

 private:
  void Discard();

  std::string file;
  std::string copy;     // the temporary copy; empty when none could be made
  std::string failure;  // why the file cannot be changed
};

// The settings file is read whole for its copy; a real one is a few kilobytes.
static const uint64_t SETTINGS_MAX_FILE_SIZE = 16u * 1024u * 1024u;
