// What the character model needs from the application and from the view. The application
// implements CMODEL_HOST, the view implements CTEXTURE_FACTORY; the model itself never touches
// windows or the device, so parsing and posing also run natively with fake hosts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/dat_item.h"
#include "res/resource_ids.h"  // the controls the model writes to, the menu items it asks about

// The Direct3D 8 texture interface; opaque outside the Win32 build.
struct IDirect3DTexture8;

// Texture formats, with the values of the matching D3DFORMAT constants.
static const uint32_t TEXTURE_FORMAT_A8R8G8B8 = 21u;      // D3DFMT_A8R8G8B8
static const uint32_t TEXTURE_FORMAT_DXT1 = 0x31545844u;  // D3DFMT_DXT1 ("DXT1")
static const uint32_t TEXTURE_FORMAT_DXT3 = 0x33545844u;  // D3DFMT_DXT3 ("DXT3")

// Texture creation and level-0 access through the view's device.
class CTEXTURE_FACTORY {
 public:
  virtual ~CTEXTURE_FACTORY() = default;
  // A managed texture with a full mip chain; the device result (negative = failure).
  // On failure *texture is null.
  virtual int32_t CreateTexture(uint32_t width, uint32_t height, uint32_t format,
                                IDirect3DTexture8** texture) = 0;
  // Locks the whole of level 0 without flags. For block formats the pitch is the byte length
  // of one row of 4x4 blocks.
  virtual bool LockLevel0(IDirect3DTexture8* texture, uint8_t** bits, int32_t* pitch) = 0;
  virtual void UnlockLevel0(IDirect3DTexture8* texture) = 0;
  // Drops the reference the caller holds.
  virtual void ReleaseTexture(IDirect3DTexture8* texture) = 0;
};

// Application services used by the model.
class CMODEL_HOST {
 public:
  virtual ~CMODEL_HOST() = default;
  // The whole file; false (with the Information-box line) when it cannot be read whole.
  virtual bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint32_t& size) = 0;
  virtual std::string MakeDatPath(const CDAT_ITEM& item) = 0;
  virtual bool ResolveItemFile(CDAT_ITEM& item) = 0;
  virtual void ResolveItemFileId(CDAT_ITEM& item) = 0;
  // Null puts the controls help back.
  virtual void ShowInfo(const char* text) = 0;
  virtual void SetControlText(int controlId, const std::string& text) = 0;
  virtual bool IsMenuChecked(unsigned commandId) = 0;
  virtual int GetControlValue(int controlId) = 0;
  // The view's nominal milliseconds per frame and motion speed factor.
  virtual float GetMsPerFrame() = 0;
  virtual float GetMotionSpeedFactor() = 0;
  // The view's texture creation; may be null when no device exists.
  virtual CTEXTURE_FACTORY* GetTextureFactory() = 0;
};

// The DAT file of a model-file entry, read whole through the host: the model reads every DAT of
// an entry through here. An entry for which the host makes no path is not read: one of ROM set 0
// (nothing to load, as the "No list was found." row) gives false without a word; one whose folder
// or file text cannot name a file gives false and, when reportRefused, one Information-box line
// naming the entry. path, when given, receives the path read (empty when there is none).
bool ReadItemDat(CMODEL_HOST& host, const CDAT_ITEM& item, std::vector<uint8_t>& bytes,
                 uint32_t& size, bool reportRefused = true, std::string* path = nullptr);

// The Information-box line for an entry whose texts name no DAT file.
std::string NoDatFileText(const CDAT_ITEM& item);
