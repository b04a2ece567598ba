// The rules of a style bag: adding them with their order keys, putting them in cascade order,
// sharing them into a derived style set, removing those of one source, collecting the ones
// that match an element, and re-checking their media conditions.
#include <algorithm>

#include "html/css/keyframes.h"
#include "html/css/media_condition.h"
#include "html/css/mixin.h"
#include "html/css/style_ancestors.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"

namespace html {

namespace {

// Owner keys compare byte by byte as signed values; a key that begins another is smaller.
// The rules of one sheet segment share their key's characters, which then need no comparing.
int compare_keys(const tool::string& a, const tool::string& b) {
  if (a.c_str() == b.c_str()) return 0;
  size_t n = std::min(a.length(), b.length());
  for (size_t i = 0; i < n; ++i) {
    signed char x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.length() < b.length() ? -1 : a.length() > b.length() ? 1 : 0;
}

// The cascade order: specificity, then level, owner key and order of addition. Total, since
// order numbers differ; later rules win.
bool before(const tool::handle<style_def>& x, const tool::handle<style_def>& y) {
  if (x->rule_specificity != y->rule_specificity) return x->rule_specificity < y->rule_specificity;
  if (x->level != y->level) return x->level < y->level;
  if (int k = compare_keys(x->owner_key, y->owner_key)) return k < 0;
  return x->order < y->order;
}

// A new rule's cascade keys in two words: specificity and level above, the rank of its owner
// key among the new rules' keys and its place below. In the unsorted tail places follow the
// order of addition, so that sorting compares records in one array instead of reaching into
// rules.
struct sort_record {
  uint64_t above, below;
  auto operator<=>(const sort_record&) const = default;
  uint32_t at() const { return uint32_t(below); }
};

// The records of the new rules; false when their keys do not fit the record (parts of a
// specificity or a level past 16 bits, places out of order) or when they have so many owner
// keys that ranking them costs more than comparing them.
bool make_records(tool::slice<tool::handle<style_def>> rules, tool::array<sort_record>& out) {
  constexpr size_t most_keys = 64;
  tool::array<const tool::string*> keys;
  tool::array<uint32_t> key_of(rules.length);
  out.resize(rules.length);
  for (size_t i = 0; i < rules.length; ++i) {
    const style_def& r = *rules[i];
    const style_def::specificity_t& sp = r.rule_specificity;
    if ((sp.a | sp.b | sp.c | r.level) > 0xFFFF || (i && r.order <= rules[i - 1]->order)) return false;
    size_t k = keys.length();
    if (k && keys.last()->c_str() == r.owner_key.c_str()) k = k - 1;
    else
      for (k = 0; k < keys.length() && compare_keys(*keys[k], r.owner_key) != 0; ++k) {}
    if (k == keys.length()) {
      if (k == most_keys) return false;
      keys.push(&r.owner_key);
    }
    key_of[i] = uint32_t(k);
    out[i].above = uint64_t(sp.a) << 48 | uint64_t(sp.b) << 32 | uint64_t(sp.c) << 16 | r.level;
  }
  // Key numbers in order of first sight become ranks in key order.
  tool::array<uint32_t> by_key(keys.length()), rank(keys.length());
  for (size_t k = 0; k < keys.length(); ++k) by_key[k] = uint32_t(k);
  std::sort(by_key.begin(), by_key.end(), [&](uint32_t a, uint32_t b) { return compare_keys(*keys[a], *keys[b]) < 0; });
  for (size_t k = 0; k < keys.length(); ++k) rank[by_key[k]] = uint32_t(k);
  for (size_t i = 0; i < rules.length; ++i) out[i].below = uint64_t(rank[key_of[i]]) << 32 | i;
  return true;
}

// The rules in cascade order, as `before` orders them.
void sort_new_rules(tool::handle<style_def>* first, tool::handle<style_def>* last) {
  tool::array<sort_record> records;
  if (!make_records(tool::slice<tool::handle<style_def>>(first, size_t(last - first)), records)) {
    std::sort(first, last, before);
    return;
  }
  std::sort(records.begin(), records.end());
  // Each cycle of the permutation moves its rules along it; a record done is marked.
  constexpr uint64_t done = 0xFFFFFFFFu;
  for (size_t i = 0; i < records.length(); ++i) {
    if (records[i].at() == i || records[i].at() == done) continue;
    tool::handle<style_def> held = std::move(first[i]);
    for (size_t j = i;;) {
      size_t from = records[j].at();
      records[j].below |= done;
      if (from == i) {
        first[j] = std::move(held);
        break;
      }
      first[j] = std::move(first[from]);
      j = from;
    }
  }
}

bool starts_with(const tool::string& key, const tool::string& prefix) {
  return key.to_slice().starts_with(prefix.to_slice());
}

}  // namespace

void style_bag::add_rule(const tool::string& owner_key, style_def* subject, style_prop_list* declarations) {
  subject->order = ++rule_counter_;
  subject->owner_key = owner_key;
  subject->declarations = declarations;
  subject->level = level_;
  subject->rule_specificity = subject->specificity();
  rules_.push(subject);
  rules_changed();
  note_selector_attributes(subject);
}

std::atomic<uint32_t> style_bag::attribute_tests_noted_{0};

void style_bag::note_attribute_test(uint32_t attribute_id, uint8_t flag) {
  uint8_t& known = selector_attributes_(attribute_id);
  if (known >= flag) return;
  known = flag;
  attribute_tests_noted_.fetch_add(1, std::memory_order_relaxed);
}

void style_bag::note_id_test() {
  if (ids_tested_) return;
  ids_tested_ = true;
  attribute_tests_noted_.fetch_add(1, std::memory_order_relaxed);
}

void style_bag::note_selector_attributes(const style_def* c) {
  // The compounds to the left, and the negations of each with their alternatives, read too.
  for (; c; c = c->left.ptr()) {
    if (!c->id.is_empty()) note_id_test();
    for (size_t i = c->attribute_tests.length(); i-- > 0;) note_attribute_test(c->attribute_tests[i].name, 1);
    note_selector_attributes(c->negations.ptr());
  }
}

void style_bag::sort_rules() {
  if (sorted_count_ > rules_.length()) sorted_count_ = 0;
  auto* first = rules_.begin();
  auto* middle = first + sorted_count_;
  auto* last = rules_.end();
  if (middle == last) return;
  sort_new_rules(middle, last);
  std::inplace_merge(first, middle, last, before);
  sorted_count_ = rules_.length();
  rules_changed();
}

namespace {

// The entries of one table into another, the values shared.
template <class K, class V>
void copy_table(const tool::hash_table<K, V>& from, tool::hash_table<K, V>& to) {
  to.clear();
  tool::array<K> names = from.keys();
  for (size_t i = 0; i < names.length(); ++i) to(names[i]) = from.value_at(int64_t(i));
}

}  // namespace

void style_bag::take_over(const style_bag& other) {
  if (&other == this) return;
  rules_ = other.rules_;
  sorted_count_ = other.sorted_count_;
  rules_changed();
  copy_table(other.style_sets_, style_sets_);
  copy_table(other.constants_, constants_);
  // The rules taken over read what they read: style sharing and attribute changes ask this bag,
  // and the other may be replaced or gone. Merged, since the table only grows.
  tool::array<uint32_t> names = other.selector_attributes_.keys();
  for (size_t i = 0; i < names.length(); ++i) note_attribute_test(names[i], other.selector_attributes_.value_at(int64_t(i)));
  if (other.ids_tested_) note_id_test();
  rule_counter_ = other.rule_counter_;
  level_ = other.level_ + 1;
}

void style_bag::share_content_of(const style_bag& other) {
  if (&other == this) return;
  take_over(other);
  level_ = other.level_;
  copy_table(other.mixins_, mixins_);
  copy_table(other.keyframes_, keyframes_);
}

void style_bag::remove_rules_of(element* e) {
  tool::string key = e->get_sequential_id();
  for (size_t i = rules_.length(); i-- > 0;) {
    if (!starts_with(rules_[i]->owner_key, key)) continue;
    rules_.remove(i);
    rules_changed();
    if (i < sorted_count_) --sorted_count_;
  }
  for (size_t i = imports_.length(); i-- > 0;)
    if (starts_with(imports_[i].owner_key, key)) imports_.remove(i);
  tool::array<tool::ustring> names = constants_.keys();
  for (size_t i = names.length(); i-- > 0;) {
    const tool::handle<const_def>& def = constants_.value_at(int64_t(i));
    if (def && starts_with(def->owner_key, key)) constants_.remove(names[i]);
  }
}

const rule_index& style_bag::current_index() {
  if (index_version_.load(std::memory_order_acquire) != rules_version_) {
    tool::auto_lock guard(index_lock_);
    if (index_version_.load(std::memory_order_relaxed) != rules_version_) {
      index_.build(rules_.to_slice());
      index_version_.store(rules_version_, std::memory_order_release);
    }
  }
  return index_;
}

int style_bag::collect_matching(element* e, element* scope, matched_styles& out, uint8_t origin) {
  int count = 0;
  style_ancestors& ancestors = style_ancestors::of(*e);
  auto offer = [&](const tool::handle<style_def>& rule) {
    if (!rule->match_in_scope(e, scope, &ancestors)) return;
    rule->hit_count.fetch_add(1, std::memory_order_relaxed);
    if (rule->has_pseudo_element() && !is_generated_node(e)) out.pseudo_element_mask |= rule->pseudo_element;
    else if (rule->mark_set) out.mark_rules.push(matched_styles::mark_rule{matched_styles::mark_rule_code, rule});
    else out.add(rule.ptr(), origin);
    ++count;
  };
  // A generated node matches its pseudo-element's rules as its parent: those are tested all.
  if (!is_generated_node(e) && current_index().for_each_candidate(*e, [&](uint32_t at) { offer(rules_[at]); }))
    return count;
  for (const tool::handle<style_def>& rule : rules_) offer(rule);
  return count;
}

bool style_bag::media_changed(const context& c) {
  document* d = c.get_document();
  view* v = c.get_view();
  for (const tool::handle<style_def>& rule : rules_) {
    if (!rule->condition) continue;
    if (!d || !v) continue;
    // A result last cached for another document (a shared rule's) counts as changed.
    bool was = false;
    bool known = rule->condition->cached_result_for(d->uid(), was);
    if (media_condition_holds(v, d, rule->condition.ptr()) != was || !known) return true;
  }
  for (const tool::handle<style_bag>& set : style_sets_.values())
    if (set && set->media_changed(c)) return true;
  return false;
}

bool style_bag::has_sheet(tool::chars url) const {
  for (const tool::handle<style_def>& rule : rules_)
    if (rule->texts && rule->texts->source_url.to_slice() == url) return true;
  return false;
}

style_bag::import_answer style_bag::enter_import(const tool::string& url, const tool::string& owner_key,
                                                fetched_sheet& earlier) {
  if (imports_.length() >= max_imports) return import_over_limit;
  import_answer answer = import_new;
  for (const import_record& r : imports_)
    if (r.url == url && !r.sheet.text.empty()) {
      earlier = r.sheet;
      answer = import_loaded;
      break;
    }
  imports_.push(import_record{url, owner_key, answer == import_loaded ? earlier : fetched_sheet()});
  return answer;
}

void style_bag::keep_imported_sheet(const tool::string& url, const fetched_sheet& sheet) {
  for (size_t i = imports_.length(); i-- > 0;)
    if (imports_[i].url == url) {
      imports_[i].sheet = sheet;
      return;
    }
}

bool style_bag::attribute_dependency(uint32_t attribute_id, bool& deep) const {
  if (attribute_id >= 0xFFFFFFFEu) attribute_id = 0;
  uint8_t flag = 0;
  if (selector_attributes_.find(attribute_id, flag)) return deep = flag != 0, true;
  tool::slice<tool::handle<style_bag>> sets = style_sets_.values();
  for (size_t i = sets.length; i-- > 0;)
    if (sets[i] && sets[i]->attribute_dependency(attribute_id, deep)) return true;
  return false;
}

bool style_bag::tests_ids() const {
  if (ids_tested_) return true;
  for (const tool::handle<style_bag>& set : style_sets_.values())
    if (set && set->tests_ids()) return true;
  return false;
}

rule_index::class_reach style_bag::class_dependency(tool::wchars name) {
  rule_index::class_reach reach = current_index().class_dependency(name);
  tool::slice<tool::handle<style_bag>> sets = style_sets_.values();
  for (size_t i = sets.length; i-- > 0 && reach != rule_index::class_beyond_subject;)
    if (sets[i]) reach = std::max(reach, sets[i]->class_dependency(name));
  return reach;
}

}  // namespace html
