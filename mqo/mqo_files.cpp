/*
 * Builds the text of the MQO document and of its conversion-data file, and parses both back for
 * the conversion. The writers only make strings; the readers split a whole file into lines and
 * walk them by index, so a fault can name its line. ReadMcdFile comes first: its records are what
 * ReadMqoFile then fills with positions, matched purely by order of vertex lines. Both sides share
 * the line layout and the number format, so a change to a writer needs the same change in its
 * reader. Numbers go through one strict check before they are converted.
 */
#include "mqo/mqo_files.h"

#include <cmath>
#include <cstring>

#include "base/common.h"
#include "mqo/backup.h"

// The size test comes first because text.size() - n would wrap for a text shorter than the suffix.
// A text equal to the suffix gives an empty string.
std::string WithoutTrailing(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  const bool trailing = text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
  return trailing ? text.substr(0, text.size() - n) : text;
}

// ---------------------------------------------------------------------------------------------
// Writer texts

std::string MqoHeaderText(int32_t magnification) {
  // Integer division: magnifications 1000, 500 and 200 give zoom 1, 2 and 5. Zero is caught so
  // that it cannot divide.
  const int32_t zoom = magnification != 0 ? 1000 / magnification : 0;
  return "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n"
         "\tpos 0.0000 0.0000 5000.0000\n\tlookat 0.0000 0.0000 0.0000\n\thead 0.0000\n"
         "\tpich 0.0000\n\tortho 1\n\tzoom2 " +
         IntToString(zoom, INT_TEXT_SIGNED) + ".0000\n\tamb 0.250 0.250 0.250\n}\nMaterial ";
}

std::string MqoMaterialLine(const std::string& baseTitle, int32_t index) {
  // The same name serves the material and its bitmap: title "hero" with index 2 gives material
  // "texturehero2" and file "hero2.bmp". The bitmap is named without a folder.
  const std::string name = baseTitle + IntToString(index, INT_TEXT_SIGNED);
  return "\t\"texture" + name +
         "\" col(1.000 1.000 1.000 1.000) dif(1.000) amb(0.250) emi(0.250) spc(0.000) "
         "power(5.00) tex(\"" +
         name + ".bmp\")\n";
}

void AppendMqoVertexLine(std::string& text, float x, float y, float z) {
  text += "\t\t";
  AppendFloat(text, x, 4);
  text += ' ';
  AppendFloat(text, y, 4);
  text += ' ';
  AppendFloat(text, z, 4);
  text += '\n';
}

std::string MqoVertexLine(float x, float y, float z) {
  std::string line;
  AppendMqoVertexLine(line, x, y, z);
  return line;
}

void AppendMqoFaceLine(std::string& text, uint32_t a, uint32_t b, uint32_t c, int32_t material,
                       const float uv[3][2]) {
  text += "\t\t3 V(";
  // The cast only fits the parameter type; INT_TEXT_UNSIGNED selects the unsigned form for the
  // index.
  AppendInt(text, static_cast<int32_t>(a), INT_TEXT_UNSIGNED);
  text += ' ';
  AppendInt(text, static_cast<int32_t>(b), INT_TEXT_UNSIGNED);
  text += ' ';
  AppendInt(text, static_cast<int32_t>(c), INT_TEXT_UNSIGNED);
  text += ") M(";
  AppendInt(text, material, INT_TEXT_SIGNED);
  text += ") UV(";
  for (int k = 0; k < 3; ++k) {
    AppendFloat(text, uv[k][0], 5);
    text += ' ';
    AppendFloat(text, uv[k][1], 5);
    // One blank between numbers and ")" straight after the sixth is what ReadMqoLines searches
    // for; a second blank would read as an empty number and be refused.
    text += k < 2 ? " " : ")\n";
  }
}

std::string MqoFaceLine(uint32_t a, uint32_t b, uint32_t c, int32_t material,
                        const float uv[3][2]) {
  std::string line;
  AppendMqoFaceLine(line, a, b, c, material, uv);
  return line;
}

// ReadMcdHeader finds these values by line position, so the order and the count of lines are
// fixed. A line break inside folder or file would shift what follows. The "[Vertex]" line that the
// reader wants next is not part of this text.
std::string McdHeaderText(int32_t magnification, int32_t translation, uint8_t romSet,
                          const std::string& folder, const std::string& file) {
  return std::string(MCD_FIRST_LINE) + "\n[Ver]\n" + MCD_VERSION_TEXT + "\n[magni]\n" +
         IntToString(magnification, INT_TEXT_SIGNED) + "\n[translate]\n" +
         IntToString(translation, INT_TEXT_SIGNED) + "\n[datfile]\n" +
         IntToString(romSet, INT_TEXT_SIGNED) + "\n" + folder + "\n" + file + "\n";
}

// The set gives ascending numbers without duplicates: record 5 with 7, 3 and 32770 becomes
// "5:3,7,32770,END". Each number needs its comma, since the reader takes only what stands before
// one; an empty set gives "5:END".
void AppendMcdRecordLine(std::string& text, int32_t record, const std::set<int32_t>& datVertices) {
  AppendInt(text, record, INT_TEXT_SIGNED);
  text += ':';
  for (int32_t n : datVertices) {
    AppendInt(text, n, INT_TEXT_SIGNED);
    text += ',';
  }
  text += "END\n";
}

std::string McdRecordLine(int32_t record, const std::set<int32_t>& datVertices) {
  std::string line;
  AppendMcdRecordLine(line, record, datVertices);
  return line;
}

// ---------------------------------------------------------------------------------------------
// Readers

namespace {

MQO_READ_RESULT Fail(MQO_READ_STATUS status, size_t index, const std::string& detail) {
  MQO_READ_RESULT r;
  r.status = status;
  r.line = static_cast<uint32_t>(index + 1);
  r.detail =
      "line " + IntToString(static_cast<int32_t>(index + 1), INT_TEXT_SIGNED) + ": " + detail;
  return r;
}

// Whether the text is a number of our files (see ParseMqoDecimal): a "-" only first, at most
// one "." when `point` allows it, at least one digit, and digits before the point that make at
// most `limit` (the integer part is checked before ParseNumber, which keeps only 32 bits).
bool IsFileNumberText(const std::string& text, bool point, uint64_t limit, uint64_t negativeLimit) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t integer = 0;
  bool digits = false, seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && point && !seenPoint) {
      seenPoint = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!seenPoint) {
        integer = integer * 10u + static_cast<uint64_t>(c - '0');
        // Testing after each digit also keeps the 64-bit sum from overflowing, however long the
        // text is. "4294967296" passes nine digits as 429496729 and is refused at the tenth.
        // Digits after the point are not summed.
        if (integer > (negative ? negativeLimit : limit)) return false;
      }
    } else {
      return false;
    }
  }
  return digits;
}

// A line past the end reads as empty, so a short file fails the caller's text or number check
// instead of an index going out of range. The result refers into lines and must not outlive it.
const std::string& LineAt(const std::vector<std::string>& lines, size_t i) {
  static const std::string empty;
  return i < lines.size() ? lines[i] : empty;
}

}  // namespace

const char* MqoReadMessage(MQO_READ_STATUS status) {
  switch (status) {
    case MQO_READ_OK:
      return "";
    case MQO_READ_BAD_VERSION:
      return "The file version is not recognized.";
    default:
      return "The file is the wrong type.";
  }
}

// Empty lines are kept, so that indexes stay true line numbers: "a", CR LF, LF, "b" gives "a", ""
// and "b". With size 0 the data pointer is not read.
std::vector<std::string> SplitTextLines(const char* data, size_t size) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    lines.emplace_back(data + start, end - start);
    // CR LF is one line end; a lone CR or LF is one too.
    start = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool ParseMqoDecimal(const std::string& text, float& out) {
  out = 0.0f;
  if (!IsFileNumberText(text, true, INT32_MAX, INT32_MAX)) return false;
  uint32_t slot = 0;
  if (!ParseNumber(text.c_str(), &slot)) return false;
  float value;
  // ParseNumber fills one 32-bit slot whose meaning depends on the text: without a point it holds
  // a signed integer, with one the bits of a float. "3" must therefore be converted from integer
  // 3, while "3.0" is taken as a float directly.
  if (text.find('.') == std::string::npos) {
    int32_t i;
    std::memcpy(&i, &slot, 4);
    value = static_cast<float>(i);
  } else {
    value = ParseSlotAsFloat(slot);
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseMqoInteger(const std::string& text, int32_t& out) {
  out = 0;
  // The negative limit is one higher, so -2147483648 is accepted here although ParseMqoDecimal
  // refuses it.
  if (!IsFileNumberText(text, false, INT32_MAX, uint64_t(INT32_MAX) + 1u)) return false;
  return ParseNumberInt(text.c_str(), out);
}

bool IsMqoMagnification(int32_t magnification) {
  return magnification == 1000 || magnification == 500 || magnification == 200;
}

// For two tabs and "1.0000 2.5000 -3.0000", from is 2, b1 is 8 and b2 is 15. Only a blank
// separates coordinates, not a tab. Two blanks in a row make an empty y, and a blank after z
// becomes part of z; both give BAD. After BAD, the coordinates before the faulty one are already
// stored.
MQO_VERTEX_LINE ReadMqoVertexLine(const std::string& line, float xyz[3]) {
  xyz[0] = xyz[1] = xyz[2] = 0.0f;
  const size_t from = line.find_first_not_of(" \t");
  if (from == std::string::npos) return MQO_VERTEX_NO_POINT;
  const size_t b1 = line.find(' ', from);
  if (b1 == std::string::npos) return MQO_VERTEX_NO_POINT;
  const size_t b2 = line.find(' ', b1 + 1);
  if (b2 == std::string::npos) return MQO_VERTEX_NO_POINT;
  if (!ParseMqoDecimal(line.substr(from, b1 - from), xyz[0]) ||
      !ParseMqoDecimal(line.substr(b1 + 1, b2 - b1 - 1), xyz[1]) ||
      !ParseMqoDecimal(line.substr(b2 + 1), xyz[2]))
    return MQO_VERTEX_BAD;
  return MQO_VERTEX_READ;
}

// With T = 100, the point (3, 20, 7) becomes (-3, -120, 7).
D3DXVECTOR3 MqoVertexToModelScale(const float xyz[3], int32_t translation) {
  return D3DXVECTOR3(-xyz[0], -(static_cast<float>(translation) + xyz[1]), xyz[2]);
}

namespace {

MQO_READ_RESULT ReadMcdHeader(const std::vector<std::string>& lines, CMCD_HEADER& header) {
  header = CMCD_HEADER();
  // Indexes are 0-based lines. The values of "[magni]" and "[translate]" stand on the line after
  // their heading.
  static const struct {
    size_t index;
    const char* text;
  } fixed[] = {
      {0, MCD_FIRST_LINE}, {1, "[Ver]"}, {3, "[magni]"}, {5, "[translate]"}, {7, "[datfile]"}};
  // Checked in line order, so an early fault is reported before a later one.
  if (LineAt(lines, 0) != fixed[0].text)
    return Fail(MQO_READ_WRONG_TYPE, 0, "not \"MQOConvertData\"");
  if (LineAt(lines, 1) != fixed[1].text) return Fail(MQO_READ_WRONG_TYPE, 1, "not \"[Ver]\"");
  float version = 0.0f;
  if (!ParseMqoDecimal(LineAt(lines, 2), version))
    return Fail(MQO_READ_BAD_VERSION, 2, "unreadable version");
  // Version times 10, truncated toward zero, above 22 is refused ("2.0" passes).
  if (version * 10.0f >= 23.0f) return Fail(MQO_READ_BAD_VERSION, 2, "version above 2.2");
  header.version = version;
  for (size_t f = 2; f < 5; ++f) {
    const size_t i = fixed[f].index;
    if (LineAt(lines, i) != fixed[f].text)
      return Fail(MQO_READ_WRONG_TYPE, i, std::string("not \"") + fixed[f].text + "\"");
    // "[datfile]" is followed by three lines rather than one integer, so they are read after the
    // loop.
    if (f == 4) break;
    int32_t value = 0;
    if (!ParseMqoInteger(LineAt(lines, i + 1), value))
      return Fail(MQO_READ_BAD_NUMBER, i + 1, "not an integer");
    if (f == 2) {
      if (!IsMqoMagnification(value))
        return Fail(MQO_READ_BAD_NUMBER, i + 1, "magnification not 200, 500 or 1000");
      header.magnification = value;
    } else {
      header.translation = value;
    }
  }
  if (lines.size() < 11) return Fail(MQO_READ_WRONG_TYPE, lines.size(), "file ends early");
  int32_t romSet = 0;
  if (!ParseMqoInteger(lines[8], romSet)) return Fail(MQO_READ_BAD_NUMBER, 8, "not an integer");
  // Only a DAT that can be backed up is converted; the value is checked whole, never cut.
  if (romSet < 0 || romSet > UINT8_MAX || !IsBackupRomSet(static_cast<uint8_t>(romSet)))
    return Fail(MQO_READ_BAD_NUMBER, 8, "ROM set not 1, 2 or 100");
  header.romSet = static_cast<uint8_t>(romSet);
  header.folder = lines[9];
  header.file = lines[10];
  return MQO_READ_RESULT();
}

MQO_READ_RESULT ReadMcdVertexRecords(const std::vector<std::string>& lines,
                                     std::vector<CMCD_VERTEX>& records,
                                     std::vector<uint32_t>& groups) {
  records.clear();
  groups.clear();
  if (LineAt(lines, 11) != MCD_VERTEX_LINE)
    return Fail(MQO_READ_WRONG_TYPE, 11, "not \"[Vertex]\"");
  // Opens the group for the "[Vertex]" line just checked, so groups.back() exists for the first
  // record. The group counts add up to records.size(); a group may stay at 0.
  groups.push_back(0);
  for (size_t i = 12; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == MCD_END_LINE) break;
    if (line == MCD_VERTEX_LINE) {
      groups.push_back(0);
      continue;
    }
    size_t from = line.find(':');
    if (from == std::string::npos) continue;
    // The number is checked but not stored: a record's place in the list comes from file order
    // alone.
    int32_t number = 0;
    if (!ParseMqoInteger(line.substr(0, from), number) || number < 0)
      return Fail(MQO_READ_BAD_NUMBER, i, "record number is not a number");
    CMCD_VERTEX record;
    ++from;
    for (;;) {
      const size_t comma = line.find(',', from);
      if (comma == std::string::npos) break;  // the closing "END" is not read
      int32_t n = 0;
      if (!ParseMqoInteger(line.substr(from, comma - from), n) || n < 0 ||
          n > MCD_MAX_DAT_VERTEX_NUMBER)
        return Fail(MQO_READ_BAD_NUMBER, i, "DAT vertex number is not a number in 0..65535");
      // A number repeated on the line leaves a single entry.
      record.datVertices.insert(n);
      from = comma + 1;
    }
    // Reached only when the whole line was good, so a faulty line adds neither a record nor a
    // count.
    records.push_back(std::move(record));
    ++groups.back();
  }
  return MQO_READ_RESULT();
}

enum MQO_MARK : uint8_t { MQO_MARK_NONE, MQO_MARK_VERTICES, MQO_MARK_FACES, MQO_MARK_END };

// The chunk markers of the document, read after any leading blanks and tabs, blanks and tabs
// allowed at the end: "vertex N {" and "face N {" (the blank before "{" may be left out, as
// the export writes its face lists) open the lists, "}" closes them. Nothing else is a marker
// ("vertexattr {", "BVertex N {", an object named "vertex N {" ...).
MQO_MARK ReadMqoMark(const std::string& line) {
  static const char* const BLANKS = " \t";
  size_t at = line.find_first_not_of(BLANKS);
  if (at == std::string::npos) return MQO_MARK_NONE;
  // One past the last character that is not a blank or tab. Such a character exists, because the
  // search above found one.
  const size_t end = line.find_last_not_of(BLANKS) + 1;
  if (end - at == 1 && line[at] == '}') return MQO_MARK_END;
  MQO_MARK mark = MQO_MARK_NONE;
  if (line.compare(at, 6, "vertex") == 0) {
    mark = MQO_MARK_VERTICES;
    at += 6;
  } else if (line.compare(at, 4, "face") == 0) {
    mark = MQO_MARK_FACES;
    at += 4;
  } else {
    return MQO_MARK_NONE;
  }
  // The keyword must be followed by a blank or tab; this is where "vertexattr {" drops out.
  if (at >= end || (line[at] != ' ' && line[at] != '\t')) return MQO_MARK_NONE;
  at = line.find_first_not_of(BLANKS, at);
  const size_t digits = at;
  while (at < end && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == digits) return MQO_MARK_NONE;
  at = line.find_first_not_of(BLANKS, at);
  // For "vertex 8" without a brace, at is npos and at + 1 wraps to 0. As end is at least 1, the
  // comparison fails before line[at] is read.
  return at + 1 == end && line[at] == '{' ? mark : MQO_MARK_NONE;
}

MQO_READ_RESULT ReadMqoLines(const std::vector<std::string>& lines, int32_t translation,
                             std::vector<CMCD_VERTEX>& records, CMQO_DOCUMENT& document) {
  std::vector<CMQO_FACE_UV>& faces = document.faces;
  uint32_t& vertexLines = document.vertexLines;
  // Outside a list only the opening markers count; inside one, only "}" is treated as a marker and
  // other lines are tried as data.
  enum { OUTSIDE, VERTICES, FACES } state = OUTSIDE;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const MQO_MARK mark = ReadMqoMark(line);
    if (state == OUTSIDE) {
      if (mark == MQO_MARK_VERTICES) {
        state = VERTICES;
        // A new entry per list, made before its first data line, so that back() below refers to
        // the open list.
        document.objectVertexLines.push_back(0);
      } else if (mark == MQO_MARK_FACES) {
        state = FACES;
        document.objectFaceLines.push_back(0);
      }
      continue;
    }
    if (mark == MQO_MARK_END) {
      state = OUTSIDE;
      continue;
    }
    if (state == VERTICES) {
      float xyz[3];
      const MQO_VERTEX_LINE read = ReadMqoVertexLine(line, xyz);
      if (read == MQO_VERTEX_NO_POINT) continue;
      if (read == MQO_VERTEX_BAD)
        return Fail(MQO_READ_BAD_NUMBER, i, "unreadable vertex coordinate");
      // vertexLines is still the index of this line, and it runs on across objects: after a first
      // object of 4 vertices, the next object's first vertex goes to record 4.
      if (vertexLines < records.size())
        records[vertexLines].mqoPosition = MqoVertexToModelScale(xyz, translation);
      // Tested before the increment, so the count cannot wrap to 0 and start overwriting the first
      // records.
      if (vertexLines == UINT32_MAX) return Fail(MQO_READ_TOO_LARGE, i, "too many vertex lines");
      ++vertexLines;
      ++document.objectVertexLines.back();
    } else {
      const size_t uv = line.find("UV(");
      if (uv == std::string::npos) continue;
      CMQO_FACE_UV face;
      size_t from = uv + 3;
      // The first five numbers end at a blank and the sixth at ")". They fill uv in the order u0,
      // v0, u1, v1, u2, v2.
      for (int k = 0; k < 6; ++k) {
        const size_t end = line.find(k < 5 ? ' ' : ')', from);
        if (end == std::string::npos || !ParseMqoDecimal(line.substr(from, end - from), face.uv[k]))
          return Fail(MQO_READ_BAD_NUMBER, i, "unreadable texture coordinate");
        from = end + 1;
      }
      faces.push_back(face);
      ++document.objectFaceLines.back();
    }
  }
  return MQO_READ_RESULT();
}

}  // namespace

MQO_READ_RESULT ReadMcdFile(const char* data, size_t size, CMCD_FILE& file) {
  file = CMCD_FILE();
  // Refused before splitting, which would copy the data into one string per line.
  if (size > MQO_MAX_FILE_SIZE) return Fail(MQO_READ_TOO_LARGE, 0, "file too large");
  const std::vector<std::string> lines = SplitTextLines(data, size);
  MQO_READ_RESULT r = ReadMcdHeader(lines, file.header);
  if (!r.ok()) return r;
  // Set between the two stages, so a caller can tell a fault in the records from one in the
  // header. After a record fault the header stays filled.
  file.headerRead = true;
  return ReadMcdVertexRecords(lines, file.records, file.groups);
}

// Only document is reset. The records are updated in place and their number never changes: those
// without a vertex line keep the position they had, and after a fault the positions already stored
// remain. Comparing document.vertexLines with records.size() shows whether the two files match in
// count.
MQO_READ_RESULT ReadMqoFile(const char* data, size_t size, int32_t translation,
                            std::vector<CMCD_VERTEX>& records, CMQO_DOCUMENT& document) {
  document = CMQO_DOCUMENT();
  if (size > MQO_MAX_FILE_SIZE) return Fail(MQO_READ_TOO_LARGE, 0, "file too large");
  return ReadMqoLines(SplitTextLines(data, size), translation, records, document);
}
