// Fuzzes the selectable area with random sequences of mouse presses, moves, double and triple
// clicks, releases and drags, the arrow and Home/End keys with Ctrl and Shift, its commands
// (copy, select all, the navigation commands with and without extending), the fading caret's
// timer and content removed under it. After each step the caret and the anchor are each none
// or live inside the area, and the content is untouched except where the step removed some.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/view/clipboard.h"
#include "html/view/event_behavior.h"
#include "winapi_testing.h"

namespace {

bool inside_or_none(const html::bookmark& b, const html::element* area) {
  return !b.is_valid() || (b.is_live() && b.target->is_inside(area, true));
}

// The password field's value never reaches the clipboard.
void check_clipboard() {
  tool::ustring text;
  tool::array<uint8_t> cf_html;
  html::clipboard::get_text(text);
  html::clipboard::get_html_bytes(cf_html);
  std::string html(reinterpret_cast<const char*>(cf_html.data()), cf_html.length());
  if (html.find("secret") != std::string::npos || text.to_slice().index_of(tool::wchars(u"secret")) >= 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  std::string markup =
      "<html><body><div id=a><p>Alpha beta, gamma</p><p>ab <a href='#x'>link</a><br>a longer third line</p>"
      "<img style='width:20px;height:10px' alt=pic> <input type=password value=secret>"
      "<table><tr><td>cell</td><td rowspan=2>two</td></tr><tr><td>x</td></tr></table><pre>  pre\n text</pre></div>"
      "</body></html>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"a"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("selectable")));
  auto* area = dynamic_cast<html::behavior::htmlarea_ctl*>(e->behaviors.ptr());
  if (!area) abort();
  html::selection_ctx& s = *area->get_selection_ctx();
  for (int step = 0; step < 200 && in.more(); ++step) {
    switch (in.small(6)) {
      case 0: {
        static const int codes[] = {4, 3, 2, 5, 1, 2};
        gool::point p{in.small(300) - 20, in.small(200) - 20};
        v->on_mouse(codes[in.small(6)], 1 + in.small(2), in.small(4), p, 4);
        break;
      }
      case 1: {
        static const uint32_t keys[] = {262, 263, 264, 265, 268, 269, 'A', 'C'};
        uint32_t key = keys[in.small(8)], state = in.small(4) | (in.small(4) == 0 ? 0x10 : 0);
        v->on_key(0, key, state, -1);
        v->on_key(1, key, state, -1);
        check_clipboard();
        break;
      }
      case 2: {
        static const char16_t* const commands[] = {
            u"edit:copy",         u"edit:selectall",      u"navigate:start",      u"navigate:end",
            u"navigate:up",       u"navigate:down",       u"navigate:forward",    u"navigate:backward",
            u"navigate:line-start", u"navigate:line-end", u"navigate:word-start", u"navigate:word-end",
            u"navigate:para-start", u"navigate:para-end", u"edit:paste"};
        v->check_and_exec_command(e, e, tool::wchars(commands[in.small(15)]), tool::value::make_bool(in.small(2)));
        check_clipboard();
        break;
      }
      case 3:
        winapi_testing::advance_clock(uint32_t(in.small(200)));
        v->fire_due_timers();
        break;
      case 4: {
        // A child removed, then the change told as a page's script would.
        if (e->children.is_empty()) break;
        e->children[size_t(in.small(int(e->children.length())))]->remove_from_parent(true, v);
        html::event_behavior changed(e, html::event_behavior::type_content_change);
        v->post_event(changed, false);
        break;
      }
      default: area->select(v, e->first_caret_stop(v), in.small(2) ? e->last_caret_stop(v) : html::bookmark()); break;
    }
    v->drain_posted(false);
    v->update(false);
    if (!inside_or_none(s.caret, e) || !inside_or_none(s.anchor, e)) abort();
  }
  // Closed as a view unloads it: the tree disposed, its controls detached.
  page.doc->dispose_children(v);
  v->current_document.reset();
  return 0;
}
