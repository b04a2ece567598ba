// Fuzzes the engine function table: over a small document of the input's markup (shown by a
// view registered under a window handle), the rest of the input is a sequence of table calls
// with handles picked from the document's, stale ones (of elements made and released), forged
// words and zero, with indexes, codes, sizes and pointers from the input and null pointers.
// Every answer must be one of the family's and nothing may crash, hang or leak; at the end a
// sweep drops what the hosts still hold.
#include <cstdint>
#include <vector>

#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "api/trovex_api.h"
#include "fuzz_document.h"
#include "html/view/view_registry.h"

namespace {

// An arbitrary word, not a window the system made. It leads to the page's view only between
// attach_hwnd and detach_hwnd in the entry point.
HWND const fuzz_window = reinterpret_cast<HWND>(uintptr_t(0x5EED0));

// The state of one run. The out fields outlive each call: when a call gets a null out pointer,
// out_handle still has an earlier answer, and the keep that follows adds that one again.
struct call_state {
  fuzz_bytes in;
  std::vector<trovex_handle> handles;
  const trovex_api* api = trovex::get_api();
  uint32_t out_word = 0;
  int32_t out_int = 0;
  trovex_handle out_handle = 0;
  const char* out_text = nullptr;
  trovex_rect out_rect{};
  trovex_point out_point{};
  trovex_size out_size{};
  trovex_window out_window = nullptr;
  char16_t buffer[16] = {};

  // Handles are never taken off the list, so after a release, a destroy or a take-out the same
  // word can be drawn again for later calls. With an empty list the picks fall back to zero.
  trovex_handle handle() {
    switch (in.small(8)) {
      case 0: return 0;
      case 1: return (uint64_t(in.word()) << 32) | in.word();  // forged
      case 2: {
        // A live one with its sequence or kind changed.
        trovex_handle h = handles.empty() ? 0 : handles[in.byte() % handles.size()];
        // The byte lands in bits 14 to 21: a 3 flips bits 14 and 15 (0xC000), while a 0 leaves the
        // handle as it was and so still valid.
        return h ^ (uint64_t(in.byte()) << 14);
      }
      default: return handles.empty() ? 0 : handles[in.byte() % handles.size()];
    }
  }
  trovex_window window() { return in.small(4) ? fuzz_window : reinterpret_cast<HWND>(uintptr_t(in.word())); }
  // Each pointer argument makes its own draw, so a call with several of them meets mixtures of
  // null and real ones.
  template <class T>
  T* maybe(T* p) { return in.small(5) ? p : nullptr; }
  // Names and selectors share one list, so a call also gets text of the wrong sort, malformed or
  // empty. The byte wraps over the 18 entries: 20 picks ".x".
  const char* narrow_text() {
    static const char* const texts[] = {"p", "div", ".x", "#a", "*", "b > i", "id", "class", "width", "var(--v)",
                                        "-v", "[", "<", "<<p", "", "display", "tr", "x-new"};
    return in.small(9) ? texts[in.byte() % (sizeof texts / sizeof *texts)] : nullptr;
  }
  // The last entry is a lone surrogate, which is not well-formed UTF-16.
  const char16_t* wide_text() {
    static const char16_t* const texts[] = {u"p", u"div", u".x", u"*", u"red", u"12px", u"}", u"", u"a b c", u"\xD800"};
    return in.small(9) ? texts[in.byte() % (sizeof texts / sizeof *texts)] : nullptr;
  }
  // Characters with their count, as a host gives them: never a count past the characters.
  const char16_t* counted(uint32_t& count) {
    static const char16_t units[] = u"ab <c> & \xD800 d\u00A0e";
    // The count is drawn before the pointer and apart from it, so a null text can come with a
    // count above zero.
    count = uint32_t(in.small(int(sizeof units / sizeof *units)));
    return in.small(9) ? units : nullptr;
  }
  // Zero is dropped and the list stops at 256 entries, which bounds its growth. Duplicates are
  // allowed.
  void keep(trovex_handle h) {
    if (h && handles.size() < 256) handles.push_back(h);
  }

  // Called back from inside element_query_all_a with this state as param. It draws from the same
  // input as the calls, and the handles it meets join the list while the query is still running.
  static int32_t stop_sometimes(trovex_handle h, void* param) {
    auto* s = static_cast<call_state*>(param);
    s->keep(h);
    return s->in.small(3) == 0;
  }
  // The answer comes from the input and not from the two elements, so the same pair may compare
  // differently each time. The sort has to end and stay in bounds even with such an inconsistent
  // order.
  static int32_t compare(trovex_handle, trovex_handle, void* param) { return static_cast<call_state*>(param)->in.small(3) - 1; }
  static void narrow_sink(const char*, uint32_t, void*) {}
  static void wide_sink(const trovex_wchar*, uint32_t, void*) {}

  // Makes one table call, its arguments drawn from the same input as the choice. C++ leaves the
  // order in which arguments are evaluated open, so a saved input may replay as different calls
  // when built with another compiler.
  void call() {
    const trovex_api& a = *api;
    switch (in.small(40)) {
      case 0: a.element_add_ref(handle()); break;
      case 1: a.element_release(handle()); break;
      case 2: a.window_root_element(window(), maybe(&out_handle)), keep(out_handle); break;
      // The answer is not kept here, but it stays in out_handle, where a later case with a null
      // out pointer can pick it up.
      case 3: a.element_at_point(window(), {in.small(400) - 20, in.small(300) - 20}, maybe(&out_handle)); break;
      case 4: a.element_child_count(handle(), maybe(&out_word)); break;
      // Bytes below 200 give a small index that may hit a real child; the others give a whole
      // word, mostly far out of range.
      case 5: a.element_child_at(handle(), in.byte() < 200 ? in.small(8) : in.word(), maybe(&out_handle)), keep(out_handle); break;
      case 6: a.element_parent(handle(), maybe(&out_handle)), keep(out_handle); break;
      case 7: a.element_serialize(handle(), in.small(2), in.small(6) ? narrow_sink : nullptr, nullptr); break;
      case 8: a.element_text_to_callback(handle(), in.small(6) ? wide_sink : nullptr, nullptr); break;
      case 9: {
        uint32_t count = 0;
        const char16_t* text = counted(count);
        a.element_replace_text(handle(), text, count);
        break;
      }
      case 10: a.element_attribute_name_at(handle(), in.small(6), in.small(6) ? narrow_sink : nullptr, nullptr); break;
      case 11: a.element_attribute_value(handle(), narrow_text(), wide_sink, nullptr); break;
      case 12: a.element_put_attribute(handle(), narrow_text(), wide_text()); break;
      case 13: a.element_remove_all_attributes(handle()); break;
      case 14: a.element_tag_pointer(handle(), maybe(&out_text)); break;
      case 15: a.element_computed_property(handle(), narrow_text(), in.small(6) ? wide_sink : nullptr, nullptr); break;
      case 16: a.element_put_runtime_style(handle(), narrow_text(), wide_text()); break;
      case 17: a.element_box_rect(handle(), maybe(&out_rect), in.byte()); break;
      case 18: a.element_query_all_a(handle(), narrow_text(), in.small(6) ? stop_sometimes : nullptr, this); break;
      case 19: a.element_closest(handle(), wide_text(), in.small(5) - 1, maybe(&out_handle)), keep(out_handle); break;
      case 20: {
        static const char markup[] = "<p class=x>n<b>b</b></p><!--c--><td>t";
        // The length can cut the markup anywhere: 5 leaves "<p cl". It is drawn apart from the
        // pointer, so null can come with a length too.
        a.element_put_html(handle(), maybe(reinterpret_cast<const uint8_t*>(markup)), in.small(sizeof markup), in.small(8));
        break;
      }
      case 21: a.window_element_by_unique_id(window(), in.word(), maybe(&out_handle)); break;
      case 22: a.element_change_state_bits(handle(), in.word(), in.word(), 0); break;
      case 23: a.new_element(narrow_text(), wide_text(), maybe(&out_handle)), keep(out_handle); break;
      case 24: a.element_copy(handle(), maybe(&out_handle)), keep(out_handle); break;
      // Both handles come from the same list, so an element may be inserted into itself or into
      // its own descendant. The subtraction lets the index be negative.
      case 25: a.element_insert_into(handle(), handle(), int32_t(in.small(8)) - 2); break;
      case 26: a.element_take_out(handle()); break;
      case 27: a.element_destroy(handle()); break;
      case 28: a.element_sort_children(handle(), in.small(6), in.byte() < 128 ? in.small(10) : in.word(), compare, this); break;
      case 29: a.element_exchange_places(handle(), handle()); break;
      case 30: a.element_scroll_state(handle(), maybe(&out_point), maybe(&out_rect), maybe(&out_size)); break;
      case 31: a.element_scroll_to(handle(), {in.small(300) - 50, in.small(300) - 50}, in.small(2)); break;
      // Both results may point at the same out_int, so the call must cope with aliased outputs.
      case 32: a.element_min_max_widths(handle(), maybe(&out_int), maybe(&out_int)); break;
      case 33: a.element_height_for_width(handle(), int32_t(in.half()) - 100, maybe(&out_int)); break;
      case 34: a.element_host_window(handle(), maybe(&out_window), in.small(2)); break;
      case 35: {
        uint32_t length = in.small(17);
        // All 16 units are overwritten and none is set aside for a terminator, so only the length
        // passed bounds the text.
        for (char16_t& c : buffer) c = char16_t(in.byte() < 200 ? 'a' + in.small(26) : in.half());
        a.element_resolve_url(handle(), maybe(buffer), length);
        break;
      }
      case 36: a.window_set_debug_highlight(window(), handle()); break;
      case 37: {
        switch (in.small(8)) {
          case 0: a.node_child_at(handle(), in.small(8), maybe(&out_handle)), keep(out_handle); break;
          case 1: a.node_next_sibling(handle(), maybe(&out_handle)), keep(out_handle); break;
          case 2: a.node_first_child(handle(), maybe(&out_handle)), keep(out_handle); break;
          case 3: a.node_text_to_callback(handle(), wide_sink, nullptr); break;
          case 4: {
            uint32_t count = 0;
            const char16_t* text = counted(count);
            a.node_replace_text(handle(), text, count);
            break;
          }
          case 5: a.node_insert_relative(handle(), in.small(6), handle()); break;
          case 6: a.node_take_out(handle(), in.small(2)); break;
          default: {
            uint32_t count = 0;
            const char16_t* text = counted(count);
            a.new_text_node(text, count, maybe(&out_handle)), keep(out_handle);
            break;
          }
        }
        break;
      }
      case 38: a.node_release(handle()); break;
      default: {
        // A made element dropped at once: its handle is stale from here on.
        trovex_handle made = 0;
        // Zero is the success answer. The handle is kept after its release, so the list gains a
        // word whose element this code no longer holds.
        if (a.new_element("i", nullptr, &made) == 0) {
          a.element_release(made);
          keep(made);
        }
        break;
      }
    }
  }
};

}  // namespace

// The registry is opened before any handle is made. The calls then run on the input that
// page.ops() gives, with the window attached so that window calls can find the view.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trovex::handle_registry::instance().allocate();
  fuzz_document page(data, size);
  page.view->attach_hwnd(fuzz_window);
  call_state s{page.ops(), {}};
  html::element_list all;
  page.collect(all);
  // Seeds the list with the document's own elements; without them the picks would be zero until
  // some call made or found one.
  for (const html::element_handle& e : all) s.keep(engine_api::handle_of(e.ptr()));
  // Callbacks use up input as well, so the number of calls depends on what they draw. The cap of
  // 2000 bounds the time a long input takes.
  for (int calls = 0; s.in.more() && calls < 2000; ++calls) s.call();
  page.view->detach_hwnd(fuzz_window);
  // What hosts still hold goes with the sweep; the next input opens the table again.
  trovex::handle_registry::instance().shutdown_sweep();
  // Comes after the sweep, so the handles still held are dropped while the document is intact. The
  // view is passed to the disposal and only then taken off the document.
  page.doc->dispose_node(page.view.ptr());
  page.doc->attach_view(nullptr);
  return 0;
}
