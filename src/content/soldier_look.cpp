#include "content/soldier_look.h"

#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/game_object.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

namespace {

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
glm::vec4 Shade(const glm::vec4& c, float k) { return glm::vec4(glm::vec3(c) * k, c.a); }

// Where DressSoldier files what it adds, for the soldier's level of detail.
std::vector<Ref<MeshRenderer>>* g_detailList = nullptr;

GameObject* FindBone(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (Transform* child : root->transform()->children())
    if (GameObject* found = FindBone(child->gameObject(), name)) return found;
  return nullptr;
}

/// A mesh on a bone: a child object named "<bone>Detail" so the figure's own parts keep
/// their names.
MeshRenderer* Detail(GameObject* bone, MeshKind mesh, const glm::vec4& color, const glm::vec3& at,
                     const glm::vec3& size, const glm::vec3& euler = glm::vec3(0.0f),
                     bool unlit = false) {
  if (!bone) return nullptr;
  GameObject* go = GameObject::Create(bone->name() + "Detail");
  go->transform()->SetParent(bone->transform(), false);
  go->transform()->localPosition = at;
  go->transform()->localRotation = glm::quat(glm::radians(euler));
  go->transform()->localScale = size;
  auto* r = go->AddComponent<MeshRenderer>();
  if (g_detailList) g_detailList->emplace_back(r);
  r->mesh = mesh;
  r->material.color = color;
  r->material.specular = 0.0f;
  if (unlit) {
    r->material.unlit = true;
    r->material.emissive = 1.0f;
  }
  return r;
}

void Recolour(GameObject* root, std::string_view meshName, const glm::vec4& color) {
  if (GameObject* mesh = FindBone(root, meshName))
    if (auto* r = mesh->GetComponent<MeshRenderer>()) r->material.color = color;
}

}  // namespace

SoldierKind WaveSoldierKind(size_t index) {
  return index == 1       ? SoldierKind::Leader
         : index % 4 == 3 ? SoldierKind::Heavy
                          : SoldierKind::Rifleman;
}

bool SoldierKindByName(std::string_view name, SoldierKind& kind) {
  if (name == "rifleman") return kind = SoldierKind::Rifleman, true;
  if (name == "leader") return kind = SoldierKind::Leader, true;
  if (name == "heavy") return kind = SoldierKind::Heavy, true;
  return false;
}

FigureLook SoldierUniform(std::string_view variation, SoldierKind kind) {
  FigureLook l;
  if (variation == "snowy") {  // dark grey-blue, darkest thing on the snow
    l.shirt = Rgb(0.22f, 0.25f, 0.31f);
    l.trousers = Rgb(0.19f, 0.21f, 0.26f);
    l.gear = Rgb(0.15f, 0.17f, 0.2f);
  } else if (variation == "storm_Desert") {  // tan desert
    l.shirt = Rgb(0.62f, 0.52f, 0.36f);
    l.trousers = Rgb(0.55f, 0.46f, 0.32f);
    l.gear = Rgb(0.42f, 0.36f, 0.25f);
  } else if (variation == "wind_WithRockyArea") {  // grey-brown
    l.shirt = Rgb(0.42f, 0.38f, 0.33f);
    l.trousers = Rgb(0.36f, 0.33f, 0.29f);
    l.gear = Rgb(0.27f, 0.25f, 0.22f);
  } else {  // olive woodland
    l.shirt = Rgb(0.31f, 0.35f, 0.21f);
    l.trousers = Rgb(0.27f, 0.29f, 0.19f);
    l.gear = Rgb(0.2f, 0.23f, 0.15f);
  }
  l.boots = Rgb(0.1f, 0.09f, 0.08f);
  l.weapon = Rgb(0.12f, 0.12f, 0.13f);
  switch (kind) {
    case SoldierKind::Rifleman:
      break;
    case SoldierKind::Leader:  // a darker tunic and a red-brown beret
      l.shirt = Shade(l.shirt, 0.75f);
      l.gear = Rgb(0.45f, 0.14f, 0.1f);
      break;
    case SoldierKind::Heavy:  // black armour over the uniform
      l.gear = Rgb(0.1f, 0.1f, 0.11f);
      l.trousers = Shade(l.trousers, 0.85f);
      break;
  }
  return l;
}

void DressSoldier(GameObject* root, const FigureLook& look, SoldierKind kind) {
  auto* lod = root ? root->AddComponent<SoldierDetailLod>() : nullptr;
  std::vector<Ref<MeshRenderer>> scratch;
  g_detailList = lod ? &lod->face : &scratch;
  GameObject* head = FindBone(root, "Head");
  GameObject* helmet = FindBone(root, "Helmet");
  GameObject* chest = FindBone(root, "Chest");
  GameObject* hips = FindBone(root, "Hips");
  const glm::vec4 dark = Rgb(0.05f, 0.05f, 0.05f), pouch = Shade(look.gear, 0.8f);
  const glm::vec4 skinShade = Shade(look.skin, 0.78f);

  // The face: the eyes under the brow in shadow, and the nose. Few parts: every one is paid
  // for on every soldier in view.
  Detail(head, MeshKind::Box, Shade(look.skin, 0.35f), {0.0f, 0.145f, 0.117f},
         {0.14f, 0.03f, 0.012f});
  for (float x : {-0.045f, 0.045f})
    Detail(head, MeshKind::Box, Rgb(0.85f, 0.83f, 0.8f), {x, 0.14f, 0.12f},
           {0.028f, 0.014f, 0.01f});
  Detail(head, MeshKind::Box, skinShade, {0.0f, 0.105f, 0.125f}, {0.035f, 0.055f, 0.03f});
  g_detailList = lod ? &lod->gear : &scratch;
  if (kind == SoldierKind::Leader) {
    // A beret in place of the helmet.
    if (helmet) helmet->SetActive(false);
    Detail(head, MeshKind::Sphere, look.gear, {-0.02f, 0.235f, -0.005f}, {0.25f, 0.07f, 0.25f},
           {0, 0, 8});
  } else if (helmet) {
    Detail(helmet, MeshKind::Cylinder, Shade(look.gear, 0.85f), {0, -0.04f, 0},
           {0.29f, 0.008f, 0.31f});
  }
  if (kind == SoldierKind::Heavy) {
    // A balaclava over the lower face, and a bigger helmet with a pale visor band across it.
    Detail(head, MeshKind::Box, Rgb(0.12f, 0.12f, 0.12f), {0.0f, 0.075f, 0.06f},
           {0.205f, 0.07f, 0.13f});
    if (GameObject* shell = FindBone(root, "HelmetMesh"))
      shell->transform()->localScale *= glm::vec3(1.15f, 1.2f, 1.12f);
    Detail(helmet, MeshKind::Box, Rgb(0.62f, 0.66f, 0.68f), {0.0f, -0.01f, 0.14f},
           {0.24f, 0.045f, 0.04f});
  }
  if (kind == SoldierKind::Leader) {
    // Pale shoulder boards, which catch the light at a distance.
    for (const char* arm : {"LeftUpperArm", "RightUpperArm"})
      Detail(FindBone(root, arm), MeshKind::Box, Rgb(0.8f, 0.68f, 0.36f), {0.0f, 0.005f, 0.0f},
             {0.12f, 0.025f, 0.13f});
  }

  // Vest pouches and a radio; the belt; gloves.
  for (float x : {-0.09f, 0.09f})
    Detail(chest, MeshKind::Box, pouch, {x, 0.07f, 0.135f}, {0.13f, 0.1f, 0.06f});
  Detail(chest, MeshKind::Box, dark, {-0.12f, 0.2f, -0.15f}, {0.08f, 0.12f, 0.05f});
  if (kind == SoldierKind::Heavy)
    Detail(chest, MeshKind::Box, look.gear, {0.0f, 0.12f, 0.0f}, {0.47f, 0.3f, 0.3f});
  Detail(hips, MeshKind::Box, Shade(look.gear, 0.7f), {0.0f, 0.05f, 0.0f}, {0.36f, 0.05f, 0.22f});
  Recolour(root, "LeftHandMesh", Rgb(0.1f, 0.1f, 0.09f));
  Recolour(root, "RightHandMesh", Rgb(0.1f, 0.1f, 0.09f));

  // The rifle: a receiver with stock, barrel and grip instead of a bare plank.
  if (GameObject* rifle = FindBone(root, "Rifle")) {
    if (GameObject* plank = FindBone(rifle, "RifleMesh")) {
      plank->transform()->localPosition = {0.0f, 0.0f, 0.36f};
      plank->transform()->localScale = {0.05f, 0.075f, 0.4f};
    }
    Detail(rifle, MeshKind::Box, look.weapon, {0.0f, -0.015f, 0.06f}, {0.045f, 0.1f, 0.22f});
    Detail(rifle, MeshKind::Cylinder, look.weapon, {0.0f, 0.01f, 0.68f}, {0.025f, 0.12f, 0.025f},
           {90, 0, 0});
    Detail(rifle, MeshKind::Box, look.weapon, {0.0f, -0.07f, 0.2f}, {0.03f, 0.08f, 0.04f},
           {-20, 0, 0});
  }
  g_detailList = nullptr;
}

void SoldierDetailLod::Update() {
  // A few soldiers look each frame, not all of them every frame.
  if ((Time::frameCount() + static_cast<std::int64_t>(instanceId())) % 8 != 0) return;
  const Camera* cam = MainCamera();
  if (!cam) return;
  const float d = glm::distance(cam->transform()->position(), transform()->position());
  const int level = d < faceDistance ? 2 : d < gearDistance ? 1 : 0;
  if (level == shownLevel_) return;
  shownLevel_ = level;
  for (auto& r : face)
    if (MeshRenderer* m = r.get()) m->set_enabled(level >= 2);
  for (auto& r : gear)
    if (MeshRenderer* m = r.get()) m->set_enabled(level >= 1);
}

void SoldierDetailLod::Describe(TypeBuilder<SoldierDetailLod>& t) {
  t.Field("faceDistance", &SoldierDetailLod::faceDistance)
      .Field("gearDistance", &SoldierDetailLod::gearDistance);
}

RL_REGISTER(SoldierDetailLod);

void MarkCompanion(GameObject* root) {
  GameObject* head = FindBone(root, "Head");
  const glm::vec4 green = Rgb(0.3f, 1.0f, 0.35f);
  // A chevron: two bars meeting in a point, floating over the helmet.
  Detail(head, MeshKind::Box, green, {-0.06f, 0.55f, 0.0f}, {0.16f, 0.04f, 0.04f}, {0, 0, -35},
         true);
  Detail(head, MeshKind::Box, green, {0.06f, 0.55f, 0.0f}, {0.16f, 0.04f, 0.04f}, {0, 0, 35}, true);
  // An arm band in the same colour.
  Detail(FindBone(root, "LeftUpperArm"), MeshKind::Cylinder, green, {0.0f, -0.08f, 0.0f},
         {0.115f, 0.03f, 0.115f});
}

}  // namespace rl
