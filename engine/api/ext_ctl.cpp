// Forwarding of a host-implemented behavior: each operation builds its group's parameter record
// from the engine's event (elements as API handles, texts as pointers to their characters,
// values copied), calls the element procedure on the view's thread, and copies the in/out
// fields back.
#include "api/ext_ctl.h"

#include <new>

#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "gool/cursor.h"
#include "gool/graphics.h"
#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/event_behavior.h"
#include "html/view/event_focus.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "tool/url/url.h"

namespace engine_api {

namespace {

// Valid stock cursor numbers in on_mouse run from 0 to 16.
constexpr int32_t stock_cursor_count = 17;

// A value record of a parameter record, owning what it holds until the record goes: the
// engine's value in the host's layout (all-zero bits are the undefined value).
class value_field {
public:
  // Builds no value of its own: the field must already be zeroed, because get() treats its bits as
  // a live tool::value.
  explicit value_field(trovex_value& field) : field_(field) {}
  // Assigning the undefined value releases whatever the engine or the host left in the field.
  // Declare the value_field after its record, so that this runs while the record still exists.
  ~value_field() { get() = tool::value(); }
  value_field(const value_field&) = delete;
  value_field& operator=(const value_field&) = delete;
  // A view of the same storage, not a copy, so what the host writes into the record is what the
  // engine reads here.
  tool::value& get() { return *std::launder(reinterpret_cast<tool::value*>(&field_)); }

private:
  trovex_value& field_;
};

trovex_handle element_handle(const html::element* e) { return handle_of(const_cast<html::element*>(e)); }

// The head the event records share: the code word and the target.
template <class Params>
Params event_params(const html::event& ev) {
  // Zeroing the record gives fields the event does not fill a known 0, and makes its value fields
  // the undefined value that value_field needs.
  Params p{};
  p.code = uint32_t(ev.get_code());
  p.target = element_handle(ev.target.ptr());
  return p;
}

template <class Params>
void put_positions(Params& p, const html::event& ev) {
  gool::point at = ev.get_position(), in_view = ev.get_view_position();
  p.position = {at.x, at.y};
  p.view_position = {in_view.x, in_view.y};
}

// The attribute's value as the host sees it: "href" and "src" resolved and percent-decoded,
// others as text, else the style property of the same name.
bool attribute_value_for_host(html::element* e, const tool::string& name, tool::ustring& out) {
  if (name == "href" || name == "src") {
    tool::string url;
    // A link that does not resolve counts as no value; the raw attribute text is not tried
    // instead.
    if (!e->attribute_url(name.to_slice(), url)) return false;
    out = tool::url::unescape_w(url.to_slice());
    return true;
  }
  return html::behavior::read_attribute(e, name.to_slice(), out);
}

}  // namespace

// These groups hold until attach, where the host may replace them with its own mask.
ext_ctl::ext_ctl(tool::string name, trovex_element_proc procedure, void* tag, uint32_t groups)
    : name_(std::move(name)), procedure_(procedure), tag_(tag) {
  subscriptions = groups;
}

// With needs_bit the call goes out only if the host subscribed to the group; without it, the group
// is delivered regardless of the mask. A non-zero handle spares looking up the element's own.
bool ext_ctl::forward(const html::element* e, uint32_t group, void* params, bool needs_bit, trovex_handle handle) const {
  if (!procedure_ || (needs_bit && !(subscriptions & group))) return false;
  // Holds the element through the call, as the host's procedure may drop the last other reference
  // to it.
  tool::handle<html::element> keep(const_cast<html::element*>(e));
  return procedure_(tag_, handle ? handle : element_handle(e), group, params) != 0;
}

void* ext_ctl::scripting_object(html::element* e, uint32_t command) {
  trovex_scripting_object_params p{command, nullptr};
  // The object counts only when the host reports the command as handled; a pointer written without
  // that is ignored.
  return forward(e, TROVEX_GROUP_SCRIPTING_OBJECT, &p, false) ? p.object : nullptr;
}

void* ext_ctl::get_passport(html::view*, html::element* e) { return scripting_object(e, 0); }
void* ext_ctl::get_asset(html::view*, html::element* e) { return scripting_object(e, 1); }

bool ext_ctl::attach(html::view*, html::element* e) {
  // The host overwrites this word with the mask of groups it wants. If it does not handle the
  // question, the mask from the constructor stays.
  uint32_t wanted = TROVEX_GROUP_SUBSCRIPTION;
  if (forward(e, TROVEX_GROUP_SUBSCRIPTION, &wanted, false)) subscriptions = wanted;
  trovex_init_params attached{1};
  // Sent after the subscription is settled, and its answer is ignored: attaching succeeds whatever
  // the host says.
  forward(e, TROVEX_GROUP_INITIALIZATION, &attached, false);
  return true;
}

void ext_ctl::detach(html::view*, html::element* e) {
  trovex_init_params detached{0};
  forward(e, TROVEX_GROUP_INITIALIZATION, &detached, false);
}

bool ext_ctl::on_timer(html::view*, html::element* e, uint64_t key, uint32_t kind) {
  // Only timers of the host's kind are passed on; others are reported as unhandled without the
  // host seeing them.
  if (kind != host_timer_kind) return false;
  trovex_timer_params p{uintptr_t(key)};
  return forward(e, TROVEX_GROUP_TIMER, &p, false);
}

bool ext_ctl::on_method_call(html::view*, html::element* e, html::method_params& call) {
  // A call that already carries a host record is passed through as it is, so the host writes its
  // answers straight into that record and nothing is copied back.
  if (call.host_record) return forward(e, TROVEX_GROUP_METHOD_CALL, call.host_record, false);
  if (call.call_kind != html::method_params::by_name) {
    trovex_value_method_params p{uint32_t(call.call_kind), 0, {}};
    value_field result(p.value);
    bool handled = forward(e, TROVEX_GROUP_METHOD_CALL, &p, false);
    // Here the result is taken only from a handled call; otherwise call.result keeps what it had.
    if (handled) call.result = result.get();
    return handled;
  }
  trovex_scripting_method_params p{};
  p.name = call.name.c_str();
  // The arguments are not copied: the host reads the engine's own values in place, for the length
  // of the call.
  p.argv = reinterpret_cast<const trovex_value*>(call.arguments.start);
  p.argc = uint32_t(call.arguments.length);
  value_field result(p.result);
  bool handled = forward(e, TROVEX_GROUP_SCRIPTING_METHOD_CALL, &p, false);
  // Unlike the branch above, this copies the result even when the call was not handled, so
  // call.result becomes undefined if the host wrote nothing.
  call.result = result.get();
  return handled;
}

bool ext_ctl::on_data_arrived(html::view*, html::element* e, html::request* r) {
  tool::bytes body = r->data_bytes();
  // This local owns the converted text that p.url points to, so the host must copy the address if
  // it needs it after the call.
  tool::ustring url = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(r->url.c_str()),
                                                                r->url.length()));
  trovex_data_arrived_params p{};
  p.initiator = element_handle(r->initiator.ptr());
  p.data = body.start;
  p.data_length = uint32_t(body.length);
  p.data_kind = uint32_t(r->kind);
  p.status = uint32_t(r->status);
  p.url = url.c_str();
  return forward(e, TROVEX_GROUP_DATA_ARRIVED, &p, false);
}

void ext_ctl::on_size(html::view*, html::element* e) { forward(e, TROVEX_GROUP_SIZE, nullptr, false); }

void ext_ctl::on_notification_0800(html::view*, html::element* e, uint32_t code) {
  // The code travels in the pointer argument itself; the host must read it as a number and not
  // follow it.
  forward(e, TROVEX_GROUP_NOTIFICATION, reinterpret_cast<void*>(uintptr_t(code)), true);
}

void ext_ctl::on_attribute_changed(html::view*, html::element* e, uint32_t attribute_id) {
  // forward makes the same test, but doing it first spares unsubscribed behaviors the name and
  // value lookup on each change.
  if (!(subscriptions & TROVEX_GROUP_ATTRIBUTE_CHANGE)) return;
  tool::string name = html::attribute_name_of(attribute_id);
  tool::ustring value;
  bool has_value = attribute_value_for_host(e, name, value);
  // A null value tells the host that there is none, as distinct from an empty text. Both texts
  // live only until this method returns.
  trovex_attribute_change_params p{element_handle(e), name.c_str(), has_value ? value.c_str() : nullptr};
  forward(e, TROVEX_GROUP_ATTRIBUTE_CHANGE, &p, true);
}

bool ext_ctl::draw(html::view* v, gool::graphics* g, html::element* e, gool::point at, uint32_t layer) {
  // Tested before the box is measured and a graphics handle is made, since draw is called for each
  // of the four layers.
  if (!procedure_ || !g || !(subscriptions & TROVEX_GROUP_DRAW)) return false;
  gool::rect box = e->border_box(v);
  trovex_draw_params p{};
  p.layer = layer;
  p.graphics = trovex::handle_registry::has_instance()
                   ? trovex::handle_registry::instance().handle_of(g, *g, trovex::kind_graphics)
                   : 0;
  // Only the size of the border box is used; its place comes from `at`. A box 100 by 50 drawn at
  // (10, 20) gives the area 10, 20, 110, 70.
  p.area = {at.x, at.y, at.x + box.width(), at.y + box.height()};
  return forward(e, TROVEX_GROUP_DRAW, &p, true);
}

// The layer numbers tell the host which part is drawn: 0 background, 1 content, 2 foreground, 3
// outline.
bool ext_ctl::draw_background(html::view* v, gool::graphics* g, html::element* e, gool::point at) {
  return draw(v, g, e, at, 0);
}
bool ext_ctl::draw_content(html::view* v, gool::graphics* g, html::element* e, gool::point at) {
  return draw(v, g, e, at, 1);
}
bool ext_ctl::draw_foreground(html::view* v, gool::graphics* g, html::element* e, gool::point at) {
  return draw(v, g, e, at, 2);
}
bool ext_ctl::draw_outline(html::view* v, gool::graphics* g, html::element* e, gool::point at) {
  return draw(v, g, e, at, 3);
}

bool ext_ctl::value_method(const html::element* e, trovex_value_method_params& p) const {
  // Needs the method-call bit, whereas on_method_call sends the same group without it. A host that
  // did not subscribe is therefore never asked for its value here.
  return forward(e, TROVEX_GROUP_METHOD_CALL, &p, true);
}

bool ext_ctl::set_value(html::view*, html::element* e, const tool::value& v) {
  trovex_value_method_params p{TROVEX_METHOD_SET_VALUE, 0, {}};
  value_field given(p.value);
  given.get() = v;
  return value_method(e, p);
}

bool ext_ctl::get_value(html::view*, html::element* e, tool::value& out) {
  trovex_value_method_params p{TROVEX_METHOD_GET_VALUE, 0, {}};
  value_field answer(p.value);
  // On an unhandled request `out` is left as the caller set it.
  if (!value_method(e, p)) return false;
  out = answer.get();
  return true;
}

int ext_ctl::is_empty(const html::element* e) const {
  trovex_value_method_params p{TROVEX_METHOD_IS_EMPTY, 0, {}};
  // Three answers: -1 when the host gives none, else 1 for empty and 0 for not empty.
  if (!value_method(e, p)) return -1;
  return p.is_empty ? 1 : 0;
}

bool ext_ctl::on_gesture(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_gesture_params>(ev);
  put_positions(p, ev);
  return forward(e, TROVEX_GROUP_GESTURE, &p, true);
}

bool ext_ctl::on_exchange(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_exchange_params>(ev);
  p.source = element_handle(ev.get_source());
  put_positions(p, ev);
  // Stays 0 if the event has no mode to give.
  int32_t mode = 0;
  ev.get_mouse_extra(mode);
  p.mode = uint32_t(mode);
  value_field data(p.data);
  data.get() = ev.get_data();
  if (!forward(e, TROVEX_GROUP_EXCHANGE, &p, true)) return false;
  // Only the mode goes back to the event, and only when handled; changes the host makes to the
  // data are dropped with the record.
  ev.set_mouse_extra(int32_t(p.mode));
  return true;
}

bool ext_ctl::on_event(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_behavior_event_params>(ev);
  // Most records come from their target, and reach it first: its handle serves for all three.
  html::element* from = ev.get_source();
  trovex_handle source = from == ev.target.ptr() ? p.target : element_handle(from);
  p.source = source;
  // Widening through the signed type keeps a negative reason negative: -1 arrives as 64 set bits,
  // not as 4,294,967,295.
  p.reason = uint64_t(int64_t(ev.get_reason()));
  value_field data(p.data);
  data.get() = ev.get_data();
  tool::ustring name = ev.get_event_name();
  p.name = name.c_str();
  // Sent without the subscription test. When e is not the target, the 0 makes forward find e's own
  // handle.
  bool handled = forward(e, TROVEX_GROUP_BEHAVIOR_EVENT, &p, false, e == ev.target.ptr() ? p.target : 0);
  // The data goes back even if the event was not handled, so a host can change it and let the
  // event travel on. A new source is taken only from a handled event.
  ev.set_data(data.get());
  if (handled && p.source != source) ev.set_source(resolve_element(p.source).ptr());
  return handled;
}

bool ext_ctl::on_scroll(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_scroll_params>(ev);
  // An event of another type is still forwarded, with these four fields at 0.
  if (auto* scroll = dynamic_cast<html::event_scroll*>(&ev)) {
    p.position = scroll->position;
    p.vertical = scroll->scroll_flag ? 1 : 0;
    p.source = uint32_t(scroll->source);
    p.extra = uint32_t(scroll->extra);
  }
  return forward(e, TROVEX_GROUP_SCROLL, &p, true);
}

bool ext_ctl::on_focus(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_focus_params>(ev);
  p.cause = uint32_t(ev.get_reason());
  return forward(e, TROVEX_GROUP_FOCUS, &p, true);
}

bool ext_ctl::on_key(html::view*, html::element* e, html::event& ev) {
  auto p = event_params<trovex_key_params>(ev);
  p.key_code = uint32_t(ev.get_key_code());
  p.modifiers = uint32_t(ev.flags);
  bool handled = forward(e, TROVEX_GROUP_KEY, &p, true);
  // Key and modifiers are written back whatever the answer, so a host can replace a key without
  // handling it. If the host was not called, the same values return.
  ev.set_key_code(int(p.key_code));
  ev.flags = int(p.modifiers);
  return handled;
}

bool ext_ctl::on_mouse(html::view*, html::element* e, html::event& ev) {
  auto* mouse = dynamic_cast<html::event_mouse*>(&ev);
  if (!mouse) return false;
  auto p = event_params<trovex_mouse_params>(ev);
  put_positions(p, ev);
  p.buttons = mouse->buttons;
  p.modifiers = uint32_t(ev.flags);
  // Marks the cursor as untouched by the host, which is how a later test knows to leave the
  // event's cursor alone.
  p.cursor = -1;
  // This is the element's own pointer, not an API handle, and a replacement is cast back below, so
  // the host must put an element pointer or null here.
  p.dragging = mouse->mouse_element_b.ptr();
  p.dragging_mode = uint32_t(mouse->mouse_extra);
  if (!forward(e, TROVEX_GROUP_MOUSE, &p, true)) return false;
  // Cursor numbers 0 to 16 set a stock cursor. Others, such as 17 or -2, clear the event's cursor,
  // while -1 keeps it.
  if (p.cursor != -1)
    mouse->mouse_object = tool::handle<tool::resource>(
        p.cursor >= 0 && p.cursor < stock_cursor_count ? gool::cursor::stock(p.cursor) : nullptr);
  // A changed pointer is wrapped in a new handle, so the event holds the element the host chose.
  if (p.dragging != mouse->mouse_element_b.ptr())
    mouse->mouse_element_b = tool::handle<html::element>(static_cast<html::element*>(p.dragging));
  mouse->mouse_extra = int32_t(p.dragging_mode);
  return true;
}

}  // namespace engine_api
