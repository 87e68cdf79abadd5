"""Decoding of DAT bytes by the chunk formats, for the manifest and the tests."""

import struct


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def f32(b, o):
    return struct.unpack_from("<f", b, o)[0]


def walk(data):
    """Chunks (start, name, type, length) by the stream rules, and where the walk ended."""
    pos = 0
    out = []
    while pos < len(data):
        if pos + 8 > len(data):
            break
        word = u32(data, pos + 4)
        ctype = word & 0x7F
        length = ((word >> 7) & 0x7FFFF) * 16
        if length < 16 or pos + length > len(data):
            break
        out.append((pos, data[pos:pos + 4], ctype, length))
        pos += length
    return out, pos


def motion_path(n):
    folder, file = divmod(n, 1000)
    if file > 127:
        folder, file = folder + 1, file - 128
    return folder, file


def decode_mesh(c, texture_names=()):
    """c: the whole chunk; texture_names: the slot's textures read before it.
    Returns a dict; raises AssertionError on out-of-chunk data."""
    flags, kind = c[18], c[19]
    mirror = u16(c, 20)
    offs = [16 + 2 * u32(c, o) for o in (22, 28, 34, 40, 46)]
    cmd, table_off, counts_off, words_off, verts_off = offs
    has_table = bool(flags & 0x80)
    normals = (flags & 0x7F) == 0
    assert counts_off + 4 <= len(c)
    ns, nb = u16(c, counts_off), u16(c, counts_off + 2)
    assert words_off + 4 * (ns + nb) <= len(c)
    vs = 24 if normals else 12
    vb = 56 if normals else 32
    assert verts_off + vs * ns + vb * nb <= len(c)
    words = [(u16(c, words_off + 4 * k), u16(c, words_off + 4 * k + 2)) for k in range(ns + nb)]

    def decode_word(w):
        return w & 0x7F, (w >> 7) & 0x7F, w >> 14
    table = None
    if has_table:
        n_used = 1 + max(max(decode_word(w)[0], decode_word(w)[1]) for pair in words for w in pair) if words else 0
        assert table_off + 2 * n_used <= len(c)
        table = [u16(c, table_off + 2 * i) for i in range(n_used)]

    def bone(w):
        b, m, a = decode_word(w)
        return (table[b], table[m], a) if has_table else (b, m, a)
    singles = []
    for k in range(ns):
        o = verts_off + vs * k
        singles.append(dict(pos=struct.unpack_from("<3f", c, o),
                            normal=struct.unpack_from("<3f", c, o + 12) if normals else (0, 0, 0),
                            bone=bone(words[k][0])))
    blends = []
    for k in range(nb):
        o = verts_off + vs * ns + vb * k
        x1, x2, y1, y2, z1, z2, w1, w2 = struct.unpack_from("<8f", c, o)
        blends.append(dict(p1=(x1, y1, z1), p2=(x2, y2, z2), w=(w1, w2),
                           bone1=bone(words[ns + k][0]), bone2=bone(words[ns + k][1])))
    parts = []
    tex_names = []
    material = (0, 0.0)
    tex_index = 0
    names = list(texture_names)
    p = cmd
    while p + 4 <= len(c):
        code, n = u16(c, p), u16(c, p + 2)
        if code == 0xFFFF:
            break
        if code & 0x80F0 == 0x8010:
            assert p + 46 <= len(c)
            material = (c[p + 2 + 13], f32(c, p + 2 + 40))
            p += 46
        elif code & 0x80F0 == 0x8000:
            assert p + 18 <= len(c)
            tex_names.append(bytes(c[p + 2:p + 18]))
            if tex_names[-1] in names:
                tex_index = names.index(tex_names[-1])
            p += 18
        elif code == 0x0054:
            assert p + 4 + 30 * n <= len(c)
            tris = [struct.unpack_from("<3H6f", c, p + 4 + 30 * t) for t in range(n)]
            parts.append(dict(kind="list", material=material, texture=tex_names[-1] if tex_names else None,
                              indices=[i for t in tris for i in t[:3]], triangles=n, texIndex=tex_index,
                              uvs=[t[3 + 2 * k:5 + 2 * k] for t in tris for k in range(3)]))
            p += 4 + 30 * n
        elif code == 0x5453:
            body = 30 + 10 * (n - 1) if n else 30
            assert p + 4 + body <= len(c)
            first = struct.unpack_from("<3H6f", c, p + 4)
            idx = list(first[:3])
            uvs = [first[3:5], first[5:7], first[7:9]]
            for k in range(max(n - 1, 0)):
                i, uu, vv = struct.unpack_from("<H2f", c, p + 34 + 10 * k)
                idx.append(i)
                uvs.append((uu, vv))
            parts.append(dict(kind="strip", material=material, texture=tex_names[-1] if tex_names else None,
                              indices=idx, triangles=n, uvs=uvs, texIndex=tex_index))
            p += 4 + body
        elif code == 0x4353:
            p += 4 + 8 + 20 * n
        elif code == 0x0043:
            p += 4 + 10 * n
        else:
            raise AssertionError("unknown mesh command 0x%04X" % code)
    else:
        raise AssertionError("command list without end")
    return dict(flags=flags, kind=kind, mirror=mirror, normals=normals, table=table, ns=ns, nb=nb,
                singles=singles, blends=blends, parts=parts, textures=tex_names)


def decode_skeleton(c):
    n = u16(c, 18)
    assert 20 + 30 * n <= len(c)
    bones = []
    for k in range(n):
        o = 20 + 30 * k
        bones.append(dict(parent=c[o], quat=struct.unpack_from("<4f", c, o + 2),
                          trans=struct.unpack_from("<3f", c, o + 18)))
    return bones


def decode_texture(c):
    w, h = u32(c, 37), u32(c, 41)
    fmt = u32(c, 73)
    name = bytes(c[17:33])
    if fmt == 0x44585431:
        need = 85 + (w // 4) * (h // 4) * 8
        kind = "dxt1"
    elif fmt == 0x44585433:
        need = 85 + (w // 4) * (h // 4) * 16
        kind = "dxt3"
    else:
        need = 1097 + w * h
        kind = "pal"
    return dict(name=name, width=w, height=h, format=kind, needed=need)


def decode_motion(c):
    tracks, frames = u16(c, 18), u16(c, 20)
    speed = f32(c, 22)
    assert 26 + 84 * tracks <= len(c)
    floats = (len(c) - 26) // 4
    recs = []
    for t in range(tracks):
        o = 26 + 84 * t
        w = struct.unpack_from("<I4i4f3i3f3i3f", c, o)
        idx = [w[1], w[2], w[3], w[4], w[9], w[10], w[11], w[15], w[16], w[17]]
        for i in idx:
            assert i >= 0 and (i == 0 or i + frames <= floats), "value index %d outside the chunk" % i
        recs.append(dict(bone=w[0] & 0xFFFF, indices=idx))
    return dict(tracks=tracks, frames=frames, speed=speed, records=recs)


def quat_mat(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)],
            [2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)],
            [2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)]]


def bind_pose(bones):
    """World (rotation, origin) per bone, chained as the skeleton finisher does."""
    world = []
    for i, b in enumerate(bones):
        r = quat_mat(b["quat"])
        t = b["trans"]
        if b["parent"] != 0:
            pr, pt = world[b["parent"]]
            r = [[sum(r[i2][k] * pr[k][j] for k in range(3)) for j in range(3)] for i2 in range(3)]
            t = tuple(sum(t[k] * pr[k][j] for k in range(3)) + pt[j] for j in range(3))
        world.append((r, t))
    return world


def transform(pos, w, m):
    r, t = m
    return tuple(sum(pos[k] * r[k][j] for k in range(3)) + w * t[j] for j in range(3))


def center_offset_y(bones):
    """Half the height of the bind pose, chaining only bones whose parent is not 0."""
    world = []
    for b in bones:
        r = quat_mat(b["quat"])
        t = b["trans"]
        if b["parent"] != 0 and b["parent"] < len(world):
            pr, pt = world[b["parent"]]
            r = [[sum(r[i][k] * pr[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
            t = tuple(sum(t[k] * pr[k][j] for k in range(3)) + pt[j] for j in range(3))
        world.append((r, t))
    ys = [t[1] for _, t in world]
    return (max(ys + [-1000.0]) - min(ys + [1000.0])) / 2.0


def summarize(data, slot):
    """What a DAT puts into a part slot (0 race/NPC, 1..9 parts) by the loading rules."""
    found, _ = walk(data)
    textures = []
    bones = []
    meshes = []
    attrs = {}
    motions = []
    for start, name, ctype, length in found:
        c = data[start:start + length]
        if ctype == 0x20:
            t = decode_texture(c)
            if 16 <= t["width"] <= 4096 and 16 <= t["height"] <= 4096:
                textures.append(t)
        elif ctype == 0x29 and slot == 0:
            bones += decode_skeleton(c)
        elif ctype == 0x2A:
            m = decode_mesh(c, [t["name"] for t in textures])
            parts = [dict(kind=p["kind"], triangles=p["triangles"], hideClass=p["material"][0],
                          specular=1 if p["material"][1] != 0 else 0, texIndex=p["texIndex"]) for p in m["parts"]]
            meshes.append(dict(kind=m["kind"], mirror=1 if m["mirror"] else 0, normals=m["normals"],
                               boneTable=m["table"] is not None, singles=m["ns"], blends=m["nb"], parts=parts))
        elif ctype == 0x45 and length >= 26:
            if slot == 7:
                attrs.update(mainWeaponType=c[19], mainWeaponType2=c[22])
            elif slot == 8:
                attrs.update(subWeaponFlag=c[21], subWeaponType=c[19])
            elif slot == 3:
                attrs.update(bodyVariant=c[25])
        elif ctype == 0x2B:
            mo = decode_motion(c)
            motions.append(dict(name=bytes(name).decode("ascii"), tracks=mo["tracks"], frames=mo["frames"],
                                speed=mo["speed"]))
    out = dict(textures=[dict(name=t["name"].decode("ascii").rstrip(), width=t["width"], height=t["height"],
                              format=t["format"]) for t in textures],
               meshes=meshes, attributes=attrs, motions=motions)
    if slot == 0:
        out["bones"] = len(bones)
        out["centerOffsetY"] = round(center_offset_y(bones), 6)
    return out
