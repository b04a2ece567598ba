// Building, copying and disposing of documents, and the small questions answered through the
// document's two links (its parent element when it is a frame's document, else its view).
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/markup/url_origin.h"

#include "html/markup/attribute_names.h"
#include "html/style/style_interning.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "tool/codecs/cabinet.h"
#include "tool/eval/conduit.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

document::document(tool::wchars url, uint32_t t) : element(normal_tag(t)) {
  set_live_tree(true);
  reclass(block_vertical::instance());
  document_url.parse(tool::to_utf8_bom(url, false).to_slice());
  install_layout_data();
}

document::document(const document& source)
    : element(source.tag_id()),
      document_url(source.document_url),
      remote_origin(source.remote_origin),
      view_link(source.view_link),
      isolated(true),
      image_records(source.image_records),
      image_maps(source.image_maps),
      entities(source.entities),
      style_block_counter(source.style_block_counter) {
  set_live_tree(true);
  reclass(block_vertical::instance());
  install_layout_data();
  attributes.assign(source.attributes);
  for (size_t i = 0; i < source.children.length(); ++i) {
    node_handle copy = source.children[i]->clone_node();
    copy->attach_to_parent(this, int(i));
    children.push(copy);
  }
  state = source.state & state::cloned;
  internal_flags &= ~flag::children_numbered;
  drop_layout(nullptr);
}

// What the document's styles held of the process-wide pools is let go with them.
document::~document() { release_unused_interned(); }

void document::install_layout_data() { layout = new block_layout_data(); }

const void* document::document_type_id() {
  static const char id = 0;
  return &id;
}

bool document::is_of_type(const void* id) const {
  return id == document_type_id() || block_vertical::instance().is_of_type(id);
}

node_handle document::clone_node() const { return node_handle(new document(*this)); }

void document::begin_disposal(view* v, disposal_stack& stack) {
  ready_state = ready_disposed;
  element::begin_disposal(v, stack);
  // Above the document on the stack, so that they go first, the last one first.
  for (const element_handle& e : floating_elements)
    if (!e->is_disposed()) stack.push({e, false});
  floating_elements.clear();
  variables = nullptr;
  styles.clear();
  expressions.clear();
  evaluation_guard.clear();
  image_records.clear();
  image_maps.clear();
  cursors.clear();
  cursor_hot_spots.clear();
}

view* document::get_document_view() const {
  if (element* frame = parent()) return frame->get_document_view();
  return view_link.ptr();
}

bool document::is_connected() const {
  if (parent()) return get_index() != -1;
  return view_link.ptr() != nullptr;
}

document* document::enclosing_document() const {
  element* frame = parent();
  return frame ? frame->get_owner_document() : nullptr;
}

bool document::is_remote() const {
  for (const document* d = this; d; d = d->enclosing_document())
    if (d->remote_origin || is_remote_url(d->document_url)) return true;
  return false;
}

bool document::is_top_level() const { return !parent() && view_link.ptr() != nullptr; }

bool document::needs_style_refresh() const {
  if (parent()) return false;
  // A document carries this bit for a pending refresh of its styles; it is never a synthetic
  // wrapper, which is what the bit means on other elements.
  return has_flag(flag::synthetic_structure);
}

bool document::is_sandboxed() const {
  element* frame = parent();
  return frame && frame->attributes.has(attribute::id_sandbox);
}

const tool::url& document::get_base_url() const { return base_url.href.is_empty() ? document_url : base_url; }

}  // namespace html
