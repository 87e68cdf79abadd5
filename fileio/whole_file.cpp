/*
 * Turns read and write results into one-sentence messages, with an empty string for success, and
 * expands line ends for text that is to be written as bytes. The functions keep no state and touch
 * no file.
 */
#include "fileio/whole_file.h"

namespace fileio {

std::string ReadFailureText(const std::string& path, READ_RESULT result) {
  switch (result) {
    case READ_RESULT::READ:
      return std::string();
    case READ_RESULT::TOO_LARGE:
      return "The file " + path + " is too large to be read.";
    case READ_RESULT::OUT_OF_MEMORY:
      return "The file " + path + " could not be read: there is not enough memory.";
    default:
      return "The file " + path + " could not be found.";
  }
}

std::string WriteFailureText(const std::string& path, WRITE_RESULT result) {
  // Each failure case below must set this: a new WRITE_RESULT without a case would leave it null,
  // and appending a null pointer to a string is undefined.
  const char* why = nullptr;
  switch (result) {
    case WRITE_RESULT::WRITTEN:
      return std::string();
    case WRITE_RESULT::READ_ONLY:
      why = " is read-only";
      break;
    case WRITE_RESULT::NOT_A_FILE:
      why = " could not be written: a folder of that name is in the way";
      break;
    case WRITE_RESULT::CANNOT_CREATE:
      why = " could not be written: its folder cannot be written to";
      break;
    case WRITE_RESULT::WRITE_FAILED:
      why = " could not be written: the disk may be full";
      break;
    case WRITE_RESULT::VERIFY_FAILED:
      why = " could not be written: it did not read back as written";
      break;
    case WRITE_RESULT::CANNOT_REPLACE:
      why = " could not be replaced: it may be in use by another program";
      break;
  }
  return "The file " + path + why + ". The file on disk was not changed.";
}

std::string TextModeBytes(const std::string& text) {
  std::string bytes;
  // Counting first lets one allocation hold the result: "a\nb\n" has 4 characters and 2 line
  // feeds, so 6 bytes.
  size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  bytes.reserve(text.size() + lines);
  for (char c : text) {
    // A "\r" already in the text is kept, so "\r\n" comes out as "\r\r\n".
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

}  // namespace fileio
