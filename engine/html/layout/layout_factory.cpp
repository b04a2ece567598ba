// The layout-object factory: from an element's computed style, its parent and its child nodes it
// chooses the layout kind, re-classes the element in place and lists its layout children, runs
// of inline content between block-level children wrapped into anonymous "TEXT" elements.
#include "html/layout/layout_factory.h"

#include <algorithm>

#include "html/dom/element_class.h"
#include "html/dom/text.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/layout_data.h"
#include "html/layout/table/table_body_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

namespace {

int32_t factory_flow(const style* s) {
  int32_t f = s->flow;
  return f == style::unset || int_is_inherit(f) ? 0 : f;
}

bool factory_floats(const style* s) {
  int32_t f = s->float_value();
  return f == 1 || f == 2;
}

// The display code the factory builds from, or -1 when the element gets no layout object.
int factory_display(view* v, element& e) {
  // An anonymous wrapper is a block whatever style it has been given.
  if (is_anonymous_block(&e)) return style::display_block;
  const style* s = e.get_style(v);
  bool shown_as_popup = e.has_state(state::popup);
  int32_t d = s->display;
  if (s->is_display_none() || int_is_inherit(d)) return shown_as_popup ? style::display_block : -1;
  if (d == style::display_inline) {
    if (factory_floats(s) || e.is_out_of_flow(v)) return style::display_inline_block;
    element* p = e.parent();
    if (p && factory_flow(p->get_style(v)) != 0) return style::display_block;
    return shown_as_popup ? style::display_block : -1;
  }
  if (d == style::display_contents) return -1;
  return d;
}

// Blank text, a comment or an element that is not displayed.
bool factory_collapsible(view* v, const node_handle& n) {
  if (n->is_element()) return static_cast<element*>(n.ptr())->is_display_none(v);
  return n->is_blank() || n->is_comment();
}

bool factory_all_collapsible(view* v, tool::slice<node_handle> run) {
  for (const node_handle& n : run)
    if (!factory_collapsible(v, n)) return false;
  return true;
}

// The anonymous block that holds one inline run; its nodes stay children of their real parent.
element_handle factory_text_wrapper(element* owner, tool::slice<node_handle> run) {
  element_handle w = create_anonymous_block(owner);
  for (const node_handle& n : run) w->children.push(n);
  return w;
}

void factory_append(view* v, element* owner, block_layout_data& d, element* child) {
  child->layout_depth = uint16_t(owner->layout_depth + 1);
  d.append_layout_child(v, owner, child);
}

// A row group in a table keeps its rows in its cell grid, built afresh from its row children.
void factory_fill_row_group(view* v, element& group) {
  group.morph_to_table_body(v);
  auto* data = block_table_body::data_of(group);
  // The anonymous row group of rows placed straight in a table gets them from the table.
  if (!data || group.has_flag(flag::synthetic_structure)) return;
  data->clear_children();
  for (const node_handle& n : group.children) {
    if (!n->is_element()) continue;
    auto* row = static_cast<element*>(n.ptr());
    const style* rs = row->ensure_style(v);
    // Hidden rows keep their place in the grid; table layout passes them by.
    if (rs->display != style::display_table_row && factory_flow(rs) != kind_table_row) continue;
    row->layout_depth = uint16_t(group.layout_depth + 1);
    data->add_child(v, &group, row);
  }
  group.klass().finish_layout_setup(group, v);
  data->set_up = true;
  group.internal_flags |= flag::has_layout_object;
}

}  // namespace

void factory_fill(view* v, element* owner, block_layout_data& data, tool::slice<node_handle> run,
                  tool::slice<node_handle> nodes, bool strict) {
  for (size_t i = data.layout_children.length(); i-- > 0;) data.layout_children[i]->reset_owner();
  data.layout_children.clear();
  data.drop_intrinsic_sizes();
  while (run.length || nodes.length) {
    if (run.length) {
      if (!factory_all_collapsible(v, run)) {
        node* only = run.length == 1 ? run[0].ptr() : nullptr;
        if (only && only->is_element() && static_cast<element*>(only)->get_style(v)->display == style::display_inline_block)
          factory_append(v, owner, data, static_cast<element*>(only));
        else
          factory_append(v, owner, data, factory_text_wrapper(owner, run).ptr());
      }
      run = {};
    } else {
      node* next = nodes[0].ptr();
      nodes = nodes.sub(1);
      if (next->is_element() && !static_cast<element*>(next)->is_display_none(v))
        factory_append(v, owner, data, static_cast<element*>(next));
    }
    run = owner->take_inline_run(v, nodes, strict);
  }
}

tool::slice<node_handle> factory_flow_run(const style* s, tool::slice<node_handle> run) {
  int32_t ws = s->white_space;
  return run.length > 1 && (ws == style::unset || ws == 0 || ws == 1) && run[0]->is_blank() ? run.sub(1) : run;
}

bool element::is_in_normal_flow(view* v) {
  const style* s = get_style(v);
  if (s->display == style::display_inline) {
    int32_t p = s->position;
    return p == style::unset || p == style::position_static || p == style::relative;
  }
  return s->display == style::display_inline_block || s->display == style::display_inline_table;
}

tool::slice<node_handle> element::take_inline_run(view* v, tool::slice<node_handle>& nodes, bool strict) {
  size_t n = 0;
  for (; n < nodes.length; ++n) {
    node* c = nodes[n].ptr();
    if (!c->is_element()) continue;
    auto* e = static_cast<element*>(c);
    if (e->is_display_none(v)) {
      e->update_state_styles(v);
      continue;
    }
    if (strict || !e->is_in_normal_flow(v)) break;
  }
  tool::slice<node_handle> run = nodes.sub(0, n);
  nodes = nodes.sub(n);
  return run;
}

void element::style_inline_children(view* v) {
  for (const node_handle& c : children)
    if (c->is_element()) {
      auto* e = static_cast<element*>(c.ptr());
      if (e->get_style(v)->display == style::display_inline) e->update_state_styles(v);
    }
}

void element::create_layout_object(view* v) {
  element* lp = get_layout_parent();
  // The depth comes from the layout parent's, never from a walk up.
  uint32_t depth = lp ? uint32_t(lp->layout_depth) + 1 : 0;
  layout_depth = uint16_t(std::min<uint32_t>(depth, max_layout_depth + 1));
  if (layout_depth > max_layout_depth) return;
  int d = factory_display(v, *this);
  if (d < 0) return;
  const style* s = get_style(v);
  int32_t f = factory_flow(s);
  element_handle hold(this);
  bool from_display = false;

  // First choice of class, before the children are looked at.
  if (f == 0 && (d == style::display_table || d == style::display_inline_table)) {
    f = attributes.has(attribute::id_fixedlayout) ? kind_table_fixed : kind_table;
    morph_to_layout_kind(v, f);
  } else if ((f == 0 && d == style::display_table_body) || f == kind_table_body) {
    element* p = parent();
    const style* ps = p ? p->get_style(v) : nullptr;
    bool in_table = ps && (ps->display == style::display_table || ps->display == style::display_inline_table ||
                           factory_flow(ps) == kind_table || factory_flow(ps) == kind_table_fixed);
    if (in_table) {
      factory_fill_row_group(v, *this);
      return;
    }
    f = kind_vertical;
    morph_to_layout_kind(v, kind_block);
  } else if ((f == 0 && d == style::display_table_row) || f == kind_table_row) {
    element* p = f == kind_table_row ? lp : parent();
    if (p && f == 0) p->ensure_layout(v);
    if (p && (p->is_table() || p->is_table_body())) {
      morph_to_table_row(v);
      return;
    }
    if (f == kind_table_row) morph_to_layout_kind(v, kind_block);
    f = kind_vertical;
    from_display = true;
    style_inline_children(v);
  } else if (f == kind_table || f == kind_table_fixed || f == kind_image || f == kind_svg || f == kind_svg_element ||
             f == kind_grid || f == kind_stack) {
    morph_to_layout_kind(v, f);
  } else {
    from_display = true;
    style_inline_children(v);
  }

  node_list collected;
  tool::slice<node_handle> nodes = collect_layout_children(v, collected);
  bool strict = f != 0 && f != kind_text;
  tool::slice<node_handle> run = take_inline_run(v, nodes, strict);
  run = factory_flow_run(s, run);

  // A paragraph is a text block by its tag alone: one holding block-level children (a picture
  // or a link shown as a block) lays out as a block, its inline runs wrapped, not losing them.
  if (f == kind_text && nodes.length && tag_id() == tag::id_p) f = 0;
  // A text block lays out its leading run; block-level nodes after it are not laid out.
  if (f == kind_text) {
    morph_to_text_block(v, run, &collected);
  } else if (nodes.length) {
    block_layout_data& data = morph_to_layout_kind(v, f);
    factory_fill(v, this, data, run, nodes, strict);
  } else if (f != 0) {
    if (factory_all_collapsible(v, run)) {
      if (from_display) morph_to_layout_kind(v, kind_block);
      if (has_layout_data() && layout->is_of_type(block_layout_data::block_type_id()))
        static_cast<block_layout_data&>(*layout).layout_children.clear();
    } else {
      factory_fill(v, this, morph_to_layout_kind(v, f), run, {}, strict);
    }
  } else {
    // Only inline content (a text block) or nothing at all.
    if (run.length)
      morph_to_text_block(v, run, &collected);
    else
      morph_to_layout_kind(v, kind_block).layout_children.clear();
  }
  if (has_layout_data()) layout->set_up = true;
  // Rows placed straight in a table filled anonymous row groups: their grids are complete now.
  if (is_table() && layout->is_of_type(block_layout_data::block_type_id()))
    for (const element_handle& c : static_cast<block_layout_data&>(*layout).layout_children)
      if (c->is_table_body() && c->has_flag(flag::synthetic_structure)) c->klass().finish_layout_setup(*c, v);
  internal_flags |= flag::has_layout_object;
}

}  // namespace html
