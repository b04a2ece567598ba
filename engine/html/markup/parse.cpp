// The two ways markup becomes nodes: a whole document, and a fragment parsed into or around an
// element.
#include "html/dom/document.h"
#include "html/dom/position_in.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"

namespace html {

parse_result parse_document(view* v, istream& in, document* d, bookmark* start, bookmark* end) {
  tool::handle<document> keep(d);
  parse_result result;
  {
    tree_builder builder(v, in, d, d, tree_builder::append_index);
    builder.whole_document = true;
    result.has_root_tag = builder.run_first_tokens();
    builder.run();
    if (start && end) {
      *start = builder.start_position;
      *end = builder.end_position;
    }
  }
  if (v) {
    v->request_update(d, 5);
    v->on_document_parsed(d);
  }
  if (result.has_root_tag)
    result.nodes.push(node_handle(d));
  else
    result.nodes.assign(d->children.to_slice());
  return result;
}

namespace {

struct fragment_plan {
  element* container;
  int32_t index;
  int refresh;
};

// Where the mode puts the nodes; false for an unknown mode or an element without a parent
// where the nodes go around it.
bool plan_fragment(element* e, int mode, int index, fragment_plan& plan) {
  element* parent = e->parent();
  int at = parent ? position_in(parent->children, static_cast<node*>(e), e->get_index()) : -1;
  switch (mode) {
    case replace_content: plan = {e, tree_builder::append_index, 3}; return true;
    case insert_at: plan = {e, index == tree_builder::append_index ? 0 : index, 1}; return true;
    case append_content: plan = {e, e->child_count(), 1}; return true;
    case replace_element:
    case insert_before:
    case insert_after:
      if (at < 0) return false;
      plan = {parent, mode == insert_after ? at + 1 : at, mode == replace_element ? 3 : 1};
      return true;
    default: return false;
  }
}

}  // namespace

bool parse_fragment(view* v, istream& in, document* d, element_handle& e, int mode, int index) {
  if (!e) return false;
  fragment_plan plan;
  if (!plan_fragment(e.ptr(), mode, index, plan)) return false;
  element_handle container(plan.container);
  tool::handle<document> keep(d);
  if (mode == replace_content) e->dispose_children(v);
  {
    tree_builder builder(v, in, d, container.ptr(), plan.index);
    builder.run();
  }
  switch (mode) {
    case insert_at: e = container->get_first_element_child(); break;
    case append_content: e = container->get_last_element_child(); break;
    case replace_element: {
      element_handle last_inserted = e->get_previous_element_sibling();
      e->remove_from_parent(false, v);
      e = last_inserted;
      break;
    }
    case insert_before: e = e->get_previous_element_sibling(); break;
    case insert_after: e = e->get_next_element_sibling(); break;
    default: break;
  }
  if (v && v->defer_to_mutation_scope(container.ptr(), plan.refresh)) {
    v->request_element_refresh(container.ptr(), plan.refresh);
    v->request_update(container.ptr(), 5);
  }
  return true;
}

}  // namespace html
