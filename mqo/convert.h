// MQO-to-DAT conversion: an edited single-part MQO document and its conversion-data file are
// checked against the slot and the DAT they came from, the DAT buffer is changed in memory
// (vertex positions, texture coordinates, DXT3 images) and written back after a backup.
// Platform-free; the file dialog, message boxes, file operations and DDS reading come from a
// CMQO_CONVERT_PLATFORM (mqo/convert_win.h on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/whole_file.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "mqo/mqo_files.h"

static const char* const CONVERT_SELECT_MODEL_TEXT = "Please select a model to be converted.";
static const char* const CONVERT_RELOAD_FAILED_TEXT = "Error";
static const char* const CONVERT_DAT_UNREADABLE_TEXT =
    "User canceled process.\r\nCanceling the conversion of the MQO to FFXI DAT file was not a "
    "fatal error.";
static const char* const CONVERT_WRITE_DAMAGED_TEXT =
    "There is a possibility that the contents of the FFXI DAT file was corrupted.";
static const char* const CONVERT_DONE_TEXT = "Conversion is done.";
// Refusals of our own, all before anything is written.
static const char* const CONVERT_DAT_MISMATCH_TEXT =
    "The FFXI DAT file does not match the exported model.\r\nThe FFXI DAT file was not changed.";
static const char* const CONVERT_BACKUP_FAILED_TEXT =
    "The backup of the FFXI DAT file could not be made.\r\nThe FFXI DAT file was not changed.";
static const char* const CONVERT_WRITE_FAILED_TEXT =
    "The FFXI DAT file could not be written.\r\nThe FFXI DAT file was not changed.";

// The chosen path without a trailing ".mcd" (case-sensitive), so that a folder whose name holds
// ".mcd" never becomes the base; the whole path when it does not end so.
std::string McdBasePath(const std::string& chosenPath);

// True when the DAT's accepted mesh chunks are the slot's meshes (same count, same vertex and
// triangle counts).
bool DatMatchesSlot(const uint8_t* dat, uint32_t size, const CMODEL_SLOT& slot);
// Empty when the documents have one vertex list, one record group and one face list per mesh of
// the slot, as many vertex lines as records and as many face lines as triangles in each object;
// otherwise the message naming the first difference found, e.g. "The MQO file does not match
// its conversion data: object 2 has 31 vertex lines where the conversion data has 30
// records." and the line that the FFXI DAT file was not changed.
std::string DocumentMismatch(const CMQO_DOCUMENT& mqo, const CMCD_FILE& mcd,
                             const CMODEL_SLOT& slot);

// Offsets to add to the DAT's stored positions: one per single-bone vertex of the slot, and a
// first-bone and a second-bone offset per two-bone vertex; (0, 0, 0, 1) where nothing moves.
struct CVERTEX_OFFSETS {
  std::vector<D3DXVECTOR4> single;
  std::vector<D3DXVECTOR4> first;
  std::vector<D3DXVECTOR4> second;
};

// The magnification N of both functions below is one the export writes (ReadMcdFile refuses
// any other).
//
// Per record, 1 when its mqoPosition lies within 50 / N of the point the export writes for
// that record: the vertex line of the first DAT vertex, in the export's corner order, that the
// record holds, skinned in the current (bind) pose through the export's bone transform for N
// and T and written with 4 decimals, then read back as the conversion reads vertex lines. A
// record left where the export put it keeps all its DAT vertices, also those welded into it
// from a little way off. The bones and the centre offset are as they were afterwards.
std::vector<uint8_t> FindRecordsAtExportedPoints(CCHARACTER_MODEL& model, const CMODEL_SLOT& slot,
                                                 int32_t magnification, int32_t translation,
                                                 const std::vector<CMCD_VERTEX>& records);

// For every record not marked in `unmoved` (records beyond its size count as not marked),
// compares its mqoPosition with N times the bind-pose position of each DAT vertex welded into
// it (bones' current worldMatrix values) and sets the offsets of the vertices that moved by
// 50 / N or more. Numbers naming no vertex of the slot are passed over. Returns the number of
// vertices given an offset.
uint32_t ComputeVertexDeltas(const CCHARACTER_MODEL& model, const CMODEL_SLOT& slot,
                             int32_t magnification, const std::vector<CMCD_VERTEX>& records,
                             const std::vector<uint8_t>& unmoved, CVERTEX_OFFSETS& offsets);

// Level 0 of a DDS file as DXT3 blocks.
class CDDS_TEXTURE_SOURCE {
 public:
  virtual ~CDDS_TEXTURE_SOURCE() = default;
  // Copies (width / 4) x (height / 4) x 16 bytes of DXT3 blocks into `blocks` (`size` bytes)
  // when the file exists, is DXT3 and has exactly this width and height; false otherwise, with
  // `blocks` untouched.
  virtual bool ReadDxt3Blocks(const std::string& path, uint32_t width, uint32_t height,
                              uint8_t* blocks, uint32_t size) = 0;
};

struct CDAT_CHANGE_COUNTS {
  uint32_t vertices = 0;  // stored vertex records changed
  uint32_t uvs = 0;       // texture coordinates replaced
  uint32_t textures = 0;  // texture chunks that took a DDS image
};

// One walk of the DAT's chunks: texture t (counted as the loader counts slot textures) takes
// basePath + t + ".dds" when it holds DXT3 blocks; mesh vertices get the offsets at running
// indices (a component whose offset is zero keeps its stored bits, -0.0 included); triangle
// records take the texture coordinates of face f where they differ by more than 0.00002.
// Nothing is read or written outside the buffer, the chunks or the arrays.
void ApplyMqoToDat(std::vector<uint8_t>& dat, const CVERTEX_OFFSETS& offsets,
                   const std::vector<CMQO_FACE_UV>& faces, const std::string& basePath,
                   CDDS_TEXTURE_SOURCE* textures, CDAT_CHANGE_COUNTS& counts);

// Results of the DAT write.
enum DAT_WRITE_RESULT : uint8_t {
  DAT_WRITE_OK = 0,
  DAT_WRITE_UNCHANGED,  // failed before the DAT was replaced: the DAT is as it was
  DAT_WRITE_DAMAGED,    // the DAT may be damaged and could not be put back
};

// What the conversion needs of the platform.
class CMQO_CONVERT_PLATFORM : public CDDS_TEXTURE_SOURCE {
 public:
  // The open-file dialog; false when cancelled.
  virtual bool ChooseMcdFile(std::string& path) = 0;
  // A whole file, up to MQO_MAX_FILE_SIZE; the reader's result (text empty unless READ).
  virtual fileio::READ_RESULT ReadTextFile(const std::string& path, std::vector<char>& text) = 0;
  // "Error" and "Success" message boxes owned by the main window.
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowSuccess(const std::string& text) = 0;
  // Makes sure a complete backup of the DAT (whose bytes are given) is at the backup path: an
  // earlier backup (CountsAsEarlierBackup) is kept, as the first backup stays; otherwise the
  // bytes are written there whole and must read back equal. False, with the reason for the
  // Information box in `failure`, when no such backup is there afterwards.
  virtual bool BackUpDat(const std::string& backupPath, const std::vector<uint8_t>& datBytes,
                         std::string& failure) = 0;
  // Replaces the DAT by the bytes without ever leaving a half-written file; on failure the
  // reason for the Information box in `failure`.
  virtual DAT_WRITE_RESULT WriteDatFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                        std::string& failure) = 0;
  // The program folder, ending in "\".
  virtual std::string ProgramFolder() = 0;
};

// The conversion after the file dialog, from the chosen path on. Every refusal and failure
// shows its message box; true when the DAT was rewritten.
bool RunMqoConversion(CCHARACTER_MODEL& model, const std::string& chosenPath,
                      CMQO_CONVERT_PLATFORM& platform);

// "Convert MQO to DAT": the file dialog, then the conversion of the chosen files into the
// model's slot; false when the dialog was cancelled, true when the DAT was rewritten.
bool ConvertMqoToDat(CCHARACTER_MODEL& model, CMQO_CONVERT_PLATFORM& platform);
