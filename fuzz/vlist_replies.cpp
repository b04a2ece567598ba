// Fuzzes the virtual list with random answers to its "contentrequired" requests (items added at
// either end or in place, stray text, counts that are negative, huge, NaN, infinite or no
// number, answers left unhandled) and random commands, scrolls, flings, navigations, count and
// window settings. After each step the counts lie in their range, the buffer is the element
// children, and the scroll bar's range is ordered.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/vlist_ctl.h"
#include "html/dom/text.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar.h"
#include "html/view/event_behavior.h"
#include "html/view/event_gesture.h"
#include "html/view/event_scroll.h"

namespace {

// Attaches a virtual list and an answerer to one section element, fills the list and then drives
// it with up to 64 random calls. A call may make the list ask for content; the request reaches the
// answerer's on_event, which changes the element's children and may reply with counts made here.
// The check then compares the list's state with the element. Steps and answers draw on one byte
// reader, so a request raised inside a step also shifts what the later steps read. The answerer
// must be attached before the first fill.
tool::value vlist_fuzz_count(fuzz_bytes& in) {
  switch (in.small(8)) {
    case 0: return tool::value::make_int(int32_t(in.word()));
    case 1: return tool::value::make_float(std::numeric_limits<double>::quiet_NaN());
    case 2: return tool::value::make_float(in.small(2) ? HUGE_VAL : -HUGE_VAL);
    case 3: return tool::value::make_int64(int64_t(uint64_t(in.word()) << 32 | in.word()));
    case 4: return tool::value::make_float(double(int32_t(in.word())) * 1e5);
    case 5: return tool::value::make_string(tool::wchars(u"7"));
    case 6: return tool::value();
    default: return tool::value::make_int(in.small(100));
  }
}

// Answers each request as the fuzzer's bytes say.
class vlist_fuzz_answerer : public html::ctl {
public:
  explicit vlist_fuzz_answerer(fuzz_bytes& in) : in(in) {}
  bool on_event(html::view* v, html::element* e, html::event& ev) override {
    auto* request = dynamic_cast<html::event_behavior*>(&ev);
    // Sinking events are passed over, so a request is answered in one phase and not once in each.
    if (!request || request->get_type() != html::behavior::vlist_ctl::content_required || ev.is_sinking()) return false;
    // 0 leaves the request unhandled, 1 adds items but gives no counts, 2 and 3 also reply with
    // counts.
    const int how = in.small(4);
    if (how == 0) return false;
    // Read before the reply replaces request->data further down. Negative means the start of the
    // list, anything else the end; at 0 the old children may be dropped first.
    const int where = request->data.get_item(tool::value::make_string(tool::wchars(u"where"))).get_int32();
    if (where == 0 && in.small(2)) e->dispose_children(v);
    for (int n = in.small(24); n > 0; --n) {
      // One node in five is text. It counts in child_count, used for the insert position, but is
      // no element, so the list's buffer must not count it.
      html::node_handle made = in.small(5) ? html::node_handle(new html::element(html::tag::id_div))
                                            : html::node_handle(new html::text(tool::wchars(u"~")));
      // The position is worked out anew for each node: appended nodes keep their order, while
      // nodes put at 0 end up reversed.
      e->insert_child_at(where < 0 ? 0 : e->child_count(), made, v);
    }
    if (how == 1) return true;
    tool::value reply = tool::value::make_map();
    reply.set_map_item(tool::value::make_string(tool::wchars(u"morebefore")), vlist_fuzz_count(in));
    reply.set_map_item(tool::value::make_string(tool::wchars(u"moreafter")), vlist_fuzz_count(in));
    request->data = reply;
    return true;
  }
  fuzz_bytes& in;
};

// Runs after each step and also between the frames of a fling, so a broken count shows up close to
// its cause.
void vlist_fuzz_check(html::behavior::vlist_ctl& list, html::element* e) {
  using list_ctl = html::behavior::vlist_ctl;
  if (list.items_before < 0 || list.items_before > list_ctl::max_count) abort();
  if (list.items_after < 0 || list.items_after > list_ctl::max_count) abort();
  if (list.buffer_count() != e->element_child_count()) abort();
  // The layout is read only once the element is known to have one, and the vertical bar may be
  // null.
  if (e->has_layout_data())
    if (html::scrollbar* bar = e->layout->scroll.vertical.ptr(); bar && bar->maximum < bar->minimum) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (html::register_builtin_behaviors(), true);
  (void)ready;
  // Declared before the page, so it is destroyed after it; the answerer attached to the page's
  // element keeps a reference to this reader.
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  // Items of 20 pixels, or of none: a content height of 0.
  std::string markup = std::string("<html><body><section id=l></section></body></html>") + std::string("\x00\x01", 2) +
                       "section { display: block; height: 200px; overflow-y: scroll } section > div { display: block; height: " +
                       (in.small(4) ? "20px }" : "0 }");
  // The markup holds a zero byte ahead of its style rules, so its length must come from size(); a
  // C string length would cut the rules off.
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"l"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("virtual-list")));
  // Taken before the answerer is attached, so that the cast cannot meet the answerer instead of
  // the list.
  auto* list = dynamic_cast<html::behavior::vlist_ctl*>(e->behaviors.ptr());
  if (!list) abort();
  e->attach_behavior(v, new vlist_fuzz_answerer(in));
  list->initial_fill(v);
  for (int step = 0; step < 64 && in.more(); ++step) {
    switch (in.small(9)) {
      case 0: {
        html::event_scroll record(e, in.small(9));
        // The command repeats the record's own type, so the two agree whichever of the nine is
        // picked.
        record.scroll_command = record.get_type();
        record.scroll_flag = uint8_t(in.small(4) != 0);
        record.source = in.small(5);
        // Any 32-bit position, negative or far past the content, may reach the list.
        record.position = int32_t(in.word());
        list->on_scroll(v, e, record);
        break;
      }
      case 1: list->scroll_down_by(v, in.half(), html::behavior::vlist_ctl::undefined, html::behavior::vlist_ctl::undefined); break;
      case 2: list->scroll_up_by(v, in.half(), html::behavior::vlist_ctl::undefined, html::behavior::vlist_ctl::undefined); break;
      // The byte becomes a fraction from 0 to 1, both ends included: 51 gives 0.2.
      case 3: list->navigate_to(v, int32_t(in.word()), float(in.byte()) / 255.0f); break;
      // A pointer to member picks which of the two counts is set. The value is any 32-bit number,
      // yet the check expects the stored count between 0 and max_count.
      case 4: list->set_outside_count(in.small(2) ? &html::behavior::vlist_ctl::items_before : &html::behavior::vlist_ctl::items_after,
                                      int32_t(in.word())); break;
      // Half of the picks give -20 to 179, around sizes a list could use; the others give any
      // 32-bit number.
      case 5: list->set_sliding_window(in.small(2) ? in.small(200) - 20 : int32_t(in.word())); break;
      case 6: list->on_scroll_to(v, e, {0, int16_t(in.half())}); break;
      case 7: {
        html::event_gesture fling(e, html::event_gesture::gesture_swipe);
        fling.device_kind = in.small(6);
        // Speeds run from -131072 to 131068, so flings go both ways and a zero speed is possible.
        fling.velocity.y = float(int16_t(in.half())) * 4;
        list->on_gesture(v, e, fling);
        // Plays up to 31 frames, 16 apart, and stops when the animator answers false. The fling
        // may thus be left unfinished, with the next step acting on a list still in motion.
        for (uint32_t t = 0, n = in.small(32); t < n && list->animator->step(v, e, t * 16); ++t) vlist_fuzz_check(*list, e);
        break;
      }
      default: list->load_at_edge(v, in.small(2)); break;
    }
    vlist_fuzz_check(*list, e);
  }
  return 0;
}
