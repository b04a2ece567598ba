// The rich-text editor under the user's hands, each step timed to the frame that shows it,
// against headless Chromium's contenteditable (chromium-headless-shell, over its remote-debugging
// pipe) with the same markup read from the same file:
// - typing: 10,000 characters (lines of 60, Enter between) typed at the start of an editor of
//   1,000 paragraphs that scrolls, each key from its injection into our window (the editor's
//   character and key handlers, layout, paint) to the presented frame; Chromium's keys sent as
//   Input.dispatchKeyEvent, each to the frame drawn once it is answered. Both must end with the
//   paragraphs the keys make.
// - pasting: a megabyte of Debian Reference chapters put on the clipboard as another program's
//   "HTML Format", then Ctrl+V into an empty editor, to the presented frame; Chromium's
//   execCommand('insertHTML') of the same fragment, to the frame drawn after it. Both must end
//   with the same text (white space collapsed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/view/clipboard_html_format.h"
#include "injected_input.h"
#include "page_file.h"
#include "ratio_reporter.h"
#include "reference_pages.h"
#include "typed_keys.h"

namespace {

constexpr int editor_width = 800, editor_height = 600;
constexpr int paragraphs = 1000, typed_characters = 10000, typed_line = 60;
constexpr size_t pasted_bytes = 1 << 20;
// The frame time a key must stay under.
constexpr double key_budget_ms = 16;

const char* const page_style =
    "<style>body { margin: 0 } #ed { height: 600px; overflow: auto; font: 15px 'DejaVu Sans' }</style>";

std::string paragraph_text(int k) { return "Paragraph " + std::to_string(k) + " of the editor, a line of words to lay out."; }

// The editor as each side makes one: a behavior for ours, the attribute for Chromium.
std::string editor_page(bool chromium, const std::string& content, const std::string& script = "") {
  return "<html><head>" + std::string(page_style) + script + "</head><body><div id=ed " +
         (chromium ? "contenteditable" : "style='behavior: richtext'") + ">" + content + "</div></body></html>";
}

std::string paragraphs_markup() {
  std::string s;
  for (int k = 0; k < paragraphs; ++k) s += "<p>" + paragraph_text(k) + "</p>";
  return s;
}

const page_file& typing_file(bool chromium) {
  static const page_file ours("richtext-typing.html", editor_page(false, paragraphs_markup()));
  static const page_file peer("richtext-typing-peer.html", editor_page(true, paragraphs_markup()));
  return chromium ? peer : ours;
}

const std::string& typed_text() {
  static const std::string text = typed_lines(size_t(typed_characters), size_t(typed_line));
  return text;
}

// The paragraphs' texts the keys leave, joined by "|": each typed line a paragraph of its own,
// the last one ahead of the first paragraph's text.
const std::string& typed_paragraphs() {
  static const std::string texts = [] {
    std::string out = typed_text();
    for (char& c : out)
      if (c == '\n') c = '|';
    out += paragraph_text(0);
    for (int k = 1; k < paragraphs; ++k) out += "|" + paragraph_text(k);
    return out;
  }();
  return texts;
}

// The fragment that both sides paste.
const std::string& pasted_markup() {
  static const std::string markup = reference_bodies(pasted_bytes);
  return markup;
}

// ---- texts compared ----

// Script white space (as a script's \s matches it) as one space, none at the ends.
bool is_script_space(char16_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::string utf8_of(tool::wchars s) {
  tool::string out = tool::to_utf8_bom(s, false);
  return std::string(out.c_str(), out.length());
}

void collect_text(const html::node* n, std::u16string& out) {
  if (n->is_text()) {
    tool::wchars t = n->get_text_slice();
    out.append(t.start, t.length);
  }
  if (!n->is_element()) return;
  for (const html::node_handle& c : static_cast<const html::element*>(n)->children) collect_text(c.ptr(), out);
}

std::string collapsed_text(const html::element* e) {
  std::u16string text, out;
  collect_text(e, text);
  for (char16_t c : text) {
    if (!is_script_space(c)) {
      out += c;
      continue;
    }
    if (!out.empty() && out.back() != u' ') out += u' ';
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return utf8_of(tool::wchars(out.data(), out.size()));
}

// The texts of the element's children, "|" between, no-break spaces as spaces.
std::string children_texts(const html::element* e) {
  std::u16string out;
  for (const html::node_handle& c : e->children) {
    if (!out.empty()) out += u'|';
    collect_text(c.ptr(), out);
  }
  for (char16_t& c : out)
    if (c == 0xA0) c = u' ';
  return utf8_of(tool::wchars(out.data(), out.size()));
}

// UTF-8 text as a script's string literal: nothing in it ends a script element or the JSON that
// carries the script.
std::string script_string(const std::string& s) {
  std::string out = "\"";
  char code[8];
  for (unsigned char c : s) {
    if (c < 0x20 || c == '"' || c == '\\' || c == '<') {
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
      continue;
    }
    out += char(c);
  }
  return out + "\"";
}

// The page's script that answers "true" when its text, by the function given, is the one
// expected, else where the two first differ.
std::string text_check(const char* text_of, const std::string& expected) {
  return std::string("(() => { const ed = document.getElementById('ed'); const got = (") + text_of +
         ")(ed); const want = " + script_string(expected) +
         "; if (got === want) return 'true'; let i = 0; while (got[i] === want[i]) ++i;"
         " return encodeURIComponent('lengths ' + got.length + ' and ' + want.length + ', first differ at ' + i + ': '"
         " + got.substr(Math.max(0, i - 40), 80) + ' / ' + want.substr(Math.max(0, i - 40), 80)); })()";
}

const char* const chromium_children_texts = "ed => Array.from(ed.childNodes).map(n => n.textContent.replace(/\\u00a0/g, ' ')).join('|')";
const char* const chromium_collapsed_text = "ed => ed.textContent.replace(/\\s+/g, ' ').trim()";

// ---- ours ----

html::behavior::richtext_ctl* editor_of(html::element* e) {
  for (html::ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* r = dynamic_cast<html::behavior::richtext_ctl*>(b)) return r;
  return nullptr;
}

// The start of the first text under the element, else of the element.
html::bookmark content_start(html::element* e) {
  for (html::node* n = e; n && n->is_element();) {
    const auto& children = static_cast<html::element*>(n)->children;
    if (children.is_empty()) break;
    n = children[0].ptr();
    if (n->is_text()) return {html::node_handle(n), 0, false};
  }
  return {html::node_handle(e), 0, false};
}

// The window with the editor of the page clicked into, its caret where Chromium's is put: at
// the start of the content; null when that failed.
tool::handle<d2d::frame_window> editor_window(const page_file& page, html::element*& ed) {
  tool::handle<d2d::frame_window> w = focused_window(file_url(page), editor_width, editor_height, u"ed", ed);
  html::behavior::richtext_ctl* editor = w ? editor_of(ed) : nullptr;
  if (!editor) return nullptr;
  html::bookmark start = content_start(ed);
  editor->select(w.ptr(), start, start);
  settle_messages();
  UpdateWindow(w->get_hwnd());
  return w;
}

void ours_type_into_editor(benchmark::State& state) {
  const std::vector<UINT> strokes = keys_of(typed_text());
  key_times keys;
  for (auto _ : state) {
    html::element* ed = nullptr;
    tool::handle<d2d::frame_window> w = editor_window(typing_file(false), ed);
    if (!w) {
      state.SkipWithError("the editor's page did not load");
      return;
    }
    keys.take_from(w->get_hwnd(), strokes);
    state.SetIterationTime(keys.total() / 1000);
    const bool typed = children_texts(ed) == typed_paragraphs();
    close_window(w);
    if (!typed) {
      state.SkipWithError("the keys did not give the paragraphs they give Chromium's");
      return;
    }
  }
  keys.report(state);
}

// Another program's copy of the markup: "HTML Format" alone on the clipboard.
bool copy_as_html_format(const std::string& markup) {
  tool::array<uint8_t> cf_html;
  html::clipboard::make_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()),
                                tool::chars("file:///usr/share/debian-reference/"), cf_html);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cf_html.length() + 1);
  if (!block || cf_html.is_empty()) return false;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  std::copy(cf_html.begin(), cf_html.end(), bytes);
  bytes[cf_html.length()] = 0;
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool set = SetClipboardData(RegisterClipboardFormatW(u"HTML Format"), block) != nullptr;
  CloseClipboard();
  return set;
}

// Ctrl held (its message run, as the key state is the queue's), then V to the presented frame.
double paste_to_frame(HWND hwnd) {
  winapi_testing::key(VK_CONTROL, true);
  pump_messages();
  double ms = key_to_frame(hwnd, 'V');
  winapi_testing::key(VK_CONTROL, false);
  pump_messages();
  return ms;
}

// Our editor's text after the paste, for Chromium's to be compared with.
std::string& ours_pasted_text() {
  static std::string text;
  return text;
}

const page_file& empty_editor_file() {
  static const page_file f("richtext-paste.html", editor_page(false, ""));
  return f;
}

// The paste into an empty editor; its time, or a negative figure when it left no text.
double ours_paste_once() {
  html::element* ed = nullptr;
  tool::handle<d2d::frame_window> w = editor_window(empty_editor_file(), ed);
  if (!w || !copy_as_html_format(pasted_markup())) return -1;
  double ms = paste_to_frame(w->get_hwnd());
  ours_pasted_text() = collapsed_text(ed);
  close_window(w);
  return ours_pasted_text().size() > pasted_bytes / 4 ? ms : -1;
}

void ours_paste_into_editor(benchmark::State& state) {
  for (auto _ : state) {
    double ms = ours_paste_once();
    if (ms < 0) {
      state.SkipWithError("the paste left the editor without the chapters' text");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

// ---- Chromium ----

// The page loaded, its editor focused with the caret at the start of its content.
bool peer_editor(chromium_page& peer, const page_file& page) {
  return peer.load(page) &&
         peer.evaluate("(() => { const ed = document.getElementById('ed'); ed.focus(); getSelection().collapse(ed, 0); return 1; })()") ==
             "1";
}

// A check's answer, "" when it passed.
std::string failed_check(chromium_page& peer, const std::string& check) {
  std::string answer = peer.evaluate(check);
  return answer == "\"true\"" ? "" : answer.empty() ? "no answer" : answer;
}

void peer_chromium_type_into_editor(benchmark::State& state) {
  chromium_page peer;
  if (!peer.open(editor_width, editor_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  const std::vector<UINT> strokes = keys_of(typed_text());
  const std::string check = text_check(chromium_children_texts, typed_paragraphs());
  key_times keys;
  for (auto _ : state) {
    if (!peer_editor(peer, typing_file(true))) {
      state.SkipWithError("the editor's page did not load");
      return;
    }
    peer.settle();
    if (!keys.take_from(peer, strokes, state)) return;
    state.SetIterationTime(keys.total() / 1000);
    if (std::string fault = failed_check(peer, check); !fault.empty()) {
      state.SkipWithError(("the keys did not give the paragraphs they give ours: " + fault).c_str());
      return;
    }
  }
  keys.report(state);
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

const page_file& peer_paste_file() {
  static const page_file f("richtext-paste-peer.html",
                           editor_page(true, "", "<script>var pasted = " + script_string(pasted_markup()) + ";</script>"));
  return f;
}

void peer_chromium_paste_into_editor(benchmark::State& state) {
  chromium_page peer;
  if (!peer.open(editor_width, editor_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  if (ours_pasted_text().empty() && ours_paste_once() < 0) {
    state.SkipWithError("our paste, to compare with, failed");
    return;
  }
  const std::string check = text_check(chromium_collapsed_text, ours_pasted_text());
  for (auto _ : state) {
    if (!peer_editor(peer, peer_paste_file())) {
      state.SkipWithError("the editor's page did not load");
      return;
    }
    peer.settle();
    auto started = clock_type::now();
    int id = peer.browser.send("Runtime.evaluate", "{\"expression\":\"document.execCommand('insertHTML', false, pasted)\"}", peer.session);
    if (!id || peer.browser.wait(id, 600000).empty() || !peer.browser.draw_frame(peer.session)) {
      state.SkipWithError("the browser did not answer the paste");
      return;
    }
    state.SetIterationTime(ms_since(started) / 1000);
    if (std::string fault = failed_check(peer, check); !fault.empty()) {
      state.SkipWithError(("the paste's text differs from ours: " + fault).c_str());
      return;
    }
  }
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

}  // namespace

BENCHMARK(ours_type_into_editor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_type_into_editor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(ours_paste_into_editor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_paste_into_editor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("10,000 keys into 1,000 paragraphs vs chromium", "ours_type_into_editor/iterations:1/manual_time",
                  "peer_chromium_type_into_editor/iterations:1/manual_time");
    t.print_budget("a typed key vs the 16 ms frame", "ours_type_into_editor/iterations:1/manual_time", key_budget_ms * typed_characters);
    t.print_ratio("1 MB pasted into an empty editor vs chromium", "ours_paste_into_editor/iterations:1/manual_time",
                  "peer_chromium_paste_into_editor/iterations:1/manual_time");
  });
}
