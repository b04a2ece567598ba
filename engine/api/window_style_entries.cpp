// A window's style sheet and media variables set by the host, and the measures of its content.
// Each change restyles the whole document, lays the root out at the view's size and repaints.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "api/window_work.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"

namespace engine_api {

namespace {

// Runs inside the window's work, after the styles or media variables have changed. Without a
// document it does nothing, so the media setters below still answer 1: their variables are set on
// the view itself.
void restyle_window_document(html::view* v) {
  html::document* d = v->get_document();
  if (!d) return;
  d->invalidate_style(v, true);
  v->request_update(d, 5);
  v->update(false);
  v->layout_document(true);
  v->update_rect({});
}

// Work on the document of a known window, whose answer is 0 without one and when given up.
template <class F>
int32_t window_document_work(trovex_window window, F&& work) {
  // The document is looked up when the work runs, not when it is asked for, so the work gets the
  // one the view holds at that moment. An answer of 0 can therefore mean no window, no document,
  // work given up or a true result of 0.
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  return run_window_work(v.ptr(), 0, [v, w = std::forward<F>(work)]() mutable {
    html::document* d = v->get_document();
    return d ? int32_t(w(v.ptr(), d)) : 0;
  });
}

}  // namespace

int32_t set_window_styles(trovex_window window, const uint8_t* css, uint32_t length, const char16_t* base_url,
                          const char16_t* media) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v || !css || length == 0) return 0;
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(css, length));
  tool::string base;
  tool::wide_to_ansi(base, wide_text(base_url));
  tool::ustring media_names(wide_text(media));
  // Null media leaves the window's media variables alone, while an empty string is still applied
  // as a list. The copied text can't show that difference inside the work, so the flag carries it.
  bool has_media = media != nullptr;
  return run_window_work(v.ptr(), 0, [v, text, base, media_names, has_media] {
    // The media names are set before the document check, so they stay set even when the answer is
    // 0 for want of a document.
    if (has_media) v->set_media_vars_text(media_names.to_slice(), false, false);
    html::document* d = v->get_document();
    if (!d) return 0;
    d->set_styles_from_text(text.to_slice(), base);
    restyle_window_document(v.ptr());
    return 1;
  });
}

int32_t set_window_media_type(trovex_window window, const char16_t* names) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v || !names) return 0;
  tool::ustring list(wide_text(names));
  return run_window_work(v.ptr(), 0, [v, list] {
    v->set_media_vars_text(list.to_slice(), false, true);
    restyle_window_document(v.ptr());
    return 1;
  });
}

int32_t set_window_media_variables(trovex_window window, const trovex_value* map) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v || !map) return 0;
  tool::value pairs = *reinterpret_cast<const tool::value*>(map);
  return run_window_work(v.ptr(), 0, [v, pairs] {
    v->set_media_vars(pairs, false, true);
    restyle_window_document(v.ptr());
    return 1;
  });
}

int32_t measure_content_width(trovex_window window) {
  return window_document_work(window, [](html::view* v, html::document* d) {
    d->restyle_now(v);
    v->update(false);
    return d->get_min_content_width(v);
  });
}

int32_t measure_content_height(trovex_window window, int32_t width) {
  return window_document_work(window, [width](html::view* v, html::document* d) {
    v->update(false);
    // Layout is redone only for a new width: a document laid out at 800 and measured at 600 is
    // laid out again, while one measured at 800 is not. The update comes first so that the
    // comparison sees the width it leaves.
    if (d->has_layout_data() && d->layout->laid_out_width != width) d->layout_width(v, width);
    return d->get_min_content_height(v);
  });
}

}  // namespace engine_api
