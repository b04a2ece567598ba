// The hot-key part of a view: the system-wide key combinations registered for its window, by
// the ids this part issues, each with the registration the window layer returned.
#pragma once

#include <cstdint>

#include "tool/containers/hash_table.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace html {

template <class V>
class hotkeys {
public:
  class hotkey : public tool::resource {
  public:
    uint32_t id = 0;
    // What the window layer answered (the id on success, 0 when refused).
    uint32_t registration = 0;
    int32_t key_code = 0;
    uint32_t modifiers = 0;
    tool::value callback;
  };

  // What a hot key's function answered: nothing to call, called, or exactly false, which ends
  // the hot key.
  enum class hotkey_answer { not_handled, handled, ended };

  virtual ~hotkeys() = default;
  // A registered combination was pressed: the script view calls its function.
  virtual hotkey_answer on_hotkey(hotkey&) { return hotkey_answer::not_handled; }

  // The combination of the id was pressed; true when handled. A hot key whose function answered
  // false leaves the table and its system registration goes too, so the combination is free.
  bool deliver_hotkey(uint32_t id) {
    tool::handle<hotkey> k = find_hotkey(id);
    if (!k) return false;
    hotkey_answer answer = on_hotkey(*k);
    if (answer == hotkey_answer::ended) {
      remove_hotkey(id);
      static_cast<V*>(this)->unregister_hotkey(k->registration);
    }
    return answer != hotkey_answer::not_handled;
  }

  // Records a new hot key under the next id (the first is 1) and answers it.
  tool::handle<hotkey> add_hotkey(int32_t key_code, uint32_t modifiers, const tool::value& callback) {
    tool::handle<hotkey> k(new hotkey());
    k->id = ++last_hotkey_id;
    k->key_code = key_code;
    k->modifiers = modifiers;
    k->callback = callback;
    hotkey_table(k->id) = k;
    return k;
  }
  tool::handle<hotkey> find_hotkey(uint32_t id) const {
    tool::handle<hotkey> k;
    hotkey_table.find(id, k);
    return k;
  }
  bool remove_hotkey(uint32_t id) { return hotkey_table.remove(id); }

  uint32_t last_hotkey_id = 0;
  tool::hash_table<uint32_t, tool::handle<hotkey>> hotkey_table;
};

}  // namespace html
