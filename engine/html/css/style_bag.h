// Style bags: the rules of one style source in cascade order, with the named definitions made
// beside them (@const, @mixin, @keyframes), the nested style sets, the attributes their
// selectors read, and the pool that shares equal computed styles built from the bag. Name
// lookups climb to the parent bag. Scripts see a bag as a "StyleSet" asset; the CSS script
// compiler asks it for constants.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "api/resource_asset.h"
#include "html/css/attribute_value_cache.h"
#include "html/css/rule_index.h"
#include "html/css/sheet_fetch.h"
#include "html/dom/kept_matching.h"
#include "html/dom/style_sharing.h"
#include "html/style/declaration_list_pool.h"
#include "html/style/matched_style_cache.h"
#include "tool/containers/array.h"
#include "tool/containers/handle_pool.h"
#include "tool/containers/hash_table.h"
#include "tool/eval/const_resolver.h"
#include "tool/function_ref.h"
#include "tool/lock.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class context;
class element;
class keyframes;
class matched_styles;
class mixin;
class style;
class style_def;
class style_prop_list;

// The style pool's view of a record: its cached hash and full equality.
struct style_pool_traits {
  static uint32_t hash(const style& s);
  static bool equal(const style& a, const style& b);
};
using style_pool_t = tool::handle_pool<style, style_pool_traits>;

class style_bag : public trovex::om::resource_asset,
                  public tool::eval::const_resolver,
                  public tool::weakable {
public:
  // A @const definition, with the owner key of the text that made it.
  class const_def : public tool::resource {
  public:
    const_def(const tool::string& name, tool::value v, const tool::string& owner_key)
        : name(name), value(static_cast<tool::value&&>(v)), owner_key(owner_key) {}
    tool::chars get_type_name() const override { return tool::chars("html.const_def"); }

    tool::string name;
    tool::value value;
    tool::string owner_key;
  };

  using rule_list = tool::array<tool::handle<style_def>>;
  template <class V>
  using name_table = tool::hash_table<tool::ustring, tool::handle<V>>;
  using style_set_table = tool::hash_table<tool::string, tool::handle<style_bag>>;

  // A bag of its own on the heap: its last release deletes it. The parent is not owned; once
  // it is gone, lookups stop at this bag.
  explicit style_bag(style_bag* parent = nullptr);
  ~style_bag() override;
  style_bag(const style_bag&) = delete;
  style_bag& operator=(const style_bag&) = delete;

  // Rules. add_rule appends; sort_rules puts the rules added since the last sort in order
  // and merges them into those already in order.
  void add_rule(const tool::string& owner_key, style_def* subject, style_prop_list* declarations);
  void sort_rules();
  // This bag's rules, style sets and constants become the other's (shared), one level deeper;
  // the attributes and ids the other's selectors test are added to this bag's.
  void take_over(const style_bag& other);
  // Everything of the other bag but its style pool, shared entry by entry, at the same level:
  // a copy that rules can be added to without changing the other.
  void share_content_of(const style_bag& other);
  // The rules and constants whose owner key begins with the element's sequential id.
  void remove_rules_of(element* e);
  // Empties the bag for reloading its sheets: the rules, the style sets and the style pool go;
  // constants, mixins, keyframes and the attribute table stay, since scripts may still ask.
  void clear();
  // Adds the rules matching the element (within the scope, when given) to the accumulator in
  // cascade order; answers how many matched.
  int collect_matching(element* e, element* scope, matched_styles& out, uint8_t origin);
  // Whether a media condition of a rule, here or in a style set, changed its result.
  bool media_changed(const context& c);
  // Whether a rule was parsed from exactly this source URL.
  bool has_sheet(tool::chars url) const;
  // Sheets imported into the bag: each import is recorded under the owner key of its rules
  // (which remove_rules_of and clear take with them). A URL whose earlier import kept the
  // sheet's bytes answers `import_loaded` with them in `earlier`, to be parsed again in this
  // import's place and under its media without a second request; else `import_new`. Every
  // import counts, repeats too: past max_imports the answer is `import_over_limit`, so that
  // sheets importing each other many times cannot multiply the work.
  enum import_answer : int { import_new, import_loaded, import_over_limit };
  static constexpr size_t max_imports = 256;
  import_answer enter_import(const tool::string& url, const tool::string& owner_key, fetched_sheet& earlier);
  // Keeps the bytes fetched for the latest import of the URL, for the imports after it.
  void keep_imported_sheet(const tool::string& url, const fetched_sheet& sheet);
  // Whether selectors of the bag (or else of its style sets, the last first) read the
  // attribute; deep tells whether a change restyles the subtree.
  bool attribute_dependency(uint32_t attribute_id, bool& deep) const;
  // Whether a selector of the bag or of its style sets tests an element's id ("#name").
  bool tests_ids() const;
  // Counts the attributes (and first id tests) any bag has newly noted: a reader that took an
  // attribute as read by no selector learns from a new count that one may read it now.
  static uint32_t attribute_tests_noted() { return attribute_tests_noted_.load(std::memory_order_relaxed); }
  // Where the selectors of the bag and of its style sets test the class name (the farthest).
  rule_index::class_reach class_dependency(tool::wchars name);

  // Definitions. Constants and mixins are looked up here and then up the parent chain; style
  // sets and keyframes in this bag only.
  style_bag* find_set(tool::chars name) const;
  tool::value find_constant(tool::chars name) const;
  tool::handle<mixin> find_mixin(tool::wchars name) const;
  tool::handle<keyframes> find_keyframes(tool::chars name) const;

  style_bag* get_parent() const { return parent_.ptr(); }
  void set_parent(style_bag* parent) { parent_ = parent; }
  style_pool_t& style_pool() { return style_pool_; }
  // The pooled record equal to s, a copy of s pooled when there is none; records that only
  // the pool still holds go every 101st addition. Under the bag's own lock, since the master
  // sheet's bags serve every UI thread.
  tool::handle<style> intern_style(const style& s);
  // The pooled style of the rules written for one class name (their first test is that class)
  // whose states are all in the state word, applied in the element's context; null when no
  // rule is.
  tool::handle<style> class_style(tool::wchars class_name, uint64_t state, element* e);
  // The same for the rules of a part of a drawn control (a scrollbar's "slider", "prev" ...):
  // subject rules of that type name; ":root" rules style the "back" part, the whole control.
  tool::handle<style> part_style(tool::chars part_name, uint64_t state, element* e);
  // The pooled records let go of their realised fonts, the last first: a deep restyle's part.
  void drop_pooled_fonts();
  uint32_t rule_counter() const { return rule_counter_; }
  uint32_t level() const { return level_; }
  const rule_list& rules() const { return rules_; }
  style_set_table& style_sets() { return style_sets_; }
  const style_set_table& style_sets() const { return style_sets_; }
  name_table<const_def>& constants() { return constants_; }
  name_table<mixin>& mixins() { return mixins_; }
  name_table<keyframes>& keyframe_table() { return keyframes_; }

  tool::chars get_type_name() const override { return tool::chars("html.style_bag"); }

  bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
  trovex::om::passport* asset_class_def() override;

  // The const resolver: the constant of that name, when one is defined.
  bool resolve(tool::wchars name, tool::value& out) override;

private:
  // The pooled style of the declarations of the accepted rules, in rule order, applied in the
  // element's context; null when none is accepted.
  tool::handle<style> rules_style(tool::function_ref<bool(const style_def&)> accept, element* e);
  const const_def* find_const_def(tool::wchars name) const;
  // The index of the rules as they are now, built on first use after they changed; under its
  // lock, since the master sheet's bags serve every UI thread (they change before they do).
  const rule_index& current_index();
  void rules_changed() { ++rules_version_; }
  // Notes every attribute (and whether an id) the selector's compounds and their negations test.
  void note_selector_attributes(const style_def* c);
  // Records a test of the attribute (flag: whether a change restyles the subtree), or of ids.
  void note_attribute_test(uint32_t attribute_id, uint8_t flag);
  void note_id_test();

  // Declared in the order of building, so that members are destroyed in reverse; sized in
  // the constructor, where the pooled and held types are complete.
  style_pool_t style_pool_;
  tool::mutex style_pool_lock_;
  uint32_t rule_counter_ = 0;
  rule_list rules_;
  // How many leading rules are known to be in order.
  size_t sorted_count_ = 0;
  rule_index index_;
  uint32_t rules_version_ = 0;
  std::atomic<uint32_t> index_version_{UINT32_MAX};
  tool::mutex index_lock_;
  uint32_t level_ = 0;
  style_set_table style_sets_;
  tool::weak_handle<style_bag> parent_;
  name_table<const_def> constants_;
  name_table<mixin> mixins_;
  name_table<keyframes> keyframes_;
  tool::hash_table<uint32_t, uint8_t> selector_attributes_;
  // Set by the first selector that tests an id; like the attributes, never cleared.
  bool ids_tested_ = false;
  static std::atomic<uint32_t> attribute_tests_noted_;
  // The imports in the order they were made: URL, owner key and the sheet once fetched.
  struct import_record {
    tool::string url;
    tool::string owner_key;
    fetched_sheet sheet;
  };
  tool::array<import_record> imports_;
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

  // Styles computed for the document's elements by what made them, and the elements lending
  // theirs; both forgotten when rules change.
  matched_style_cache& computed_styles() { return computed_styles_; }
  style_sharing_cache& style_sharing() { return style_sharing_; }
  void forget_computed_styles() {
    note_matching_inputs_changed();
    computed_styles_.clear();
    style_sharing_.clear();
  }
  // The elements' attribute declarations, shared by what they declare.
  declaration_list_pool& attribute_lists() { return attribute_lists_; }
  // Values read from the elements' presentation attributes.
  attribute_value_cache& attribute_values() { return attribute_values_; }

private:
  tool::resource& owner_;
  matched_style_cache computed_styles_;
  style_sharing_cache style_sharing_;
  declaration_list_pool attribute_lists_;
  attribute_value_cache attribute_values_;
};

}  // namespace html
