// Fuzzes the text editors with random sequences of operations on an edit or a text area: typed
// characters (lone surrogates among them), keys, compositions with their clauses and carets,
// mouse presses, clicks and drags, the edit commands, pastes, selections, values and undo, text
// dragged over and dropped (from the editor itself or from elsewhere), the input method's
// deletions around the caret and composition ranges, and locale changes, under limits and
// filters. After each step
// the element holds exactly the editor's text nodes, the text the editor reports is the one it
// shows, and the caret and the selection lie inside it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/text_editors.h"
#include "html/view/clipboard_data.h"
#include "winapi_testing.h"

namespace {

char16_t editor_fuzz_char(fuzz_bytes& in) {
  static const char16_t picks[] = {u'a', u'Z', u' ', u'\n', u'\t', 0xD800, 0xDC00, 0x25CF, u'~', u'0'};
  return in.small(4) ? picks[in.small(10)] : char16_t(in.half());
}

std::u16string editor_fuzz_text(fuzz_bytes& in) {
  std::u16string out;
  for (int n = in.small(12); n > 0; --n) out += editor_fuzz_char(in);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  bool multiline = in.small(2);
  static const char* const settings[] = {"", " maxlength=5", " maxlength=0", " filter='^0~9'", " filter='a~z'"};
  // The markup, then the sheet the editors need (the master sheet is not loaded here).
  std::string markup = std::string("<html><body>") + (multiline ? "<textarea id=t" : "<input id=t") +
                       settings[in.small(5)] + ">" + (multiline ? "</textarea>" : "") + "</body></html>" +
                       std::string("\x00\x01", 2) + "textarea, input { display: inline-block; white-space: pre-wrap }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"t"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars(multiline ? "textarea" : "edit")));
  auto* ed = dynamic_cast<html::behavior::textarea_ctl*>(e->behaviors.ptr());
  if (!ed) abort();
  v->set_focus(e, 1, true);
  for (int step = 0; step < 200 && in.more(); ++step) {
    switch (in.small(13)) {
      case 0: v->on_key(2, editor_fuzz_char(in), 0, -1); break;
      case 1: {
        static const uint32_t keys[] = {257, 259, 261, 262, 263, 264, 265, 268, 269, 'A', 'C', 'V', 'X', 'Z', 340, 344};
        uint32_t key = keys[in.small(16)], state = in.small(4);
        v->on_key(0, key, state, -1);
        v->on_key(1, key, state, -1);
        break;
      }
      case 2: {
        std::u16string t = editor_fuzz_text(in);
        uint32_t clause[2] = {uint32_t(in.small(14) - 1), uint32_t(in.small(14) - 1)};
        tool::slice<uint32_t> attributes = in.small(2) ? tool::slice<uint32_t>(clause, 2) : tool::slice<uint32_t>();
        v->on_composition(in.small(3) == 0 ? 1 : 0, tool::wchars(t.data(), t.size()), attributes, in.small(16) - 2);
        break;
      }
      case 3: {
        gool::point p{in.small(200), in.small(60)};
        static const int codes[] = {4, 3, 5, 2, 1};
        v->on_mouse(codes[in.small(5)], 1, in.small(4), p, 4);
        break;
      }
      case 4: {
        std::u16string t = editor_fuzz_text(in);
        ed->paste_text(v, tool::wchars(t.data(), t.size()));
        break;
      }
      case 5: ed->select(v, in.small(40) - 2, in.small(40) - 2); break;
      case 6: ed->undo(v); break;
      case 7: {
        static const char16_t* const commands[] = {u"edit:selectall", u"edit:delete-prev", u"edit:delete-next",
                                                   u"edit:delete-word-prev", u"edit:cut", u"edit:copy", u"edit:paste"};
        v->check_and_exec_command(e, e, tool::wchars(commands[in.small(7)]), tool::value());
        break;
      }
      case 8: {
        // A drag over the editor, dropped or taken away.
        std::u16string t = editor_fuzz_text(in);
        tool::handle<html::clipboard::data> d(new html::clipboard::data());
        d->add_item(new html::clipboard::text_item(tool::ustring(tool::wchars(t.data(), t.size()))));
        html::view::exchange_params p;
        p.operation = 1 + in.small(3);
        p.data = d.ptr();
        p.point = {in.small(200), in.small(60)};
        p.source = in.small(2) ? e : nullptr;
        v->on_drag_enter(p);
        v->on_drag_over(p);
        if (in.small(2)) v->on_drop(p);
        else v->on_drag_leave(p.source);
        // No drop caret outlives the drag.
        if (ed->get_selection_ctx()->alt_caret.is_valid()) abort();
        break;
      }
      case 9: ed->delete_around_caret(in.small(8) - 1, in.small(8) - 1); break;
      case 10: ed->set_composition_range(in.small(40) - 2, in.small(40) - 2); break;
      case 11: ed->on_locale_changed(v, e); break;
      default: {
        std::u16string t = editor_fuzz_text(in);
        v->set_element_value(e, tool::value::make_string(tool::wchars(t.data(), t.size())));
      }
    }
    v->drain_posted(false);
    v->update(false);
    size_t nodes = multiline ? 2 : 1;
    if (e->children.length() != nodes) abort();
    int caret = ed->caret_index();
    if (caret > ed->text_length() || ed->selection_end() > ed->text_length()) abort();
    tool::ustring value;
    ed->get_text(v, e, value);
    if (!(value.to_slice() == ed->text_slice())) abort();
  }
  v->current_document.reset();
  return 0;
}
