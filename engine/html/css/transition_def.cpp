// Transition definitions: the shared "none", entries by property id, the shorthand expansion
// table and storing a parsed item on a computed style.
#include "html/css/transition_def.h"

#include "html/css/shared_value.h"
#include "html/style/style.h"

namespace html {

namespace {

// A shorthand property id and the ids it stands for, in the order entries are made.
struct transition_shorthand {
  uint32_t id;
  // An initializer_list does not own its elements. These stay valid because the rows are
  // initialised in place at namespace scope; a row filled from a temporary list would dangle.
  std::initializer_list<uint32_t> parts;
};

// Expansion goes one level deep, so parts must not be shorthand ids themselves. A part may appear
// in several rows, as 75 does under 73, 74 and 79.
const transition_shorthand transition_shorthands[] = {
    {7, {9, 17, 6}},
    {37, {34, 35}},
    {45, {44, 43}},
    {52, {57, 58, 59, 60, 239, 55, 54}},
    {56, {57, 58, 59, 60}},
    {62, {63, 64, 65, 66}},
    {67, {68, 69}},
    {73, {75, 77, 81, 83, 85, 87, 90, 92}},
    {74, {75, 77}},
    {79, {75, 81, 85, 90}},
    {80, {81, 83}},
    {84, {85, 87}},
    {89, {90, 92}},
    {93, {77, 83, 87, 92}},
    {94, {95, 96, 97, 98}},
    {102, {103, 104, 105, 106}},
    {128, {125, 127, 124, 126}},
    {141, {142, 143}},
    {145, {156, 157, 150, 151, 152, 153, 154, 155}},
    {146, {150, 151}},
    {147, {152, 153}},
    {148, {154, 155}},
    {149, {156, 157}},
    {160, {161, 162}},
    {192, {197, 198, 199, 200, 240, 195, 194}},
    {196, {197, 198, 199, 200}},
    {202, {203, 204}},
};

}  // namespace

bool transition_item::sets_nothing() const {
  // Unset is -1, so an explicit duration or delay of 0 counts as set. The property id plays no
  // part.
  return !forward_easing.curve && !backward_easing.curve && forward_duration == unset_time &&
         forward_delay == unset_time && backward_duration == unset_time && backward_delay == unset_time;
}

transition_def* transition_def::none() { return shared_value_instance<transition_def>(); }

int64_t transition_def::entry_for(uint32_t property_id, bool create) {
  int64_t index = entries.get_index_value(property_id, create);
  // Stamps the id on a fresh entry, whose property_id would otherwise stay 0; on an existing one
  // it changes nothing.
  if (index >= 0) entries.value_ref(size_t(index)).property_id = property_id;
  return index;
}

const transition_item* transition_def::find(uint32_t property_id) const {
  int64_t index = entries.get_index(property_id);
  // The pointer refers into entries and stays owned by this definition.
  return index < 0 ? nullptr : &entries.value_at(index);
}

bool expand_transition_property(uint32_t property_id, tool::function_ref<void(uint32_t)> callback) {
  for (const transition_shorthand& s : transition_shorthands) {
    if (s.id != property_id) continue;
    for (uint32_t part : s.parts) callback(part);
    return true;
  }
  callback(property_id);
  return false;
}

bool style::add_transition_item(const transition_item& item) {
  if (item.sets_nothing()) return false;
  // The "none" definition is shared, so it is replaced by a new one before anything is written; an
  // existing own definition keeps its earlier entries.
  if (!transition || transition.ptr() == transition_def::none()) transition = new transition_def;
  expand_transition_property(item.property_id, [&](uint32_t id) {
    int64_t index = transition->entry_for(id, true);
    transition_item& entry = transition->entries.value_ref(size_t(index));
    // The whole entry is replaced, not merged: an item for 37 fills entries 34 and 35, and a later
    // item for 34 overwrites only the first, unset times included.
    entry = item;
    // The copy above brought in the item's own id, 37 in that example, so the entry's id is put
    // back.
    entry.property_id = id;
  });
  return true;
}

}  // namespace html
