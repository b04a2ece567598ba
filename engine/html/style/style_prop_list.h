// Declaration lists: the normal and the important declarations in order (never merged, so the
// last of an id wins when they apply), the variables and attribute declarations, and summary
// fields of the declarations the cascade reads first. A runtime map is an element's own
// script-set style: one value per id, where an undefined value removes the declaration.
#pragma once

#include <cstdint>

#include "html/style/id_value.h"
#include "html/style/style_prop_bag.h"
#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/memory.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class style_bag;

// The entry of a property in a description map, keyed by its name; an important value is
// wrapped in a "!important" call. A later entry of the name replaces an earlier one.
void set_property_entry(tool::value& map, const tool::string& name, const tool::value& v, bool is_important);

// Lists come from the small-block allocator, as the rules that hold them do.
class style_prop_list : public style_prop_bag, public tool::memory::pooled_object {
public:
  // Which declarations set_property adds to.
  enum part : uint8_t { normal = 0, important_part = 1 };

  tool::chars get_type_name() const override { return tool::chars("html.style_prop_list"); }

  // Appends the declaration and updates the summary fields; true.
  virtual bool set_property(uint32_t id, const tool::value& v, uint8_t part);
  // One value as it is; several packed into one value list (an array of units 4).
  bool set_property_values(uint32_t id, tool::slice<tool::value> values, uint8_t part);
  // Takes the declarations, variables and summary fields of a list that a block was read
  // into, each list of declarations in storage of its exact size; the other list is left
  // empty with its storage kept for the next block.
  void take_declarations(style_prop_list& filled);

  bool get_style_set(tool::string& out) const override;
  bool get_style_set_base(tool::string& out) const override;
  uint32_t get_content_isolate(uint32_t& out) const override;
  int32_t get_appearance(uint32_t& out) const override;
  bool has_linked_style() const override { return !important.is_empty(); }
  // Every declaration of the pass through the dispatcher, in order: the last of an id wins.
  bool apply_to(context* ctx, style* target, int flags, bool important_pass) const override;
  void apply_vars(style* target) const override;
  void apply_second_map(context* ctx, style* target) const override;
  bool is_property_list() const override { return true; }
  void definition(tool::value& out) const override;

  // The declared properties as a map of name to value, the important ones wrapped in a
  // "!important" call; a later declaration of a name replaces an earlier one.
  tool::value properties_to_value() const;
  // The declarations as CSS text, "name: value; " each in stored order; empty without any.
  tool::ustring to_css_text() const;
  // Normal declaration n, or a shared empty one past the end.
  const id_value& item_at(int64_t n) const { return properties.at(n); }

  tool::array<id_value> properties;
  tool::array<id_value> important;
  tool::dictionary<tool::string, tool::value> vars;
  // The attribute declarations.
  tool::dictionary<tool::string, tool::value> vars2;
  // The bag that declared the list; null for built-in lists.
  tool::weak_handle<style_bag> owner;
  tool::string style_set;
  tool::string style_set_base;
  uint8_t content_isolate = uint8_t(isolate_not_set);
  int32_t appearance = not_set;

protected:
  virtual const char16_t* definition_type() const { return u"default-style"; }
};

class style_prop_map final : public style_prop_list {
public:
  tool::chars get_type_name() const override { return tool::chars("html.style_prop_map"); }

  // One declaration per id: the value replaces the id's declaration in either part and goes
  // to the part given; an undefined value removes it. False when nothing changed.
  bool set_property(uint32_t id, const tool::value& v, uint8_t part) override;
  bool is_runtime_map() const override { return true; }

  // The highest change-impact class of a property set through the map.
  int32_t max_impact = 0;

protected:
  const char16_t* definition_type() const override { return u"runtime-style"; }
};

}  // namespace html
