// The program's one whole-file reader and one whole-file writer (Win32). Every file the program
// reads whole or writes goes through these two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/whole_file.h"

namespace fileio {

// Reads the whole file into bytes (emptied first, and left empty on any result but READ).
// The file is opened for reading, shared for reading. A file larger than maxSize is not read.
READ_RESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                          uint64_t maxSize = MAX_WHOLE_FILE_SIZE);
READ_RESULT ReadWholeFile(const std::string& path, std::string& bytes,
                          uint64_t maxSize = MAX_WHOLE_FILE_SIZE);

// Replaces or creates the file with exactly these bytes: they are written to a new temporary
// file in the same folder, flushed and read back, and only then moved over the file. On any
// failure the temporary file is deleted and the file is left as it was. A file with the
// read-only attribute is refused, not replaced; so is a path longer than MAX_FILE_PATH_LENGTH.
// Before it writes, the writer deletes the temporary files that earlier writes left in that
// folder when they were cut short (IsTemporaryFileName; one held open is left alone). A
// temporary file whose path would be too long for the plain path form is made in the long form.
WRITE_RESULT WriteWholeFile(const std::string& path, const void* data, size_t size);
inline WRITE_RESULT WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteWholeFile(path, bytes.data(), bytes.size());
}
inline WRITE_RESULT WriteWholeFile(const std::string& path, const std::string& bytes) {
  return WriteWholeFile(path, bytes.data(), bytes.size());
}

// A new temporary file beside `path`, holding these bytes (written, flushed and read back), for a
// writer that can only change a file in place: it changes the copy, and the copy's bytes then
// replace the file through WriteWholeFile. Its path is in `temporary`, which is empty unless
// the result is WRITTEN; it fits the plain path form whenever `path` does.
WRITE_RESULT WriteTemporaryCopy(const std::string& path, const void* data, size_t size,
                                std::string& temporary);
// Creates a folder whose parent exists (an existing folder is fine), through the long path form,
// since the plain form cannot create a folder whose path is longer than 248 characters, although
// files of up to MAX_FILE_PATH_LENGTH characters fit in it. True when the folder is there.
bool CreateFolder(const std::string& path);

// Deletes a temporary file that WriteTemporaryCopy made (nothing for an empty path).
void DeleteTemporaryFile(const std::string& temporary);

}  // namespace fileio
