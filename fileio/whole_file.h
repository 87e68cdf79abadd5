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
  IN_USE,         // another program holds it open without sharing it
  NOT_A_FILE,     // a folder stands where the file should be
  CANNOT_OPEN,    // it is there but cannot be opened (access denied, another error)
  READ_FAILED,    // it was opened but could not be read to its end
  PATH_TOO_LONG,  // the path is longer than a file path may be
  TOO_LARGE,      // larger than the caller's limit
  OUT_OF_MEMORY,  // no memory for its bytes
};

enum class WRITE_RESULT : uint8_t {
  WRITTEN,         // the file holds exactly the bytes
  READ_ONLY,       // the file has the read-only attribute: it is not replaced
  NOT_A_FILE,      // a folder stands where the file should be
  PATH_TOO_LONG,   // the path is longer than a file path may be
  NO_FOLDER,       // the file's folder does not exist
  CANNOT_CREATE,   // no temporary file can be made in the file's folder
  WRITE_FAILED,    // a write, the flush or the close of the temporary file failed (a full disk)
  VERIFY_FAILED,   // the temporary file does not read back as written
  CANNOT_REPLACE,  // the file cannot be replaced (held open by another program); stays last
};

// One sentence naming the file and why it was not read: "The file " + path + " could not be
// found." for a missing file only, a text of its own for every other failure. Empty for READ.
std::string ReadFailureText(const std::string& path, READ_RESULT result);

// One sentence naming the file and why it was not written, ending with the assurance that the
// file on disk is as it was. Empty for WRITTEN.
std::string WriteFailureText(const std::string& path, WRITE_RESULT result);

// The longest path a file may have (MAX_PATH less its terminating NUL), in characters.
constexpr size_t MAX_FILE_PATH_LENGTH = 259;

// The writer's temporary files: "~kst" + four upper-case hexadecimal digits + ".tmp", no longer
// than the names the program writes ("savedata.dat", "Kestrune.ini"), so that wherever those fit,
// their temporary file fits too. TemporaryFileName gives the name for the low 16 bits of a tag.
std::string TemporaryFileName(uint32_t tag);
// Whether a name is one of the writer's temporary files: the form above, or the eight-digit form
// "~kst" + eight upper-case hexadecimal digits + ".tmp" that earlier versions wrote.
bool IsTemporaryFileName(const std::string& name);

// The bytes a text-mode stream writes for the text: every "\n" becomes "\r\n".
std::string TextModeBytes(const std::string& text);

}  // namespace fileio
