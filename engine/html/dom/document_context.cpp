// The evaluation context takes its document and view from the element it is made for.
#include "html/dom/document_context.h"

#include "api/engine_options.h"
#include "html/dom/document.h"
#include "tool/async/dispatch.h"

namespace html {

bool context::is_feature_enabled(uint32_t mask) const {
  uint64_t granted = engine_api::get_engine_option(engine_api::option::script_features);
  if ((granted & mask) != 0 && is_remote_origin()) granted &= ~uint64_t(script_feature::local_only);
  return (granted & mask) != 0;
}

bool context::is_remote_origin() const {
  const document* d = get_document();
  return d && d->is_remote();
}

document_context::document_context(const element* e)
    : document_(e ? e->get_owner_document() : nullptr),
      view_(document_ ? document_->get_document_view() : nullptr),
      tag_(e ? int32_t(e->tag_id()) : -1) {}

document_context::document_context(const element*, document* d)
    : document_(d), view_(d ? d->get_document_view() : nullptr) {}

document_context::~document_context() = default;

bool document_context::wants_exact_tag_style() const { return document_ && document_->is_svg_root(); }

// Contexts are used on the view's thread, whose dispatcher is the current one.
tool::async::dispatch* document_context::get_view_object() const {
  return view_ ? tool::async::dispatch::current() : nullptr;
}

}  // namespace html
