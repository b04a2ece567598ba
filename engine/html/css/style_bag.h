// Style bags: the rules of one style source with the named definitions made beside them
// (@const, @mixin, @keyframes), the nested style sets, and the pool that shares equal computed
// styles built from the bag. Constant lookups climb to the parent bag. Scripts see a bag as a
// "StyleSet" asset; the CSS script compiler asks it for constants.
#pragma once

#include <cstdint>

#include "api/iasset.h"
#include "tool/eval/const_resolver.h"
#include "tool/containers/handle_pool.h"
#include "tool/containers/hash_table.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class style;
class style_rule;
class mixin;
class keyframes;

class style_bag : public tool::resource,
                  public trovex::om::iasset,
                  public tool::eval::const_resolver,
                  public tool::weakable {
public:
  // A @const definition.
  class const_def : public tool::resource {
  public:
    explicit const_def(tool::value v) : value(static_cast<tool::value&&>(v)) {}
    tool::chars get_type_name() const override { return tool::chars("html.const_def"); }

    tool::value value;
  };

  using rule_list = tool::array<tool::handle<style_rule>>;
  template <class V>
  using name_table = tool::hash_table<tool::ustring, tool::handle<V>>;
  using style_set_table = tool::hash_table<tool::string, tool::handle<style_bag>>;

  // A bag of its own on the heap: its last release deletes it. The parent is not owned; once
  // it is gone, lookups stop at this bag.
  explicit style_bag(style_bag* parent = nullptr);
  ~style_bag() override;
  style_bag(const style_bag&) = delete;
  style_bag& operator=(const style_bag&) = delete;

  // The nested style set of that name, or null; no reference is added for the caller.
  style_bag* get_style_set(tool::chars name) const;
  // The constant's value from this bag, else from the nearest parent that defines it;
  // undefined when none does. The name is in the system ANSI code page.
  tool::value get_const(tool::chars name) const;
  // The same lookup into out; true when the value found is not undefined.
  bool resolve_const(tool::wchars name, tool::value& out) const;
  // Empties the bag for reloading its sheets: the rules, the style sets and the style pool go;
  // constants, mixins, keyframes and the id set stay, since scripts may still ask for them.
  void clear();

  style_bag* get_parent() const { return parent_.ptr(); }
  tool::handle_pool<style>& style_pool() { return style_pool_; }
  int rule_count() const { return rule_count_; }
  rule_list& rules() { return rules_; }
  style_set_table& style_sets() { return style_sets_; }
  name_table<const_def>& constants() { return constants_; }
  name_table<mixin>& mixins() { return mixins_; }
  name_table<keyframes>& keyframe_table() { return keyframes_; }
  tool::hash_table<uint32_t, bool>& id_set() { return id_set_; }

  tool::chars get_type_name() const override { return tool::chars("html.style_bag"); }

  int32_t asset_add_ref() override { return add_ref(); }
  int32_t asset_release() override { return release(); }
  bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
  trovex::om::passport* asset_class_def() override;
  void destroy_and_delete() override { delete this; }
  void asset_delete() override { destroy_and_delete(); }

private:
  bool resolve(tool::wchars name, tool::value& out) override { return resolve_const(name, out); }
  const const_def* find_const(tool::wchars name) const;

  // Declared in the order of building, so that members are destroyed in reverse; sized in
  // the constructor, where the pooled and held types are complete.
  tool::handle_pool<style> style_pool_;
  int rule_count_ = 0;
  rule_list rules_;
  style_set_table style_sets_;
  tool::weak_handle<style_bag> parent_;
  name_table<const_def> constants_;
  name_table<mixin> mixins_;
  name_table<keyframes> keyframes_;
  tool::hash_table<uint32_t, bool> id_set_;
};

// The bag embedded in every document. It has no life of its own: references to it count the
// document that holds it, and it goes when the document goes.
class doc_style_bag final : public style_bag {
public:
  explicit doc_style_bag(tool::resource& owner) : owner_(owner) {}

  int32_t add_ref() override { return owner_.add_ref(); }
  int32_t release() override { return owner_.release(); }
  void destroy_and_delete() override {}  // the document's storage; its own release ends it
  tool::chars get_type_name() const override { return tool::chars("html.doc_style_bag"); }

private:
  tool::resource& owner_;
};

}  // namespace html
