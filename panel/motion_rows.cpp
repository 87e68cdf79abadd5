/*
 * Turns a refill into the motion list's row texts, and a later row number back into something the
 * model can play. One refill lists motion groups through an index table, the other lists
 * weapon-skill entries one to one. Both set shownRows, which ClampRow relies on, so a refill has
 * to come before a row is clamped and played.
 */
#include "panel/motion_rows.h"

#include "panel/panel_layout.h"

bool CMOTION_ROWS::RefillGroups(CCHARACTER_MODEL& model, uint8_t category,
                                std::vector<std::string>& texts) {
  texts.clear();
  groups.clear();
  rowCount = 0;
  model.BuildMotionGroups(groups);
  rowCount = int32_t(groups.size());
  if (rowCount <= 0) return false;

  rowGroups.clear();
  // Group 0 takes row 0 whatever its category, so the loop starts at 1. With category 2 and groups
  // 1 to 3 of categories 2, 5 and 2, rowGroups becomes 0, 1, 3.
  texts.push_back(groups[0].name);
  rowGroups.push_back(0);
  for (int32_t g = 1; g < rowCount; ++g) {
    if (groups[g].category != category) continue;
    texts.push_back(groups[g].name);
    rowGroups.push_back(g);
  }
  shownRows = int32_t(texts.size());
  return true;
}

void CMOTION_ROWS::RefillWeaponSkills(int32_t raceRow, uint8_t fileTableResult,
                                      const std::string& programFolder,
                                      const LIST_FILE_READER& read, const LIST_INFO_SINK& info,
                                      bool showDatNumber, std::vector<std::string>& texts) {
  texts.clear();
  rows.clear();
  rowCount = 0;
  for (uint8_t listSet = 1; listSet <= 2; ++listSet)
    LoadList(BuildListName(PANEL_ID_MOTION_LIST, listSet, raceRow, fileTableResult), programFolder,
             read, info, rows);
  AppendNoListRowIfEmpty(rows);
  rowCount = int32_t(rows.size());
  for (const CDAT_ITEM& item : rows)
    texts.push_back(RowDisplayText(item, PANEL_ID_MOTION_LIST, showDatNumber));
  shownRows = rowCount;
}

int32_t CMOTION_ROWS::ClampRow(int32_t row) const {
  // The upper bound goes first: with no rows shown it gives -1, which the next test lifts to 0.
  if (row >= shownRows) row = shownRows - 1;
  if (row < 0) row = 0;
  return row;
}

const std::vector<int32_t>* CMOTION_ROWS::GroupIndicesOfRow(int32_t row) const {
  if (row < 0 || size_t(row) >= rowGroups.size()) return nullptr;
  const int32_t g = rowGroups[size_t(row)];
  // rowGroups can outlast groups, since Disable and a refill without groups empty groups but not
  // rowGroups, so the stored index is checked as well.
  if (g < 0 || size_t(g) >= groups.size()) return nullptr;
  return &groups[size_t(g)].motionIndices;
}

const CDAT_ITEM* CMOTION_ROWS::WeaponSkillOfRow(int32_t row) const {
  if (row < 0 || size_t(row) >= rows.size()) return nullptr;
  return &rows[size_t(row)];
}

void CMOTION_ROWS::PlayRow(CCHARACTER_MODEL& model, uint8_t motionType, int32_t row) {
  if (motionType == MOTION_TYPE_WS) {
    const CDAT_ITEM* item = WeaponSkillOfRow(row);
    if (item != nullptr)
      model.LoadMotionSequence(*item);
    else
      model.SetNoMotion();
  } else {
    const std::vector<int32_t>* indices = GroupIndicesOfRow(row);
    if (indices != nullptr)
      model.CombineMotions(*indices);
    else
      model.SetNoMotion();
  }
  currentRow = row;
}

void CMOTION_ROWS::Disable() {
  groups.clear();
  rowCount = 0;
}
