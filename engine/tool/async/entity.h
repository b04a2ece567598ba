// The base of the objects that live on a thread's event loop (connections, timers): each is
// linked into its dispatcher's list, which holds one reference on it until the dispatcher
// finds it finished and reaps it.
#pragma once

#include "tool/async/l2elem.h"
#include "tool/resource.h"
#include "tool/weak.h"

struct uv_loop_s;

namespace tool::async {

class dispatch;

class entity : public virtual resource, public l2elem<entity>, public weakable {
public:
  // Links the entity at the front of the dispatcher's list; a null dispatcher links nothing.
  explicit entity(dispatch* dispatcher);
  ~entity() override;
  entity(const entity&) = delete;
  entity& operator=(const entity&) = delete;

  // Winds the entity down: closes its handles, cancels its requests.
  virtual void shutdown() = 0;
  // True while work is in progress.
  virtual bool is_alive() = 0;
  // True once the entity has completed and may leave the dispatcher's list.
  virtual bool is_finished() = 0;
  // True when something besides the dispatcher's list holds the entity.
  virtual bool is_shared() { return get_ref_count() > 1; }

  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  chars get_type_name() const override { return "tool.entity"; }

  // The dispatcher, or null once it has shut down.
  dispatch* get_dispatcher() const;
  // The loop of the dispatcher (null without one). Wakes the user-interface thread first so
  // that its pump soon services whatever the caller starts on the loop.
  uv_loop_s* loop();

protected:
  // Links a reaped entity back into its dispatcher's list (with the list's reference) when
  // it starts new work, so that the list keeps it alive until that work has finished.
  void enlist();

private:
  weak_handle<dispatch> dispatcher_;  // no reference: the dispatcher outlives its listed entities
};

// The list head owned by a dispatcher; it links into nothing.
class root_entity final : public entity {
public:
  root_entity() : entity(nullptr) {}
  void shutdown() override {}
  bool is_alive() override { return false; }
  bool is_finished() override { return true; }
};

}  // namespace tool::async
