#pragma once
// Tools for authoring the game's figures: a table of parts turned into an
// object hierarchy, and a small builder for motion clips.
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/render.h"

namespace rl::figures {

/// Which colour of the look a part wears.
enum class Paint : std::uint8_t { Skin, Shirt, Trousers, Boots, Gear, Weapon, None };

/// One row of a figure's part table. A part with Paint::None is a bare point (no mesh).
struct PartSpec {
  const char* name;
  const char* parent;  ///< "" for the root
  glm::vec3 position;  ///< rest position in the parent bone's space
  Paint paint = Paint::None;
  MeshKind mesh = MeshKind::Box;
  glm::vec3 center{0.0f};     ///< mesh centre in the bone's space
  glm::vec3 size{0.0f};       ///< mesh extent along its own axes, in world units
  glm::vec3 meshEuler{0.0f};  ///< turns the mesh inside its bone (a capsule lying along Z)
  glm::vec3 boneEuler{0.0f};  ///< the bone's rest rotation
};

/// Creates the root, every part in table order (parents first) and their meshes.
FigureBuild BuildParts(const std::string& rootName, Transform* parent,
                       const std::vector<PartSpec>& parts, const FigureLook& look);

/// A rotation key with pitch only.
struct PitchKey {
  float time;
  float pitch;
};

/// Writes a clip joint by joint. A later call for a joint replaces that joint's earlier
/// rotation (or offset) keys, so a clip can start from a shared pose and change a few joints.
class ClipBuilder {
 public:
  ClipBuilder(std::string name, float length, bool loop);

  ClipBuilder& Rot(const std::string& joint, std::initializer_list<RotationKey> keys);
  ClipBuilder& Pitch(const std::string& joint, std::initializer_list<PitchKey> keys);
  /// Cycle keys (times in 0..1, no closing key) moved later by `phase` of the cycle: the
  /// right leg of a walk is the left leg half a cycle on.
  ClipBuilder& PitchCycle(const std::string& joint, std::initializer_list<PitchKey> keys,
                          float phase);
  ClipBuilder& RotCycle(const std::string& joint, std::initializer_list<RotationKey> keys,
                        float phase);
  ClipBuilder& Hold(const std::string& joint, glm::vec3 euler);
  ClipBuilder& Move(const std::string& joint, std::initializer_list<OffsetKey> keys);
  ClipBuilder& RotKeys(const std::string& joint, std::vector<RotationKey> keys);
  ClipBuilder& MoveKeys(const std::string& joint, std::vector<OffsetKey> keys);

  MotionClipDesc Done() const { return clip_; }

 private:
  JointTrack& Track(const std::string& joint);
  MotionClipDesc clip_;
};

/// A copy of a clip under another name (the same motion answering to two names).
MotionClipDesc Renamed(MotionClipDesc clip, std::string name);

}  // namespace rl::figures
