/*
 * Two settings stores are built here on the Windows profile functions. One reads the settings file
 * directly and ignores writes; the other copies the file on construction, sends each change to the
 * copy and replaces the file in Commit. The first failure text is kept, makes later writes do
 * nothing and is what Commit reports. Commit and the destructor both end in Discard, which removes
 * the copy.
 */
#include "app/settings_store_win.h"

#include <windows.h>

#include <vector>

#include "fileio/whole_file_win.h"

namespace {

int32_t ProfileInt(const std::string& file, const char* section, const char* key,
                   int32_t defaultValue) {
  // The function returns an unsigned value; the cast keeps its 32 bits, so 0xFFFFEC78 becomes
  // -5000.
  return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, file.c_str()));
}

std::string ProfileString(const std::string& file, const char* section, const char* key,
                          const char* defaultValue) {
  std::vector<char> buffer(32768);
  DWORD n = GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.c_str());
  // n leaves out the terminating null. A value longer than 32767 characters arrives cut to the
  // buffer.
  return std::string(buffer.data(), n);
}

const char* const NOT_SAVED = "The settings were not saved. ";

}  // namespace

int32_t CPROFILE_STORE::GetInt(const char* section, const char* key, int32_t defaultValue) {
  return ProfileInt(file, section, key, defaultValue);
}

std::string CPROFILE_STORE::GetString(const char* section, const char* key,
                                      const char* defaultValue) {
  return ProfileString(file, section, key, defaultValue);
}

void CPROFILE_STORE::WriteString(const char*, const char*, const char*) {
  // Start-up only reads; every change goes through CPROFILE_UPDATE, never into the file in place.
}

CPROFILE_UPDATE::CPROFILE_UPDATE(std::string path) : file(std::move(path)) {
  std::string bytes;
  const fileio::READ_RESULT read = fileio::ReadWholeFile(file, bytes, SETTINGS_MAX_FILE_SIZE);
  // A missing file is accepted so that a first save can go ahead. Any other read failure leaves
  // copy empty, which turns later writes off.
  if (read != fileio::READ_RESULT::READ && read != fileio::READ_RESULT::MISSING) {
    failure = fileio::ReadFailureText(file, read);
    return;
  }
  const fileio::WRITE_RESULT made =
      fileio::WriteTemporaryCopy(file, bytes.data(), bytes.size(), copy);
  if (made != fileio::WRITE_RESULT::WRITTEN) failure = fileio::WriteFailureText(file, made);
}

CPROFILE_UPDATE::~CPROFILE_UPDATE() { Discard(); }

int32_t CPROFILE_UPDATE::GetInt(const char* section, const char* key, int32_t defaultValue) {
  // Without a copy the reads fall back to the file itself, so stored values are still found.
  return ProfileInt(copy.empty() ? file : copy, section, key, defaultValue);
}

std::string CPROFILE_UPDATE::GetString(const char* section, const char* key,
                                       const char* defaultValue) {
  return ProfileString(copy.empty() ? file : copy, section, key, defaultValue);
}

void CPROFILE_UPDATE::WriteString(const char* section, const char* key, const char* value) {
  if (copy.empty() || !failure.empty()) return;
  // A failed write may have cut the copy: it must not replace the file.
  if (!WritePrivateProfileStringA(section, key, value, copy.c_str()))
    failure = fileio::WriteFailureText(file, fileio::WRITE_RESULT::WRITE_FAILED);
}

std::string CPROFILE_UPDATE::Commit() {
  if (failure.empty()) {
    // Whatever the profile functions still hold goes to the copy, and they let go of it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, copy.c_str());
    std::string bytes;
    const fileio::READ_RESULT read = fileio::ReadWholeFile(copy, bytes, SETTINGS_MAX_FILE_SIZE);
    if (read != fileio::READ_RESULT::READ)
      failure = fileio::WriteFailureText(file, fileio::WRITE_RESULT::VERIFY_FAILED);
    else
      failure = fileio::WriteFailureText(file, fileio::WriteWholeFile(file, bytes));
  }
  // Discard leaves failure alone, so the result below is still valid. From here copy is empty:
  // later writes on this object are ignored.
  Discard();
  return failure.empty() ? failure : NOT_SAVED + failure;
}

void CPROFILE_UPDATE::Discard() {
  // This makes a second call harmless, as when the destructor runs after Commit.
  if (copy.empty()) return;
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, copy.c_str());
  fileio::DeleteTemporaryFile(copy);
  copy.clear();
}
