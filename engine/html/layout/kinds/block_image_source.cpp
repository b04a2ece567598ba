// Where an image element's image comes from: its "src" (an ICON's "type" as an icon name)
// loaded through the document's image records, with :incomplete and :busy while it is on its
// way and "image-load" or "image-error" once it is in or has failed; or an image set as the
// element's value.
#include "gool/image.h"
#include "html/dom/document.h"
#include "html/layout/kinds/block_image.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/codecs/md5.h"
#include "tool/url/url.h"

namespace html {

namespace {

constexpr uint64_t image_loading_states = state::incomplete | state::busy;

bool image_fixed_length(const length& l) {
  switch (l.unit()) {
    case length::undefined:
    case length::keyword:
    case length::percent:
    case length::flex:
    case length::calc:
    case length::width_percent:
    case length::height_percent: return false;
    default: return true;
  }
}

// The box follows the image unless every size and limit of both axes is a fixed length.
bool image_box_follows_content(element& e, view* v) {
  const style* s = e.get_style(v);
  for (const length* l : {&s->width, &s->height, &s->min_width, &s->min_height, &s->max_width, &s->max_height})
    if (!image_fixed_length(*l)) return true;
  return false;
}

void image_request_update(element& e, view* v, int refresh_kind) {
  if (v) v->request_update(&e, image_box_follows_content(e, v) ? 4 : refresh_kind);
}

void image_post_event(element& e, view* v, bool arrived) {
  if (!v) return;
  event_behavior ev(&e, arrived ? event_behavior::type_image_load : event_behavior::type_image_error);
  v->post_event(ev, false);
}

void image_release_ref(element& e, block_image::layout_data& d) {
  if (document* doc = e.get_owner_document())
    doc->release_image_record(d.image_ref);
  d.image_ref.rec.reset();
  d.image_ref.base.reset();
}

// The source text: "src" resolved against the document, else an ICON's "type" as an icon URL.
tool::string image_source_text(element& e) {
  tool::string text;
  e.attribute_url("src", text);
  if (text.is_empty() && e.tag_id() == uint32_t(tag::id_icon)) {
    tool::ustring type;
    if (e.attributes.try_get(attribute::id_type, type) && !type.is_empty()) text = tool::string("icon:") + tool::string::construct_from_wide(type.to_slice()).to_slice();
  }
  return text;
}

void image_take_explicit(element& e, view* v, block_image::layout_data& d, gool::image* img) {
  d.explicit_image = img;
  if (e.has_state(image_loading_states)) e.clear_state(v, image_loading_states);
  image_request_update(e, v, 2);
}

}  // namespace

void block_image::load_source(element& e, view* v) {
  layout_data* d = data_of(e);
  if (!d) return;
  tool::string text = image_source_text(e);
  if (text == d->source) return;
  d->source = text;
  document* doc = e.get_owner_document();
  if (!doc) return;
  tool::url parsed;
  if (!text.is_empty() && parsed.parse(text.to_slice())) text = tool::url::combine(doc->get_base_url().href.to_slice(), text.to_slice());
  if (text.is_empty()) {
    image_release_ref(e, *d);
    return;
  }
  if (d->image_ref.get_image() && d->image_ref.rec->url == text) return;
  image_release_ref(e, *d);
  d->image_ref = doc->get_image_record(text.to_slice());
  bool running = d->image_ref.ensure_loaded(v, &e);
  if (d->image_ref.get_image() && !running) {
    image_request_update(e, v, 2);
    return;
  }
  if (running) {
    e.set_state(v, image_loading_states);
    return;
  }
  // Finished at once without an image: the load failed, and nothing is on its way.
  if (e.has_state(image_loading_states)) e.clear_state(v, image_loading_states);
  image_post_event(e, v, false);
}

void block_image::on_image_loaded(element& e, view* v, const html::image_ref& ref) const {
  layout_data* d = data_of(e);
  if (!d || d->explicit_image || !ref.rec || ref.rec != d->image_ref.rec) return;
  if (ref.base && ref.base != d->image_ref.base) return;
  bool arrived = d->image_ref.get_image() != nullptr;
  // Whether it arrived or failed, nothing is on its way any longer.
  if (e.has_state(image_loading_states)) e.clear_state(v, image_loading_states);
  image_request_update(e, v, 2);
  image_post_event(e, v, arrived);
}

bool block_image::on_attribute_change(element& e, uint32_t id, bool set) const {
  layout_data* d = data_of(e);
  if (!d || id != attribute::id_src) return false;
  view* v = e.get_document_view();
  if (!set && d->source.is_empty()) return true;
  d->explicit_image.reset();
  image_release_ref(e, *d);
  d->source.clear();
  if (!set) {
    if (e.has_state(image_loading_states)) e.clear_state(v, image_loading_states);
    image_request_update(e, v, 2);
  } else if (v) {
    load_source(e, v);
  }
  return true;
}

bool block_image::set_element_value(element& e, view* v, const tool::value& val, bool& accepted) const {
  layout_data* d = data_of(e);
  if (!d) return false;
  accepted = true;
  switch (val.type()) {
    case tool::value::t_null: image_take_explicit(e, v, *d, nullptr); return true;
    case tool::value::t_string: e.set_attribute(attribute::id_src, val.get_string(), v); return true;
    case tool::value::t_bytes: {
      tool::bytes data = val.get_bytes();
      tool::string name = tool::string("temp:") + tool::md5_hex(tool::md5(data)).to_slice();
      tool::handle<gool::image> img = gool::image::create_from_bytes(data, name.to_slice(), e.get_owner_document());
      accepted = bool(img);
      if (img) image_take_explicit(e, v, *d, img.ptr());
      return true;
    }
    case tool::value::t_resource:
      if (tool::resource* r = val.get_resource(); r && r->is_type_named(tool::chars("gool.image"))) {
        image_take_explicit(e, v, *d, static_cast<gool::image*>(r));
        return true;
      }
      break;
    default: break;
  }
  accepted = false;
  return true;
}

bool block_image::get_element_value(element& e, view* v, tool::value& out) const {
  if (!data_of(e)) return false;
  tool::handle<gool::image> img = e.foreground_image(v);
  out = img ? tool::value::make_resource(img.ptr()) : tool::value();
  return true;
}

void block_image::release_content(element& e, view*) const {
  layout_data* d = data_of(e);
  // Only image elements look for their document: disposal stays linear in a deep tree.
  if (!d || !e.get_owner_document()) return;
  image_release_ref(e, *d);
  d->explicit_image.reset();
  d->source.clear();
}

}  // namespace html
