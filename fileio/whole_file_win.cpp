#include "fileio/whole_file_win.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace fileio {

namespace {

// ReadFile and WriteFile take at most this much at a time.
const DWORD IO_CHUNK = 1u << 20;

// Errors meaning that the path leads to nothing. They separate MISSING from CANNOT_OPEN and also
// end the attempts in OpenForReading early.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME || error == ERROR_INVALID_DRIVE;
}

bool IsInUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Lets a temporary file that cannot be created for lack of space be reported as WRITE_FAILED
// rather than as a folder problem.
bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// The path in UTF-16, converted from the system code page as the ANSI file functions do.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

// The full path the system makes of a path; empty when it cannot make one.
std::wstring FullPath(const std::wstring& path) {
  const std::wstring given = path.empty() ? std::wstring(L".\\") : path;
  const DWORD need = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (need == 0) return std::wstring();
  std::wstring full(need, L'\0');
  const DWORD got = GetFullPathNameW(given.c_str(), need, &full[0], nullptr);
  if (got == 0 || got >= need) return std::wstring();
  full.resize(got);
  return full;
}

// Whether the plain (not "\\?\") path form reaches the file: the path as given and its full form
// both within MAX_FILE_PATH_LENGTH characters.
bool FitsPlainForm(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (wide.size() > MAX_FILE_PATH_LENGTH) return false;
  const std::wstring full = FullPath(wide);
  return !full.empty() && full.size() <= MAX_FILE_PATH_LENGTH;
}

// The "\\?\" form of a path, which the wide file functions take beyond MAX_PATH.
std::wstring LongForm(const std::string& path) {
  const std::wstring full = FullPath(Widen(path));
  if (full.empty() || full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
    return full;
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// The existing file opened for reading, shared for reading; the three attribute forms are tried
// in turn, as some file systems refuse one or the other.
HANDLE OpenForReading(const std::string& path, DWORD& error) {
  static const DWORD ATTEMPTS[] = {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE,
                                   FILE_ATTRIBUTE_READONLY};
  error = ERROR_SUCCESS;
  for (DWORD attributes : ATTEMPTS) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    error = GetLastError();
    if (IsMissing(error) || IsInUse(error)) break;
  }
  return INVALID_HANDLE_VALUE;
}

// Why a file could not be opened for reading.
READ_RESULT OpenFailure(const std::string& path, DWORD error) {
  if (error == ERROR_FILENAME_EXCED_RANGE || !FitsPlainForm(path))
    return READ_RESULT::PATH_TOO_LONG;
  if (IsMissing(error)) return READ_RESULT::MISSING;
  if (IsInUse(error)) return READ_RESULT::IN_USE;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return READ_RESULT::NOT_A_FILE;
  return READ_RESULT::CANNOT_OPEN;
}

// Reads exactly size bytes; false on an error or a short read.
bool ReadExactly(HANDLE file, uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t left = size - done;
    const DWORD chunk = left > IO_CHUNK ? IO_CHUNK : static_cast<DWORD>(left);
    DWORD got = 0;
    // ReadFile succeeds with a smaller count at the end of the file, so the count is checked as
    // well as the return value. A 2.5 MiB file takes chunks of 1, 1 and 0.5 MiB.
    if (!ReadFile(file, into + done, chunk, &got, nullptr) || got != chunk) return false;
    done += got;
  }
  return true;
}

template <typename BYTES>
READ_RESULT ReadInto(const std::string& path, BYTES& bytes, uint64_t maxSize) {
  bytes.clear();
  DWORD error = 0;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE) return OpenFailure(path, error);
  READ_RESULT result = READ_RESULT::READ;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    result = READ_RESULT::READ_FAILED;
  } else if (static_cast<uint64_t>(size.QuadPart) > maxSize) {
    result = READ_RESULT::TOO_LARGE;
  } else if (static_cast<uint64_t>(size.QuadPart) > bytes.max_size()) {
    result = READ_RESULT::OUT_OF_MEMORY;
  } else {
    try {
      bytes.resize(static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      result = READ_RESULT::OUT_OF_MEMORY;
    }
    if (result == READ_RESULT::READ && !bytes.empty() &&
        !ReadExactly(file, reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()))
      result = READ_RESULT::READ_FAILED;
  }
  CloseHandle(file);
  if (result != READ_RESULT::READ) BYTES().swap(bytes);
  return result;
}

// Folder part of a path, up to and including its last separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Deletes the temporary files that cut-short writes left in the folder (given in the form the
// writer uses for it). A file another program holds open cannot be deleted and stays.
void RemoveLeftovers(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"~kst*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name;
    for (const wchar_t* c = found.cFileName; *c != L'\0'; ++c) {
      if (*c >= 0x80) {
        name.clear();
        break;
      }
      name += static_cast<char>(*c);
    }
    if (IsTemporaryFileName(name)) DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// With size 0 the loop does not run and the result is true, which leaves an empty file.
bool WriteExactly(HANDLE file, const uint8_t* from, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t left = size - done;
    const DWORD chunk = left > IO_CHUNK ? IO_CHUNK : static_cast<DWORD>(left);
    DWORD wrote = 0;
    if (!WriteFile(file, from + done, chunk, &wrote, nullptr) || wrote != chunk) return false;
    done += wrote;
  }
  return true;
}

// Whether the open file holds exactly these bytes, read back from its start in small pieces.
bool HoldsExactly(HANDLE file, const uint8_t* data, size_t size) {
  LARGE_INTEGER length, start;
  start.QuadPart = 0;
  if (!GetFileSizeEx(file, &length) || length.QuadPart < 0 ||
      static_cast<uint64_t>(length.QuadPart) != size ||
      !SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
    return false;
  uint8_t buffer[64 * 1024];
  for (size_t done = 0; done < size;) {
    const size_t left = size - done;
    const DWORD chunk =
        left > sizeof buffer ? static_cast<DWORD>(sizeof buffer) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(file, buffer, chunk, &got, nullptr) || got != chunk ||
        std::memcmp(buffer, data + done, chunk) != 0)
      return false;
    done += chunk;
  }
  return true;
}

// A temporary file written and checked beside a file.
struct CTEMPORARY {
  std::wstring wide;  // the path the wide functions take (long form when needed)
  std::string plain;  // the plain path; empty when only the long form reaches it
};

// Writes the bytes to a new temporary file in the folder of `path`: created new, written,
// flushed, read back through the same handle and closed. On failure nothing is left.
WRITE_RESULT WriteTemporary(const std::string& path, const uint8_t* bytes, size_t size,
                            CTEMPORARY& temporary) {
  static DWORD counter = 0;
  const std::string folder = FolderOf(path);
  const bool plain = FitsPlainForm(folder + TemporaryFileName(0));
  std::wstring wideFolder = plain ? Widen(folder) : LongForm(folder.empty() ? ".\\" : folder);
  if (!wideFolder.empty() && wideFolder.back() != L'\\') wideFolder += L'\\';
  RemoveLeftovers(wideFolder);

  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 64 && file == INVALID_HANDLE_VALUE; ++attempt) {
    DWORD tag = GetCurrentProcessId() * 0x9E3779B1u ^ GetTickCount() ^ (++counter * 0x85EBCA6Bu);
    tag ^= tag >> 16;
    const std::string name = TemporaryFileName(tag);
    temporary.plain = plain ? folder + name : std::string();
    temporary.wide = wideFolder + Widen(name);
    file = CreateFileW(temporary.wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    temporary = CTEMPORARY();
    if (IsDiskFull(error)) return WRITE_RESULT::WRITE_FAILED;
    return error == ERROR_PATH_NOT_FOUND ? WRITE_RESULT::NO_FOLDER : WRITE_RESULT::CANNOT_CREATE;
  }
  WRITE_RESULT result = WRITE_RESULT::WRITTEN;
  if (!WriteExactly(file, bytes, size) || !FlushFileBuffers(file))
    result = WRITE_RESULT::WRITE_FAILED;
  else if (!HoldsExactly(file, bytes, size))
    result = WRITE_RESULT::VERIFY_FAILED;
  if (!CloseHandle(file) && result == WRITE_RESULT::WRITTEN) result = WRITE_RESULT::WRITE_FAILED;
  if (result != WRITE_RESULT::WRITTEN) {
    DeleteFileW(temporary.wide.c_str());
    temporary = CTEMPORARY();
  }
  return result;
}

}  // namespace

READ_RESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxSize) {
  return ReadInto(path, bytes, maxSize);
}

READ_RESULT ReadWholeFile(const std::string& path, std::string& bytes, uint64_t maxSize) {
  return ReadInto(path, bytes, maxSize);
}

WRITE_RESULT WriteWholeFile(const std::string& path, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (path.empty() || (bytes == nullptr && size != 0)) return WRITE_RESULT::CANNOT_CREATE;
  if (!FitsPlainForm(path)) return WRITE_RESULT::PATH_TOO_LONG;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WRITE_RESULT::NOT_A_FILE;
    if (attributes & FILE_ATTRIBUTE_READONLY) return WRITE_RESULT::READ_ONLY;
  }
  CTEMPORARY temporary;
  const WRITE_RESULT result = WriteTemporary(path, bytes, size, temporary);
  if (result != WRITE_RESULT::WRITTEN) return result;
  if (!MoveFileExW(temporary.wide.c_str(), Widen(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.wide.c_str());
    return WRITE_RESULT::CANNOT_REPLACE;
  }
  return WRITE_RESULT::WRITTEN;
}

WRITE_RESULT WriteTemporaryCopy(const std::string& path, const void* data, size_t size,
                                std::string& temporary) {
  temporary.clear();
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (path.empty() || (bytes == nullptr && size != 0)) return WRITE_RESULT::CANNOT_CREATE;
  if (!FitsPlainForm(path) || !FitsPlainForm(FolderOf(path) + TemporaryFileName(0)))
    return WRITE_RESULT::PATH_TOO_LONG;
  CTEMPORARY made;
  const WRITE_RESULT result = WriteTemporary(path, bytes, size, made);
  if (result == WRITE_RESULT::WRITTEN) temporary = made.plain;
  return result;
}

bool CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  std::wstring folder = LongForm(path);
  // The long form is taken as it stands: no separator at its end.
  while (folder.size() > 7 && folder.back() == L'\\') folder.pop_back();
  if (folder.empty()) return false;
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void DeleteTemporaryFile(const std::string& temporary) {
  if (!temporary.empty()) DeleteFileA(temporary.c_str());
}

}  // namespace fileio
