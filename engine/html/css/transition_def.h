// The transitions a computed style declares: one entry per animated property, filled from the
// items of "transition", and the raw values of its four longhand properties.
#pragma once

#include <cstdint>

#include "html/css/easing.h"
#include "tool/containers/dictionary.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace html {

class style;

// One parsed transition item: the property it names, then the forward and backward timing.
// Durations and delays are milliseconds, unset_time when not given.
struct transition_item {
  static constexpr int32_t unset_time = -1;
  uint32_t property_id = 0;
  ease::easing forward_easing;
  int32_t forward_duration = unset_time, forward_delay = unset_time;
  ease::easing backward_easing;
  int32_t backward_duration = unset_time, backward_delay = unset_time;

  bool operator==(const transition_item&) const = default;
  // No easing, duration or delay in either direction.
  bool sets_nothing() const;
};

class transition_def : public tool::resource {
public:
  // The shared definition of "transition: none": no entries, undefined values.
  static transition_def* none();

  tool::chars get_type_name() const override { return tool::chars("html.transition_def"); }

  // The index of the property's entry; with create, a fresh entry is appended when absent;
  // -1 otherwise.
  int64_t entry_for(uint32_t property_id, bool create);
  const transition_item* find(uint32_t property_id) const;

  // ---- Whether a change transitions (paint/css_transition.cpp) ----
  // True when a property of an entry differs between the two styles; "display" and
  // "visibility" never count.
  bool differs(const style& old_style, const style& new_style) const;

  tool::dictionary<uint32_t, transition_item> entries;
  tool::value delay, duration, property, timing;
};

// Calls back with every property a transition naming property_id animates, in table order;
// true when the id was a shorthand, false when the callback got the id itself.
bool expand_transition_property(uint32_t property_id, tool::function_ref<void(uint32_t)> callback);

}  // namespace html
