#!/usr/bin/env python3
"""The motion groups that the demo race offers with its first-row equipment (all attributes 0).

  motion_groups.py MANIFEST CATEGORY
  motion_groups.py MANIFEST 0 ROMSET FOLDER FILE     the groups of one NPC model's own DAT

Prints one line per row of the motion list for that motion category: the group name, a tab and
the frame count of the group (the smallest of its motions; 0 for "None"), "None" first.

The motions are those of the race's motion DATs for all-zero attributes, listed by the game-data
manifest in reading order with their categories; each chunk name gets the running number of its
find ("%s%04d"), the list is sorted by name and cut into runs of equal 3-character prefix, and
each run of one to eight motions gives its groups by the fixed rules of its length. An NPC's
motions are those of its own DAT, all of category 0.
"""
import json
import re
import sys


def motions(manifest, npc=None):
    files = {(f["romSet"], str(f["folder"]), str(f["file"])): f for f in manifest["files"]}
    dats = manifest["motionDatsAllZero"]
    if npc is not None:
        dats = [dict(romSet=int(npc[0]), folder=npc[1], file=npc[2], category=0)]
    out = []
    for dat in dats:
        f = files[(dat.get("romSet", 1), str(dat["folder"]), str(dat["file"]))]
        for m in f["content"]["motions"]:
            out.append(dict(name="%s%04d" % (m["name"], len(out)), category=dat["category"],
                            frames=m["frames"]))
    for m in out:
        # The sort below is the system locale's order only for these characters.
        if not re.fullmatch(r"[a-z0-9]+", m["name"]):
            raise ValueError("motion name outside [a-z0-9]: " + m["name"])
    return sorted(out, key=lambda m: m["name"])


def groups_of_run(ms):
    """ms: the run's motions in sorted order; m(k) is ms[-k]."""
    n = len(ms)
    m = lambda k: ms[n - k]
    p = ms[0]["name"][:3]
    name4 = lambda x: x["name"][:4]
    g = lambda name, ks, cat: (name, [m(k) for k in ks], m(cat)["category"])
    if n == 1:
        return [g(p, [1], 1)]
    if n == 2:
        if name4(m(2)) != name4(m(1)):
            return [g(p, [2, 1], 2)]
        if m(2)["category"] == m(1)["category"]:
            return [g(p + "A", [2], 2), g(p + "B", [1], 1)]
        return [g(p, [2], 2), g(p, [1], 1)]
    if n == 3:
        if name4(m(3)) != name4(m(2)):
            return [g(p, [3, 2, 1], 2)]
        return [g(p, [3], 3), g(p + "A", [2], 2), g(p + "B", [1], 1)]
    if n == 4:
        return [g(p, [4, 3, 1], 3), g(p, [4, 2, 1], 2)]
    if n == 5:
        if p == "sl1":
            return [g(p, [5, 3, 1], 3)]
        return [g(p, [5, 4, 1], 4), g(p + "A", [5, 3, 1], 3), g(p + "B", [5, 2, 1], 2)]
    if n == 6:
        if m(2)["name"][3] == "1":
            return [g(p, [6, 4, 1], 4), g(p, [6, 3, 1], 3), g(p, [5, 2, 1], 2)]
        return [g(p + "A", [6, 4, 2], 4), g(p + "B", [5, 3, 1], 3)]
    if n == 7:
        return [g(p, [7, 5, 2], 5), g(p, [7, 4, 2], 4), g(p, [6, 3, 1], 3)]
    if n == 8:
        return [g(p, [8, 6, 2], 6), g(p + "A", [8, 5, 2], 5), g(p + "B", [8, 4, 2], 4),
                g(p, [7, 3, 1], 3)]
    return []


def groups(ms):
    out, run = [], []
    for x in ms + [None]:
        if run and (x is None or x["name"][:3] != run[0]["name"][:3]):
            out += groups_of_run(run)
            run = []
        if x is not None:
            run.append(x)
    return out


def main(argv):
    with open(argv[1]) as f:
        manifest = json.load(f)
    category = int(argv[2])
    print("None\t0")
    npc = argv[3:6] if len(argv) >= 6 else None
    for name, members, cat in groups(motions(manifest, npc)):
        if cat == category:
            print("%s\t%d" % (name, min(x["frames"] for x in members)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
