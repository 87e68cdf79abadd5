/*
 * Reads files whole into memory and replaces files by way of a verified temporary copy. A read
 * opens the file, checks its size against the limits, sizes the buffer and fills it in chunks. A
 * write first looks at what stands at the target path, then creates a temporary file beside it,
 * writes, flushes, closes, compares and moves it into place. The order matters, because the target
 * is untouched until the final move. Failures are returned as result codes, and the handles opened
 * here are closed before the functions return.
 */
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

// Lets a temporary file that cannot be created for lack of space be reported as WRITE_FAILED
// rather than as a folder problem.
bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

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
    // Other attributes cannot make a missing path exist, so the remaining attempts are skipped;
    // after other errors the next form is tried.
    if (IsMissing(error)) break;
  }
  return INVALID_HANDLE_VALUE;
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

// Shared body of both ReadWholeFile overloads. Once the file is open, failures are recorded in
// result instead of returned, so that control reaches CloseHandle.
template <typename BYTES>
READ_RESULT ReadInto(const std::string& path, BYTES& bytes, uint64_t maxSize) {
  bytes.clear();
  DWORD error = 0;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE)
    return IsMissing(error) ? READ_RESULT::MISSING : READ_RESULT::CANNOT_OPEN;
  READ_RESULT result = READ_RESULT::READ;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    result = READ_RESULT::CANNOT_OPEN;
  } else if (static_cast<uint64_t>(size.QuadPart) > maxSize) {
    result = READ_RESULT::TOO_LARGE;
  } else if (static_cast<uint64_t>(size.QuadPart) > bytes.max_size()) {
    // Past max_size, resize would throw length_error, which the handler below does not catch. The
    // test also keeps the cast to size_t from cutting the size short.
    result = READ_RESULT::OUT_OF_MEMORY;
  } else {
    try {
      bytes.resize(static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      result = READ_RESULT::OUT_OF_MEMORY;
    }
    // An empty file is a successful read; it is kept away from &bytes[0], which has no element to
    // refer to.
    if (result == READ_RESULT::READ && !bytes.empty() &&
        !ReadExactly(file, reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()))
      result = READ_RESULT::CANNOT_OPEN;
  }
  CloseHandle(file);
  // Swapping with a new container gives back the memory as well as the contents, where clear()
  // could keep a large buffer allocated.
  if (result != READ_RESULT::READ) BYTES().swap(bytes);
  return result;
}

// Folder part of a path, up to and including its last separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Creates a new, empty temporary file in the folder; its name is in `name`.
HANDLE CreateTemporary(const std::string& folder, std::string& name, DWORD& error) {
  static DWORD counter = 0;
  for (int attempt = 0; attempt < 32; ++attempt) {
    // The counter moves on with each attempt, so a retry gets another tag even if the tick count
    // has not changed.
    const DWORD tag = (GetCurrentProcessId() << 16) ^ GetTickCount() ^ (++counter * 0x9E3779B1u);
    // Eight hexadecimal digits and the terminating zero.
    char hex[9];
    wsprintfA(hex, "%08lX", static_cast<unsigned long>(tag));
    name = folder + "~kst" + hex + ".tmp";
    // CREATE_NEW fails on an existing name instead of opening it, so no other file is overwritten.
    // Share mode 0 keeps others from opening the file until it is closed.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    error = GetLastError();
    // Only a name collision is worth another try; errors such as a denied folder would repeat.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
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

// Whether the file holds exactly these bytes, read back in small pieces.
bool HoldsExactly(const std::string& path, const uint8_t* data, size_t size) {
  DWORD error = 0;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER length;
  // Lengths are compared first: a longer file that merely begins with the data must not pass.
  bool same = GetFileSizeEx(file, &length) && length.QuadPart >= 0 &&
              static_cast<uint64_t>(length.QuadPart) == size;
  uint8_t buffer[64 * 1024];
  for (size_t done = 0; same && done < size;) {
    const size_t left = size - done;
    const DWORD chunk =
        left > sizeof buffer ? static_cast<DWORD>(sizeof buffer) : static_cast<DWORD>(left);
    DWORD got = 0;
    same = ReadFile(file, buffer, chunk, &got, nullptr) && got == chunk &&
           std::memcmp(buffer, data + done, chunk) == 0;
    done += chunk;
  }
  CloseHandle(file);
  return same;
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
  // Null data is accepted with size 0, since an empty vector's data() may be null.
  if (path.empty() || (bytes == nullptr && size != 0)) return WRITE_RESULT::CANNOT_CREATE;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before single bits are
  // tested; otherwise a new file would look like a folder.
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WRITE_RESULT::NOT_A_FILE;
    if (attributes & FILE_ATTRIBUTE_READONLY) return WRITE_RESULT::READ_ONLY;
  }

  std::string temporary;
  DWORD error = 0;
  // Being in the target's folder lets the final step be a rename; MoveFileExA is not given the
  // flag that allows copying to another volume.
  HANDLE file = CreateTemporary(FolderOf(path), temporary, error);
  if (file == INVALID_HANDLE_VALUE)
    return IsDiskFull(error) ? WRITE_RESULT::WRITE_FAILED : WRITE_RESULT::CANNOT_CREATE;
  bool written = WriteExactly(file, bytes, size);
  // The call stands before && so that the flush, and the close below, run even after a failed
  // write.
  written = FlushFileBuffers(file) && written;
  // The handle must be closed before HoldsExactly, which could not open a file held with share
  // mode 0.
  written = CloseHandle(file) && written;

  WRITE_RESULT result = WRITE_RESULT::WRITTEN;
  if (!written)
    result = WRITE_RESULT::WRITE_FAILED;
  else if (!HoldsExactly(temporary, bytes, size))
    result = WRITE_RESULT::VERIFY_FAILED;
  else if (!MoveFileExA(temporary.c_str(), path.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    result = WRITE_RESULT::CANNOT_REPLACE;
  // After a successful move the temporary name is gone, so there is something to delete only on
  // failure.
  if (result != WRITE_RESULT::WRITTEN) DeleteFileA(temporary.c_str());
  return result;
}

}  // namespace fileio
