#!/usr/bin/env python3
"""Byte-level checks of the generated demo folder, decoded by the formats (not by the writer)."""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
TOOL = os.path.join(HERE, "make_gamedata.py")

from datinfo import (bind_pose, decode_mesh, decode_motion, decode_skeleton, decode_texture,  # noqa: E402
                     motion_path, transform, u16, walk)

# The motion DAT numbers of Hume-M with every attribute 0, by category, in reading order.
HUME_M_ALL_ZERO = [
    (0, n) for n in list(range(32040, 32052)) + list(range(123013, 123019))
] + [(1, 27082), (1, 27083), (1, 27085)] + [
    (2, n) for n in (32013, 32022, 108100, 108112, 108104, 108116, 95005, 95006, 95007, 95008, 95009, 95010)
] + [(3, n) for n in (90014, 90015, 90016, 90017)]

LIST_NAMES = ["Hume-M_Face.lst", "Hume-M_Hd.lst", "Hume-M_Bd.lst", "Hume-M_Hands.lst", "Hume-M_Legs.lst",
              "Hume-M_Feet.lst", "Hume-M_Main.lst", "Hume-M_Sub.lst", "Hume-M_Range.lst"]

class Generated:
    root = None

    @classmethod
    def get(cls):
        if cls.root is None:
            cls.tmp = tempfile.TemporaryDirectory()
            cls.root = cls.tmp.name
            subprocess.run([sys.executable, TOOL, "--game", os.path.join(cls.root, "game"),
                            "--program", os.path.join(cls.root, "prog")], check=True)
        return cls.root


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Base(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Generated.get()
        cls.game = os.path.join(cls.root, "game")
        cls.prog = os.path.join(cls.root, "prog")
        with open(os.path.join(cls.game, "manifest.json")) as f:
            cls.man = json.load(f)

    def dat(self, rom, folder, file):
        return read(os.path.join(self.game, "ROM" if rom == 1 else "ROM2", str(folder), "%d.dat" % file))

    def chunks(self, data, ctype):
        found, _ = walk(data)
        return [data[s:s + n] for s, _, t, n in found if t == ctype]

    def all_dats(self):
        for tree in ("ROM", "ROM2"):
            base = os.path.join(self.game, tree)
            for folder in sorted(os.listdir(base)):
                if os.path.isdir(os.path.join(base, folder)):
                    for name in sorted(os.listdir(os.path.join(base, folder))):
                        yield os.path.join(base, folder, name)


class TableTest(Base):
    def tables(self):
        return [read(os.path.join(self.game, p)) for p in
                ("VTABLE.DAT", "FTABLE.DAT", os.path.join("ROM2", "VTABLE2.DAT"), os.path.join("ROM2", "FTABLE2.DAT"))]

    def test_sizes(self):
        vt, ft, vt2, ft2 = self.tables()
        self.assertEqual([len(vt), len(ft), len(vt2), len(ft2)], [3000, 6000, 3000, 6000])

    def test_every_id_resolves_to_an_existing_file(self):
        vt, ft, vt2, ft2 = self.tables()
        resolved = {}
        for fid in range(len(vt2)):
            rom, packed = vt[fid], u16(ft, 2 * fid)
            if vt2[fid]:
                rom, packed = vt2[fid], u16(ft2, 2 * fid)
            if rom:
                self.assertIn(rom, (1, 2))
                resolved[fid] = (rom, packed >> 7, packed & 0x7F)
        for fid, (rom, folder, file) in resolved.items():
            self.dat(rom, folder, file)  # exists
        self.assertEqual({int(k): (v["romSet"], v["folder"], v["file"]) for k, v in self.man["fileIds"].items()},
                         resolved)
        for f in self.man["files"]:
            self.assertEqual(resolved[f["fileId"]], (f["romSet"], f["folder"], f["file"]), f["path"])

    def test_special_ids(self):
        vt, ft, vt2, ft2 = self.tables()
        # 1500 only in ROM2; 1501 in both, the ROM2 entry shadows; 2900 duplicates the race file.
        self.assertEqual((vt[1500], vt2[1500], u16(ft2, 3000)), (0, 2, 1 * 128 + 0))
        self.assertEqual((vt[1501], u16(ft, 3002), vt2[1501], u16(ft2, 3002)), (1, 10 * 128, 2, 128 + 1))
        race_id = self.man["race"]["fileId"]
        self.assertLess(race_id, 2900)
        self.assertEqual(u16(ft, 2 * race_id), u16(ft, 2 * 2900))
        self.assertEqual(u16(ft, 2 * race_id), 27 * 128 + 82)
        npc_ids = sorted(fid for fid in range(1300, 2800) if vt[fid] or vt2[fid])
        self.assertEqual(npc_ids, [1300, 1301, 1302, 1310, 1500, 1501, 2799])


class ChunkStreamTest(Base):
    def test_every_dat_is_a_whole_chunk_stream(self):
        count = 0
        for path in self.all_dats():
            data = read(path)
            found, end = walk(data)
            self.assertEqual(end, len(data), path)
            self.assertTrue(found, path)
            self.assertEqual(sum(n for _, _, _, n in found), len(data))
            for start, _, _, n in found:
                self.assertEqual(start % 16, 0)
                self.assertEqual(n % 16, 0)
            count += 1
        self.assertEqual(count, len(self.man["files"]))

    def test_chunk_bodies_fit(self):
        for path in self.all_dats():
            data = read(path)
            found, _ = walk(data)
            for s, name, t, n in found:
                c = data[s:s + n]
                with self.subTest(path=path, chunk=s):
                    if t == 0x20:
                        tex = decode_texture(c)
                        self.assertTrue(16 <= tex["width"] <= 4096 and 16 <= tex["height"] <= 4096)
                        self.assertLessEqual(tex["needed"], n)
                    elif t == 0x29:
                        decode_skeleton(c)
                    elif t == 0x2A:
                        decode_mesh(c)
                    elif t == 0x2B:
                        m = decode_motion(c)
                        self.assertGreaterEqual(m["frames"], 2)
                    elif t == 0x45:
                        self.assertGreaterEqual(n, 26)


class RaceModelTest(Base):
    def test_race_model(self):
        data = self.dat(1, 27, 82)
        skel = self.chunks(data, 0x29)
        self.assertEqual(len(skel), 1)
        bones = decode_skeleton(skel[0])
        self.assertEqual(len(bones), 16)
        for i, b in enumerate(bones):
            self.assertLess(b["parent"], max(i, 1))
        world = bind_pose(bones)
        for j in self.man["race"]["joints"]:
            for a, e in zip(world[j["index"]][1], j["world"]):
                self.assertAlmostEqual(a, e, places=4)
        ys = [t[1] for _, t in world]
        self.assertAlmostEqual((max(ys) - min(ys)) / 2, self.man["race"]["centerOffsetY"], places=4)
        formats = sorted(decode_texture(c)["format"] for c in self.chunks(data, 0x20))
        self.assertEqual(formats, ["dxt1", "dxt3", "pal", "pal"])
        names = {decode_texture(c)["name"] for c in self.chunks(data, 0x20)}
        meshes = [decode_mesh(c) for c in self.chunks(data, 0x2A)]
        self.assertEqual([(m["normals"], m["table"] is not None, m["mirror"] != 0) for m in meshes],
                         [(True, False, False), (True, True, True), (False, True, True)])
        self.assertTrue(all(m["nb"] == 0 for m in meshes[:1]) and all(m["nb"] > 0 for m in meshes[1:]))
        kinds = {p["kind"] for m in meshes for p in m["parts"]}
        self.assertEqual(kinds, {"list", "strip"})
        self.assertIn(0, [p["triangles"] for m in meshes for p in m["parts"] if p["kind"] == "strip"])
        self.assertTrue(any(p["material"][1] != 0 for m in meshes for p in m["parts"]))
        for m in meshes:
            for name in m["textures"]:
                self.assertIn(name, names)
            for p in m["parts"]:
                for i in p["indices"]:
                    self.assertLess(i, m["ns"] + m["nb"])
                for u, v in p["uvs"]:
                    self.assertTrue(0.0 <= u <= 1.0 and 0.0 <= v <= 1.0)
            for v in m["singles"]:
                self.assertTrue(all(b < 16 for b in v["bone"][:2]))
                wp = transform(v["pos"], 1.0, world[v["bone"][0]])
                self.assertTrue(-2.0 < wp[1] < 0.05 and abs(wp[0]) < 0.4 and abs(wp[2]) < 0.3, wp)
            for v in m["blends"]:
                p1 = transform(v["p1"], v["w"][0], world[v["bone1"][0]])
                p2 = transform(v["p2"], v["w"][1], world[v["bone2"][0]])
                self.assertAlmostEqual(sum(v["w"]), 1.0, places=5)
                # Both weighted halves name the same bind-pose point.
                for a, b in zip(p1, p2):
                    self.assertAlmostEqual(a / v["w"][0], b / v["w"][1], places=4)
            if m["mirror"]:
                for v in m["singles"]:
                    self.assertEqual(v["bone"][2], 1)
                    self.assertNotEqual(v["bone"][0], v["bone"][1])

    def test_equipment_lists(self):
        slots = {}
        for slot, name in enumerate(LIST_NAMES, start=1):
            raw = read(os.path.join(self.prog, "List", name))
            self.assertTrue(raw.endswith(b"\r\n"))
            rows = []
            for line in raw.decode("ascii").split("\r\n"):
                if not line or line[0] in ";[" or "-" not in line or "," not in line.split("-", 1)[1]:
                    continue
                folder, rest = line.split("-", 1)
                file, label = rest.split(",", 1)
                self.assertTrue(folder.isdigit() and file.isdigit() and label, line)
                rows.append((int(folder), int(file), label))
            self.assertTrue(rows, name)
            slots[slot] = rows
            for folder, file, _ in rows:
                self.dat(1, folder, file)
        # The first row of every list leaves every motion-choosing attribute at 0.
        for slot, byte in ((3, 25), (7, 19), (8, 21), (8, 19)):
            folder, file, _ = slots[slot][0]
            attrs = self.chunks(self.dat(1, folder, file), 0x45)
            self.assertTrue(attrs)
            self.assertEqual(attrs[-1][byte], 0)

    def test_npc_list(self):
        for name, rom in (("NPC_ROM1.lst", 1), ("NPC_ROM2.lst", 2)):
            lines = [l for l in read(os.path.join(self.prog, "List", name)).decode("ascii").split("\r\n")
                     if l and l[0] not in ";["]
            self.assertTrue(lines)
            for line in lines:
                folder, rest = line.split("-", 1)
                file = rest.split(",", 1)[0]
                data = self.dat(rom, int(folder), int(file))
                self.assertTrue(self.chunks(data, 0x2A), line)
        golem = self.dat(1, 10, 0)
        self.assertEqual(len(self.chunks(golem, 0x29)), 2)
        self.assertGreaterEqual(len(self.chunks(golem, 0x2B)), 2)
        self.assertFalse(self.chunks(self.dat(1, 10, 1), 0x2A))


class MotionTest(Base):
    def test_hume_m_motion_dats_with_attributes_zero(self):
        self.assertEqual(len(HUME_M_ALL_ZERO), 37)
        expect = [dict(category=c, number=n, folder=motion_path(n)[0], file=motion_path(n)[1])
                  for c, n in HUME_M_ALL_ZERO]
        self.assertEqual(self.man["motionDatsAllZero"], expect)
        names = []
        for cat, n in HUME_M_ALL_ZERO:
            data = self.dat(1, *motion_path(n))
            motions = self.chunks(data, 0x2B)
            self.assertTrue(motions, n)
            names += [(cat, bytes(c[:4]).decode("ascii")) for c in motions]
        self.check_groups(names)

    def check_groups(self, names):
        """Every 3-character prefix forms a short run of motions; every category has groups."""
        runs = {}
        for cat, n in names:
            runs.setdefault(n[:3], []).append((cat, n))
        cats = set()
        for prefix, run in runs.items():
            self.assertLessEqual(len(run), 3, prefix)
            cats.add(run[0][0])
            if len(run) == 2 and run[0][1] == run[1][1]:
                self.assertEqual(run[0][0], run[1][0])
        self.assertEqual(cats, {0, 1, 2, 3})

    def test_variant_and_weapon_dats_exist(self):
        # Body variant 2, main weapon classes 3 and 7, sub flag 1 and sub type 2.
        for n in (32052, 32057, 123019, 123021, 27086, 27084, 32016, 32025, 32031, 32034,
                  98055, 98056, 98057, 108108, 108120, 108102, 108122, 95011, 95013, 90018, 90019):
            self.assertTrue(self.chunks(self.dat(1, *motion_path(n)), 0x2B), n)


class WeaponSkillTest(Base):
    def test_weapon_skill_dats(self):
        raw = read(os.path.join(self.prog, "List", "Hume-M_WS.lst")).decode("ascii")
        rows = [l for l in raw.split("\r\n") if l and l[0] not in ";["]
        self.assertEqual(len(rows), 2)
        for line in rows:
            folder, rest = line.split("-", 1)
            data = self.dat(1, int(folder), int(rest.split(",", 1)[0]))
            found, _ = walk(data)
            mains = [(s, n) for s, name, t, n in found if t == 0x07 and name == b"main"]
            self.assertEqual(len(mains), 1)
            start, length = mains[0]
            self.assertGreater(start, 0)
            kept = []
            for s, name, t, n in found:
                if t == 0x2B:
                    m = decode_motion(data[s:s + n])
                    if m["frames"] > 2:
                        key = bytes(name[:3])
                        at = data.find(key + b"\0", start + 124, start + length - 16)
                        pos = at if 0 <= at <= start + length - 20 else 0xFFFFFFFF
                        kept.append((pos, bytes(name), m))
            self.assertEqual(len(kept) % 2, 0)
            kept.sort(key=lambda k: (k[0], k[1]))
            total = kept[0][2]["tracks"] + kept[1][2]["tracks"]
            used = 0
            for a, b in zip(kept[::2], kept[1::2]):
                if a[0] == 0xFFFFFFFF:
                    break
                self.assertEqual(a[2]["frames"], b[2]["frames"])
                self.assertEqual(a[2]["speed"], b[2]["speed"])
                self.assertEqual(a[2]["tracks"] + b[2]["tracks"], total)
                used += 1
            self.assertGreaterEqual(used, 2)
        # The first skill plays in main-chunk order, not name order.
        combo = self.dat(1, 29, 0)
        found, _ = walk(combo)
        s, n = [(s, n) for s, name, t, n in found if t == 0x07][0]
        order = [combo.find(p, s + 124, s + n) for p in (b"wc0", b"wa0", b"wb0")]
        self.assertEqual(order, sorted(order))


class ProgramFolderTest(Base):
    def test_sectioned_lists(self):
        raw = read(os.path.join(self.prog, "OriginalList", "Hume-M.lst")).decode("ascii").split("\r\n")
        for section in ("Face", "Head", "Body", "Hands", "Legs", "Feet", "Main", "Sub", "Range", "WS"):
            self.assertIn("[%s]" % section, raw)
        npc = read(os.path.join(self.prog, "OriginalList", "NPC.lst")).decode("ascii").split("\r\n")
        self.assertEqual(npc[0], "[NPC]")

    def test_fixture_manifest(self):
        with open(os.path.join(self.game, "broken", "manifest.json")) as f:
            listing = json.load(f)
        names = [e["name"] for e in listing]
        self.assertEqual(len(names), len(set(names)))
        for e in listing:
            data = read(os.path.join(self.game, "broken", e["path"]))
            self.assertEqual(len(data), e["size"])
        self.assertIn("truncated_mesh", names)
        self.assertIn("empty", names)


class FixtureWalkTest(Base):
    # name: (chunks walked, walk reaches the end of the file)
    CASES = {
        "empty": (0, True), "file_15_bytes": (0, False), "valid_small": (4, True),
        "truncated_mesh": (3, False), "one_byte_short": (3, False), "truncated_header": (1, False),
        "trailing_partial_header": (4, False), "length_zero": (1, False), "length_past_end": (1, False),
        "exact_end": (2, True),
    }

    def test_walks(self):
        with open(os.path.join(self.game, "broken", "manifest.json")) as f:
            paths = {e["name"]: e["path"] for e in json.load(f)}
        for name, (count, whole) in self.CASES.items():
            with self.subTest(name=name):
                data = read(os.path.join(self.game, "broken", paths[name]))
                found, end = walk(data)
                self.assertEqual(len(found), count)
                self.assertEqual(end == len(data), whole)


class MotionPlanTest(unittest.TestCase):
    """The writer's reading of the race tables, against worked examples."""

    def numbers(self, r, *attrs):
        import gamedata
        return [(c, n) for c, n, _ in gamedata.race_motion_plan(r, *attrs)]

    def test_paths(self):
        import gamedata
        for n, path in ((27082, (27, 82)), (60128, (61, 0)), (60255, (61, 127)), (61008, (61, 8)), (108100, (108, 100))):
            self.assertEqual(gamedata.motion_dat_path(n), path)

    def test_examples(self):
        self.assertEqual(self.numbers(0), HUME_M_ALL_ZERO)
        galka = [n for c, n in self.numbers(7, 0, 0x03) if c == 2][:2]
        self.assertEqual([motion_path(n) for n in galka], [(60, 115), (60, 123)])
        galka15 = [n for c, n in self.numbers(7, 2, 0x0F) if c == 2][:2]
        self.assertEqual(motion_path(galka15[1]), (61, 14))
        elvaan_f = {w: [n for c, n in self.numbers(3, 0, w) if c == 2][:2] for w in (6, 7, 10)}
        self.assertEqual(elvaan_f[6], [46057 + 4, 46057 + 6 + 4])
        self.assertEqual([motion_path(n) for n in elvaan_f[7]], [(99, 21), (99, 23)])
        self.assertEqual(elvaan_f[10], [46057 + 5, 46057 + 6 + 5])
        common = [n for c, n in self.numbers(0, 0, 0, 1) if c == 1]
        self.assertEqual(common, [27082, 27084, 27085])
        self.assertEqual(len(self.numbers(0, 0, 0, 1)), 33)   # no sub-weapon files
        self.assertEqual(len(self.numbers(0, 0, 0, 0, 4)), 33)  # sub type not below K


class DeterminismTest(unittest.TestCase):
    def digest(self, root):
        h = hashlib.sha256()
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                h.update(os.path.relpath(path, root).encode() + b"\0" + read(path))
        return h.hexdigest()

    def test_same_bytes_every_run(self):
        first = Generated.get()
        with tempfile.TemporaryDirectory() as other:
            subprocess.run([sys.executable, TOOL, "--game", os.path.join(other, "game"),
                            "--program", os.path.join(other, "prog")], check=True)
            self.assertEqual(self.digest(first), self.digest(other))


if __name__ == "__main__":
    unittest.main()
