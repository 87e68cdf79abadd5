// The texts of the whole-file reader and writer, and text-mode line ends.
#include <gtest/gtest.h>

#include "fileio/whole_file.h"

namespace {

using fileio::READ_RESULT;
using fileio::WRITE_RESULT;

// One row per result. A successful read gives an empty text, and each failure names the full path
// and its own reason.
TEST(WholeFile, ReadFailureTexts) {
  const std::string path = "C:\\Game\\VTABLE.DAT";
  struct Case {
    READ_RESULT result;
    const char* text;
  } cases[] = {
      {READ_RESULT::READ, ""},
      {READ_RESULT::MISSING, "The file C:\\Game\\VTABLE.DAT could not be found."},
      {READ_RESULT::IN_USE,
       "The file C:\\Game\\VTABLE.DAT could not be read: another program is using it."},
      {READ_RESULT::NOT_A_FILE, "The file C:\\Game\\VTABLE.DAT could not be read: it is a folder."},
      {READ_RESULT::CANNOT_OPEN, "The file C:\\Game\\VTABLE.DAT could not be opened."},
      {READ_RESULT::READ_FAILED, "The file C:\\Game\\VTABLE.DAT could not be read to its end."},
      {READ_RESULT::PATH_TOO_LONG,
       "The file C:\\Game\\VTABLE.DAT could not be read: its path is too long."},
      {READ_RESULT::TOO_LARGE, "The file C:\\Game\\VTABLE.DAT is too large to be read."},
      {READ_RESULT::OUT_OF_MEMORY,
       "The file C:\\Game\\VTABLE.DAT could not be read: there is not enough memory."},
  };
  for (const Case& c : cases) EXPECT_EQ(fileio::ReadFailureText(path, c.result), c.text);
}

TEST(WholeFile, WriteFailureTextsNameTheFileAndKeepIt) {
  // Success gives no text, so an empty string means there is nothing to report.
  EXPECT_EQ(fileio::WriteFailureText("a.mqo", WRITE_RESULT::WRITTEN), "");
  EXPECT_EQ(fileio::WriteFailureText("x\\savedata.dat", WRITE_RESULT::WRITE_FAILED),
            "The file x\\savedata.dat could not be written: the disk may be full. The file on "
            "disk was not changed.");
  const WRITE_RESULT failures[] = {WRITE_RESULT::READ_ONLY,     WRITE_RESULT::NOT_A_FILE,
                                   WRITE_RESULT::PATH_TOO_LONG, WRITE_RESULT::NO_FOLDER,
                                   WRITE_RESULT::CANNOT_CREATE, WRITE_RESULT::WRITE_FAILED,
                                   WRITE_RESULT::VERIFY_FAILED, WRITE_RESULT::CANNOT_REPLACE};
  // Starts empty, so the first failure must also give some text. Each text is then compared with
  // the one just before it.
  std::string previous;
  for (WRITE_RESULT r : failures) {
    const std::string text = fileio::WriteFailureText("P\\f.dat", r);
    // A search from the end limited to position 0 can match only at the start, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("The file P\\f.dat ", 0), 0u) << text;
    EXPECT_NE(text.find("The file on disk was not changed."), std::string::npos) << text;
    EXPECT_NE(text, previous);  // each failure says why
    previous = text;
  }
}

// Only the writer's own temporary names count as leftovers to delete.
TEST(WholeFile, TemporaryFileNames) {
  EXPECT_EQ(fileio::TemporaryFileName(0), "~kst0000.tmp");
  // Only the low 16 bits of the tag enter the name, as four upper-case hex digits padded with
  // zeros: 0x1234ABCD gives ABCD.
  EXPECT_EQ(fileio::TemporaryFileName(0x1234ABCDu), "~kstABCD.tmp");
  // Both names have 12 characters, so in the same folder the temporary path is no longer than that
  // of savedata.dat.
  EXPECT_EQ(fileio::TemporaryFileName(0).size(), std::string("savedata.dat").size());
  struct Case {
    const char* name;
    bool ours;
  } cases[] = {
      {"~kst0000.tmp", true},     {"~kstFFFF.tmp", true},      {"~kst09AF.tmp", true},
      {"~kstDEADBEEF.tmp", true}, {"~kstabcd.tmp", false},     {"~kst12345.tmp", false},
      {"~kst123.tmp", false},     {"~kst1234.tmp.bak", false}, {"~KST1234.TMP", false},
      {"~kst12G4.tmp", false},    {"x~kst1234.tmp", false},    {"~kst1234.tm", false},
      {"~kst1234567.tmp", false}, {"savedata.dat", false},     {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fileio::IsTemporaryFileName(c.name), c.ours) << c.name;
  // Whatever the tag, the writer must recognise its own name, or a leftover would never be
  // deleted. The tags cover zero padding, the top of the low 16 bits and bits above them.
  for (uint32_t tag : {0u, 1u, 0x8000u, 0xFFFFu, 0xFFFFFFFFu})
    EXPECT_TRUE(fileio::IsTemporaryFileName(fileio::TemporaryFileName(tag))) << tag;
}

// Each line feed gains a carriage return in front, with no look at what precedes it, so a text
// that already has "\r\n" ends up with two carriage returns.
TEST(WholeFile, TextModeBytes) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"", ""},
      {"EOF", "EOF"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"x\r\n", "x\r\r\n"},  // as a text-mode stream writes it
  };
  for (const Case& c : cases) EXPECT_EQ(fileio::TextModeBytes(c.text), c.bytes);
}

}  // namespace
