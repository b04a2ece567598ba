// The include element: its source, loaded through the view when its media condition holds, is
// read in its place; when it cannot be loaded, its content stays as its fallback. The source's
// origin is that of the markup the include sits in: an include inside a remote page (included
// itself, or read into an element) is judged as the remote page's.
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/debug_printf.h"
#include "html/view/media_query.h"
#include "html/view/view.h"

namespace html {

bool tree_builder::include_media_holds(tool::wchars media) {
  return media_text_holds(document_->get_document_view(), document_.ptr(), media, document_->get_url().href.to_slice(),
                          tokenizer_.tag_line);
}

bool tree_builder::load_include(const attribute_list& attributes, bool self_closing) {
  tool::string src = attributes.get_url(in_.url, attribute::id_src);
  if (src.is_empty() || !view_) return false;
  tool::ustring media = attributes.get(attribute::id_media);
  if (!media.is_empty() && !include_media_holds(media)) return false;
  if (!in_.include_allowed(0)) {
    debug_printf(debug_source::dom, debug_severity::warning, "too many included sources, <include> of %s not loaded at (%s(%d))\n",
                 src.c_str(), in_.url.c_str(), in_.line);
    return false;
  }
  if (in_.include_depth() >= istream::max_include_depth) {
    // Too deep to be read: the stream shows it as a cycle; there is nothing to load.
    if (!self_closing) skip_fallback();
    in_.push_include(document_->get_url().href, src, tool::array<uint8_t>());
    return true;
  }
  tool::handle<request> r(new request(src, request::document_data));
  r->requester = static_cast<element*>(document_.ptr());
  r->from_remote_source = in_.reads_remote_source();
  if (!view_->load_request_sync(r.ptr(), true)) {
    debug_printf(debug_source::dom, debug_severity::warning, "<include> of %s not loaded: its request did not complete at (%s(%d))\n",
                 src.c_str(), in_.url.c_str(), in_.line);
    return false;
  }
  tool::bytes loaded = r->data_bytes();
  if (loaded.empty()) return false;
  if (!in_.include_allowed(loaded.length)) {
    debug_printf(debug_source::dom, debug_severity::warning, "too many included bytes, <include> of %s not loaded at (%s(%d))\n",
                 src.c_str(), in_.url.c_str(), in_.line);
    return false;
  }
  if (!self_closing) skip_fallback();
  in_.push_include(document_->get_url().href, src, tool::array<uint8_t>(loaded));
  return true;
}

void tree_builder::run_include(const attribute_list& attributes, bool self_closing) {
  attribute_list own = attributes;  // the tokenizer's list changes while the fallback is skipped
  if (load_include(own, self_closing) || self_closing) return;
  // The fallback: the element holds its content, and its end tag is ignored.
  element_handle e(new element(uint32_t(tag::id_include)));
  e->attributes.assign(own);
  add_node(e);
  push_open(e);
}

void tree_builder::skip_fallback() {
  for (int depth = 1, kind; depth > 0 && tokenizer_.next_token(kind);) {
    if (tokenizer_.tag_id != tag::id_include) continue;
    if (kind == markup_tokenizer::start_tag) ++depth;
    if (kind == markup_tokenizer::end_tag) --depth;
  }
}

}  // namespace html
