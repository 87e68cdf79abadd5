// The two text files of the MQO exchange: the Metasequoia document (".mqo") and the
// conversion-data file (".mcd"). Fixed texts and line builders for the writer, bounded readers
// for the MQO-to-DAT conversion. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "d3dx/d3dx8.h"

// One vertex of an exported object and the DAT vertices welded into it (one record line of the
// conversion-data file).
struct CMCD_VERTEX {
  // Not used by the export. The conversion stores here the MQO vertex of the same record number
  // turned back as (-x, -(T + y), z): N times the bind-pose model position.
  D3DXVECTOR3 mqoPosition{0.0f, 0.0f, 0.0f};
  // DAT vertex numbers: single-bone i + base, or 32768 + two-bone i + base.
  std::set<int32_t> datVertices;
};

// Texture coordinates of one MQO face line: u0, v0, u1, v1, u2, v2.
struct CMQO_FACE_UV {
  float uv[6];
};

// The text without the suffix when it ends in it (case-sensitive); the whole text otherwise. The
// base paths of the export and of the conversion: an extension inside a folder name never cuts.
std::string WithoutTrailing(const std::string& text, const char* suffix);

// ---------------------------------------------------------------------------------------------
// Writer texts

static const char* const MQO_OBJECT_ATTRIBUTES =
    "\tvisible 15\n\tlocking 0\n\tshading 1\n\tfacet 59.5\n\tcolor 0.898 0.498 0.698\n"
    "\tcolor_type 0\n";
static const char* const MCD_FIRST_LINE = "MQOConvertData";
static const char* const MCD_VERSION_TEXT = "2.0";
static const char* const MCD_VERTEX_LINE = "[Vertex]";
static const char* const MCD_END_LINE = "[END]";

// Header and Scene chunk (twelve lines) followed by "Material ", for magnification n.
std::string MqoHeaderText(int32_t magnification);
// "\t\"texture<title><i>\" col(...) ... tex(\"<title><i>.bmp\")" and its line end.
std::string MqoMaterialLine(const std::string& baseTitle, int32_t index);
// The material, without a texture, of faces whose part names no texture of its slot.
static const char* const MQO_PLAIN_MATERIAL_LINE =
    "\t\"plain\" col(1.000 1.000 1.000 1.000) dif(1.000) amb(0.250) emi(0.250) spc(0.000) "
    "power(5.00)\n";
// "\t\t<x> <y> <z>" and its line end, coordinates with 4 decimals.
std::string MqoVertexLine(float x, float y, float z);
// "\t\t3 V(a b c) M(m) UV(uA vA uB vB uC vC)" and its line end, coordinates with 5 decimals.
std::string MqoFaceLine(uint32_t a, uint32_t b, uint32_t c, int32_t material, const float uv[3][2]);
// The same lines added to a text (the export builds its document so).
void AppendMqoVertexLine(std::string& text, float x, float y, float z);
void AppendMqoFaceLine(std::string& text, uint32_t a, uint32_t b, uint32_t c, int32_t material,
                       const float uv[3][2]);
// The eleven header lines of the conversion-data file.
std::string McdHeaderText(int32_t magnification, int32_t translation, uint8_t romSet,
                          const std::string& folder, const std::string& file);
// "r:n1,n2,...,END" and its line end.
std::string McdRecordLine(int32_t record, const std::set<int32_t>& datVertices);
void AppendMcdRecordLine(std::string& text, int32_t record, const std::set<int32_t>& datVertices);

// ---------------------------------------------------------------------------------------------
// Readers

// Files above this size are refused before they are parsed.
static const size_t MQO_MAX_FILE_SIZE = 256u * 1024u * 1024u;

enum MQO_READ_STATUS : uint8_t {
  MQO_READ_OK = 0,
  MQO_READ_WRONG_TYPE,   // a fixed line of the conversion-data file is not what it must be
  MQO_READ_BAD_VERSION,  // version above 2.2
  MQO_READ_BAD_NUMBER,   // a number that the conversion would use cannot be read
  MQO_READ_TOO_LARGE,    // file above MQO_MAX_FILE_SIZE
};

struct MQO_READ_RESULT {
  MQO_READ_STATUS status = MQO_READ_OK;
  uint32_t line = 0;   // 1-based line of the fault, 0 when none
  std::string detail;  // what was wrong, for a message or a log
  bool ok() const { return status == MQO_READ_OK; }
};

// The text the conversion shows for a refusal: "The file is the wrong type." (also for bad
// numbers and over-large files) or "The file version is not recognized."; empty for OK.
const char* MqoReadMessage(MQO_READ_STATUS status);

// Lines of a text file with their line ends (LF, CR LF or a lone CR) removed. A last line
// without a line end counts; an empty file has no lines.
std::vector<std::string> SplitTextLines(const char* data, size_t size);

// The numbers of both files. A number is an optional "-" and decimal digits, with at least one
// digit; a decimal may hold one "." among its digits ("-.5", "12." and "3" are decimals). The
// digits before the point must stay within the signed 32-bit range (2147483647; an integer may
// also be -2147483648). The value is ParseNumber's. Anything else ("", "-", ".", "+1", "1e3",
// "4294967296.5", blanks) gives false and out 0.
bool ParseMqoDecimal(const std::string& text, float& out);
bool ParseMqoInteger(const std::string& text, int32_t& out);

// The magnifications an export writes.
bool IsMqoMagnification(int32_t magnification);

// DAT vertex numbers are unsigned 16-bit (bit 15: a two-bone vertex).
static const int32_t MCD_MAX_DAT_VERTEX_NUMBER = 0xFFFF;

// x, y and z of an MQO vertex line: after its leading blanks and tabs, x up to the next blank, y
// up to the blank after it, z to the end of the line. NO_POINT for a line without those two
// blanks (passed over, not counted), BAD for a coordinate that is not a decimal.
enum MQO_VERTEX_LINE : uint8_t { MQO_VERTEX_READ, MQO_VERTEX_NO_POINT, MQO_VERTEX_BAD };
MQO_VERTEX_LINE ReadMqoVertexLine(const std::string& line, float xyz[3]);
// The conversion's form of an MQO vertex: (-x, -(T + y), z), N times the model point.
D3DXVECTOR3 MqoVertexToModelScale(const float xyz[3], int32_t translation);

struct CMCD_HEADER {
  float version = 0.0f;
  int32_t magnification = 0;  // N, positive
  int32_t translation = 0;    // T
  uint8_t romSet = 0;         // 1, 2 or 100
  std::string folder;
  std::string file;
};

// A conversion-data file as the conversion uses it.
struct CMCD_FILE {
  CMCD_HEADER header;
  bool headerRead = false;  // lines 1 to 11 were accepted: a fault lies in the records
  std::vector<CMCD_VERTEX> records;
  std::vector<uint32_t> groups;  // records per "[Vertex]" line, in file order
};

// The conversion-data file in one pass; refused above MQO_MAX_FILE_SIZE (TOO_LARGE).
// Lines 1 to 11, the header: wrong fixed lines (and a missing line) -> WRONG_TYPE, version x 10
// above 22 -> BAD_VERSION, N, T or the ROM set not an integer, N not 200, 500 or 1000, or the
// ROM set not one a backup can name (1, 2 or 100; an empty slot's 0 too) -> BAD_NUMBER.
// Line 12 must be "[Vertex]" (else WRONG_TYPE). Then up to "[END]" or the end: each "[Vertex]"
// line starts a group of records, lines without ":" are passed over, and any other line appends
// one record to the group with the numbers between its ":" and each following ",". A record
// number (before the ":") that is not a non-negative integer, or a DAT vertex number that is not
// an integer in 0..65535 -> BAD_NUMBER (the records read so far are kept).
MQO_READ_RESULT ReadMcdFile(const char* data, size_t size, CMCD_FILE& file);

// An MQO document as the conversion uses it.
struct CMQO_DOCUMENT {
  std::vector<CMQO_FACE_UV> faces;          // one per face line with "UV(", in document order
  uint32_t vertexLines = 0;                 // vertex lines read, over all objects
  std::vector<uint32_t> objectVertexLines;  // vertex lines per vertex list
  std::vector<uint32_t> objectFaceLines;    // face lines with "UV(" per face list
};

// The MQO document in one pass; refused above MQO_MAX_FILE_SIZE (TOO_LARGE). A list opens at a
// line "vertex N {" or "face N {" ("face N{" too) and closes at the next line "}"; any blanks
// and tabs may stand before these and at their end, and before vertex lines. Vertex lines of
// every vertex list and UV parts of every face list are read. Counted vertex line r gives
// record r (when there is one) mqoPosition = (-x, -(T + y), z); vertex lines beyond the records
// are counted and dropped; lines without two blanks after their leading blanks
// (ReadMqoVertexLine's NO_POINT) are passed over and not counted. Each face line with "UV("
// appends one CMQO_FACE_UV; other face lines are passed over. An unreadable coordinate or UV
// part -> BAD_NUMBER.
MQO_READ_RESULT ReadMqoFile(const char* data, size_t size, int32_t translation,
                            std::vector<CMCD_VERTEX>& records, CMQO_DOCUMENT& document);
