// Fuzzes selector lists as queries compile them (with the "<" prefix that moves the scope) and
// as sheets do (with pseudo-elements), then matches what compiled against a small tree.
#include <cstdint>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "tool/text/string.h"

namespace {

// Builds the tree on the first call and returns that same one afterwards. The root div holds p,
// li, li and an inner div; the inner div holds the last p, because parent moves down once the div
// has been appended.
html::element* tree() {
  static html::element* root = [] {
    html::init_name_registries(true);
    auto* r = new html::element(html::tag::id_div);
    // This reference belongs to the static pointer, so handles that come and go on the root during
    // a run don't end its life.
    r->add_ref();
    html::element* parent = r;
    for (uint32_t t : {html::tag::id_p, html::tag::id_li, html::tag::id_li, html::tag::id_div, html::tag::id_p}) {
      tool::handle<html::element> e = new html::element(t);
      e->attributes.set(1, tool::ustring(u"a b"));
      e->attributes.set(13, tool::ustring(u"en-US"));
      parent->append_child(e, nullptr);
      if (t == html::tag::id_div) parent = e.ptr();
    }
    return r;
  }();
  return root;
}

// Tries every selector on every element, using an explicit stack instead of recursion. Match
// results are dropped, since only the matching itself is under test.
void match_all(const html::style_def_list& list, html::element* scope) {
  std::vector<html::element*> stack{tree()};
  while (!stack.empty()) {
    html::element* e = stack.back();
    stack.pop_back();
    for (const auto& s : list) s->match_in_scope(e, scope);
    for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) stack.push_back(c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  html::element* root = tree();
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data, size));
  // The query starts at the root's last child, the inner div, so a scope-moving prefix has a
  // parent to go to. Matching then takes the scope from the query, not from here.
  html::selector_context query(root->get_last_element_child(), text, false, false);
  match_all(query.selectors, query.scope.ptr());
  tool::handle<html::style_bag> bag = new html::style_bag();
  html::css_scanner s(text, tool::string("fuzz.css"), 1);
  html::style_def_list list;
  html::parse_selector_list(bag.ptr(), s, list);
  for (const auto& sel : list) sel->specificity();
  match_all(list, nullptr);
  return 0;
}
