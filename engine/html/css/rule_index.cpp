// Indexing a bag's rules by the id, class or tag their subject compound requires.
#include "html/css/rule_index.h"

#include <algorithm>

#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace html {

namespace {

// The class a compound requires (its first "~=" test of the class attribute), or null.
const tool::ustring* rule_index_class_of(const style_def& c) {
  for (const style_def::attribute_test& t : c.attribute_tests)
    if (t.name == attribute::id_class && t.op == u'~' && !t.value.is_empty()) return &t.value;
  return nullptr;
}

template <class Table, class Key>
const tool::array<uint32_t>* rule_index_list(const Table& table, const Key& key) {
  int64_t i = table.get_index(key);
  return i < 0 ? nullptr : &table.value_at(i);
}

}  // namespace

// Can be run again, since all earlier state is cleared first. Positions are pushed in rising
// order, so each list comes out sorted, which the merge in for_each_candidate depends on.
void rule_index::build(tool::slice<tool::handle<style_def>> rules) {
  universal_.clear();
  by_tag_.clear();
  by_id_.clear();
  by_class_.clear();
  class_reach_.clear();
  whole_class_tested_ = false;
  for (size_t i = 0; i < rules.length; ++i) {
    const style_def& r = *rules[i];
    const uint32_t at = uint32_t(i);
    // Follows the left links through the whole selector; only the first compound, the rule itself,
    // counts as the subject.
    for (const style_def* c = &r; c; c = c->left.ptr()) note_class_tests(*c, c == &r);
    // Id wins over class and class over tag: div#a.b is filed under the id a alone, so no position
    // turns up in two lists.
    if (!r.id.is_empty()) by_id_(r.id).push(at);
    else if (const tool::ustring* name = rule_index_class_of(r)) by_class_(*name).push(at);
    else if (r.type_test != 0 && r.type_test != style_def::any_type) by_tag_(r.type_test).push(at);
    else universal_.push(at);
  }
}

void rule_index::note_class_tests(const style_def& c, bool subject) {
  for (const style_def::attribute_test& t : c.attribute_tests) {
    if (t.name != attribute::id_class) continue;
    // Such a test can't be tied to one class name, so from here on class_dependency gives its
    // widest answer for every name.
    if (t.op != u'~' || t.value.is_empty()) {
      whole_class_tested_ = true;
      continue;
    }
    uint8_t& reach = class_reach_(t.value);
    // Keeps the widest reach whatever the rule order: a class tested on a subject (1) and on an
    // ancestor elsewhere (2) stays at 2.
    reach = std::max(reach, uint8_t(subject ? class_on_subject : class_beyond_subject));
  }
  // Negations test the same element; their alternatives follow through their left links.
  for (const style_def* n = c.negations.ptr(); n; n = n->left.ptr()) note_class_tests(*n, subject);
}

rule_index::class_reach rule_index::class_dependency(tool::wchars name) const {
  if (whole_class_tested_) return class_beyond_subject;
  uint8_t reach = class_untested;
  class_reach_.find(name, reach);
  return class_reach(reach);
}

bool rule_index::for_each_candidate(const element& e, tool::function_ref<void(uint32_t)> visit) const {
  // The lists the element reaches, each in order, merged by their heads; a class written twice
  // reaches its list once.
  constexpr size_t most = 16;
  const tool::array<uint32_t>* lists[most];
  size_t heads[most] = {};
  size_t count = 0;
  auto reach = [&](const tool::array<uint32_t>* list) {
    // A missing, empty or already gathered list takes no slot and counts as success; only a
    // seventeenth distinct list fails.
    if (!list || list->is_empty() || std::find(lists, lists + count, list) != lists + count) return true;
    if (count == most) return false;
    lists[count++] = list;
    return true;
  };
  // The universal, tag and id lists fill at most three of the 16 slots, so their results need no
  // check.
  reach(&universal_);
  reach(rule_index_list(by_tag_, uint32_t(e.tag)));
  if (by_id_.size())
    if (const attribute_item* id = e.attributes.find(attribute::id_id)) reach(rule_index_list(by_id_, id->value));
  if (by_class_.size())
    for (tool::wchars name : e.attributes.class_names())
      if (!reach(rule_index_list(by_class_, name))) return false;
  // Each round visits the smallest unread head: lists 0, 4 and 2, 7 give 0, 2, 4, 7. next stays at
  // count once all lists are used up.
  for (;;) {
    size_t next = count;
    for (size_t i = 0; i < count; ++i)
      if (heads[i] < lists[i]->length() && (next == count || (*lists[i])[heads[i]] < (*lists[next])[heads[next]])) next = i;
    if (next == count) return true;
    visit((*lists[next])[heads[next]++]);
  }
}

}  // namespace html
