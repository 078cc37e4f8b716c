#pragma once
// Describing a reference field after its owner was described: the singletons hold references
// to components of later subsystems, whose types are only declared where the singleton is.
// The component that owns the target type describes the field from its own .cpp.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace rl {

/// Adds field `name` (member `member`) to Owner's description, keeping the declaration order
/// that Owner::FieldOrder() lists. Adding a field twice keeps the first. Returns true, so a
/// .cpp can run it at start-up: `static const bool kDescribed = DescribeLateField(...);`.
template <class Owner, class M>
bool DescribeLateField(std::string_view name, M Owner::*member) {
  // The description was made with new and is only handed out as const.
  TypeInfo& info = const_cast<TypeInfo&>(TypeOf<Owner>());
  for (const FieldInfo& f : info.fields)
    if (f.name == name) return true;
  TypeBuilder<Owner>(info).Field(std::string(name), member);
  const auto& order = Owner::FieldOrder();
  auto rank = [&order](const FieldInfo& f) {
    return std::find(order.begin(), order.end(), f.name) - order.begin();
  };
  std::stable_sort(info.fields.begin(), info.fields.end(),
                   [&rank](const FieldInfo& a, const FieldInfo& b) { return rank(a) < rank(b); });
  return true;
}

}  // namespace rl
