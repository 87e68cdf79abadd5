// MQO export of the character model: the whole model in its current pose (slot 10) or one part
// slot in its bind pose with the conversion-data file. Everything but the save dialog, the
// texture files and the file writes is here and platform-free; the Win32 side
// (mqo/mqo_export_win.h) supplies those through CMQO_EXPORT_SINK.
//
// For the MQO-to-DAT conversion: the file formats, CMCD_VERTEX, CMQO_FACE_UV and the readers
// are in mqo/mqo_files.h (included here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "mqo/mqo_files.h"
#include "res/resource_ids.h"

static const uint8_t MQO_EXPORT_WHOLE_MODEL = 10;

// What the export needs of the platform. Each file operation returns an empty text when the
// file was written, else one line for the Information box that names the file and says why it
// was not; a file that was not written is left on disk as it was, never cut short.
class CMQO_EXPORT_SINK {
 public:
  virtual ~CMQO_EXPORT_SINK() = default;
  // Saves the texture (never null) as a bitmap (dds false) or a DDS file.
  virtual std::string SaveTexture(IDirect3DTexture8* texture, const std::string& path,
                                  bool dds) = 0;
  // Rewrites a bitmap that was just saved, brightened.
  virtual std::string BrightenBitmap(const std::string& path) = 0;
  // Writes the text whole as a text-mode stream would (every line feed as CR LF).
  virtual std::string WriteTextFile(const std::string& path, const std::string& text) = 0;
  // The closing "Success" message box.
  virtual void ShowSuccess(const std::string& text) = 0;
};

// The chosen path or title without a trailing ".mqo" (case-sensitive): base + ".mqo" is then
// the chosen file itself. Any other text is kept whole, a ".mqo" inside it included.
std::string CutBeforeMqoExtension(const std::string& text);

// N by the MQO size radio: 1000 Large (40005), else 200 Small (40007), else 500.
int32_t GetMqoMagnification(CMODEL_HOST* host);

// T = trunc((highest - lowest) / 2 x N) over the bones' world origin y, the lowest starting at
// 0 and the highest at -1. Non-finite or out-of-range results give 0.
int32_t ComputeMqoTranslation(const CCHARACTER_MODEL& model, int32_t magnification);

// Every bone's worldMatrix becomes worldMatrix x (scale N, translate (0, T, 0)) x REFLECT_Y.
void TransformBonesForMqo(CCHARACTER_MODEL& model, int32_t magnification, int32_t translation);

// Vertex numbers of points: the first earlier point within `tolerance` on all three axes
// (differences in double precision, strictly below) gives its number, otherwise the next
// number from 0. Returns the count of distinct numbers. Non-finite points never weld. The
// earlier points are searched in a k-d tree over the distinct positions, not one by one.
uint32_t WeldPoints(const std::vector<D3DXVECTOR3>& points, float tolerance,
                    std::vector<uint32_t>& numbers);

// WeldPoints over corners that share vertices: corner c stands at vertexPoints[cornerVertex[c]].
// The numbers are those WeldPoints gives the corners' points, with each vertex welded once.
uint32_t WeldCorners(const std::vector<D3DXVECTOR3>& vertexPoints,
                     const std::vector<uint32_t>& cornerVertex, float tolerance,
                     std::vector<uint32_t>& numbers);

// Object name of mesh j of slot s: in PC mode (Face list enabled) "sdef:Head", "sdef:Head2",
// ...; in NPC mode "sdef:obj00", "sdef:obj01", ....
std::string MakeMqoObjectName(uint8_t slot, int32_t mesh, bool faceListEnabled);

// Steps from the chosen path on: bind pose for a single part, work count, textures, materials,
// bone transform, bone object, meshes, the conversion data, the file writes, the messages.
// basePath and baseTitle are the dialog's path and title, already cut before ".mqo".
// The export stops at the first file that cannot be written: the sink's line for it goes to
// the Information box, no success is shown and the result is false. Files written completely
// before it stay; none is left cut short.
// faceListEnabled: PC mode. The model's owner (may be null) gets the Information-box lines and
// the menu queries.
bool RunMqoExport(CCHARACTER_MODEL& model, uint8_t slot, const std::string& basePath,
                  const std::string& baseTitle, bool faceListEnabled, CMQO_EXPORT_SINK& sink);
