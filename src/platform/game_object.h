#pragma once
// Scene objects and their transforms.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace rl {

class World;

/// Placement of an object: local position, rotation and scale under an optional parent.
class Transform {
 public:
  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  /// The direct or indirect child with this name ("a/b" walks down by names), or null.
  Transform* Find(std::string_view path) const;
  Transform* root();

  /// Re-parents; with keepWorld the world placement stays as it was.
  void SetParent(Transform* parent, bool keepWorld = true);
  /// Detaches from the parent keeping the world placement.
  void DetachFromParent() { SetParent(nullptr, true); }
  /// Moves to the end of its parent's children: an interface element is then drawn, and hit,
  /// over its siblings. Not to be called while the pointer is being routed.
  void SetAsLastSibling();

  glm::vec3 localPosition = {0, 0, 0};
  glm::quat localRotation = {1, 0, 0, 0};
  glm::vec3 localScale = {1, 1, 1};

  glm::mat4 localToWorld() const;
  glm::vec3 position() const;
  void set_position(const glm::vec3& p);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& q);
  /// Euler angles in degrees (pitch x, yaw y, roll z), as an editor shows them.
  glm::vec3 eulerAngles() const;
  void set_eulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  /// World axes: forward is +Z, right +X, up +Y of the object.
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  /// Turns so that forward points at the target, with the given up direction.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void Rotate(const glm::vec3& eulerDegrees);
  void Translate(const glm::vec3& delta);
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

/// A named scene object with a tag, a layer, a transform and components.
class GameObject : public Object {
 public:
  /// Creates an object in the scene being built, or in the active scene.
  static GameObject* Create(std::string_view name = "GameObject");
  /// The first active object with this name ("a/b/c" for a path from a root), or null.
  static GameObject* Find(std::string_view name);
  static GameObject* FindFirstWithTag(std::string_view tag);
  static std::vector<GameObject*> FindAllWithTag(std::string_view tag);
  /// Destruction takes effect at the end of the frame (or after `delay` seconds of game time).
  static void Destroy(Object* target, double delay = 0.0);
  /// Destruction at once; never call it from inside another object's hook loop for that object.
  static void DestroyNow(Object* target);
  /// Keeps the object (a root) alive across scene loads.
  static void KeepAcrossSceneLoads(GameObject* obj);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool HasTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  /// The object's own switch (SetActive); shownInScene is true only while every parent's
  /// switch is on too (and its scene is not still being built in the background).
  bool activeSelf() const { return activeSelf_; }
  bool shownInScene() const;
  void SetActive(bool on);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  /// Path from the scene root, names joined by "/".
  std::string path() const;
  int sceneHandle() const { return scene_; }
  bool survivesSceneLoads() const { return survivesSceneLoads_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
  }
  /// Adds a component by its described type (the type must be creatable).
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the named operation on every component that has it.
  void CallOnComponents(std::string_view operation, const std::vector<Value>& args = {});

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World* world, std::string name);
  void Attach(std::unique_ptr<Component> c, const TypeInfo& type);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool survivesSceneLoads_ = false;
  bool destroyPending_ = false;
  int scene_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !shownInScene()) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (Transform* child : transform_.children())
    if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !shownInScene()) return out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    auto more = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

/// The first component of type T on an active object of the loaded scenes, or null.
template <class T>
T* FindFirst();

namespace detail {
std::vector<GameObject*> AllLiveObjects();
/// A number that changes whenever AllLiveObjects() may leave out or take in objects other than
/// by their components: a background scene hidden or shown, an object moved to another parent
/// or kept across loads while one is hidden, or another world made current. With a type's
/// census (TypeInfo::census) it lets a search over every object keep its findings until then.
std::uint64_t ObjectSetVersion();
void NoteObjectSetChange();
GameObject* FindByPath(std::string_view path);
/// The path that names exactly this object (twins get "#2", a "/" in a name is escaped).
std::string UniquePathOf(const GameObject* go);
}  // namespace detail

template <class T>
T* FindFirst() {
  for (GameObject* go : detail::AllLiveObjects())
    if (go->shownInScene())
      if (auto* c = go->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
struct ValueKindName<Ref<T>> {
  static std::string Get() { return "ref"; }
};

/// References travel as the referenced object's path (null when absent).
template <class T>
struct ValueTraits<Ref<T>> {
  static Value To(const Ref<T>& r) {
    T* t = r.get();
    if (!t) return Value();
    if constexpr (std::is_same_v<T, GameObject>)
      return Value(detail::UniquePathOf(t));
    else
      return Value(detail::UniquePathOf(t->gameObject()));
  }
  static bool From(const Value& v, Ref<T>& out) {
    if (v.isNull()) {
      out.reset();
      return true;
    }
    if (!v.isString()) return false;
    GameObject* go = detail::FindByPath(v.asString());
    if (!go) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<T>(go);
    } else {
      T* c = go->GetComponent<T>();
      if (!c) return false;
      out = Ref<T>(c);
    }
    return true;
  }
};

}  // namespace rl
