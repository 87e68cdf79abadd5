// Motion list: the motion DATs of a race and its equipment, and the motion entries found in them.
#include "model/motion_list.h"

#include <cstdio>
#include <cstring>

#include "base/common.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/model_host.h"
#include "model/text_compare.h"

namespace {

// Turns a race label and four equipment bytes into DAT numbers, reads those DATs and gathers one
// entry per usable motion chunk. BuildMotionList drives the path: MotionDatNumbers picks the
// numbers of a pass, AddMotionDat makes them items, and CollectMotionEntries appends what each
// file holds. One running number goes through all passes, so names stay distinct over the whole
// build. The finished list is in reading order; BuildMotionGroups sorts it later with
// CompareMotionNames.
const char* const RACE_LABELS[8] = {"Hume-M",     "Hume-F",     "Elvaan-M", "Elvaan-F",
                                    "Tarutaru-M", "Tarutaru-F", "Mithra",   "Galka"};

// The row order must match RACE_LABELS, since MotionRaceIndex finds the row by label position.
// Rows 4 and 5 differ only in their two emotion bases.
const CMOTION_RACE_TABLE RACE_TABLES[8] = {
    // The columns of CMOTION_RACE_TABLE in order (A .. M), by race index.
    {27082, 32013, 9, 7, -1, 98055, 1, 32040, 90014, 108100, 4, 95005, 123013},
    {32058, 36117, 8, 6, -1, 98086, 1, 37013, 90020, 110019, 4, 95014, 123022},
    {37031, 41084, 10, 3, -1, 98117, 1, 41114, 90026, 111066, 4, 95023, 123031},
    {42004, 46057, 6, 5, 7, 99020, 2, 46075, 90032, 112113, 2, 95032, 123040},
    {46093, 51019, 6, 3, -1, 99055, 1, 51037, 90038, 114020, 3, 95041, 123049},
    {46093, 51019, 6, 3, -1, 99055, 1, 51071, 90038, 114020, 3, 95041, 123058},
    {51089, 56014, 9, 3, -1, 99086, 1, 56041, 90044, 115061, 4, 95050, 123067},
    {56059, 60112, 8, 4, 8, 99117, 2, 61008, 90050, 116108, 3, 95059, 123076},
};

void AppendRange(std::vector<int32_t>& list, int32_t first, int32_t count) {
  for (int32_t i = 0; i < count; ++i) list.push_back(first + i);
}

}  // namespace

int MotionRaceIndex(const std::string& label) {
  // Starts at 1 because index 0 is also the answer for unknown text, so the result is a valid row
  // in either case.
  for (int r = 1; r < 8; ++r)
    if (label == RACE_LABELS[r]) return r;
  return 0;
}

const CMOTION_RACE_TABLE& MotionRaceTable(int race) {
  return RACE_TABLES[(race >= 0 && race < 8) ? race : 0];
}

std::vector<int32_t> MotionDatNumbers(int race, int pass, const CMOTION_ATTRIBUTES& at) {
  const CMOTION_RACE_TABLE& t = MotionRaceTable(race);
  // Only the value 2 selects the variant groups; 0, 1 or 3 take the ordinary ones.
  const bool variant = at.bodyVariant == 2;
  std::vector<int32_t> list;
  switch (pass) {
    case 0:  // Emotions
      // For race 0 this gives 32040 to 32045, then 32046 to 32051, or 32052 to 32057 for the
      // variant.
      AppendRange(list, t.emotionBase, 6);
      AppendRange(list, variant ? t.emotionBase + 12 : t.emotionBase + 6, 6);
      AppendRange(list, t.moreEmotionBase, 3);
      AppendRange(list, variant ? t.moreEmotionBase + 6 : t.moreEmotionBase + 3, 3);
      break;
    case 1:  // Common
      list.push_back(t.commonBase);
      list.push_back(at.subWeaponFlag == 1 ? t.commonBase + 2 : t.commonBase + 1);
      list.push_back(variant ? t.commonBase + 4 : t.commonBase + 3);
      break;
    case 2: {  // Battle
      // Only the low four bits count, so 0x13 and 0x03 are the same class. The result is 0 to 15
      // and can't match a second class of -1.
      const int32_t w = at.mainWeaponType & 0x0F;
      const int32_t own = t.ownWeaponBase, ownStep = t.ownWeaponStep;
      if (w == t.secondOwnWeaponClass) {
        list.push_back(own + 1);
        list.push_back(variant ? own + 2 * ownStep + 1 : own + ownStep + 1);
      } else if (w == t.ownWeaponClass) {
        list.push_back(own);
        list.push_back(variant ? own + 2 * ownStep : own + ownStep);
      } else {
        int32_t x = w;
        // The groups have no slot for the own class, so higher classes move down. For race 0 (own
        // class 7, step 9), class 8 gets x = 7 and reads 32020, then 32029, or 32038 for the
        // variant. Class 10 takes the last slot, x = 8.
        if (w == 10)
          x = t.weaponStep - 1;
        else if (w > t.ownWeaponClass)
          x = (race == 3) ? w - 2 : w - 1;
        const int32_t base = t.weaponBase, step = t.weaponStep;
        list.push_back(base + x);
        list.push_back(variant ? base + 2 * step + x : base + step + x);
      }
      // Any other flag or type adds no sub-weapon DAT. For race 0 (k = 4) and type 1 the numbers
      // are 108101, 108113, then 108105 and 108117, or 108109 and 108121 for the variant.
      if (at.subWeaponFlag == 0 && at.subWeaponType < t.subWeaponClasses) {
        const int32_t s = at.subWeaponType;
        const int32_t sub = t.subWeaponBase, k = t.subWeaponClasses;
        list.push_back(sub + s);
        list.push_back(sub + 3 * k + s);
        list.push_back(variant ? sub + 2 * k + s : sub + k + s);
        list.push_back(variant ? sub + 5 * k + s : sub + 4 * k + s);
      }
      AppendRange(list, t.moreBattleBase, 3);
      AppendRange(list, variant ? t.moreBattleBase + 6 : t.moreBattleBase + 3, 3);
      break;
    }
    case 3:  // Chocobo/Fsh.
      list.push_back(t.chocoboFishingBase);
      list.push_back(t.chocoboFishingBase + 1);
      list.push_back(variant ? t.chocoboFishingBase + 4 : t.chocoboFishingBase + 2);
      list.push_back(variant ? t.chocoboFishingBase + 5 : t.chocoboFishingBase + 3);
      break;
    default:
      break;
  }
  return list;
}

void MotionDatFolderFile(int32_t number, int32_t& folder, int32_t& file) {
  folder = number / 1000;
  file = number % 1000;
  // Carries into the next folder: 36128 becomes folder 37, file 0. There is one carry only, so the
  // last three digits must not exceed 255.
  if (file > 127) {
    folder += 1;
    file -= 128;
  }
}

std::string ChunkNameText(const CDAT_CHUNK& chunk) {
  const char* name = reinterpret_cast<const char*>(chunk.Name());
  // Four-character names have no terminating zero, hence the bound of 4.
  return std::string(name, strnlen(name, 4));
}

bool CollectMotionEntries(const uint8_t* bytes, uint32_t size, uint8_t category, uint8_t romSet,
                          const std::string& folder, const std::string& file,
                          int32_t& runningNumber, std::vector<CMOTION_ENTRY>& motions) {
  CDAT_CHUNK_WALKER walker(bytes, size);
  CDAT_CHUNK chunk;
  while (walker.Next(chunk)) {
    if (chunk.type != CHUNK_TYPE_MOTION) continue;
    CMOTION_CHUNK_HEADER header;
    // A skipped chunk uses up no running number.
    if (!ReadMotionChunkHeader(chunk, header)) continue;
    // Tested only once a further motion turns up, so a list of exactly 65535 motions still counts
    // as complete.
    if (motions.size() >= MOTION_LIST_LIMIT) return false;

    CMOTION_ENTRY entry;
    entry.category = category;
    std::memset(entry.name, 0, sizeof entry.name);
    // Name "abcd" with number 7 becomes "abcd0007". MakeMotionGroups cuts runs by the first three
    // characters, so a shorter chunk name lets digits into the prefix: "ab" with number 12 falls
    // under "ab0".
    std::snprintf(entry.name, sizeof entry.name, "%s%04d", ChunkNameText(chunk).c_str(),
                  int(runningNumber));
    entry.tracks = header.tracks;
    entry.frames = header.frames;
    entry.speed = header.speed;
    entry.romSet = romSet;
    entry.folder = folder;
    entry.file = file;
    entry.trackOffset = header.trackOffset;
    motions.push_back(entry);
    ++runningNumber;
  }
  return true;
}

void CCHARACTER_MODEL::AddMotionDat(std::vector<CDAT_ITEM>& list, int32_t n) {
  int32_t folderNumber = 0, fileNumber = 0;
  MotionDatFolderFile(n, folderNumber, fileNumber);
  CDAT_ITEM item;
  item.fileId = CDAT_ITEM::FILE_ID_NOT_LOOKED_UP;
  item.romSet = CDAT_ITEM::ROM_SET_ROM;
  item.folder = IntToString(folderNumber, INT_TEXT_SIGNED);
  item.file = IntToString(fileNumber, INT_TEXT_SIGNED);
  list.push_back(item);
}

bool CCHARACTER_MODEL::BuildMotionList(const CDAT_ITEM& item, uint8_t byRace) {
  motions.clear();
  if (owner == nullptr) return false;

  CMOTION_ATTRIBUTES attributes;
  attributes.bodyVariant = bodyVariant;
  attributes.mainWeaponType = mainWeaponType;
  attributes.subWeaponFlag = subWeaponFlag;
  attributes.subWeaponType = subWeaponType;
  const int race = MotionRaceIndex(item.label);

  int32_t runningNumber = 0;
  bool full = false;
  // Without byRace there is a single pass over the given item, and its motions get category 0.
  const int passes = byRace ? MOTION_PASS_COUNT : 1;
  std::vector<uint8_t> bytes;
  for (int p = 0; p < passes; ++p) {
    std::vector<CDAT_ITEM> dats;
    if (byRace) {
      for (int32_t n : MotionDatNumbers(race, p, attributes)) AddMotionDat(dats, n);
    } else {
      dats.push_back(item);
    }
    for (const CDAT_ITEM& dat : dats) {
      uint32_t size = 0;
      // The model's own DAT (byRace 0) was just loaded into slot 0, whose load has said
      // already when its row names no file.
      if (!ReadItemDat(*owner, dat, bytes, size, byRace != 0)) {
        // One unreadable DAT discards the whole list, including motions already gathered from
        // earlier DATs.
        motions.clear();
        return false;
      }
      // Once full, the remaining DATs are still read, so an unreadable one still fails the build;
      // only the collecting stops, and the message appears once.
      if (full) continue;
      if (!CollectMotionEntries(bytes.data(), size, uint8_t(p), dat.romSet, dat.folder, dat.file,
                                runningNumber, motions)) {
        full = true;
        owner->ShowInfo("Too many motions: the motion list ends at 65535 motions.");
      }
    }
  }

  // Makes BuildMotionGroups sort the new list before it cuts runs, which need equal prefixes side
  // by side.
  motionsSorted = 0;
  return true;
}

int CompareMotionNames(const void* a, const void* b) {
  return CompareLocaleText(static_cast<const CMOTION_ENTRY*>(a)->name,
                           static_cast<const CMOTION_ENTRY*>(b)->name);
}

int CompareMotionChunks(const void* a, const void* b) {
  const CMOTION_CHUNK* x = static_cast<const CMOTION_CHUNK*>(a);
  const CMOTION_CHUNK* y = static_cast<const CMOTION_CHUNK*>(b);
  // Compared rather than subtracted, as an unsigned difference would lose its sign. The not-found
  // position 0xFFFFFFFF sorts last, which LoadMotionSequence relies on to stop at the first
  // unplaced pair.
  if (x->position < y->position) return -1;
  if (x->position > y->position) return 1;
  return CompareLocaleText(x->name, y->name);
}
