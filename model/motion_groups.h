// Motion groups: motions whose names share their first three characters are played together.
#pragma once

#include <vector>

#include "model/character_model.h"

// Cuts `count` motions, already sorted by name, into runs of equal 3-character prefix and makes
// the groups of each run by its length; group 0 is "None" [-1]. Replaces `groups`.
void MakeMotionGroups(const CMOTION_ENTRY* motions, int32_t count,
                      std::vector<CMOTION_GROUP>& groups);
