"""Content of the demo game folder: figures, equipment, motions, weapon skills,
NPCs, file-id tables and list files, plus deliberately broken fixture DATs."""

import json
import math
import os
import struct

import datinfo
import gamedata as g

TABLE_COUNT = 3000
RACE_INDEX = 0
RACE_LABEL = "Hume-M"
RACE_STEM = "Hume-M"

X = (1.0, 0.0, 0.0)
Y = (0.0, 1.0, 0.0)
Z = (0.0, 0.0, 1.0)


# ---------------------------------------------------------------- images

def solid(c):
    return lambda x, y: c


def checker(a, b, size):
    return lambda x, y: a if ((x // size) + (y // size)) % 2 == 0 else b


def stripes(a, b, width, vertical=True):
    return lambda x, y: a if ((x if vertical else y) // width) % 2 == 0 else b


def bordered(inner, border, edge=2, size=32):
    return lambda x, y: border if x < edge or y < edge or x >= size - edge or y >= size - edge else inner


SKIN = 0xFFE8B48C
SKIN_DARK = 0xFFD09C78
HAIR = 0xFF5A3418


def face_image(eye, mouth=0xFFB03030, beard=None):
    def px(x, y):
        if y < 7:
            return HAIR
        if y == 10 and (8 <= x <= 12 or 19 <= x <= 23):
            return HAIR  # brows
        if 12 <= y <= 15 and (8 <= x <= 12 or 19 <= x <= 23):
            inner = (10 <= x <= 11 or 21 <= x <= 22) and 13 <= y <= 14
            return eye if inner else 0xFFFFFFFF
        if 22 <= y <= 24 and 11 <= x <= 20:
            return mouth
        if beard is not None and y >= 26 and 6 <= x <= 25:
            return beard
        return SKIN
    return px


def skin_image(x, y):
    return SKIN_DARK if (x * 7 + y * 3) % 11 == 0 else SKIN


def alpha_corners(c, size):
    def px(x, y):
        if (x < 4 or x >= size - 4) and (y < 4 or y >= size - 4):
            return c & 0x00FFFFFF  # transparent corner
        return c
    return px


# ---------------------------------------------------------------- figures

HUMAN_JOINTS = [
    # name, parent, world position (y points down), rest rotation
    ("root", 0, (0.0, 0.0, 0.0), g.Q_IDENTITY),
    ("hips", 0, (0.0, -0.95, 0.0), g.Q_IDENTITY),
    ("chest", 1, (0.0, -1.30, 0.0), g.Q_IDENTITY),
    ("head", 2, (0.0, -1.62, 0.0), g.quat_axis(Y, 90.0)),
    ("l_upper_arm", 2, (0.26, -1.52, 0.0), g.Q_IDENTITY),
    ("l_forearm", 4, (0.26, -1.22, 0.0), g.Q_IDENTITY),
    ("r_upper_arm", 2, (-0.26, -1.52, 0.0), g.Q_IDENTITY),
    ("r_forearm", 6, (-0.26, -1.22, 0.0), g.Q_IDENTITY),
    ("l_hand", 5, (0.26, -0.96, 0.0), g.Q_IDENTITY),
    ("r_hand", 7, (-0.26, -0.96, 0.0), g.Q_IDENTITY),
    ("l_thigh", 1, (0.11, -0.92, 0.0), g.Q_IDENTITY),
    ("l_shin", 10, (0.11, -0.50, 0.0), g.Q_IDENTITY),
    ("r_thigh", 1, (-0.11, -0.92, 0.0), g.Q_IDENTITY),
    ("r_shin", 12, (-0.11, -0.50, 0.0), g.Q_IDENTITY),
    ("l_foot", 11, (0.11, -0.08, 0.0), g.Q_IDENTITY),
    ("r_foot", 13, (-0.11, -0.08, 0.0), g.Q_IDENTITY),
]
B = {name: i for i, (name, _, _, _) in enumerate(HUMAN_JOINTS)}
ARM_MIRROR = {B["l_upper_arm"]: B["r_upper_arm"], B["l_forearm"]: B["r_forearm"], B["l_hand"]: B["r_hand"]}
LEG_MIRROR = {B["l_thigh"]: B["r_thigh"], B["l_shin"]: B["r_shin"], B["l_foot"]: B["r_foot"]}
ARM_TABLE = [B["l_upper_arm"], B["l_forearm"], B["l_hand"], B["r_upper_arm"], B["r_forearm"], B["r_hand"]]
LEG_TABLE = [B["l_thigh"], B["l_shin"], B["l_foot"], B["r_thigh"], B["r_shin"], B["r_foot"]]


def human_skeleton(scale=1.0, width=1.0):
    sk = g.Skeleton()
    for name, parent, (x, y, z), q in HUMAN_JOINTS:
        sk.add(name, parent, (x * scale * width, y * scale, z * scale), q)
    return sk


class Figure:
    """Box sizes of a humanoid, scaled with its skeleton."""

    def __init__(self, scale=1.0, width=1.0):
        self.s = scale
        self.w = width
        self.sk = human_skeleton(scale, width)

    def p(self, x, y, z):
        return (x * self.s * self.w, y * self.s, z * self.s)

    def h(self, x, y, z):
        return (x * self.s * self.w, y * self.s, z * self.s)


HEAD_UV = {0: (0.0, 0.0, 1.0, 1.0), 4: (0.0, 0.0, 1.0, 0.2)}
SKIN_PATCH = (0.02, 0.45, 0.2, 0.6)


def figure_meshes(fig, tex_pants, tex_cloth, tex_face, tex_skin, kinds=(0, 0, 0)):
    """Three meshes: body (lists, normals, no bone table), arms (strips, normals,
    bone table, two-bone joints, mirrored) and legs (strips, no normals, bone
    table, mirrored, a strip of 0 triangles and two stepped-over commands)."""
    body = g.Mesh(fig.sk, normals=True, kind=kinds[0])
    body.material(0, 0.0)
    body.texture(tex_pants)
    body.box(fig.p(0, -0.95, 0), fig.h(0.17, 0.10, 0.10), B["hips"])
    body.texture(tex_cloth)
    body.box(fig.p(0, -1.30, 0), fig.h(0.20, 0.24, 0.12), B["chest"])
    body.material(0, 12.0)
    body.texture(tex_face, code=0x8001)
    face_uv = {f: HEAD_UV.get(f, SKIN_PATCH) for f in range(6)}
    body.box(fig.p(0, -1.76, 0), fig.h(0.12, 0.14, 0.13), B["head"], face_uv=face_uv)

    arms = g.Mesh(fig.sk, normals=True, bone_table=ARM_TABLE, kind=kinds[1], mirror_map=ARM_MIRROR)
    arms.texture(tex_cloth)
    arms.box(fig.p(0.26, -1.38, 0), fig.h(0.065, 0.15, 0.065), B["l_upper_arm"], mode="strip")
    arms.texture(tex_skin)
    arms.box(fig.p(0.26, -1.09, 0), fig.h(0.05, 0.13, 0.05), B["l_forearm"], mode="strip",
             blend_top=(B["l_upper_arm"], 0.5))
    arms.box(fig.p(0.26, -0.89, 0), fig.h(0.045, 0.07, 0.03), B["l_hand"], mode="strip",
             blend_top=(B["l_forearm"], 0.6))

    legs = g.Mesh(fig.sk, normals=False, bone_table=LEG_TABLE, kind=kinds[2], mirror_map=LEG_MIRROR)
    legs.texture(tex_pants)
    legs.box(fig.p(0.11, -0.71, 0), fig.h(0.075, 0.21, 0.08), B["l_thigh"], mode="strip")
    legs.box(fig.p(0.11, -0.29, 0), fig.h(0.06, 0.21, 0.06), B["l_shin"], mode="strip",
             blend_top=(B["l_thigh"], 0.5))
    legs.raw_command(g.CMD_SKIP_0043, 1, b"\x11" * 10)
    legs.raw_command(g.CMD_SKIP_4353, 1, b"\x22" * 28)
    legs.strip([(("s", 0), 0.0, 0.0), (("s", 1), 1.0, 0.0), (("s", 2), 0.0, 1.0)], n=0)
    legs.box(fig.p(0.11, -0.04, -0.04), fig.h(0.06, 0.04, 0.10), B["l_foot"], mode="list")
    return [body, arms, legs]


# ---------------------------------------------------------------- motions

def _rot(fig_sk, bone, rotations):
    m = g.IDENTITY3
    for axis, deg in rotations:
        m = g.m3_mul(m, g.quat_matrix(g.quat_axis(fig_sk.parent_axis(bone, axis), deg)))
    return g.matrix_quat(m)


def make_motion(sk, name, frames, speed, program, bones, const_bones=()):
    """program(s, amp) -> {bone: [(world axis, degrees), ...], "move": (x, y, z)};
    s runs 0 .. 2 pi over frames 0 .. frames - 1 so the loop closes."""
    tracks = []
    keyed = {b: [] for b in bones}
    moves = []
    for f in range(frames):
        s = 2.0 * math.pi * f / (frames - 1)
        pose = program(s)
        for b in bones:
            keyed[b].append(_rot(sk, b, pose.get(b, [])))
        if "move" in pose:
            moves.append(pose["move"])
    for b in bones:
        tr = g.Track(b, rotations=keyed[b])
        if b == B["hips"] and moves:
            tr.translations = moves
        tracks.append(tr)
    for b in const_bones:
        tracks.append(g.Track(b))
    return g.motion_chunk(name, frames, speed, tracks)


def half(c):
    return (1.0 - math.cos(c)) / 2.0


L_UA, R_UA, L_FA, R_FA = B["l_upper_arm"], B["r_upper_arm"], B["l_forearm"], B["r_forearm"]
L_TH, R_TH, L_SH, R_SH = B["l_thigh"], B["r_thigh"], B["l_shin"], B["r_shin"]
HIPS, CHEST, HEAD, ROOT = B["hips"], B["chest"], B["head"], B["root"]
ARMS4 = (L_UA, L_FA, R_UA, R_FA)
LEGS4 = (L_TH, L_SH, R_TH, R_SH)


def programs(a):
    """Named motion programs at amplitude a: name4 -> (bones, program)."""
    S = math.sin
    C = math.cos
    return {
        "idl0": ((CHEST, HEAD, L_UA, R_UA), lambda s: {
            CHEST: [(X, 2 * a * S(s))], HEAD: [(X, 4 * a * S(s + 1))],
            L_UA: [(Z, -(5 + 3 * a * S(s)))], R_UA: [(Z, 5 + 3 * a * S(s))]}),
        "idl1": ((HIPS,), lambda s: {"move": (0.0, 0.012 * a * S(s), 0.0)}),
        "wlk0": (ARMS4, lambda s: {
            L_UA: [(X, 35 * a * S(s))], R_UA: [(X, -35 * a * S(s))],
            L_FA: [(X, -12 * a * (1 + S(s)))], R_FA: [(X, -12 * a * (1 - S(s)))]}),
        "wlk1": ((HIPS,) + LEGS4, lambda s: {
            L_TH: [(X, -30 * a * S(s))], R_TH: [(X, 30 * a * S(s))],
            L_SH: [(X, 35 * a * max(0.0, C(s)))], R_SH: [(X, 35 * a * max(0.0, -C(s)))],
            "move": (0.0, -0.025 * a * abs(C(s)), 0.0)}),
        "run0": (ARMS4, lambda s: {
            L_UA: [(X, 45 * a * S(s))], R_UA: [(X, -45 * a * S(s))],
            L_FA: [(X, -70 * a)], R_FA: [(X, -70 * a)]}),
        "run1": ((HIPS,) + LEGS4, lambda s: {
            L_TH: [(X, -50 * a * S(s))], R_TH: [(X, 50 * a * S(s))],
            L_SH: [(X, 70 * a * max(0.0, C(s)))], R_SH: [(X, 70 * a * max(0.0, -C(s)))],
            "move": (0.0, -0.05 * a * abs(C(s)), 0.0)}),
        "jmp0": ((L_UA, R_UA), lambda s: {L_UA: [(Z, -150 * a * half(s))], R_UA: [(Z, 150 * a * half(s))]}),
        "jmp1": ((HIPS,) + LEGS4, lambda s: {
            L_TH: [(X, -40 * a * half(s))], R_TH: [(X, -40 * a * half(s))],
            L_SH: [(X, 60 * a * half(s))], R_SH: [(X, 60 * a * half(s))],
            "move": (0.0, -0.25 * a * S(s / 2), 0.0)}),
        "wavR": ((R_UA, R_FA), lambda s: {R_UA: [(Z, 150)], R_FA: [(Z, 30 * a * S(2 * s))]}),
        "wavL": ((L_UA, L_FA), lambda s: {L_UA: [(Z, -150)], L_FA: [(Z, -30 * a * S(2 * s))]}),
        "bow0": ((CHEST, HEAD), lambda s: {CHEST: [(X, 40 * a * half(s))], HEAD: [(X, 15 * a * half(s))]}),
        "nod0": ((HEAD,), lambda s: {HEAD: [(X, 20 * a * S(2 * s))]}),
        "chr0": ((L_UA, R_UA, L_FA, R_FA), lambda s: {
            L_UA: [(Z, -(150 + 15 * a * S(2 * s)))], R_UA: [(Z, 150 + 15 * a * S(2 * s))],
            L_FA: [(Z, -20)], R_FA: [(Z, 20)]}),
        "clp0": ((L_UA, R_UA), lambda s: {L_UA: [(X, -70)], R_UA: [(X, -70)]}),
        "clp1": ((L_FA, R_FA), lambda s: {L_FA: [(Z, 25 + 20 * a * S(3 * s))], R_FA: [(Z, -(25 + 20 * a * S(3 * s)))]}),
        "pnt0": ((R_UA, HEAD), lambda s: {R_UA: [(X, -85 - 5 * a * S(s))], HEAD: [(Y, -15 * a)]}),
        "shk0": ((HEAD,), lambda s: {HEAD: [(Y, 30 * a * S(2 * s))]}),
        "shr0": (ARMS4, lambda s: {
            L_UA: [(Z, -(15 + 10 * a * half(s)))], R_UA: [(Z, 15 + 10 * a * half(s))],
            L_FA: [(X, -60)], R_FA: [(X, -60)]}),
        "slt0": ((R_UA, R_FA), lambda s: {R_UA: [(Z, 100 * half(s))], R_FA: [(Z, 110 * a * half(s))]}),
        "thk0": ((R_UA, R_FA, HEAD), lambda s: {
            R_UA: [(X, -40)], R_FA: [(X, -110)], HEAD: [(X, 10 + 5 * a * S(s))]}),
        "laf0": ((CHEST, HEAD), lambda s: {CHEST: [(X, -12 * a * abs(S(2 * s)))], HEAD: [(X, -18 * a * abs(S(2 * s)))]}),
        "sad0": ((CHEST, HEAD), lambda s: {CHEST: [(X, 15 * a * half(s))], HEAD: [(X, 25)]}),
        "kne0": ((HIPS,) + LEGS4, lambda s: {
            L_TH: [(X, -80 * half(s))], L_SH: [(X, 90 * half(s))],
            R_TH: [(X, 10 * half(s))], R_SH: [(X, 85 * a * half(s))],
            "move": (0.0, 0.3 * half(s), 0.0)}),
        "dnc0": ((L_UA, R_UA), lambda s: {L_UA: [(Z, -(60 + 40 * a * S(s)))], R_UA: [(Z, 60 + 40 * a * S(s))]}),
        "dnc1": ((HIPS, L_TH, R_TH), lambda s: {
            HIPS: [(Y, 20 * a * S(s))], L_TH: [(Z, -(8 + 8 * S(2 * s)))], R_TH: [(Z, 8 + 8 * S(2 * s))]}),
        "stc0": ((L_UA, R_UA, CHEST), lambda s: {
            L_UA: [(Z, -170 * half(s))], R_UA: [(Z, 170 * half(s))], CHEST: [(X, -10 * a * half(s))]}),
        "lok0": ((HEAD, CHEST), lambda s: {HEAD: [(Y, 40 * a * S(s))], CHEST: [(Y, 10 * a * S(s))]}),
        "pry0": (ARMS4, lambda s: {
            L_UA: [(X, -45)], R_UA: [(X, -45)], L_FA: [(Z, 55 * a)], R_FA: [(Z, -55 * a)]}),
        "bti0": (ARMS4, lambda s: {
            L_UA: [(X, -30)], R_UA: [(X, -30)],
            L_FA: [(X, -70 - 5 * a * S(s))], R_FA: [(X, -70 - 5 * a * S(s))]}),
        "bti1": (LEGS4, lambda s: {
            L_TH: [(Z, -12), (X, -10 * a)], R_TH: [(Z, 12), (X, 10 * a)],
            L_SH: [(X, 15)], R_SH: [(X, 15)]}),
        "bti2": ((CHEST, HEAD), lambda s: {CHEST: [(Y, 12 * a)], HEAD: [(X, 4 * S(s))]}),
        "atk0": ((R_UA, R_FA), lambda s: {R_UA: [(X, -110 * a * half(s))], R_FA: [(X, -30 * a * half(s))]}),
        "atk1": ((CHEST,), lambda s: {CHEST: [(Y, 25 * a * S(s))]}),
        "dwi0": ((L_FA, R_FA), lambda s: {L_FA: [(X, -90 + 5 * S(s))], R_FA: [(X, -90 - 5 * S(s))]}),
        "dwa0": ((L_UA,), lambda s: {L_UA: [(X, -100 * a * half(s))]}),
        "dwb0": ((L_UA, R_UA), lambda s: {L_UA: [(X, -60 * a * half(s))], R_UA: [(X, -60 * a * half(s + math.pi))]}),
        "dwc0": ((CHEST,), lambda s: {CHEST: [(Y, 30 * a * S(s))]}),
        "cst0": ((L_UA, R_UA), lambda s: {L_UA: [(X, -90 * a * half(s))], R_UA: [(X, -90 * a * half(s))]}),
        "cst1": ((HEAD,), lambda s: {HEAD: [(X, -20 * a * half(s))]}),
        "itm0": ((R_UA, R_FA), lambda s: {R_UA: [(X, -60)], R_FA: [(X, -60 * a * half(s))]}),
        "hit0": ((CHEST, HEAD), lambda s: {CHEST: [(X, -20 * a * half(s))], HEAD: [(X, -20 * a * half(s))]}),
        "die0": ((CHEST, HEAD), lambda s: {CHEST: [(X, 60 * a * half(s))], HEAD: [(X, 20 * half(s))]}),
        "die1": ((HIPS, L_TH, R_TH), lambda s: {
            L_TH: [(X, -40 * half(s))], R_TH: [(X, -40 * half(s))], "move": (0.0, 0.35 * a * half(s), 0.0)}),
        "rng0": ((L_UA, R_UA, R_FA), lambda s: {
            L_UA: [(Z, -90)], R_UA: [(Z, 70)], R_FA: [(Z, 90 * a * half(s))]}),
        "blk0": ((L_UA, L_FA), lambda s: {L_UA: [(X, -80 * a * half(s))], L_FA: [(Z, -90 * half(s))]}),
        "cho0": ((HIPS,) + LEGS4, lambda s: {
            L_TH: [(Z, -35), (X, -50)], R_TH: [(Z, 35), (X, -50)], L_SH: [(X, 60)], R_SH: [(X, 60)],
            "move": (0.0, 0.03 * a * S(2 * s), 0.0)}),
        "cho1": (ARMS4, lambda s: {
            L_UA: [(X, -40)], R_UA: [(X, -40)], L_FA: [(X, -50 + 5 * S(2 * s))], R_FA: [(X, -50 + 5 * S(2 * s))]}),
        "chw0": ((CHEST, HEAD), lambda s: {CHEST: [(X, 6 * a * S(2 * s))], HEAD: [(X, -6 * a * S(2 * s))]}),
        "fsh0": ((R_UA, R_FA), lambda s: {R_UA: [(X, -140 * a * half(s))], R_FA: [(X, -20 * half(s))]}),
        "fsw0": (ARMS4, lambda s: {
            L_UA: [(X, -50)], R_UA: [(X, -50)], L_FA: [(X, -30)], R_FA: [(X, -30 - 3 * a * S(s))]}),
        "fsw1": ((HEAD,), lambda s: {HEAD: [(X, 10 + 3 * a * S(s))]}),
    }


# Motion contents of each race motion DAT slot: (stored chunk name, program name, frames, speed).
CONTENT = {
    "common0": [("idl0", "idl0", 48, 0.5), ("idl1", "idl1", 48, 0.5),
                ("wlk0", "wlk0", 32, 1.0), ("wlk1", "wlk1", 32, 1.0)],
    "common1": [("run0", "run0", 20, 1.0), ("run1", "run1", 20, 1.0)],
    "common2": [("jmp0", "jmp0", 24, 1.0), ("jmp1", "jmp1", 24, 1.0)],
    ("emoA", 0): [("wav0", "wavR", 40, 1.0)],
    ("emoA", 1): [("bow0", "bow0", 40, 1.0)],
    ("emoA", 2): [("nod0", "nod0", 32, 1.0)],
    ("emoA", 3): [("chr0", "chr0", 32, 1.0)],
    ("emoA", 4): [("clp0", "clp0", 30, 1.0), ("clp1", "clp1", 30, 1.0)],
    ("emoA", 5): [("pnt0", "pnt0", 40, 1.0)],
    ("emoB", 0): [("shk0", "shk0", 32, 1.0)],
    ("emoB", 1): [("shr0", "shr0", 32, 1.0)],
    ("emoB", 2): [("slt0", "slt0", 40, 1.0)],
    ("emoB", 3): [("thk0", "thk0", 48, 0.5)],
    ("emoB", 4): [("laf0", "laf0", 32, 1.0)],
    ("emoB", 5): [("sad0", "sad0", 48, 0.5)],
    ("emoC", 0): [("wav0", "wavL", 40, 1.0)],
    ("emoC", 1): [("kne0", "kne0", 48, 1.0)],
    ("emoC", 2): [("dnc0", "dnc0", 32, 1.0), ("dnc1", "dnc1", 32, 1.0)],
    ("emoD", 0): [("stc0", "stc0", 40, 1.0)],
    ("emoD", 1): [("lok0", "lok0", 48, 0.5)],
    ("emoD", 2): [("pry0", "pry0", 32, 0.5)],
    "wpnIdle": [("bti0", "bti0", 32, 0.5), ("bti1", "bti1", 32, 0.5), ("bti2", "bti2", 32, 0.5)],
    "wpnAtk": [("atk0", "atk0", 24, 1.0), ("atk1", "atk1", 24, 1.0)],
    "sub0": [("dwi0", "dwi0", 32, 0.5)],
    "sub1": [("dwa0", "dwa0", 24, 1.0)],
    "sub2": [("dwb0", "dwb0", 24, 1.0)],
    "sub3": [("dwc0", "dwc0", 24, 1.0)],
    ("btlA", 0): [("cst0", "cst0", 40, 1.0), ("cst1", "cst1", 40, 1.0)],
    ("btlA", 1): [("itm0", "itm0", 32, 1.0)],
    ("btlA", 2): [("hit0", "hit0", 20, 1.0)],
    ("btlB", 0): [("die0", "die0", 40, 1.0), ("die1", "die1", 40, 1.0)],
    ("btlB", 1): [("rng0", "rng0", 32, 1.0)],
    ("btlB", 2): [("blk0", "blk0", 24, 1.0)],
    ("choA", 0): [("cho0", "cho0", 32, 1.0), ("cho1", "cho1", 32, 1.0)],
    ("choA", 1): [("chw0", "chw0", 32, 1.0)],
    ("choB", 0): [("fsh0", "fsh0", 40, 1.0)],
    ("choB", 1): [("fsw0", "fsw0", 48, 0.5), ("fsw1", "fsw1", 48, 0.5)],
}


def content_of(role):
    kind, key, variant = role
    if kind in ("emoA", "emoB", "emoC", "emoD", "btlA", "btlB", "choA", "choB"):
        return CONTENT[(kind, key)], variant
    return CONTENT[kind], variant


def role_amplitude(role):
    kind, key, variant = role
    a = 1.5 if variant else 1.0
    if kind in ("wpnIdle", "wpnAtk") and key != 0:
        a *= 1.3  # other weapon classes move further
    if kind.startswith("sub") and key != 0:
        a *= 0.7
    return a


def motion_chunks(sk, entries, amp, include_const=False):
    progs = programs(amp)
    out = []
    for stored, prog, frames, speed in entries:
        bones, fn = progs[prog]
        const = (ROOT,) if include_const and stored.endswith("1") else ()
        out.append(make_motion(sk, stored, frames, speed, fn, bones, const))
    return out


# Equipment whose attributes stay within these sets; every motion DAT these need is written.
ATTRIBUTE_COMBOS = [(bv, mt, sf, st)
                    for bv in (0, 2) for mt in (0x00, 0x03, 0x07) for sf, st in ((0, 0), (1, 0), (0, 2))]


def race_motion_dats(r=RACE_INDEX):
    """{DAT number: role} over every attribute combination of the demo equipment."""
    found = {}
    for combo in ATTRIBUTE_COMBOS:
        for _, n, role in g.race_motion_plan(r, *combo):
            if n in found and found[n] != role:
                raise ValueError("motion DAT %d has two roles" % n)
            found[n] = role
    return found


# ---------------------------------------------------------------- equipment

class Item:
    def __init__(self, slot, folder, file, label, chunks, note):
        self.slot = slot
        self.folder = folder
        self.file = file
        self.label = label
        self.chunks = chunks
        self.note = note


SLOT_NAMES = {1: "Face", 2: "Head", 3: "Body", 4: "Hands", 5: "Legs", 6: "Feet", 7: "Main", 8: "Sub", 9: "Ranged"}
LIST_SUFFIX = {1: "_Face.lst", 2: "_Hd.lst", 3: "_Bd.lst", 4: "_Hands.lst", 5: "_Legs.lst",
               6: "_Feet.lst", 7: "_Main.lst", 8: "_Sub.lst", 9: "_Range.lst"}
SECTION = {1: "Face", 2: "Head", 3: "Body", 4: "Hands", 5: "Legs", 6: "Feet", 7: "Main", 8: "Sub", 9: "Range"}

EQUIP_FOLDER = 28
WS_FOLDER = 29
NPC_FOLDER = 10
NPC2_FOLDER = 1


def _tex(name, fmt, image, size=32):
    return g.texture_chunk(name, size, size, fmt, image)


def face_item(fig, file, label, eye, beard, fmt):
    tex = "face_%d" % file
    m = g.Mesh(fig.sk, normals=True)
    # Upper face: hidden only by a high face-hide level; lower face by level 4+ or a low-face body.
    m.material(6, 0.0)
    m.texture(tex)
    m.box(fig.p(0, -1.81, 0.142), fig.h(0.115, 0.075, 0.008), B["head"], uv=(0.0, 0.0, 1.0, 0.6), faces=[0])
    m.material(3, 0.0)
    m.box(fig.p(0, -1.68, 0.142), fig.h(0.115, 0.055, 0.008), B["head"], uv=(0.0, 0.6, 1.0, 1.0), faces=[0])
    img = face_image(eye, beard=beard)
    return Item(1, EQUIP_FOLDER, file, label, [g.dir_chunk(), _tex(tex, fmt, img), m.chunk()],
                "face plate on the head bone: upper part hide class 6, lower part hide class 3")


def simple_item(fig, slot, file, label, tex_fmt, image, boxes, kind=0, hide=0, specular=0.0,
                mirror=False, table=None, normals=True, extra=(), note="", size=32, mode="list"):
    tex = "eq_%d_%d" % (slot, file)
    m = g.Mesh(fig.sk, normals=normals, kind=kind, bone_table=table,
               mirror_map=(ARM_MIRROR if slot == 4 else LEG_MIRROR) if mirror else None)
    m.material(hide, specular)
    m.texture(tex)
    for center, halfsize, bone in boxes:
        m.box(fig.p(*center), fig.h(*halfsize), bone, mode=mode)
    chunks = [g.dir_chunk(), _tex(tex, tex_fmt, image, size)] + list(extra) + [m.chunk()]
    return Item(slot, EQUIP_FOLDER, file, label, chunks, note)


def equipment(fig):
    items = []
    items.append(face_item(fig, 0, "Face A (blue eyes)", 0xFF2040C0, None, "pal"))
    items.append(face_item(fig, 1, "Face B (green eyes, beard)", 0xFF20A040, 0xFF6A4428, "pal"))
    # Head: the hat carries an item-attribute chunk that a Head slot must ignore.
    items.append(simple_item(fig, 2, 10, "Red Hat", "dxt3", stripes(0xFFC02020, 0xFFF0D040, 4, vertical=False),
                             [((0, -1.93, 0), (0.14, 0.035, 0.15), HEAD), ((0, -1.99, 0), (0.09, 0.05, 0.09), HEAD)],
                             extra=[g.attributes_chunk(b19=5, b21=1, b22=5, b25=2)],
                             note="meshKind 0; an item-attribute chunk (19=5, 21=1, 25=2) that the Head slot ignores"))
    items.append(simple_item(fig, 2, 11, "Purple Hood, lined", "dxt1", checker(0xFF602080, 0xFF401060, 4),
                             [((0, -1.92, 0.0), (0.145, 0.03, 0.15), HEAD), ((0, -1.78, -0.14), (0.145, 0.16, 0.02), HEAD),
                              ((0.14, -1.78, 0), (0.015, 0.16, 0.15), HEAD), ((-0.14, -1.78, 0), (0.015, 0.16, 0.15), HEAD)],
                             kind=5, note="meshKind 5: faceHideLevel 5 hides the lower face part (class 3)"))
    items.append(simple_item(fig, 3, 20, "Green Tunic", "dxt1", stripes(0xFF208040, 0xFF105020, 8, vertical=False),
                             [((0, -1.30, 0), (0.215, 0.25, 0.135), CHEST), ((0, -1.02, 0), (0.185, 0.04, 0.115), HIPS)],
                             extra=[g.attributes_chunk(b25=0)], note="bodyVariant 0"))
    items.append(simple_item(fig, 3, 21, "White Robe", "dxt3", stripes(0xFFF0F0F0, 0xFFD0A020, 6),
                             [((0, -1.30, 0), (0.215, 0.25, 0.135), CHEST), ((0, -0.80, 0), (0.22, 0.26, 0.14), HIPS)],
                             kind=18, extra=[g.attributes_chunk(b25=2)],
                             note="bodyVariant 2 (variant motion files), meshKind 18: hides Hands parts"))
    items.append(simple_item(fig, 3, 22, "Scarf Tunic", "pal", checker(0xFF3060A0, 0xFFE0E0E0, 8),
                             [((0, -1.30, 0), (0.215, 0.25, 0.135), CHEST), ((0, -1.62, 0.05), (0.13, 0.06, 0.10), CHEST)],
                             kind=4, extra=[g.attributes_chunk(b25=0)],
                             note="bodyVariant 0, meshKind 4: hides Face parts of class below 4"))
    items.append(simple_item(fig, 4, 30, "Leather Gloves", "dxt1", checker(0xFF704020, 0xFF502810, 4),
                             [((0.26, -0.89, 0), (0.055, 0.08, 0.04), B["l_hand"]),
                              ((0.26, -1.01, 0), (0.06, 0.05, 0.06), B["l_forearm"])],
                             hide=1, mirror=True, table=ARM_TABLE, mode="strip",
                             note="mirrored, bone table, hide class 1 (hidden by the robe)"))
    items.append(simple_item(fig, 5, 40, "Iron Greaves", "dxt3", stripes(0xFFB0B0C0, 0xFF808090, 4),
                             [((0.11, -0.30, 0.01), (0.07, 0.17, 0.07), B["l_shin"]),
                              ((0.11, -0.50, 0.03), (0.06, 0.05, 0.06), B["l_shin"])],
                             hide=1, mirror=True, table=LEG_TABLE, normals=False,
                             note="mirrored, bone table, no normals, hide class 1, meshKind 0"))
    items.append(simple_item(fig, 5, 41, "Long Greaves", "dxt3", stripes(0xFF909060, 0xFF606040, 4),
                             [((0.11, -0.26, 0.01), (0.07, 0.22, 0.07), B["l_shin"])],
                             kind=34, hide=1, mirror=True, table=LEG_TABLE,
                             note="meshKind 34: hides Feet parts"))
    items.append(simple_item(fig, 6, 50, "Brown Boots", "pal", bordered(0xFF603010, 0xFF200800),
                             [((0.11, -0.045, -0.04), (0.07, 0.05, 0.115), B["l_foot"]),
                              ((0.11, -0.14, 0), (0.065, 0.06, 0.065), B["l_shin"])],
                             hide=1, mirror=True, table=LEG_TABLE, mode="strip",
                             note="mirrored, bone table, hide class 1"))
    items.append(simple_item(fig, 6, 51, "Tall Boots", "pal", bordered(0xFF301808, 0xFF000000),
                             [((0.11, -0.045, -0.04), (0.07, 0.05, 0.115), B["l_foot"]),
                              ((0.11, -0.30, 0), (0.07, 0.20, 0.07), B["l_shin"])],
                             kind=50, hide=1, mirror=True, table=LEG_TABLE,
                             note="meshKind 50: hides Legs parts"))
    rh = B["r_hand"]
    items.append(simple_item(fig, 7, 60, "Oak Club (class 0)", "dxt1", stripes(0xFF8A5A2A, 0xFF6A4018, 4),
                             [((-0.26, -0.87, 0.10), (0.03, 0.03, 0.16), rh), ((-0.26, -0.87, 0.28), (0.05, 0.05, 0.05), rh)],
                             extra=[g.attributes_chunk(b19=0x00, b22=0)], note="mainWeaponType 0x00"))
    items.append(simple_item(fig, 7, 61, "Steel Sword (class 3)", "dxt3", stripes(0xFFD8D8E8, 0xFFA0A0B0, 2),
                             [((-0.26, -0.87, 0.30), (0.012, 0.04, 0.30), rh), ((-0.26, -0.87, 0.02), (0.015, 0.10, 0.02), rh)],
                             specular=20.0,
                             extra=[g.attributes_chunk(b19=0x05, b22=1), g.attributes_chunk(b19=0x03, b22=2)],
                             note="two item-attribute chunks, the last wins: mainWeaponType 0x03, mainWeaponType2 2; specular"))
    items.append(simple_item(fig, 7, 62, "Long Staff (class 7)", "pal", stripes(0xFF4A2A10, 0xFFC0A040, 3, vertical=False),
                             [((-0.26, -0.90, 0), (0.02, 0.70, 0.02), rh)],
                             extra=[g.attributes_chunk(b19=0x17, b22=7)],
                             note="mainWeaponType 0x17 (class 7 = the race's F-based class; high bits set)"))
    items.append(simple_item(fig, 8, 70, "Round Shield", "dxt1", checker(0xFFC02020, 0xFFF0F0F0, 8),
                             [((0.34, -1.09, 0), (0.02, 0.16, 0.16), B["l_forearm"])],
                             extra=[g.attributes_chunk(b19=0, b21=0)], note="subWeaponFlag 0, subWeaponType 0"))
    items.append(simple_item(fig, 8, 71, "Grip", "dxt1", solid(0xFF303030),
                             [((0.26, -0.88, 0), (0.03, 0.03, 0.05), B["l_hand"])],
                             extra=[g.attributes_chunk(b19=0, b21=1)], note="subWeaponFlag 1"))
    items.append(simple_item(fig, 8, 72, "Parrying Dagger", "dxt3", stripes(0xFFE0E0F0, 0xFF404040, 2),
                             [((0.26, -0.87, 0.14), (0.01, 0.03, 0.14), B["l_hand"])],
                             extra=[g.attributes_chunk(b19=2, b21=0)], note="subWeaponFlag 0, subWeaponType 2"))
    bow_skeleton = g.skeleton_chunk([(0, g.Q_IDENTITY, (0.0, 0.0, 0.0)), (0, g.Q_IDENTITY, (0.0, 5.0, 0.0))])
    items.append(simple_item(fig, 9, 80, "Short Bow", "pal", stripes(0xFF6A3A1A, 0xFFE0C080, 2),
                             [((0.0, -1.30, -0.16), (0.02, 0.35, 0.02), CHEST), ((0.0, -1.30, -0.19), (0.005, 0.33, 0.005), CHEST)],
                             extra=[bow_skeleton], note="holds a skeleton chunk that a Ranged slot ignores"))
    return items


# ---------------------------------------------------------------- race and NPC DATs

def race_dat(fig, motions):
    textures = [
        g.texture_chunk("hum_pants", 32, 32, "dxt3", stripes(0xFF6A4A2A, 0xFF54381E, 4), high_bits=0x21),
        g.texture_chunk("hum_cloth", 64, 64, "dxt1", checker(0xFF3050C0, 0xFF203890, 8), high_bits=0x3F),
        g.texture_chunk("hum_face", 32, 32, "pal", face_image(0xFF402010)),
        g.texture_chunk("hum_skin", 16, 16, "pal", skin_image),
    ]
    meshes = figure_meshes(fig, "hum_pants", "hum_cloth", "hum_face", "hum_skin")
    return g.dat([g.dir_chunk("hume")] + textures + [g.skeleton_chunk(fig.sk.records())]
                 + [m.chunk() for m in meshes] + motions)


def npc_golem():
    fig = Figure(scale=1.25, width=1.3)
    textures = [
        g.texture_chunk("golem_body", 32, 32, "dxt1", checker(0xFF808078, 0xFF605850, 4)),
        g.texture_chunk("golem_face", 32, 32, "pal", face_image(0xFFFF4000, mouth=0xFF202020)),
        g.texture_chunk("golem_moss", 32, 32, "dxt3", stripes(0xFF40A040, 0xFF308030, 3)),
    ]
    meshes = figure_meshes(fig, "golem_moss", "golem_body", "golem_face", "golem_body")
    progs = programs(1.0)
    motions = []
    for stored, frames, speed in (("idl0", 48, 0.5), ("idl1", 48, 0.5), ("wlk0", 40, 0.8),
                                  ("wlk1", 40, 0.8), ("atk0", 24, 1.0), ("atk1", 24, 1.0)):
        bones, fn = progs[stored]
        motions.append(make_motion(fig.sk, stored, frames, speed, fn, bones))
    bones, fn = progs["chr0"]
    motions.append(make_motion(fig.sk, "roa0", 32, 1.0, fn, bones))
    skel = [g.skeleton_chunk(fig.sk.records(0, 8)), g.skeleton_chunk(fig.sk.records(8, 8))]
    return g.dat([g.dir_chunk("golm")] + textures + skel + [m.chunk() for m in meshes] + motions), fig


def npc_motion_only():
    fig = Figure()
    bones, fn = programs(1.0)["nod0"]
    return g.dat([g.dir_chunk("mot ")] + [make_motion(fig.sk, "nod0", 32, 1.0, fn, bones)])


def npc_slime():
    sk = g.Skeleton()
    sk.add("root", 0, (0, 0, 0))
    m = g.Mesh(sk, normals=True)
    m.material(0, 30.0)
    m.texture("slime")
    m.box((0, -0.25, 0), (0.35, 0.25, 0.30), 0)
    m.box((0, -0.55, 0), (0.2, 0.08, 0.18), 0, mode="strip")
    tex = g.texture_chunk("slime", 32, 32, "dxt3", alpha_corners(0xFF30C0F0, 32))
    return g.dat([g.dir_chunk("slim"), tex, g.skeleton_chunk(sk.records()), m.chunk()]), sk


def npc_lantern():
    sk = g.Skeleton()
    sk.add("root", 0, (0, 0, 0))
    sk.add("lamp", 0, (0, -0.9, 0))
    m = g.Mesh(sk, normals=False)
    m.box((0, -0.45, 0), (0.03, 0.45, 0.03), 0)
    m.box((0, -1.0, 0), (0.15, 0.15, 0.15), 1, blend_top=(0, 0.7))
    return g.dat([g.dir_chunk("lamp"), g.skeleton_chunk(sk.records()), m.chunk()]), sk


def npc_humanoid(tag, scale, width, colours):
    fig = Figure(scale=scale, width=width)
    a, b, c = colours
    textures = [
        g.texture_chunk("%s_a" % tag, 32, 32, "dxt1", checker(a, b, 8)),
        g.texture_chunk("%s_b" % tag, 32, 32, "dxt3", stripes(c, b, 4)),
        g.texture_chunk("%s_f" % tag, 32, 32, "pal", face_image(0xFF000000)),
    ]
    meshes = figure_meshes(fig, "%s_b" % tag, "%s_a" % tag, "%s_f" % tag, "%s_b" % tag)
    return g.dat([g.dir_chunk(tag[:4])] + textures + [g.skeleton_chunk(fig.sk.records())]
                 + [mm.chunk() for mm in meshes]), fig


# ---------------------------------------------------------------- weapon skills

WS_ARM_BONES = (CHEST, L_UA, L_FA, R_UA, R_FA)
WS_LEG_BONES = (HIPS, L_TH, L_SH, R_TH, R_SH)


def ws_pair(sk, prefix, frames, speed, upper, lower):
    def up(s):
        return {b: [(ax, d * half(s))] for b, (ax, d) in upper.items()}

    def low(s):
        pose = {b: [(ax, d * half(s))] for b, (ax, d) in lower.items()}
        pose["move"] = (0.0, 0.05 * math.sin(s), 0.0)
        return pose
    return [make_motion(sk, prefix + "a", frames, speed, up, WS_ARM_BONES),
            make_motion(sk, prefix + "b", frames, speed, low, WS_LEG_BONES)]


def ws_dats(fig):
    sk = fig.sk
    combo = (ws_pair(sk, "wa0", 16, 1.0, {R_UA: (X, -120), R_FA: (X, -40), CHEST: (Y, 30)},
                     {L_TH: (X, -30), L_SH: (X, 30)})
             + ws_pair(sk, "wb0", 24, 1.0, {L_UA: (Z, -90), R_UA: (Z, 90), CHEST: (Y, -30)},
                       {R_TH: (X, -30), R_SH: (X, 30)})
             + ws_pair(sk, "wc0", 20, 1.0, {R_UA: (Z, 160), L_UA: (Z, -160)},
                       {L_TH: (Z, -20), R_TH: (Z, 20)}))
    combo_dat = g.dat([g.dir_chunk("ws00")] + combo[:2] + [g.main_chunk(["wc0", "wa0", "wb0"])] + combo[2:])
    spin = (ws_pair(sk, "sp1", 24, 1.0, {CHEST: (Y, 90), L_UA: (Z, -80), R_UA: (Z, 80)},
                    {L_TH: (X, -20), R_TH: (X, 20)})
            + ws_pair(sk, "sp2", 24, 1.0, {CHEST: (Y, -90), L_UA: (Z, -80), R_UA: (Z, 80)},
                      {L_TH: (X, 20), R_TH: (X, -20)}))
    short = make_motion(sk, "xx0a", 2, 1.0, lambda s: {}, WS_ARM_BONES)
    tail = ws_pair(sk, "zz0", 12, 1.0, {HEAD: (X, 30)}, {})
    spin_dat = g.dat([g.dir_chunk("ws01"), g.main_chunk(["sp1", "sp2"])] + spin + [short] + tail)
    return [
        (0, "Demo Combo", combo_dat,
         "three pairs played in the main-chunk order wc0, wa0, wb0 (not name order): frames 20+16+24 = 60, 10 tracks"),
        (1, "Demo Spin", spin_dat,
         "pairs sp1, sp2 (48 frames, 10 tracks); a 2-frame chunk (not kept) and a pair zz0 absent from the main chunk (sorted last, unused)"),
    ]


# ---------------------------------------------------------------- whole folders

def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rom_path(root, rom, folder, file):
    tree = "ROM" if rom == 1 else "ROM2"
    return os.path.join(root, tree, str(folder), "%d.dat" % file)


class Game:
    """Collects the files of the demo game folder with their file ids."""

    def __init__(self):
        self.files = {}      # (rom, folder, file) -> bytes
        self.info = {}       # (rom, folder, file) -> dict
        self.ids = {}        # file id -> [(rom, folder, file)]
        self.next_id = 100

    def add(self, rom, folder, file, data, kind, fid=None, **info):
        key = (rom, folder, file)
        if key in self.files:
            raise ValueError("file written twice: %r" % (key,))
        if fid is None:
            fid = self.next_id
            self.next_id += 1
        self.files[key] = data
        self.ids.setdefault(fid, []).append(key)
        self.info[key] = dict(kind=kind, fileId=fid, **info)
        return fid


def build_game():
    """The demo game: {relative path: bytes} and the manifest."""
    game = Game()
    fig = Figure()
    # Race model 27-82; it is also the race's first Common motion DAT.
    plan_all = race_motion_dats()
    common0 = g.RACE_TABLE[RACE_INDEX]["A"]
    role = plan_all[common0]
    entries, _ = content_of(role)
    race_motions = motion_chunks(fig.sk, entries, role_amplitude(role), include_const=True)
    race_folder, race_file = g.motion_dat_path(common0)
    race = race_dat(fig, race_motions)
    game.add(1, race_folder, race_file, race, "race", label=RACE_LABEL, bones=len(fig.sk),
             motions=[e[0] for e in entries])
    items = equipment(fig)
    for it in items:
        game.add(1, it.folder, it.file, g.dat(it.chunks), "equipment", slot=it.slot,
                 slotName=SLOT_NAMES[it.slot], label=it.label, note=it.note)
    ws = ws_dats(fig)
    for file, label, data, note in ws:
        game.add(1, WS_FOLDER, file, data, "weaponskill", label=label, note=note)
    motion_info = {}
    for n in sorted(plan_all):
        if n == common0:
            continue
        role = plan_all[n]
        entries, _ = content_of(role)
        folder, file = g.motion_dat_path(n)
        data = g.dat([g.dir_chunk("mdat")] + motion_chunks(fig.sk, entries, role_amplitude(role)))
        game.add(1, folder, file, data, "motion", number=n, role=[str(x) for x in role],
                 motions=[e[0] for e in entries])
        motion_info[n] = role
    # NPCs: ids in the searched range 1300..2799.
    golem, gfig = npc_golem()
    game.add(1, NPC_FOLDER, 0, golem, "npc", fid=1300, label="Demo Golem", bones=len(gfig.sk),
             motions=["idl0", "idl1", "wlk0", "wlk1", "atk0", "atk1", "roa0"],
             note="two skeleton chunks (8 + 8 bones), motions in its own DAT")
    game.add(1, NPC_FOLDER, 1, npc_motion_only(), "npc-motion-only", fid=1301,
             note="motion chunks only: no mesh, the file-id display skips it")
    slime, _ = npc_slime()
    game.add(1, NPC_FOLDER, 2, slime, "npc", fid=1302, label="Demo Slime", bones=1,
             note="one bone (centre offset 0), DXT3 with transparent corners, no motions")
    lantern, _ = npc_lantern()
    game.add(1, NPC_FOLDER, 3, lantern, "npc", fid=1310, label="Demo Lantern", bones=2,
             note="meshes but no texture chunk")
    sentinel, sfig = npc_humanoid("sent", 1.1, 1.0, (0xFF909090, 0xFF505050, 0xFFC0A000))
    game.add(1, NPC_FOLDER, 4, sentinel, "npc", fid=2799, label="Demo Sentinel", bones=len(sfig.sk),
             note="at the last id of the searched range")
    imp, ifig = npc_humanoid("imp", 0.6, 1.2, (0xFFA02020, 0xFF601010, 0xFF202020))
    game.add(2, NPC2_FOLDER, 0, imp, "npc", fid=1500, label="Demo Imp (ROM2)", bones=len(ifig.sk),
             note="only in the ROM2 tables")
    imp2, _ = npc_humanoid("impb", 0.7, 1.0, (0xFF20A020, 0xFF106010, 0xFF202020))
    game.add(2, NPC2_FOLDER, 1, imp2, "npc", fid=1501, label="Demo Imp B (ROM2)", bones=16,
             note="id also in the ROM tables (pointing at 10-0); the ROM2 entry shadows it")
    # Extra table entries: a shadowed ROM entry and a duplicate mapping of the race file.
    game.ids[1501].insert(0, (1, NPC_FOLDER, 0))
    game.ids[2900] = [(1, race_folder, race_file)]
    return game


def table_bytes(game):
    return g.file_tables({fid: keys for fid, keys in game.ids.items()}, TABLE_COUNT)


def manifest(game):
    files = []
    for key in sorted(game.files):
        rom, folder, file = key
        item = dict(game.info[key])
        item["content"] = datinfo.summarize(game.files[key], item.get("slot", 0))
        item.update(romSet=rom, folder=folder, file=file,
                    path=("ROM" if rom == 1 else "ROM2") + "/%d/%d.dat" % (folder, file),
                    size=len(game.files[key]))
        files.append(item)
    merged = {}
    for fid, keys in sorted(game.ids.items()):
        rom2 = [k for k in keys if k[0] == 2]
        eff = rom2[0] if rom2 else keys[0]
        merged[str(fid)] = dict(romSet=eff[0], folder=eff[1], file=eff[2])
    r = g.RACE_TABLE[RACE_INDEX]
    base = g.race_motion_plan(RACE_INDEX)
    return dict(
        tableCount=TABLE_COUNT, tableLoadResult=2,
        race=dict(label=RACE_LABEL, stem=RACE_STEM, romSet=1, folder=27, file=82,
                  fileId=game.info[(1, 27, 82)]["fileId"], bones=len(HUMAN_JOINTS),
                  joints=[dict(index=i, name=n, parent=p, world=list(w), restQuat=list(q))
                          for i, (n, p, w, q) in enumerate(HUMAN_JOINTS)],
                  centerOffsetY=0.81, tableColumns=r),
        motionDatsAllZero=[dict(category=c, number=n, folder=g.motion_dat_path(n)[0],
                                file=g.motion_dat_path(n)[1]) for c, n, _ in base],
        fileIds=merged, files=files)


def list_line(folder, file, label):
    return "%d-%d,%s" % (folder, file, label)


def program_files(game):
    """{relative path: text} of the program folder's list files (CRLF lines)."""
    out = {}
    items = [game.info[k] | dict(key=k) for k in sorted(game.info) if game.info[k]["kind"] == "equipment"]
    for slot in range(1, 10):
        lines = ["; %s %s list" % (RACE_STEM, SLOT_NAMES[slot])]
        if slot == 2:
            lines.append("[a section line, ignored in a List file]")
        lines += [list_line(it["key"][1], it["key"][2], it["label"]) for it in items if it["slot"] == slot]
        if slot == 6:
            lines.append("a line without separators is skipped")
        out["List/" + RACE_STEM + LIST_SUFFIX[slot]] = lines
    ws = [game.info[k] | dict(key=k) for k in sorted(game.info) if game.info[k]["kind"] == "weaponskill"]
    out["List/" + RACE_STEM + "_WS.lst"] = ["; %s weapon skills" % RACE_STEM] + [
        list_line(w["key"][1], w["key"][2], w["label"]) for w in ws]
    npcs = [game.info[k] | dict(key=k) for k in sorted(game.info) if game.info[k]["kind"] == "npc"]
    out["List/NPC_ROM1.lst"] = ["; NPC models of the ROM tree"] + [
        list_line(n["key"][1], n["key"][2], n["label"]) for n in npcs if n["key"][0] == 1]
    out["List/NPC_ROM2.lst"] = ["; NPC models of the ROM2 tree"] + [
        list_line(n["key"][1], n["key"][2], n["label"]) for n in npcs if n["key"][0] == 2]
    # Sectioned lists: entries are ROM set 100, resolved under the original-DAT folder
    # (by default the game's ROM folder, so these name files of the ROM tree).
    sections = []
    for slot in range(1, 10):
        sections.append("[%s]" % SECTION[slot])
        if slot == 3:
            sections.append(list_line(EQUIP_FOLDER, 21, "White Robe (original list)"))
    sections.append("[WS]")
    sections.append(list_line(WS_FOLDER, 1, "Demo Spin (original list)"))
    out["OriginalList/" + RACE_STEM + ".lst"] = ["; user lists of " + RACE_STEM] + sections
    out["OriginalList/NPC.lst"] = ["[NPC]", list_line(NPC_FOLDER, 2, "Demo Slime (original list)")]
    return {path: ("\r\n".join(lines) + "\r\n").encode("ascii") for path, lines in out.items()}


def write_game(root):
    game = build_game()
    vt, ft, vt2, ft2 = table_bytes(game)
    write_file(os.path.join(root, "VTABLE.DAT"), vt)
    write_file(os.path.join(root, "FTABLE.DAT"), ft)
    write_file(os.path.join(root, "ROM2", "VTABLE2.DAT"), vt2)
    write_file(os.path.join(root, "ROM2", "FTABLE2.DAT"), ft2)
    for (rom, folder, file), data in sorted(game.files.items()):
        write_file(rom_path(root, rom, folder, file), data)
    man = manifest(game)
    write_file(os.path.join(root, "manifest.json"),
               (json.dumps(man, indent=1, sort_keys=True) + "\n").encode("ascii"))
    lines = ["# path\tromSet\tfolder\tfile\tfileId\tkind\tlabel"]
    for f in man["files"]:
        lines.append("\t".join([f["path"], str(f["romSet"]), str(f["folder"]), str(f["file"]),
                                str(f["fileId"]), f["kind"], f.get("label", f.get("slotName", ""))]))
    write_file(os.path.join(root, "manifest.txt"), ("\n".join(lines) + "\n").encode("ascii"))
    parts = ["# path\tslot\tmesh\tpart\ttexIndex\thideClass\tspecular\ttriangles\tmirror\tmeshKind"]
    textures = ["# path\tindex\tname\twidth\theight\tformat"]
    for f in man["files"]:
        c = f["content"]
        for i, t in enumerate(c["textures"]):
            textures.append("\t".join([f["path"], str(i), t["name"], str(t["width"]), str(t["height"]), t["format"]]))
        for mi, m in enumerate(c["meshes"]):
            for pi, p in enumerate(m["parts"]):
                parts.append("\t".join(str(x) for x in (f["path"], f.get("slot", 0), mi, pi, p["texIndex"], p["hideClass"],
                                                         p["specular"], p["triangles"], m["mirror"], m["kind"])))
    write_file(os.path.join(root, "manifest_parts.txt"), ("\n".join(parts) + "\n").encode("ascii"))
    write_file(os.path.join(root, "manifest_textures.txt"), ("\n".join(textures) + "\n").encode("ascii"))
    write_fixtures(os.path.join(root, "broken"))
    return game


def write_program(root, game=None):
    game = game or build_game()
    for path, data in sorted(program_files(game).items()):
        write_file(os.path.join(root, *path.split("/")), data)


# ---------------------------------------------------------------- fixtures

def _small_figure_chunks():
    fig = Figure()
    tex = g.texture_chunk("fx_tex", 16, 16, "dxt1", checker(0xFFFF0000, 0xFF0000FF, 4))
    m = g.Mesh(fig.sk, normals=True)
    m.texture("fx_tex")
    m.box((0, -1.3, 0), (0.2, 0.2, 0.1), CHEST)
    return fig, tex, m


def fixtures():
    """name -> (bytes, description). Each is a DAT that a loader must survive."""
    fig, tex, mesh = _small_figure_chunks()
    skel = g.skeleton_chunk(fig.sk.records())
    good = g.dat([g.dir_chunk(), tex, skel, mesh.chunk()])
    out = {}

    out["empty"] = (b"", "0 bytes: reads as success with size 0, nothing loaded")
    out["valid_small"] = (good, "dir chunk, one 16x16 DXT1 texture, 16-bone skeleton, one box mesh; the base of the broken ones")
    out["truncated_mesh"] = (good[:len(good) - 40], "valid_small cut 40 bytes short: the mesh chunk runs past the end; texture and skeleton stay")
    out["one_byte_short"] = (good[:-1], "valid_small without its last byte: the last (mesh) chunk is one byte over the end")
    out["truncated_header"] = (good[:len(g.dir_chunk()) + 6], "ends 6 bytes into the second chunk header (header word incomplete)")
    out["trailing_partial_header"] = (good + b"abcdef", "valid_small plus 6 trailing bytes: a partial header after the last chunk")
    out["length_zero"] = (g.dat([tex, g.chunk("zero", 0x00, b"\0" * 16, length_units=0), mesh.chunk()]),
                          "texture chunk, then a chunk of length 0: the walk stops, the mesh after it is not read")
    out["file_15_bytes"] = (tex[:15], "the first 15 bytes of a texture chunk: a file shorter than one header")
    over = g.chunk("over", 0x00, b"\0" * 16)
    over = over[:4] + struct.pack("<I", 0x00 | ((len(over) // 16 + 1) << 7)) + over[8:]
    out["length_past_end"] = (tex + over, "texture, then a chunk whose length is one unit beyond the file")
    out["exact_end"] = (tex + mesh.chunk(), "texture then mesh ending exactly at the end of the file (both read)")
    out["texture_bad_sizes"] = (g.dat([
        g.texture_chunk("w8", 8, 16, "dxt1", None, data_override=b"\0" * 8 * 2 * 4),
        g.texture_chunk("h8192", 16, 8192, "dxt1", None, data_override=b"\0" * 128),
        g.texture_chunk("ok16", 16, 16, "dxt1", solid(0xFF00FF00)),
        g.texture_chunk("ok4096", 16, 4096, "dxt1", None, data_override=b"\0" * 8 * 4 * 1024),
    ]), "textures 8x16 and 16x8192 (no entry), 16x16 and 16x4096 (entries ok16, ok4096)")
    out["texture_short_data"] = (g.dat([
        g.texture_chunk("short3", 64, 64, "dxt3", None, data_override=b"\x55" * 100),
        g.texture_chunk("shortp", 64, 64, "pal", solid(0xFF00FF00), data_override=b"\x00" * 10),
        tex]), "a 64x64 DXT3 with 100 data bytes and a 64x64 paletted image with 10 index bytes, then a valid texture")
    out["skeleton_bad"] = (g.dat([
        g.skeleton_chunk(fig.sk.records()[:3] + [(200, g.Q_IDENTITY, (0.0, 0.0, 0.0))], declared_count=40),
        mesh.chunk()]), "skeleton declares 40 bones but holds 4; bone 3 has parent 200")
    def marked(x, y):
        if y == 0:
            return 0xFFFF0000 if x < 8 else 0x00FF0000  # top row: opaque red, then transparent red
        if (x, y) == (15, 15):
            return 0xFF00FF00
        return 0xFF0000FF
    out["texture_orientation"] = (g.dat([
        g.texture_chunk("pal_marked", 16, 16, "pal", marked),
        g.texture_chunk("dxt1_marked", 16, 16, "dxt1",
                        lambda x, y: 0xFFFF0000 if x < 4 and y < 4 else 0xFF0000FF),
        g.texture_chunk("dxt3_marked", 16, 16, "dxt3",
                        lambda x, y: 0x00FFFFFF if x >= 12 and y < 4 else 0xFF00FF00)]),
        "orientation marks: paletted 16x16 whose top texture row is 0xFFFF0000 at x 0..7 and 0x00FF0000 at x 8..15, "
        "texel (15,15) 0xFF00FF00, the rest 0xFF0000FF (stored bottom row first); DXT1 16x16 whose first block "
        "(top left) is red, the rest blue; DXT3 16x16 whose fourth block (top right) has alpha 0, the rest green")
    out["skeleton_forward_parent"] = (g.dat([g.skeleton_chunk([
        (0, g.Q_IDENTITY, (0.0, 0.0, 0.0)), (0, g.Q_IDENTITY, (0.0, -1.0, 0.0)),
        (3, g.Q_IDENTITY, (0.0, -0.5, 0.0)), (1, g.Q_IDENTITY, (0.0, -0.25, 0.0))])]),
        "4 bones; bone 2 names the later bone 3 as its parent (bone 1 at y -1, bone 3 at y -0.25 under bone 1, bone 2 at y -0.5 under bone 3)")
    out["mesh_bad_offsets"] = (g.dat([tex, skel, _mesh_bad_offsets(mesh)]),
                               "mesh whose command-list, counts, bone-word and vertex offsets point past the chunk")
    out["mesh_bad_indices"] = (g.dat([tex, skel, _mesh_bad_indices(fig)]),
                               "mesh with triangle indices past the vertex counts, bone 120 (skeleton has 16), bone-table index past the table, texture 'none' unknown")
    out["mesh_huge_counts"] = (g.dat([tex, skel, _mesh_huge_counts(mesh)]),
                               "mesh whose vertex counts say 65535 + 65535 in a small chunk")
    out["mesh_command_overrun"] = (g.dat([tex, skel, _mesh_command_overrun(fig)]),
                                   "triangle list command claiming 5000 triangles in a short chunk")
    out["mesh_no_texture"] = (g.dat([skel, mesh.chunk()]), "skeleton and mesh, no texture chunk (texture index 0 into an empty list)")
    out["texture_only"] = (g.dat([tex]), "only a texture: the slot counts as empty")
    out["texture_after_mesh"] = (g.dat([skel, _mesh_named_textures(fig), tex]),
                                 "mesh naming 'fx_tex' (a later chunk) and an unknown name: index stays 0")
    out["attributes_short"] = (g.dat([g.attributes_chunk(short=True), g.chunk("trap", 0x00, bytes(range(1, 33)))]),
                               "item-attribute chunk of 16 bytes (no attribute bytes); the next chunk holds non-zero bytes where 19..25 would be")
    out["two_bone_alias"] = (g.dat([skel, _mesh_alias(fig)]),
                             "mesh of 33000 single-bone vertices: a triangle uses vertex 32770 (bit 15 set in 16 bits)")
    out["many_textures"] = (g.dat([g.texture_chunk("t%03d" % i, 16, 16, "dxt1", solid(0xFF000000 | i * 0x010101 & 0xFFFFFF))
                                   for i in range(300)] + [skel, mesh.chunk()]),
                            "300 textures (more than an 8-bit texture index can address) and a mesh")
    out["motion_bad"] = (g.dat([g.dir_chunk()] + _bad_motions(fig)),
                         "motion chunks: negative and huge value indices; 65535 tracks x 65535 frames declared in a tiny chunk; a negative rotation index")
    out["motion_zero_frames"] = (g.dat([g.dir_chunk(), g.motion_chunk("zro0", 0, 1.0, [g.Track(CHEST)])]),
                                 "one motion chunk with 1 track and 0 frames")
    sk = fig.sk
    pair = ws_pair(sk, "aa0", 12, 1.0, {R_UA: (X, -90)}, {L_TH: (X, -20)})
    out["ws_no_main"] = (g.dat([g.dir_chunk()] + pair), "weapon-skill DAT without a main chunk")
    out["ws_main_first"] = (g.dat([g.main_chunk(["aa0"])] + pair), "main chunk at offset 0 (counts as absent)")
    out["ws_odd"] = (g.dat([g.dir_chunk(), g.main_chunk(["aa0", "bb0"])] + pair
                           + [ws_pair(sk, "bb0", 12, 1.0, {R_UA: (X, -90)}, {L_TH: (X, -20)})[0],
                              make_motion(sk, "cc0a", 2, 1.0, lambda s: {}, WS_ARM_BONES)]),
                     "three kept motion chunks (odd) plus a 2-frame chunk that does not count")
    bad = [make_motion(sk, "dd0a", 40, 1.0, lambda s: {}, WS_ARM_BONES),
           make_motion(sk, "dd0b", 41, 1.0, lambda s: {}, WS_LEG_BONES)]
    out["ws_mismatch"] = (g.dat([g.dir_chunk(), g.main_chunk(["dd0"])] + bad), "a pair of 40 and 41 frames")
    out["ws_main_short"] = (g.dat([g.dir_chunk(), g.chunk("main", g.T_MAIN, b"\0" * 32)] + pair),
                            "main chunk of 48 bytes (shorter than its 124-byte lead)")
    return out


def _mesh_parts(mesh):
    return dict(flags=(0x80 if mesh.table is not None else 0) | (0 if mesh.normals else 1), kind=0, mirror_word=0,
                commands=mesh.encode_commands(), bone_table=None,
                counts=struct.pack("<HH", len(mesh.singles), len(mesh.blends)),
                bone_words=mesh.encode_bone_words(), vertices=mesh.encode_vertices())


def _mesh_bad_offsets(mesh):
    p = _mesh_parts(mesh)
    return g.mesh_chunk_from_blocks(**p, offsets=dict(cmd=0x7FFFFFF0, counts=0xFFFFFFFF, words=60000, verts=0x40000000))


def _mesh_huge_counts(mesh):
    p = _mesh_parts(mesh)
    p["counts"] = struct.pack("<HH", 0xFFFF, 0xFFFF)
    return g.mesh_chunk_from_blocks(**p)


def _mesh_bad_indices(fig):
    m = g.Mesh(fig.sk, normals=True, bone_table=[2, 3])
    a = m.single((0, -1.3, 0), Z, 2)
    b = m.single((0.1, -1.3, 0), Z, 3)
    m.singles.append(((0, 0, 0), (0, 0, 1), g.bone_word(5, 5, 0)))   # table index 5 of a 2-entry table
    m.texture("none")
    m.triangles([((a, b, 9), (0, 0, 1, 0, 0, 1)), ((a, 40000, 70), (0, 0, 1, 0, 0, 1))])
    chunk_a = m.chunk()
    m2 = g.Mesh(fig.sk, normals=False)
    c = m2.single((0, -1.3, 0), Z, 2)
    m2.singles.append(((0, 0, 0), (0, 0, 1), g.bone_word(120, 120, 1)))
    m2.blends.append(((0, 0, 0), (0, 0, 0), 0.5, 0.5, Z, Z, g.bone_word(121, 0, 0), g.bone_word(0, 127, 3)))
    m2.strip([(c, 0, 0), (1, 1, 0), (2, 0, 1), (7, 1, 1)])
    return chunk_a + m2.chunk()


def _mesh_command_overrun(fig):
    m = g.Mesh(fig.sk, normals=True)
    a = m.single((0, -1.3, 0), Z, 2)
    m.raw_command(g.CMD_LIST, 5000, struct.pack("<3H6f", 0, 0, 0, 0, 0, 0, 0, 0, 0))
    m.raw_command(g.CMD_STRIP, 9000, b"")
    del a
    return m.chunk()


def _mesh_named_textures(fig):
    m = g.Mesh(fig.sk, normals=True)
    m.texture("fx_tex")
    m.box((0, -1.3, 0), (0.2, 0.2, 0.1), CHEST, faces=[0])
    m.texture("no_such_texture")
    m.box((0, -1.7, 0), (0.1, 0.1, 0.1), HEAD, faces=[0])
    return m.chunk()


def _mesh_alias(fig):
    m = g.Mesh(fig.sk, normals=False)
    for i in range(33000):
        m.singles.append(((0.0, -1.0 - i * 1e-5, 0.0), (0, 0, 0), g.bone_word(2, 2, 0)))
    m.blends.append(((0, 0, 0), (0, 0, 0), 0.5, 0.5, Z, Z, g.bone_word(2, 2, 0), g.bone_word(3, 3, 0)))
    m.triangles([((0, 1, 32770), (0, 0, 1, 0, 0, 1)), ((0, 1, 33000), (0, 0, 1, 0, 0, 1))])
    return m.chunk()


def _bad_motions(fig):
    neg = g.Track(CHEST, raw_indices=((-5, 0, 0, 0), (0, 0, 0), (0, 0, 0)))
    huge = g.Track(HEAD, raw_indices=((0x7FFFFFF0, 0x7FFFFFF0, 1, 1), (-2000000000, 0, 0), (0, 999999, 0)))
    far = g.Track(L_UA, raw_indices=((100000, 0, 0, 0), (0, 0, 0), (0, 0, 0)))
    return [
        g.motion_chunk("neg0", 8, 1.0, [neg, far]),
        g.motion_chunk("hug0", 8, 1.0, [huge]),
        g.motion_chunk("big0", 0, 1.0, [], declared_tracks=65535, declared_frames=65535),
        g.motion_chunk("trk0", 8, 1.0, [g.Track(CHEST)], declared_tracks=400),
    ]


def write_fixtures(root):
    items = fixtures()
    listing = []
    for i, name in enumerate(sorted(items)):
        data, desc = items[name]
        rel = "0/%d.dat" % i
        write_file(os.path.join(root, "0", "%d.dat" % i), data)
        listing.append(dict(name=name, path=rel, folder=0, file=i, size=len(data), description=desc))
    write_file(os.path.join(root, "manifest.json"),
               (json.dumps(listing, indent=1, sort_keys=True) + "\n").encode("ascii"))
    write_file(os.path.join(root, "manifest.txt"),
               ("".join("%s\t%s\t%s\n" % (e["name"], e["path"], e["description"]) for e in listing)).encode("ascii"))
    return listing
