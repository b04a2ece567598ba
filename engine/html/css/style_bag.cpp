// The style bag's definitions (constants and mixins found up the parent chain, style sets
// and keyframes in the bag itself), its clearing, and the record through which scripts see a
// bag.
#include "html/css/style_bag.h"

#include "api/atom_intern.h"
#include "api/passport.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_def.h"
#include "html/style/style.h"
#include "tool/text/string_convert.h"

namespace html {

style_bag::style_bag(style_bag* parent)
    : style_pool_(128), style_sets_(32), parent_(parent), constants_(32), mixins_(32), keyframes_(32),
      selector_attributes_(32) {}

style_bag::~style_bag() { clear(); }

style_bag* style_bag::find_set(tool::chars name) const {
  int64_t i = style_sets_.get_index(name);
  return i < 0 ? nullptr : style_sets_.value_at(i).ptr();
}

// The first definition of the name up the parent chain, so a nested bag overrides its parents.
const style_bag::const_def* style_bag::find_const_def(tool::wchars name) const {
  for (const style_bag* bag = this; bag; bag = bag->get_parent()) {
    int64_t i = bag->constants_.get_index(name);
    if (i >= 0 && bag->constants_.value_at(i)) return bag->constants_.value_at(i).ptr();
  }
  return nullptr;
}

tool::value style_bag::find_constant(tool::chars name) const {
  tool::ustring wide;
  tool::ansi_to_wide(wide, tool::bytes(reinterpret_cast<const uint8_t*>(name.start), name.length));
  const const_def* def = find_const_def(wide);
  return def ? def->value : tool::value();
}

bool style_bag::resolve(tool::wchars name, tool::value& out) {
  tool::string narrow;
  tool::wide_to_ansi(narrow, name);
  out = find_constant(narrow.to_slice());
  return !out.is_undefined();
}

tool::handle<mixin> style_bag::find_mixin(tool::wchars name) const {
  for (const style_bag* bag = this; bag; bag = bag->get_parent()) {
    int64_t i = bag->mixins_.get_index(name);
    if (i >= 0 && bag->mixins_.value_at(i)) return bag->mixins_.value_at(i);
  }
  return nullptr;
}

tool::handle<keyframes> style_bag::find_keyframes(tool::chars name) const {
  tool::ustring wide;
  tool::ansi_to_wide(wide, tool::bytes(reinterpret_cast<const uint8_t*>(name.start), name.length));
  int64_t i = keyframes_.get_index(wide);
  return i < 0 ? nullptr : keyframes_.value_at(i);
}

void style_bag::clear() {
  rule_counter_ = 0;
  sorted_count_ = 0;
  {
    tool::auto_lock guard(style_pool_lock_);
    style_pool_.clear();
  }
  style_sets_.clear();
  rules_.release();
  rules_changed();
  imports_.clear();
}

bool style_bag::asset_get_interface(const char*, trovex::om::iasset** out) {
  if (out) *out = nullptr;
  return false;
}

trovex::om::passport* style_bag::asset_class_def() {
  // Atoms belong to the calling thread's script runtime, so each thread keeps its own record.
  thread_local trovex::om::passport record{};
  record.name = engine_api::atom_intern("StyleSet");
  return &record;
}

}  // namespace html
