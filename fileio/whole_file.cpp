/*
 * Holds the parts of file access that need no system calls: messages for read and write results,
 * the naming of temporary files, and line-end conversion. The message functions turn a result into
 * a full sentence around the path and give an empty string for success. TemporaryFileName and
 * IsTemporaryFileName share the prefix, suffix and digit set, so a change to the name's form must
 * suit both.
 */
#include "fileio/whole_file.h"

namespace fileio {

std::string ReadFailureText(const std::string& path, READ_RESULT result) {
  // Stays null for a value outside the cases, which then gets the general wording at the end.
  const char* why = nullptr;
  switch (result) {
    case READ_RESULT::READ:
      return std::string();
    case READ_RESULT::MISSING:
      why = " could not be found.";
      break;
    case READ_RESULT::IN_USE:
      why = " could not be read: another program is using it.";
      break;
    case READ_RESULT::NOT_A_FILE:
      why = " could not be read: it is a folder.";
      break;
    case READ_RESULT::CANNOT_OPEN:
      why = " could not be opened.";
      break;
    case READ_RESULT::READ_FAILED:
      why = " could not be read to its end.";
      break;
    case READ_RESULT::PATH_TOO_LONG:
      why = " could not be read: its path is too long.";
      break;
    case READ_RESULT::TOO_LARGE:
      why = " is too large to be read.";
      break;
    case READ_RESULT::OUT_OF_MEMORY:
      why = " could not be read: there is not enough memory.";
      break;
  }
  return "The file " + path + (why != nullptr ? why : " could not be read.");
}

std::string WriteFailureText(const std::string& path, WRITE_RESULT result) {
  // These reasons have no full stop, unlike the read ones, because the closing text adds it.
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
    case WRITE_RESULT::PATH_TOO_LONG:
      why = " could not be written: its path is too long";
      break;
    case WRITE_RESULT::NO_FOLDER:
      why = " could not be written: its folder does not exist";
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

namespace {

const char TEMPORARY_PREFIX[] = "~kst";
const char TEMPORARY_SUFFIX[] = ".tmp";
const char HEX_DIGITS[] = "0123456789ABCDEF";

}  // namespace

std::string TemporaryFileName(uint32_t tag) {
  std::string name = TEMPORARY_PREFIX;
  // Writes the low 16 bits, highest digit first: 0x1A2B3 gives ~kstA2B3.tmp. Tags that differ only
  // in higher bits share a name.
  for (int shift = 12; shift >= 0; shift -= 4) name += HEX_DIGITS[(tag >> shift) & 0xF];
  return name + TEMPORARY_SUFFIX;
}

bool IsTemporaryFileName(const std::string& name) {
  // The sizes leave out the terminating zero. Names with eight digits are recognised too, so the
  // full length must be 12 or 16; testing it first keeps the subtractions below from wrapping.
  const size_t prefix = sizeof TEMPORARY_PREFIX - 1, suffix = sizeof TEMPORARY_SUFFIX - 1;
  if (name.size() != prefix + 4 + suffix && name.size() != prefix + 8 + suffix) return false;
  if (name.compare(0, prefix, TEMPORARY_PREFIX) != 0 ||
      name.compare(name.size() - suffix, suffix, TEMPORARY_SUFFIX) != 0)
    return false;
  // Lower-case digits do not match, as TemporaryFileName writes only capitals.
  for (size_t i = prefix; i < name.size() - suffix; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F'))) return false;
  return true;
}

std::string TextModeBytes(const std::string& text) {
  std::string bytes;
  size_t lines = 0;
  // Counts the line ends first so that one reservation holds the result: "a\nb\n" has 4 characters
  // and becomes 6 bytes.
  for (char c : text) lines += c == '\n' ? 1 : 0;
  bytes.reserve(text.size() + lines);
  for (char c : text) {
    // A carriage return already in the text is kept, so "\r\n" comes out as "\r\r\n"; pass text
    // with plain "\n" line ends.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

}  // namespace fileio
