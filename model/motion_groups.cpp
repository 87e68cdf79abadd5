// Motion groups of the sorted motion list.
#include "model/motion_groups.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/text_compare.h"

namespace {

// The first n characters of a motion name (fewer when it is shorter).
std::string NamePrefix(const CMOTION_ENTRY& motion, size_t n) {
  size_t length = 0;
  while (length < n && length < sizeof motion.name && motion.name[length] != 0) ++length;
  return std::string(motion.name, length);
}

class CGROUP_MAKER {
 public:
  CGROUP_MAKER(const CMOTION_ENTRY* motions, std::vector<CMOTION_GROUP>& groups)
      : motions_(motions), groups_(groups) {}

  // Closes the run of `run` motions that ends before `end`, with prefix `prefix`.
  void CloseRun(int32_t end, int32_t run, const std::string& prefix) {
    end_ = end;
    const std::string& P = prefix;
    switch (run) {
      case 1:
        Add(P, 1, {1});
        break;
      case 2:
        if (Name4(2) != Name4(1)) {
          Add(P, 2, {2, 1});
        } else if (M(2).category == M(1).category) {
          Add(P + "A", 2, {2});
          Add(P + "B", 1, {1});
        } else {
          Add(P, 2, {2});
          Add(P, 1, {1});
        }
        break;
      case 3:
        if (Name4(3) != Name4(2)) {
          Add(P, 2, {3, 2, 1});
        } else {
          Add(P, 3, {3});
          Add(P + "A", 2, {2});
          Add(P + "B", 1, {1});
        }
        break;
      case 4:
        Add(P, 3, {4, 3, 1});
        Add(P, 2, {4, 2, 1});
        break;
      case 5:
        if (P != "sl1") {
          Add(P, 4, {5, 4, 1});
          Add(P + "A", 3, {5, 3, 1});
          Add(P + "B", 2, {5, 2, 1});
        } else {
          Add(P, 3, {5, 3, 1});
        }
        break;
      case 6:
        if (M(2).name[3] == '1') {
          Add(P, 4, {6, 4, 1});
          Add(P, 3, {6, 3, 1});
          Add(P, 2, {5, 2, 1});
        } else {
          Add(P + "A", 4, {6, 4, 2});
          Add(P + "B", 3, {5, 3, 1});
        }
        break;
      case 7:
        Add(P, 5, {7, 5, 2});
        Add(P, 4, {7, 4, 2});
        Add(P, 3, {6, 3, 1});
        break;
      case 8:
        Add(P, 6, {8, 6, 2});
        Add(P + "A", 5, {8, 5, 2});
        Add(P + "B", 4, {8, 4, 2});
        Add(P, 3, {7, 3, 1});
        break;
      default:  // nine or more motions of one prefix give no group
        break;
    }
  }

 private:
  // m(k): motion end - k; m(run) is the first motion of the run, m(1) the last.
  const CMOTION_ENTRY& M(int32_t k) const { return motions_[end_ - k]; }
  std::string Name4(int32_t k) const { return NamePrefix(M(k), 4); }

  void Add(const std::string& name, int32_t categoryOf, std::initializer_list<int32_t> ks) {
    CMOTION_GROUP group;
    group.category = M(categoryOf).category;
    group.name = name;
    for (int32_t k : ks) group.motionIndices.push_back(end_ - k);
    groups_.push_back(group);
  }

  const CMOTION_ENTRY* motions_;
  std::vector<CMOTION_GROUP>& groups_;
  int32_t end_ = 0;
};

}  // namespace

void MakeMotionGroups(const CMOTION_ENTRY* motions, int32_t count,
                      std::vector<CMOTION_GROUP>& groups) {
  groups.clear();
  if (motions == nullptr || count < 0) count = 0;

  CGROUP_MAKER maker(motions, groups);
  std::string prev = "None";
  int32_t run = 1;
  for (int32_t idx = 0; idx <= count; ++idx) {
    const std::string cur = idx < count ? NamePrefix(motions[idx], 3) : std::string("_end");
    if (cur != prev) {
      if (idx == 0) {
        CMOTION_GROUP none;
        none.category = 0;
        none.name = "None";
        none.motionIndices.push_back(-1);
        groups.push_back(none);
      } else {
        maker.CloseRun(idx, run, prev);
      }
      run = 0;
    }
    ++run;
    prev = cur;
  }
}

void CCHARACTER_MODEL::BuildMotionGroups(std::vector<CMOTION_GROUP>& groups) {
  groups.clear();
  // A failed build leaves the list empty.
  const int32_t count = int32_t(motions.size());
  if (!motionsSorted) {
    // The entries hold texts, so they are sorted by moving values, not bytes. The running
    // number makes the names of one build distinct, so the order is the same as qsort's.
    std::stable_sort(motions.begin(), motions.begin() + count,
                     [](const CMOTION_ENTRY& a, const CMOTION_ENTRY& b) {
                       return CompareMotionNames(&a, &b) < 0;
                     });
    motionsSorted = 1;
  }
  MakeMotionGroups(count > 0 ? motions.data() : nullptr, count, groups);
}
