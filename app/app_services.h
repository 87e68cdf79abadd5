// The application's services as the other subsystems see them: the model's host adapter and
// what the services ask of a panel control object beyond its window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/dat_item.h"
#include "model/model_host.h"
#include "panel/panel_layout.h"

class CAPP_OBJECT;

// Race or NPC model, then the nine part lists Face .. Ranged.
static const int EQUIPMENT_ENTRY_COUNT = 10;

// A control object registered with the application answers the services through these when it
// implements them; a plain window object is asked with the standard control messages instead.

// Radio buttons: whether the button is checked (BM_GETCHECK not 0).
class CCHECK_CONTROL {
 public:
  virtual ~CCHECK_CONTROL() = default;
  virtual bool IsChecked() = 0;
};

// Drop-down lists of model-file entries.
class CITEM_LIST_CONTROL {
 public:
  virtual ~CITEM_LIST_CONTROL() = default;
  // CB_GETCURSEL of the window, -1 when no row is selected.
  virtual int GetCurSel() = 0;
  // The entry at the PC-mode row for the race list, at the current row for any other list.
  virtual CDAT_ITEM GetSelectedItem() = 0;
  // The entry to select at the next refill instead of the remembered row.
  virtual void SetPendingItem(const CDAT_ITEM& item) = 0;
};

// The saved-set list.
class CSET_LIST_CONTROL {
 public:
  virtual ~CSET_LIST_CONTROL() = default;
  // Removes the selected set (never row 0), rewrites the saved-set file and selects the set
  // that takes its place.
  virtual void DeleteSelectedSet() = 0;
};

// The motion-speed slider: its position (TBM_GETPOS).
class CPOSITION_CONTROL {
 public:
  virtual ~CPOSITION_CONTROL() = default;
  virtual int GetPos() = 0;
};

// The character model's services, forwarded to the application and its view.
class CAPP_MODEL_HOST : public CMODEL_HOST {
 public:
  explicit CAPP_MODEL_HOST(CAPP_OBJECT* application) : app(application) {}

  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size) override;
  std::string MakeDatPath(const CDAT_ITEM& item) override;
  bool ResolveItemFile(CDAT_ITEM& item) override;
  void ResolveItemFileId(CDAT_ITEM& item) override;
  void ShowInfo(const char* text) override;
  void SetControlText(int controlId, const std::string& text) override;
  bool IsMenuChecked(unsigned commandId) override;
  int GetControlValue(int controlId) override;
  float GetMsPerFrame() override;
  float GetMotionSpeedFactor() override;
  // The view once its device exists, else null.
  CTEXTURE_FACTORY* GetTextureFactory() override;

 private:
  CAPP_OBJECT* app;
};
