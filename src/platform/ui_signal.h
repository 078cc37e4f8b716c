#pragma once
// A list of handlers called together: button clicks, value changes, stick
// notifications. A handler may belong to a scene object; it is then skipped
// from the moment that object is destroyed, so a forgotten unsubscribe can
// never call into a dead component.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace rl::ui {

template <class... A>
class Signal {
 public:
  using Handler = std::function<void(A...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  /// Adds a handler owned by `owner` (may be null); returns an id for RemoveId.
  int Add(const Object* owner, Handler handler) {
    auto e = std::make_unique<Entry>();
    if (owner) e->owner = owner->lifeToken();
    e->owned = owner != nullptr;
    e->handler = std::move(handler);
    e->id = ++nextId_;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  /// Adds a handler that belongs to no object.
  int Add(Handler handler) { return Add(nullptr, std::move(handler)); }

  /// Removes every handler of this owner (components call it in OnDisable).
  void Remove(const Object* owner) {
    if (!owner) return;
    for (auto& e : entries_)
      if (e->owned && e->owner.get() == owner->lifeToken().get()) e->removed = true;
    Compact();
  }
  void RemoveId(int id) {
    for (auto& e : entries_)
      if (e->id == id) e->removed = true;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    Compact();
  }

  /// Calls every live handler in the order added. Handlers added during the
  /// call run from the next call on; handlers removed during it are skipped.
  void Invoke(A... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = entries_[i].get();  // entries never move while depth_ > 0
      if (e->removed || (e->owned && !e->owner->target)) continue;
      e->handler(args...);
    }
    --depth_;
    Compact();
  }

  /// Live handlers (owners not destroyed, not removed).
  int count() const {
    int n = 0;
    for (auto& e : entries_)
      if (!e->removed && (!e->owned || e->owner->target)) ++n;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> owner;
    bool owned = false;
    bool removed = false;
    Handler handler;
    int id = 0;
  };

  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
      return e->removed || (e->owned && !e->owner->target);
    });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int nextId_ = 0;
  int depth_ = 0;
};

}  // namespace rl::ui
