"""Writer of synthetic game data: DAT chunks, whole DAT files, file-id tables.

Everything here is written from the file formats alone; nothing calls the
program's readers. All output is deterministic.
"""

import math
import struct

# Chunk types.
T_DIR = 0x01
T_MAIN = 0x07
T_TEXTURE = 0x20
T_SKELETON = 0x29
T_MESH = 0x2A
T_MOTION = 0x2B
T_ATTRIBUTES = 0x45

FMT_DXT1 = 0x44585431
FMT_DXT3 = 0x44585433

# Mesh command codes.
CMD_END = 0xFFFF
CMD_MATERIAL = 0x8010
CMD_TEXTURE = 0x8000
CMD_LIST = 0x0054
CMD_STRIP = 0x5453
CMD_SKIP_4353 = 0x4353
CMD_SKIP_0043 = 0x0043

AXIS_NONE = 0
AXIS_X = 1
AXIS_Y = 2
AXIS_Z = 3


def pad16(data):
    rem = len(data) % 16
    return bytes(data) + b"\0" * ((16 - rem) % 16)


def name4(text):
    raw = text.encode("ascii") if isinstance(text, str) else bytes(text)
    if len(raw) > 4:
        raise ValueError("chunk name longer than 4 bytes")
    return raw + b"\0" * (4 - len(raw))


def name16(text):
    raw = text.encode("ascii") if isinstance(text, str) else bytes(text)
    if len(raw) > 16:
        raise ValueError("texture name longer than 16 bytes")
    return raw + b" " * (16 - len(raw))


def chunk(name, ctype, body, high_bits=0, length_units=None):
    """One chunk: 16-byte header then body (chunk offset 16 on), padded to 16.

    length_units overrides the length field (for broken fixtures only);
    high_bits goes into the unread bits 26-31 of the header word."""
    data = pad16(b"\0" * 16 + bytes(body))
    units = len(data) // 16 if length_units is None else length_units
    word = (ctype & 0x7F) | ((units & 0x7FFFF) << 7) | ((high_bits & 0x3F) << 26)
    return name4(name) + struct.pack("<I", word) + b"\0" * 8 + data[16:]


def dat(chunks):
    return b"".join(chunks)


def dir_chunk(name="none"):
    """A header-only chunk that every reader steps over."""
    return chunk(name, T_DIR, b"")


# ---------------------------------------------------------------- vectors

def v_add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def v_sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def v_scale(a, s):
    return tuple(x * s for x in a)


def quat_axis(axis, degrees):
    """Quaternion (x, y, z, w) of a rotation about a unit axis."""
    h = math.radians(degrees) / 2.0
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def quat_matrix(q):
    """3x3 rotation for row vectors (v' = v . M), D3DX convention."""
    x, y, z, w = q
    return [
        [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)],
        [2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)],
        [2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)],
    ]


def m3_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def m3_t(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def vm(v, m):
    return tuple(sum(v[k] * m[k][j] for k in range(3)) for j in range(3))


IDENTITY3 = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
Q_IDENTITY = (0.0, 0.0, 0.0, 1.0)


# ---------------------------------------------------------------- skeleton

class Skeleton:
    """Bones given by bind-pose world joint positions and local rest rotations.

    Bone 0 must be the identity root. Local translations are derived so that
    the chained bind pose puts every joint at its given world position."""

    def __init__(self):
        self.parents = []
        self.rest_quats = []
        self.world_pos = []
        self.world_rot = []
        self.names = []

    def add(self, name, parent, world_pos, rest_quat=Q_IDENTITY):
        index = len(self.parents)
        if index == 0 and (parent != 0 or rest_quat != Q_IDENTITY or any(world_pos)):
            raise ValueError("bone 0 is the identity root")
        if index > 0 and not 0 <= parent < index:
            raise ValueError("parent must come first")
        self.parents.append(parent)
        self.rest_quats.append(tuple(rest_quat))
        self.world_pos.append(tuple(float(c) for c in world_pos))
        local = quat_matrix(rest_quat)
        self.world_rot.append(local if index == 0 else m3_mul(local, self.world_rot[parent]))
        self.names.append(name)
        return index

    def __len__(self):
        return len(self.parents)

    def local_translation(self, i):
        if i == 0:
            return (0.0, 0.0, 0.0)
        p = self.parents[i]
        return vm(v_sub(self.world_pos[i], self.world_pos[p]), m3_t(self.world_rot[p]))

    def to_local(self, bone, world_point):
        return vm(v_sub(world_point, self.world_pos[bone]), m3_t(self.world_rot[bone]))

    def dir_to_local(self, bone, world_dir):
        return vm(world_dir, m3_t(self.world_rot[bone]))

    def parent_axis(self, bone, world_axis):
        """A world-space axis expressed in the frame in which a key's rotation acts."""
        return vm(world_axis, m3_t(self.world_rot[self.parents[bone]]))

    def records(self, first=0, count=None):
        out = []
        end = len(self) if count is None else first + count
        for i in range(first, end):
            out.append((self.parents[i], self.rest_quats[i], self.local_translation(i)))
        return out


def skeleton_chunk(records, name="skel", declared_count=None):
    """records: (parent, (qx,qy,qz,qw), (tx,ty,tz)) per bone."""
    n = len(records) if declared_count is None else declared_count
    body = bytearray(struct.pack("<HH", 0, n))
    for parent, q, t in records:
        body += struct.pack("<BB4f3f", parent, 0, *q, *t)
    return chunk(name, T_SKELETON, body)


# ---------------------------------------------------------------- textures

def rgb565(c):
    r = (c >> 16) & 0xFF
    g = (c >> 8) & 0xFF
    b = c & 0xFF
    return ((r * 31 + 127) // 255) << 11 | ((g * 63 + 127) // 255) << 5 | ((b * 31 + 127) // 255)


def expand565(v):
    r = (v >> 11) & 31
    g = (v >> 5) & 63
    b = v & 31
    return ((r * 255 + 15) // 31, (g * 255 + 31) // 63, (b * 255 + 15) // 31)


def _colour_block(texels):
    """DXT colour block (8 bytes) in four-colour mode, or solid."""
    codes = sorted({rgb565(c) for c in texels}, reverse=True)
    if len(codes) == 1:
        return struct.pack("<HHI", codes[0], codes[0], 0)
    c0, c1 = codes[0], codes[-1]
    p0, p1 = expand565(c0), expand565(c1)
    pal = [p0, p1,
           tuple((2 * a + b) / 3 for a, b in zip(p0, p1)),
           tuple((a + 2 * b) / 3 for a, b in zip(p0, p1))]
    bits = 0
    for i, c in enumerate(texels):
        rgb = ((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)
        best = min(range(4), key=lambda k: (sum((x - y) ** 2 for x, y in zip(rgb, pal[k])), k))
        bits |= best << (2 * i)
    return struct.pack("<HHI", c0, c1, bits)


def _blocks(width, height, pixel):
    for by in range(0, height, 4):
        for bx in range(0, width, 4):
            yield [pixel(bx + i % 4, by + i // 4) for i in range(16)]


def encode_dxt1(width, height, pixel):
    return b"".join(_colour_block(t) for t in _blocks(width, height, pixel))


def encode_dxt3(width, height, pixel):
    out = bytearray()
    for t in _blocks(width, height, pixel):
        alpha = 0
        for i, c in enumerate(t):
            alpha |= ((c >> 28) & 0xF) << (4 * i)
        out += struct.pack("<Q", alpha) + _colour_block(t)
    return bytes(out)


def texture_chunk(tex_name, width, height, fmt, pixel, name="tex ", high_bits=0, data_override=None):
    """fmt: "dxt1", "dxt3" or "pal"; pixel(x, y) -> 0xAARRGGBB, y = 0 the top row."""
    head = bytearray(85 - 16)  # chunk offsets 16..84
    head[17 - 16:33 - 16] = name16(tex_name)
    struct.pack_into("<II", head, 37 - 16, width, height)
    if fmt in ("dxt1", "dxt3"):
        struct.pack_into("<I", head, 73 - 16, FMT_DXT1 if fmt == "dxt1" else FMT_DXT3)
        if data_override is not None:
            data = data_override
        elif fmt == "dxt1":
            data = encode_dxt1(width, height, pixel)
        else:
            data = encode_dxt3(width, height, pixel)
        return chunk(name, T_TEXTURE, bytes(head) + data, high_bits)
    if fmt != "pal":
        raise ValueError(fmt)
    colours = []
    index = {}
    rows = bytearray()
    for y in range(height):  # stored row y is texture row height - 1 - y
        for x in range(width):
            c = pixel(x, height - 1 - y)
            if c not in index:
                index[c] = len(colours)
                colours.append(c)
            rows.append(index[c])
    if len(colours) > 256:
        raise ValueError("too many colours for a palette")
    if colours[0] in (FMT_DXT1, FMT_DXT3):
        raise ValueError("palette entry 0 reads as a block format")
    palette = b"".join(struct.pack("<I", c) for c in colours) + b"\0" * (4 * (256 - len(colours)))
    body = bytes(head[:73 - 16]) + palette + (bytes(rows) if data_override is None else data_override)
    return chunk(name, T_TEXTURE, body, high_bits)


# ---------------------------------------------------------------- meshes

def bone_word(bone, mirror_bone, axis):
    return (bone & 0x7F) | ((mirror_bone & 0x7F) << 7) | ((axis & 3) << 14)


# Box faces: outward normal, "right" and "down" directions of the texture as seen from outside.
_FACES = [
    ((0, 0, 1), (-1, 0, 0), (0, 1, 0)),    # front, towards the camera
    ((0, 0, -1), (1, 0, 0), (0, 1, 0)),    # back
    ((1, 0, 0), (0, 0, 1), (0, 1, 0)),     # +x side
    ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),   # -x side
    ((0, -1, 0), (-1, 0, 0), (0, 0, 1)),   # top (y points down)
    ((0, 1, 0), (-1, 0, 0), (0, 0, -1)),   # bottom
]


class Mesh:
    """One mesh chunk under construction; vertices are given in world bind-pose space."""

    def __init__(self, skeleton, normals=True, bone_table=None, kind=0, mirror_map=None,
                 mirror_axis=AXIS_X):
        self.sk = skeleton
        self.normals = normals
        self.table = list(bone_table) if bone_table is not None else None
        self.kind = kind
        self.mirror_map = dict(mirror_map) if mirror_map else None
        self.mirror_axis = mirror_axis if mirror_map else AXIS_NONE
        self.singles = []
        self.blends = []
        self.commands = []

    def _word(self, bone):
        mb = self.mirror_map.get(bone, bone) if self.mirror_map else bone
        if self.table is not None:
            return bone_word(self.table.index(bone), self.table.index(mb), self.mirror_axis)
        return bone_word(bone, mb, self.mirror_axis)

    def single(self, world_pos, world_normal, bone):
        self.singles.append((self.sk.to_local(bone, world_pos),
                             self.sk.dir_to_local(bone, world_normal), self._word(bone)))
        return ("s", len(self.singles) - 1)

    def blend(self, world_pos, world_normal, bone1, w1, bone2):
        w2 = 1.0 - w1
        p1 = v_scale(self.sk.to_local(bone1, world_pos), w1)
        p2 = v_scale(self.sk.to_local(bone2, world_pos), w2)
        n1 = self.sk.dir_to_local(bone1, world_normal)
        n2 = self.sk.dir_to_local(bone2, world_normal)
        self.blends.append((p1, p2, w1, w2, n1, n2, self._word(bone1), self._word(bone2)))
        return ("b", len(self.blends) - 1)

    def material(self, hide_class=0, specular=0.0):
        self.commands.append(("mat", hide_class, specular))

    def texture(self, tex_name, code=CMD_TEXTURE):
        self.commands.append(("tex", name16(tex_name), code))

    def triangles(self, tris):
        """tris: ((i0, i1, i2), (u0, v0, u1, v1, u2, v2))."""
        self.commands.append(("list", list(tris)))

    def strip(self, verts, n=None):
        """verts: (index, u, v), n + 2 of them for n triangles; n = 0 still stores
        the first three."""
        verts = list(verts)
        self.commands.append(("strip", verts, len(verts) - 2 if n is None else n))

    def raw_command(self, code, n, body):
        self.commands.append(("raw", code, n, bytes(body)))

    def box(self, center, half, bone, mode="list", uv=(0.0, 0.0, 1.0, 1.0), face_uv=None,
            blend_top=None, faces=range(6)):
        """A box of 4 vertices per face; mode "list" or "strip".

        blend_top (bone2, w1): vertices on the top (-y) side become two-bone vertices
        shared between bone (weight w1) and bone2."""
        for f in faces:
            n, r, d = _FACES[f]
            corners = []
            for sr, sd in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                off = tuple(half[k] * (n[k] + sr * r[k] + sd * d[k]) for k in range(3))
                p = v_add(center, off)
                if blend_top is not None and off[1] < 0:
                    corners.append(self.blend(p, n, bone, blend_top[1], blend_top[0]))
                else:
                    corners.append(self.single(p, n, bone))
            u0, v0, u1, v1 = face_uv[f] if face_uv and f in face_uv else uv
            tl, tr, bl, br = corners
            if mode == "list":
                self.triangles([((tl, tr, bl), (u0, v0, u1, v0, u0, v1)),
                                ((tr, br, bl), (u1, v0, u1, v1, u0, v1))])
            else:
                self.strip([(tl, u0, v0), (tr, u1, v0), (bl, u0, v1), (br, u1, v1)])

    def _index(self, ref):
        if isinstance(ref, int):
            return ref
        kind, i = ref
        return i if kind == "s" else len(self.singles) + i

    def encode_commands(self):
        out = bytearray()
        for c in self.commands:
            if c[0] == "mat":
                block = bytearray(44)
                struct.pack_into("<H", block, 0, 0x002C)
                block[13] = c[1] & 0xFF
                struct.pack_into("<4f", block, 16, 1.0, 1.0, 1.0, 1.0)
                struct.pack_into("<f", block, 40, c[2])
                out += struct.pack("<H", CMD_MATERIAL) + block
            elif c[0] == "tex":
                out += struct.pack("<H", c[2]) + c[1]
            elif c[0] == "list":
                out += struct.pack("<HH", CMD_LIST, len(c[1]))
                for idx, uvs in c[1]:
                    out += struct.pack("<3H6f", *(self._index(i) for i in idx), *uvs)
            elif c[0] == "strip":
                verts, n = c[1], c[2]
                out += struct.pack("<HH", CMD_STRIP, n)
                (i0, a0, b0), (i1, a1, b1), (i2, a2, b2) = verts[:3]
                out += struct.pack("<3H6f", self._index(i0), self._index(i1), self._index(i2),
                                   a0, b0, a1, b1, a2, b2)
                for i, u, v in verts[3:3 + max(n - 1, 0)]:
                    out += struct.pack("<H2f", self._index(i), u, v)
            elif c[0] == "raw":
                out += struct.pack("<HH", c[1], c[2]) + c[3]
        out += struct.pack("<HH", CMD_END, 0)
        return bytes(out)

    def encode_vertices(self):
        out = bytearray()
        for p, n, _ in self.singles:
            out += struct.pack("<3f", *p)
            if self.normals:
                out += struct.pack("<3f", *n)
        for p1, p2, w1, w2, n1, n2, _, _ in self.blends:
            out += struct.pack("<8f", p1[0], p2[0], p1[1], p2[1], p1[2], p2[2], w1, w2)
            if self.normals:
                out += struct.pack("<6f", n1[0], n2[0], n1[1], n2[1], n1[2], n2[2])
        return bytes(out)

    def encode_bone_words(self):
        out = bytearray()
        for _, _, w in self.singles:
            out += struct.pack("<HH", w, w)
        for b in self.blends:
            out += struct.pack("<HH", b[6], b[7])
        return bytes(out)

    def chunk(self, name="mesh", mirror=None):
        mirror_word = (1 if self.mirror_map else 0) if mirror is None else mirror
        return mesh_chunk_from_blocks(
            flags=(0x80 if self.table is not None else 0) | (0 if self.normals else 0x01),
            kind=self.kind, mirror_word=mirror_word,
            commands=self.encode_commands(),
            bone_table=b"".join(struct.pack("<H", b) for b in self.table) if self.table is not None else None,
            counts=struct.pack("<HH", len(self.singles), len(self.blends)),
            bone_words=self.encode_bone_words(),
            vertices=self.encode_vertices(), name=name,
            table_len=len(self.table) if self.table is not None else 0,
            vertex_total=len(self.singles) + len(self.blends))


def mesh_chunk_from_blocks(flags, kind, mirror_word, commands, bone_table, counts, bone_words,
                           vertices, name="mesh", table_len=0, vertex_total=0, offsets=None):
    """Lays out the blocks after the 50-byte mesh header: command list, bone table,
    vertex counts, bone words, vertex data. offsets overrides the word offsets
    (command, table, counts, words, vertices) for broken fixtures."""
    image = bytearray(50)
    pos = {}
    for key, block in (("cmd", commands), ("table", bone_table), ("counts", counts),
                       ("words", bone_words), ("verts", vertices)):
        if block is None:
            pos[key] = 0
            continue
        if len(image) % 2:
            image.append(0)
        pos[key] = (len(image) - 16) // 2
        image += block
    if offsets is not None:
        pos.update(offsets)
    image[18] = flags
    image[19] = kind
    struct.pack_into("<H", image, 20, mirror_word)
    struct.pack_into("<IHIHIHIHI", image, 22,
                     pos["cmd"], table_len, pos["table"], 2, pos["counts"],
                     vertex_total, pos["words"], vertex_total, pos["verts"])
    return chunk(name, T_MESH, bytes(image[16:]))


# ---------------------------------------------------------------- item attributes

def attributes_chunk(b19=0, b21=0, b22=0, b25=0, name="attr", short=False):
    image = bytearray(16 if short else 32)
    if not short:
        image[19] = b19
        image[21] = b21
        image[22] = b22
        image[25] = b25
    return chunk(name, T_ATTRIBUTES, bytes(image[16:]))


# ---------------------------------------------------------------- motions

class Track:
    """One bone of a motion: per-frame rotation (quaternion) and translation, or constants."""

    def __init__(self, bone, rotations=None, translations=None, const_rot=Q_IDENTITY,
                 const_trans=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0), raw_indices=None):
        self.bone = bone
        self.rotations = rotations
        self.translations = translations
        self.const_rot = const_rot
        self.const_trans = const_trans
        self.scale = scale
        self.raw_indices = raw_indices  # (rot4, trans3, scale3) index override


def motion_chunk(name, frames, speed, tracks, declared_tracks=None, declared_frames=None):
    """A motion chunk; animated components are stored in the value area and
    addressed by value indices counted from the first track record."""
    t = len(tracks)
    values = []
    records = bytearray()
    base = 21 * t
    for tr in tracks:
        rot_idx = [0, 0, 0, 0]
        trans_idx = [0, 0, 0]
        scale_idx = [0, 0, 0]
        if tr.rotations is not None:
            if len(tr.rotations) != frames:
                raise ValueError("rotation keys must cover every frame")
            for c in range(4):
                rot_idx[c] = base + len(values)
                values.extend(q[c] for q in tr.rotations)
        if tr.translations is not None:
            for c in range(3):
                trans_idx[c] = base + len(values)
                values.extend(p[c] for p in tr.translations)
        if tr.raw_indices is not None:
            rot_idx, trans_idx, scale_idx = (list(x) for x in tr.raw_indices)
        records += struct.pack("<I4i4f3i3f3i3f", tr.bone, *rot_idx, *tr.const_rot,
                               *trans_idx, *tr.const_trans, *scale_idx, *tr.scale)
    body = struct.pack("<HHHf", 0, t if declared_tracks is None else declared_tracks,
                       frames if declared_frames is None else declared_frames, speed)
    body += records + b"".join(struct.pack("<f", v) for v in values)
    return chunk(name, T_MOTION, body)


def main_chunk(prefixes, name="main", spacing=8, tail=32):
    """The "main" chunk of a weapon-skill DAT: from chunk offset 124 the 3-character
    motion prefixes in playing order."""
    image = bytearray(124 + spacing * len(prefixes) + tail)
    for k, p in enumerate(prefixes):
        raw = p.encode("ascii")
        image[124 + spacing * k:124 + spacing * k + len(raw)] = raw
    return chunk(name, T_MAIN, bytes(image[16:]))


# ---------------------------------------------------------------- tables and numbers

def motion_dat_path(n):
    """Folder and file of a motion DAT number."""
    folder, file = divmod(n, 1000)
    if file > 127:
        folder += 1
        file -= 128
    return folder, file


def file_tables(entries, count):
    """entries: {file id: (rom set, folder, file)}, rom set 1 or 2.

    ROM set 1 entries go into VTABLE/FTABLE, ROM set 2 into VTABLE2/FTABLE2.
    An id may carry one entry of each (the ROM2 one then shadows)."""
    vt = bytearray(count)
    ft = bytearray(2 * count)
    vt2 = bytearray(count)
    ft2 = bytearray(2 * count)
    for fid, items in sorted(entries.items()):
        if not 0 <= fid < count:
            raise ValueError("file id outside the table")
        for rom, folder, file in items:
            if not (0 <= folder < 512 and 0 <= file < 128):
                raise ValueError("folder or file out of range")
            packed = folder * 128 + file
            if rom == 1:
                vt[fid] = 1
                struct.pack_into("<H", ft, 2 * fid, packed)
            elif rom == 2:
                vt2[fid] = 2
                struct.pack_into("<H", ft2, 2 * fid, packed)
            else:
                raise ValueError("rom set must be 1 or 2")
    return bytes(vt), bytes(ft), bytes(vt2), bytes(ft2)


# Race table columns A..M by race index.
RACE_TABLE = {
    0: dict(A=27082, B=32013, C=9, D=7, E=-1, F=98055, G=1, H=32040, I=90014, J=108100, K=4, L=95005, M=123013),
    1: dict(A=32058, B=36117, C=8, D=6, E=-1, F=98086, G=1, H=37013, I=90020, J=110019, K=4, L=95014, M=123022),
    2: dict(A=37031, B=41084, C=10, D=3, E=-1, F=98117, G=1, H=41114, I=90026, J=111066, K=4, L=95023, M=123031),
    3: dict(A=42004, B=46057, C=6, D=5, E=7, F=99020, G=2, H=46075, I=90032, J=112113, K=2, L=95032, M=123040),
    4: dict(A=46093, B=51019, C=6, D=3, E=-1, F=99055, G=1, H=51037, I=90038, J=114020, K=3, L=95041, M=123049),
    5: dict(A=46093, B=51019, C=6, D=3, E=-1, F=99055, G=1, H=51071, I=90038, J=114020, K=3, L=95041, M=123058),
    6: dict(A=51089, B=56014, C=9, D=3, E=-1, F=99086, G=1, H=56041, I=90044, J=115061, K=4, L=95050, M=123067),
    7: dict(A=56059, B=60112, C=8, D=4, E=8, F=99117, G=2, H=61008, I=90050, J=116108, K=3, L=95059, M=123076),
}


def race_motion_plan(r, body_variant=0, main_type=0, sub_flag=0, sub_type=0):
    """(category, DAT number, role) in reading order; role names the content slot
    and whether the variant file of that slot was chosen."""
    t = RACE_TABLE[r]
    var = body_variant == 2
    plan = []

    def add(cat, n, role):
        plan.append((cat, n, role))

    for k in range(6):
        add(0, t["H"] + k, ("emoA", k, False))
    for k in range(6):
        add(0, t["H"] + (12 if var else 6) + k, ("emoB", k, var))
    for k in range(3):
        add(0, t["M"] + k, ("emoC", k, False))
    for k in range(3):
        add(0, t["M"] + (6 if var else 3) + k, ("emoD", k, var))
    add(1, t["A"], ("common0", 0, False))
    add(1, t["A"] + (2 if sub_flag == 1 else 1), ("common1", 0, sub_flag == 1))
    add(1, t["A"] + (4 if var else 3), ("common2", 0, var))
    w = main_type & 0x0F
    if w == t["E"]:
        add(2, t["F"] + 1, ("wpnIdle", "E", False))
        add(2, t["F"] + (2 * t["G"] if var else t["G"]) + 1, ("wpnAtk", "E", var))
    elif w == t["D"]:
        add(2, t["F"], ("wpnIdle", "D", False))
        add(2, t["F"] + (2 * t["G"] if var else t["G"]), ("wpnAtk", "D", var))
    else:
        x = w
        if w == 10:
            x = t["C"] - 1
        elif w > t["D"]:
            x = w - 1 - (1 if r == 3 else 0)
        add(2, t["B"] + x, ("wpnIdle", x, False))
        add(2, t["B"] + (2 * t["C"] if var else t["C"]) + x, ("wpnAtk", x, var))
    if sub_flag == 0 and sub_type < t["K"]:
        s, K, J = sub_type, t["K"], t["J"]
        add(2, J + s, ("sub0", s, False))
        add(2, J + 3 * K + s, ("sub1", s, False))
        add(2, J + (2 * K if var else K) + s, ("sub2", s, var))
        add(2, J + (5 * K if var else 4 * K) + s, ("sub3", s, var))
    for k in range(3):
        add(2, t["L"] + k, ("btlA", k, False))
    for k in range(3):
        add(2, t["L"] + (6 if var else 3) + k, ("btlB", k, var))
    add(3, t["I"], ("choA", 0, False))
    add(3, t["I"] + 1, ("choA", 1, False))
    add(3, t["I"] + (4 if var else 2), ("choB", 0, var))
    add(3, t["I"] + (5 if var else 3), ("choB", 1, var))
    return plan


def matrix_quat(m):
    """Quaternion (x, y, z, w) of a 3x3 row-vector rotation (inverse of quat_matrix)."""
    tr = m[0][0] + m[1][1] + m[2][2]
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        w = 0.25 * s
        x = (m[1][2] - m[2][1]) / s
        y = (m[2][0] - m[0][2]) / s
        z = (m[0][1] - m[1][0]) / s
    elif m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2
        x = 0.25 * s
        w = (m[1][2] - m[2][1]) / s
        y = (m[0][1] + m[1][0]) / s
        z = (m[2][0] + m[0][2]) / s
    elif m[1][1] > m[2][2]:
        s = math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2
        y = 0.25 * s
        w = (m[2][0] - m[0][2]) / s
        x = (m[0][1] + m[1][0]) / s
        z = (m[1][2] + m[2][1]) / s
    else:
        s = math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2
        z = 0.25 * s
        w = (m[0][1] - m[1][0]) / s
        x = (m[2][0] + m[0][2]) / s
        y = (m[1][2] + m[2][1]) / s
    if w < 0:
        x, y, z, w = -x, -y, -z, -w
    return (x, y, z, w)
