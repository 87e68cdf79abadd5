// The character model record: its life, the skeleton building and the slot queries.
#include "model/character_model.h"

CCHARACTER_MODEL::CCHARACTER_MODEL() = default;

// Members go in reverse order: the key, motion and bone arrays, then the slots with their
// textures.
CCHARACTER_MODEL::~CCHARACTER_MODEL() = default;

void CCHARACTER_MODEL::Initialize(CMODEL_HOST* newOwner) {
  owner = newOwner;
  for (uint8_t i = 0; i < MODEL_SLOT_COUNT; ++i) slots[i].Attach(newOwner, i, this);
  ResetModel(1);
}

void CCHARACTER_MODEL::ResetModel(uint8_t withMotions) {
  for (CMODEL_SLOT& slot : slots) slot.Clear();
  bones.clear();
  mainWeaponType = 0;
  mainWeaponType2 = 0;
  subWeaponFlag = 0;
  subWeaponType = 0;
  bodyVariant = 0;
  if (withMotions != 0) {
    motions.clear();
    SetNoMotion();
    currentFrame = 0.0f;
  }
  centerOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

uint8_t CCHARACTER_MODEL::FindSlotOfItem(const CDAT_ITEM& item) const {
  for (uint8_t i = 0; i < MODEL_SLOT_COUNT; ++i) {
    const CMODEL_SLOT& slot = slots[i];
    if (slot.romSet == item.romSet && slot.folder == item.folder && slot.file == item.file)
      return i;
  }
  return MODEL_SLOT_COUNT;
}

bool CCHARACTER_MODEL::IsSlotEmpty(uint8_t slot) const {
  if (slot >= MODEL_SLOT_COUNT) return true;
  return slots[slot].IsEmpty();
}

void CCHARACTER_MODEL::AddBone(const CBONE& bone) { bones.push_back(bone); }

void CCHARACTER_MODEL::FinishSkeleton() {
  float highest = -1000.0f;
  float lowest = 1000.0f;
  for (CBONE& bone : bones) {
    // Parent 0 is the root and is not chained; a parent outside the skeleton counts as root.
    if (bone.parent != 0 && bone.parent < bones.size())
      D3DXMatrixMultiply(&bone.worldMatrix, &bone.worldMatrix, &bones[bone.parent].worldMatrix);
    const float y = bone.worldMatrix._42;
    if (y > highest) highest = y;
    if (y < lowest) lowest = y;
  }
  centerOffset = D3DXVECTOR3(0.0f, (highest - lowest) / 2.0f, 0.0f);
}

bool CCHARACTER_MODEL::LoadSlot(uint8_t slot, const CDAT_ITEM& item, uint8_t resetMotions) {
  if (slot >= MODEL_SLOT_COUNT) return false;
  const uint8_t oldBodyVariant = bodyVariant;
  const uint8_t oldMainWeaponType = mainWeaponType;
  const uint8_t oldSubWeaponFlag = subWeaponFlag;
  CDAT_ITEM entry = item;
  slots[slot].LoadDat(entry, resetMotions);
  return bodyVariant != oldBodyVariant || mainWeaponType != oldMainWeaponType ||
         subWeaponFlag != oldSubWeaponFlag;
}

void CCHARACTER_MODEL::SetNoMotion() {
  keys.clear();
  frameCount = 0;
  tracksPerFrame = 0;
  motionSpeed = 0.0f;
}
