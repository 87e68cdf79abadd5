// Whole-file reading and writing: what a read or a write can end in, and the texts that report
// it. Platform-free; the reader and the writer themselves are in fileio/whole_file_win.h.
#pragma once

#include <cstdint>
#include <string>

namespace fileio {

// Largest file read whole unless a caller asks for less.
constexpr uint64_t MAX_WHOLE_FILE_SIZE = 256u * 1024u * 1024u;

enum class READ_RESULT : uint8_t {
  READ,           // the whole file is in memory
  MISSING,        // no file of that name (or no such folder)
  CANNOT_OPEN,    // it is there but cannot be opened or read whole (in use, a folder, an I/O error)
  TOO_LARGE,      // larger than the caller's limit
  OUT_OF_MEMORY,  // no memory for its bytes
};

enum class WRITE_RESULT : uint8_t {
  WRITTEN,         // the file holds exactly the bytes
  READ_ONLY,       // the file has the read-only attribute: it is not replaced
  NOT_A_FILE,      // a folder stands where the file should be
  CANNOT_CREATE,   // no temporary file can be made in the file's folder
  WRITE_FAILED,    // a write, the flush or the close of the temporary file failed (a full disk)
  VERIFY_FAILED,   // the temporary file does not read back as written
  CANNOT_REPLACE,  // the file cannot be replaced (held open by another program)
};

// "The file " + path + " could not be found." for a missing file or one that cannot be opened
// or read; a text of its own for a file that is too large or does not fit in memory.
std::string ReadFailureText(const std::string& path, READ_RESULT result);

// One sentence naming the file and why it was not written, ending with the assurance that the
// file on disk is as it was. Empty for WRITTEN.
std::string WriteFailureText(const std::string& path, WRITE_RESULT result);

// The bytes a text-mode stream writes for the text: every "\n" becomes "\r\n".
std::string TextModeBytes(const std::string& text);

}  // namespace fileio
