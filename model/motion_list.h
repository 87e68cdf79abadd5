// Motion DAT choice by race and equipment, and the motion list built from their chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/motion_chunk.h"

struct CDAT_CHUNK;
class CCHARACTER_MODEL;
struct CMOTION_ENTRY;

// The motion count is 16-bit: a build stops collecting at this many motions.
static const uint32_t MOTION_LIST_LIMIT = 65535;

// Most keys (tracks x frames) a key table may hold; a longer motion is refused.
static const uint32_t MOTION_KEY_LIMIT = 2000000;

// Number of motion categories of a race (Emotions, Common, Battle, Chocobo/Fsh.).
static const int MOTION_PASS_COUNT = 4;

// Per-race motion DAT numbers and counts, one row of the race table; each comment starts with
// the member's column letter. A "base" is the first DAT number of a run; the body variant
// chooses among groups that lie "step" apart.
struct CMOTION_RACE_TABLE {
  int32_t commonBase;            // A: Common DATs
  int32_t weaponBase;            // B: Battle DATs by weapon class
  int32_t weaponStep;            // C: between weapon-class groups; C - 1 is class 10's slot
  int32_t ownWeaponClass;        // D: the weapon class with DATs of its own (from F)
  int32_t secondOwnWeaponClass;  // E: a second such class, one DAT later (-1: none)
  int32_t ownWeaponBase;         // F: the DATs of those classes
  int32_t ownWeaponStep;         // G: between their groups
  int32_t emotionBase;           // H: emotion DATs, 6 per group
  int32_t chocoboFishingBase;    // I: Chocobo/Fsh. DATs, 2 per group
  int32_t subWeaponBase;         // J: sub-weapon DATs
  int32_t subWeaponClasses;      // K: sub-weapon classes (subWeaponType below it), group step
  int32_t moreBattleBase;        // L: further Battle DATs, 3 per group
  int32_t moreEmotionBase;       // M: further emotion DATs, 3 per group
};

// Race index of a race label: "Hume-F" 1 ... "Galka" 7; any other text 0.
int MotionRaceIndex(const std::string& label);

// The table row of a race index 0..7 (anything else: row 0).
const CMOTION_RACE_TABLE& MotionRaceTable(int race);

// The equipment bytes that choose motion DATs.
struct CMOTION_ATTRIBUTES {
  uint8_t bodyVariant = 0;
  uint8_t mainWeaponType = 0;
  uint8_t subWeaponFlag = 0;
  uint8_t subWeaponType = 0;
};

// DAT numbers of one pass (category 0..3) for a race, in reading order.
std::vector<int32_t> MotionDatNumbers(int race, int pass, const CMOTION_ATTRIBUTES& attributes);

// Folder and file numbers of a motion DAT number (a folder holds files 0..127).
void MotionDatFolderFile(int32_t number, int32_t& folder, int32_t& file);

// A chunk's 4 name bytes taken as a zero-terminated text.
std::string ChunkNameText(const CDAT_CHUNK& chunk);

// Appends a motion entry for every motion chunk of a DAT held in memory (running number counted
// on from `runningNumber`); stops at MOTION_LIST_LIMIT entries and then answers false.
bool CollectMotionEntries(const uint8_t* bytes, uint32_t size, uint8_t category, uint8_t romSet,
                          const std::string& folder, const std::string& file,
                          int32_t& runningNumber, std::vector<CMOTION_ENTRY>& motions);
