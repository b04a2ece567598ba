// Declared properties behind one interface: rule declarations, per-tag defaults and runtime
// styles are bags that the cascade asks to apply themselves to a computed style. Beside that,
// the cascade reads the few declarations it needs before applying anything (the style sets,
// "appearance", "content-isolate"), and scripts read a bag's description.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"

namespace tool {
class value;
}

namespace html {

class context;
class style;

class style_prop_bag : public tool::resource {
public:
  static constexpr int32_t not_set = INT32_MIN;
  static constexpr uint32_t isolate_not_set = 255;

  // Applies the normal or the important declarations to the target, evaluated in the context;
  // the important pass answers whether there were any. Group flags serve computed styles.
  virtual bool apply_to(context* /*ctx*/, style* /*target*/, int /*flags*/, bool /*important*/) const { return false; }
  // Sets the bag's style variables on the target. apply_to leaves them alone: callers set the
  // variables of every block first, so that a var() reads the value the cascade ends with.
  virtual void apply_vars(style* /*target*/) const {}
  // Merges the bag's second name-value list into the target's.
  virtual void apply_second_map(context* /*ctx*/, style* /*target*/) const {}

  // The declared "style-set" and "style-set-base" names, when there are any.
  virtual bool get_style_set(tool::string& /*out*/) const { return false; }
  virtual bool get_style_set_base(tool::string& /*out*/) const { return false; }
  // The declared "content-isolate" (255 when none) and "appearance" (not_set when none); out is
  // written only when one is declared.
  virtual uint32_t get_content_isolate(uint32_t& /*out*/) const { return isolate_not_set; }
  virtual int32_t get_appearance(uint32_t& /*out*/) const { return not_set; }
  // Whether the bag holds important declarations.
  virtual bool has_linked_style() const { return false; }

  virtual bool is_property_list() const { return false; }
  virtual bool is_runtime_map() const { return false; }
  virtual bool is_computed_style() const { return false; }
  virtual bool is_style_rule() const { return false; }

  // The bag as scripts see it: a map with its type and declared properties.
  virtual void definition(tool::value& out) const = 0;
};

}  // namespace html
