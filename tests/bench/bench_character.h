// The character the benchmarks share: 60 bones, ten slots of one mesh in four parts, 20,000
// vertices (a third of them two-bone), 40,000 triangles, 120,000 corners, a 60-track motion.
#pragma once

#include <cmath>
#include <cstdint>

#include "../unit/model_fixtures.h"
#include "model/character_model.h"

namespace benchchar {

const int kBones = 60;
const int kSlots = 10;
// Must leave bit 15 of a vertex index free, because the corners below use it as a flag.
const int kVerticesPerSlot = 2000;
const int kTrianglesPerSlot = 2 * kVerticesPerSlot;
const int kFrames = 50;

struct Character {
  // Declared before model, so it is constructed first and destroyed last; the model is given its
  // address.
  modeltest::FakeHost host;
  CCHARACTER_MODEL model;
  size_t renderVertices = 0;

  Character() {
    model.Initialize(&host);
    for (int b = 0; b < kBones; ++b) {
      CBONE bone;
      // A binary tree: bones 1 and 2 hang from bone 0, bone 59 from bone 29. A parent's index is
      // below its child's, and the root names itself.
      bone.parent = uint16_t(b == 0 ? 0 : (b - 1) / 2);
      // Sine and cosine of the same half angle give a unit quaternion, here a turn of 0.1 * b
      // radians about Y.
      D3DXQUATERNION q(0.0f, std::sin(0.05f * b), 0.0f, std::cos(0.05f * b));
      D3DXMATRIX r, t;
      D3DXMatrixRotationQuaternion(&r, &q);
      D3DXMatrixTranslation(&t, 0.01f * b, 0.1f, 0.0f);
      D3DXMatrixMultiply(&bone.localMatrix, &r, &t);
      bone.worldMatrix = bone.localMatrix;
      model.AddBone(bone);
    }
    model.FinishSkeleton();

    // A fixed seed gives the same mesh on each run, so timings stay comparable; the unsigned
    // arithmetic wraps by definition.
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    const uint8_t material[44] = {};
    // Integer division gives 1333 single vertices, and the remaining 667 become blended ones.
    const int singles = kVerticesPerSlot * 2 / 3;
    const int blends = kVerticesPerSlot - singles;
    for (int s = 0; s < kSlots; ++s) {
      CMESH mesh;
      mesh.singleVertices.resize(singles);
      for (CVERTEX_SINGLE& v : mesh.singleVertices) {
        v.position = D3DXVECTOR3(float(next() % 100) / 100, float(next() % 100) / 100, 0.1f);
        v.normal = D3DXVECTOR3(0, 0, 1);
        v.bone = uint16_t(next() % kBones);
        v.mirrorBone = v.bone;
        v.mirrorAxis = 1;
      }
      mesh.blendVertices.resize(blends);
      for (CVERTEX_BLEND& v : mesh.blendVertices) {
        // The w components of the two positions add up to 1.
        v.position1 = D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.4f);
        v.position2 = D3DXVECTOR4(0.3f, 0.2f, 0.1f, 0.6f);
        v.normal1 = D3DXVECTOR3(0, 1, 0);
        v.normal2 = D3DXVECTOR3(1, 0, 0);
        v.bone1 = uint16_t(next() % kBones);
        v.bone2 = uint16_t(next() % kBones);
        v.mirrorBone1 = v.bone1;
        v.mirrorBone2 = v.bone2;
        v.mirrorAxis1 = v.mirrorAxis2 = 1;
      }
      // Four parts per slot.
      for (int p = 0; p < 4; ++p) {
        CMESH_PART part(0, material);
        part.triangles.resize(kTrianglesPerSlot / 4);
        for (CTRIANGLE& t : part.triangles)
          for (int k = 0; k < 3; ++k) {
            const uint32_t i = next() % kVerticesPerSlot;
            // Bit 15 marks an index into blendVertices, counted from 0 there: 1332 stays 1332,
            // 1333 becomes 0x8000 and 1999 becomes 0x829A.
            t.indices[k] = uint16_t(i < uint32_t(singles) ? i : ((i - singles) | 0x8000));
            t.uv[k][0] = t.uv[k][1] = 0.5f;
          }
        mesh.parts.push_back(std::move(part));
      }
      model.slots[s].meshes.push_back(std::move(mesh));
      // Runs after the move, since it works on the slot that now holds the mesh.
      model.slots[s].IndexCorners();
      renderVertices += 3 * kTrianglesPerSlot;
    }

    // Keys lie frame by frame, one per bone: bone 5 of frame 2 is key 2 * 60 + 5 = 125.
    // tracksPerFrame must match this stride.
    model.keys.resize(size_t(kBones) * kFrames);
    for (int f = 0; f < kFrames; ++f)
      for (int b = 0; b < kBones; ++b) {
        CMOTION_KEY& k = model.keys[size_t(f) * kBones + b];
        k.bone = uint16_t(b);
        k.rotation = D3DXQUATERNION(std::sin(0.01f * f), 0, 0, std::cos(0.01f * f));
        k.translation = D3DXVECTOR3(0, 0.001f * f, 0);
        k.scale = D3DXVECTOR3(1, 1, 1);
      }
    model.tracksPerFrame = kBones;
    model.frameCount = kFrames;
    model.motionSpeed = 1.0f;
    // A fractional frame, so the pose falls between the keys of frames 3 and 4.
    model.currentFrame = 3.4f;
  }
};

}  // namespace benchchar
