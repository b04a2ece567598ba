// "custom-video": a host-fed video made whenever its element has a view, which repeats the
// offer of its destination when asked (event 213) and gives scripts that destination as
// "renderingSite", the one member of its script class.
#include "api/named_passport.h"
#include "html/behaviors/zero_video_ctl.h"
#include "html/dom/element.h"
#include "html/view/event.h"

namespace html::behavior {

namespace {

// Called on the element's object (the control's asset) or on the destination's own.
bool rendering_site_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  fragmented_video_destination* d = fragmented_video_destination::of_asset(a);
  if (!d) d = dynamic_cast<custom_video_ctl*>(a);
  if (!d) return false;
  *out = d->as_value();
  return true;
}

constexpr trovex::om::named_method custom_video_methods[] = {
    {"renderingSite", 0, trovex::om::native<rendering_site_member>},
};

}  // namespace

void* custom_video_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("video", custom_video_methods, {});
  return record.current();
}

trovex::om::passport* custom_video_ctl::destination_class_def() {
  return static_cast<trovex::om::passport*>(get_passport(nullptr, nullptr));
}

bool custom_video_ctl::on_event(view* v, element* e, event& evt) {
  if (evt.get_group() == event_group::behavior && (evt.code & ~event::handled) == repeat_offer_event) {
    offer_destination(v, e);
    return true;
  }
  return zero_video_ctl::on_event(v, e, evt);
}

tool::handle<ctl> custom_video_ctl_factory::create(element* e) {
  if (!e || !e->get_document_view()) return nullptr;
  return new custom_video_ctl();
}

}  // namespace html::behavior
