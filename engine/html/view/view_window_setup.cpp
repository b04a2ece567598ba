// The window set up from its document: frame, resizability, blur-behind, size limits, size,
// position, icon, caption and corners in one batch, and the initial window state from the
// root's "window-state". Child windows and print views take none of it. A window on its work
// area that its document sizes stays on it.
#include "html/view/view.h"

#include "gool/geom_limits.h"
#include "gool/image.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/view_batch.h"
#include "html/view/window_attributes.h"
#include "tool/url/url.h"

namespace html {

namespace {

bool given(int32_t v) { return v != window_attributes::not_given; }
bool given_bool(int32_t v) { return v != window_attributes::bool_not_given; }

bool takes_document_setup(int kind) { return kind == 2 || kind == 3 || kind == 5 || kind == 6; }

bool is_content_keyword(const length& l) {
  return l.is_keyword(length::kw_auto) || l.is_keyword(length::kw_min_content) || l.is_keyword(length::kw_max_content);
}

void apply_resizability(view* v, const window_attributes& a) {
  if (!given_bool(a.resizable)) {
    if (given_bool(a.minimizable)) v->set_minimizable(a.minimizable != 0);
    if (given_bool(a.maximizable)) v->set_maximizable(a.maximizable != 0);
    return;
  }
  bool r = a.resizable != 0;
  v->set_resizable(r);
  v->set_minimizable(given_bool(a.minimizable) ? a.minimizable != 0 : r);
  v->set_maximizable(given_bool(a.maximizable) ? a.maximizable != 0 : r);
}

// A pair in 1/96 inch, percentages of the work area; false unless both are given.
bool window_size_in_dips(view* v, element* root, const length& w, const length& h, gool::size& out) {
  if (w.is_undefined() || h.is_undefined()) return false;
  gool::rect work = v->get_work_area();
  gool::size area{work.width(), work.height()};
  out = {window_length(v, root, w, area, true, true), window_length(v, root, h, area, false, true)};
  return true;
}

// The client size in device pixels, after the measuring its keywords need.
bool window_client_size(view* v, element* root, const window_attributes& a, gool::size& out) {
  if (a.width.is_undefined() || a.height.is_undefined()) return false;
  gool::rect work = v->get_work_area();
  gool::size area{work.width(), work.height()};
  if (is_content_keyword(a.width)) root->measure_intrinsic_widths(v);
  out.width = window_length(v, root, a.width, area, true, false);
  if (is_content_keyword(a.height)) root->layout_width(v, out.width);
  out.height = window_length(v, root, a.height, area, false, false);
  return true;
}

// Where the document's window is placed: the parent view's work area, else its own.
gool::rect placing_area(view* v) {
  view* parent = v->get_parent_view();
  return parent ? parent->get_work_area() : v->get_work_area();
}

// The client area starts where it is, so the frame stays in place, unless the window, placed on
// its work area, would then run off it: it moves back onto it (and is cut to it when larger). A
// window put off the work area on purpose stays there.
void keep_window_in_place(view* v, const gool::size& client) {
  gool::rect area = placing_area(v);
  gool::point at = v->get_client_origin();
  gool::rect r = gool::outset(gool::rect_at(at, client), v->get_frame_margins());
  bool on_area = at.x >= area.left && at.x < area.right && at.y >= area.top && at.y < area.bottom;
  if (on_area) r.fit_into(area);
  v->set_window_rect(r, false);
}

tool::ustring root_attribute(element* root, const char* name) {
  tool::ustring text;
  root->attributes.try_get(attribute_id_of_cstr(name), text);
  return text;
}

}  // namespace

void view::place_window(int alignment, const gool::size* client) {
  view* parent = get_parent_view();
  gool::rect area = placing_area(this);
  gool::size size = get_window_size();
  gool::rect r{0, 0, size.width, size.height};
  if (client) {
    gool::rect margins = get_frame_margins();
    gool::rect outer = gool::outset({0, 0, client->width, client->height}, margins);
    r = gool::rect_at({0, 0}, {outer.width(), outer.height()});
  }
  if (alignment >= -9 && alignment <= -1) {
    gool::rect reference = parent ? parent->get_window_rect() : area;
    r.place_at(reference.anchor_point(-alignment), -alignment);
    r.fit_into(area);
  } else if (alignment >= 1 && alignment <= 9) {
    r.place_at(area.anchor_point(alignment), alignment);
    r.fit_into(area);
  }
  set_window_rect(r, false);
}

void view::update_window_from_document(document* d) {
  if (!d || !takes_document_setup(window_kind)) return;
  element_handle root(d);
  window_attributes a;
  html::read_window_attributes(this, d, a);
  view_batch batch(this);
  if (given(a.frame)) enable_window_frame(a.frame);
  apply_resizability(this, a);
  if (given(a.blur_behind)) set_blur_behind(a.blur_behind);
  gool::size limit;
  if (window_size_in_dips(this, d, a.min_width, a.min_height, limit)) set_min_size(limit);
  if (window_size_in_dips(this, d, a.max_width, a.max_height, limit)) set_max_size(limit);
  gool::size client;
  bool sized = window_client_size(this, d, a, client);
  if (sized && !given(a.alignment)) {
    keep_window_in_place(this, client);
  } else if (given(a.alignment)) {
    place_window(a.alignment, sized ? &client : nullptr);
  }
  tool::ustring icon = root_attribute(d, "window-icon");
  if (!icon.is_empty()) load_window_icon(icon.to_slice());
  if (element* title = select_first(this, d, u"head>title", false, false)) set_caption(title->get_text().to_slice());
  if (given(a.corners)) set_window_corners(a.corners);
}

void view::apply_root_attribute(document* d) {
  if (!d) return;
  tool::ustring text;
  if (!d->attributes.try_get(attribute_id_of_cstr("window-state"), text)) return;
  static constexpr struct {
    const char16_t* name;
    int state;
  } states[] = {{u"shown", 1}, {u"hidden", 4}, {u"minimized", 2}, {u"maximized", 3}, {u"full-screen", 5}};
  int state = 1;
  for (const auto& s : states)
    if (text.to_slice() == tool::wchars(s.name, std::char_traits<char16_t>::length(s.name))) state = s.state;
  set_window_state(state);
}

void view::load_window_icon(tool::wchars url) {
  document* d = get_document();
  if (!d) return;
  tool::string resolved = tool::url::combine_slice_w(d->document_url.href.to_slice(), url);
  tool::handle<request> r(new request(resolved.to_slice(), request::raw_data));
  r->requester = static_cast<element*>(d);
  tool::weak_handle<view> self(this);
  r->add_callback([self, resolved](request* done) {
    tool::handle<view> v = self.lock();
    document* doc = v ? v->get_document() : nullptr;
    tool::bytes data = done->data_bytes();
    if (!doc || data.empty()) return true;
    if (tool::handle<gool::image> img = gool::image::create_from_bytes(data, resolved.to_slice(), doc))
      v->set_window_icon(img.ptr());
    return true;
  });
  load_request_sync(r.ptr(), false);
}

}  // namespace html
