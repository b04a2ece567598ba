// An editing script in the rich-text editor against the same script in headless Chromium's
// contenteditable (chromium-headless-shell, driven over its remote-debugging pipe), with the
// layout brought up to date after every step on both sides: 5,000 characters typed at the ends
// of 50 paragraphs, 500 Enter splits, 200 deletions from one paragraph into the next, 100 bold
// spans and 50 outdents of nested list items, then every step undone and redone. Positions are
// named alike on both sides (the k-th paragraph of the editor, the c-th character of its text),
// so that both do the same edits. Ours runs the editor's own operations on a laid-out page;
// Chromium runs one script in its page (insertText, insertParagraph, delete, bold, outdent,
// undo and redo through execCommand, the layout read back after each) timed by the page's
// clock. Each side's lines of text (the text between block boundaries) must agree after the
// script, and after the undo must be the starting ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/name_registries.h"
#include "page_file.h"
#include "page_layout.h"
#include "ratio_reporter.h"

namespace {

// Builds one page from these counts and puts it through two benchmarks, one inside this process
// and one inside a browser. ours_editor holds the laid-out page and its editor, and its script()
// is the C++ twin of chromium_script, so a change to a step, a position formula or a count has to
// reach both. The in-process benchmark times script(), undo_all() and redo_all() in that order and
// compares lines_of() between them. The browser benchmark lets the page time and check itself,
// then runs a second ours_editor off the clock and compares paragraph texts. The counts depend on
// one another: deletions and bold spans index paragraphs that the splits must have made first.
constexpr int paragraphs = 50, typed_per_paragraph = 100, splits = 500, deletions = 200, bold_spans = 100, outdents = 50;
// Both sides get this size, so that text wraps to the same width and layout work is comparable.
constexpr int page_width = 800, page_height = 600;

// The markup differs between the sides only in the contenteditable attribute. Letters repeat after
// 26, so paragraph 0 and paragraph 26 both read "ParagraphA"; paragraphs are therefore found by
// position and not by text. The 50 items sit in a list inside the "Outer" item, which is what
// makes them outdentable.
std::string editing_markup(bool chromium) {
  std::string s = "<html><body><div id=ed" + std::string(chromium ? " contenteditable" : "") + ">";
  for (int k = 0; k < paragraphs; ++k) s += "<p>Paragraph" + std::string(1, char('A' + k % 26)) + "</p>";
  s += "<ul><li>Outer<ul>";
  for (int k = 0; k < outdents; ++k) s += "<li>Item" + std::string(1, char('a' + k % 26)) + "</li>";
  return s + "</ul></li></ul></div></body></html>";
}

// The same steps on both sides, written once for Chromium's page as a script.
const char* const chromium_script = R"js((() => {
const root = document.getElementById('ed');
const sel = getSelection();
const paras = () => Array.from(root.children).filter(e => e.tagName === 'P');
const textOf = el => { let s = ''; const w = document.createTreeWalker(el, NodeFilter.SHOW_TEXT); let n; while ((n = w.nextNode())) s += n.data; return s; };
const place = (el, c) => {
  const w = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  let last = null, n;
  while ((n = w.nextNode())) { if (c <= n.length) return [n, c]; c -= n.length; last = n; }
  return last ? [last, last.length] : [el, 0];
};
const select = (a, b) => { const r = document.createRange(); r.setStart(a[0], a[1]); r.setEnd(b[0], b[1]); sel.removeAllRanges(); sel.addRange(r); };
const blocks = new Set(['P', 'LI', 'UL', 'OL', 'DIV']);
const lines = () => {
  const out = []; let line = '';
  const walk = n => {
    if (n.nodeType === 3) { line += n.data; return; }
    if (n.nodeType !== 1) return;
    const block = blocks.has(n.tagName);
    if (block) { if (line) out.push(line); line = ''; }
    for (let c = n.firstChild; c; c = c.nextSibling) walk(c);
    if (block) { if (line) out.push(line); line = ''; }
  };
  walk(root);
  if (line) out.push(line);
  return out.join('|');
};
const force = () => root.offsetHeight;
root.focus();
const start = lines();
let ms = 0;
let t = performance.now();
for (let k = 0; k < PARAGRAPHS; ++k) {
  const p = paras()[k];
  const end = place(p, textOf(p).length);
  select(end, end);
  for (let j = 0; j < TYPED; ++j) { document.execCommand('insertText', false, String.fromCharCode(97 + j % 26)); force(); }
}
for (let i = 0; i < SPLITS; ++i) {
  const ps = paras(), p = ps[(i * 37) % ps.length], at = place(p, textOf(p).length >> 1);
  select(at, at);
  document.execCommand('insertParagraph'); force();
}
for (let i = 0; i < DELETIONS; ++i) {
  const ps = paras(), k = (i * 13) % (ps.length - 1);
  select(place(ps[k], textOf(ps[k]).length >> 1), place(ps[k + 1], textOf(ps[k + 1]).length >> 1));
  document.execCommand('delete'); force();
}
for (let i = 0; i < BOLDS; ++i) {
  const p = paras()[i * 3], n = textOf(p).length;
  if (!n) continue;
  select(place(p, 0), place(p, n));
  document.execCommand('bold'); force();
}
for (let i = 0; i < OUTDENTS; ++i) {
  const li = root.querySelector('li li');
  if (!li) break;
  const at = place(li, 0);
  select(at, at);
  document.execCommand('outdent'); force();
}
ms += performance.now() - t;
const after = lines();
const paragraphTexts = paras().map(textOf).join('|');
t = performance.now();
let undone = 0;
while (document.queryCommandEnabled('undo') && document.execCommand('undo')) { force(); ++undone; }
ms += performance.now() - t;
const back = lines();
t = performance.now();
while (document.queryCommandEnabled('redo') && document.execCommand('redo')) force();
ms += performance.now() - t;
const redone = lines();
return JSON.stringify({ms: ms, ok: back === start && redone === after, undone: undone, paragraphs: paragraphTexts});
})())js";

// Works on its own copy of the script and turns, for example, "k < PARAGRAPHS" into "k < 50". The
// search is case-sensitive plain text, so a count's name must not appear in capitals anywhere else
// in the script.
std::string with_counts(std::string script) {
  const std::pair<const char*, int> counts[] = {{"PARAGRAPHS", paragraphs}, {"TYPED", typed_per_paragraph}, {"SPLITS", splits},
                                                {"DELETIONS", deletions}, {"BOLDS", bold_spans}, {"OUTDENTS", outdents}};
  // The inner loop searches again from the start until the name is gone. It ends because the
  // replacement is digits only and can't contain the name again.
  for (auto [name, value] : counts)
    for (size_t at; (at = script.find(name)) != std::string::npos;) script.replace(at, std::string(name).size(), std::to_string(value));
  return script;
}

// ---- ours ----

std::string utf8(tool::wchars s) {
  std::string out;
  // Narrows each UTF-16 unit to one byte, which keeps the text intact only for units below 128.
  // The markup and the typed letters are all ASCII.
  for (char16_t c : s) out += char(c);
  return out;
}

// Must name the same tags as the script's blocks set, or the two sides would cut their text into
// lines differently.
bool is_line_block(const html::element* e) {
  uint32_t t = e->tag_id();
  return t == html::tag::id_p || t == html::tag::id_li || t == html::tag::id_ul || t == html::tag::id_ol || t == html::tag::id_div;
}

// Walks the tree in document order, letting text pile up in line across inline elements, so a bold
// span doesn't break a line.
void collect_lines(const html::node* n, std::string& line, std::vector<std::string>& out) {
  if (n->is_text()) {
    line += utf8(n->get_text_slice());
    return;
  }
  if (!n->is_element()) return;
  auto* e = static_cast<const html::element*>(n);
  bool block = is_line_block(e);
  auto flush = [&] {
    if (!line.empty()) out.push_back(line);
    line.clear();
  };
  // Flushing before the children as well as after them separates a block from loose text in its
  // parent: in "Outer<ul><li>Itema", opening the ul pushes "Outer" before "Itema" is read. Empty
  // lines are dropped, so an empty paragraph leaves no trace here.
  if (block) flush();
  for (const html::node_handle& c : e->children) collect_lines(c.ptr(), line, out);
  if (block) flush();
}

std::string lines_of(const html::element* root) {
  std::vector<std::string> out;
  std::string line;
  collect_lines(root, line, out);
  // Picks up text left over when the root isn't one of the line blocks; for the div used here the
  // closing flush has already emptied line.
  if (!line.empty()) out.push_back(line);
  std::string joined;
  // Collected lines are never empty, so joined is empty only before the first one and the bar
  // falls strictly between lines.
  for (const std::string& l : out) joined += (joined.empty() ? "" : "|") + l;
  return joined;
}

struct ours_editor;
std::string paragraph_texts(const ours_editor& ed);

// Members are initialised in declared order: root is looked up in the document that page has just
// built, so page has to stay first.
struct ours_editor {
  styled_page page{editing_markup(false), gool::size{page_width, page_height}};
  html::element* root = page.doc->find_by_id(u"ed");
  html::behavior::richtext_ctl* editor = new html::behavior::richtext_ctl();

  // The behavior is attached before the first layout, and both happen in construction, before the
  // benchmark starts its clock.
  ours_editor() {
    root->attach_behavior(page.view.ptr(), editor);
    page.lay_out();
  }
  html::view* v() { return page.view.ptr(); }

  // Takes only direct children of the root, as the script's paras() does. The list holds raw
  // pointers from one moment; script() collects it again for each step because splits and
  // deletions change which paragraphs exist.
  std::vector<html::element*> paras() const {
    std::vector<html::element*> out;
    for (const html::node_handle& c : root->children)
      if (c->is_element() && static_cast<html::element*>(c.ptr())->tag_id() == html::tag::id_p) out.push_back(static_cast<html::element*>(c.ptr()));
    return out;
  }
  static void texts_of(html::node* n, std::vector<html::text*>& out) {
    if (n->is_text()) out.push_back(static_cast<html::text*>(n));
    if (n->is_element())
      for (const html::node_handle& c : static_cast<html::element*>(n)->children) texts_of(c.ptr(), out);
  }
  // Sums the same lengths that place() subtracts, so place(e, length_of(e)) lands at the end of
  // the last text.
  static int32_t length_of(html::element* e) {
    std::vector<html::text*> texts;
    texts_of(e, texts);
    int32_t n = 0;
    for (html::text* t : texts) n += t->length();
    return n;
  }
  // The c-th character of the element's text, as the page's script finds it.
  static html::bookmark place(html::element* e, int32_t c) {
    std::vector<html::text*> texts;
    texts_of(e, texts);
    for (html::text* t : texts) {
      // With texts of 3 and 4 characters, c = 5 gives offset 2 in the second. At a boundary, c =
      // 3, the <= picks the end of the first text and not the start of the second, the same choice
      // as in the page's script.
      if (c <= t->length()) return {html::node_handle(t), c, false};
      c -= t->length();
    }
    // A position past the end is held to the end of the last text; an element without text gives
    // its own start.
    if (!texts.empty()) return {html::node_handle(texts.back()), texts.back()->length(), false};
    return {html::node_handle(e), 0, false};
  }
  // Finds what querySelector('li li') finds: the first item in document order with another item
  // above it. in_item carries that fact down, so "Outer" is passed over with false and its first
  // inner item is returned with true. Gives null when no nested item is left.
  static html::element* first_nested_item(html::element* e, bool in_item) {
    for (const html::node_handle& c : e->children) {
      if (!c->is_element()) continue;
      auto* child = static_cast<html::element*>(c.ptr());
      bool item = child->tag_id() == html::tag::id_li;
      if (item && in_item) return child;
      if (html::element* found = first_nested_item(child, in_item || item)) return found;
    }
    return nullptr;
  }

  void script() {
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz";
    for (int k = 0; k < paragraphs; ++k) {
      html::element* p = paras()[size_t(k)];
      html::bookmark at = place(p, length_of(p));
      for (int j = 0; j < typed_per_paragraph; ++j) {
        // An empty range at the caret makes this a plain insertion. Letters cycle with j, so the
        // last one, j = 99, is index 21, 'v', matching the script's 97 + j % 26.
        editor->run_input_text(v(), at, at, tool::wchars(letters + j % 26, 1));
        // The next letter goes where the editor left its caret, not at an offset computed from the
        // old bookmark, which the edit may have outdated.
        at = editor->get_caret();
      }
    }
    for (int i = 0; i < splits; ++i) {
      std::vector<html::element*> ps = paras();
      // The stride of 37 spreads the splits over a growing list: with one paragraph added per
      // split, i = 0, 1, 2 pick 0 of 50, 37 of 51 and 22 of 52.
      html::element* p = ps[size_t((i * 37) % int(ps.size()))];
      // Half the length, rounded down: the first paragraph has 10 + 100 = 110 characters and is
      // split at 55.
      html::bookmark at = place(p, length_of(p) >> 1);
      editor->insert_break_at(v(), at, at);
    }
    for (int i = 0; i < deletions; ++i) {
      std::vector<html::element*> ps = paras();
      // The modulus is one less than the count so that ps[k + 1] exists, which needs at least two
      // paragraphs. With 550 after the splits and one joined away per deletion, there are plenty.
      size_t k = size_t((i * 13) % int(ps.size() - 1));
      // Removes the second half of one paragraph and the first half of the next, across the
      // boundary between them.
      editor->run_delete_range(v(), place(ps[k], length_of(ps[k]) >> 1), place(ps[k + 1], length_of(ps[k + 1]) >> 1), false);
      v()->update(true);
    }
    const uint32_t bold = uint32_t(html::intern_tag_name("b", false));
    for (int i = 0; i < bold_spans; ++i) {
      // The highest index is 99 * 3 = 297, and 50 + 500 - 200 = 350 paragraphs should remain.
      // Raising bold_spans or deletions without more splits can run past the end.
      html::element* p = paras()[size_t(i * 3)];
      int32_t n = length_of(p);
      // Empty paragraphs are skipped on both sides, so that neither makes an edit the other
      // doesn't.
      if (!n) continue;
      editor->select(v(), place(p, 0), place(p, n));
      // Goes through the editor's history, the same one that undo_all() and redo_all() step
      // through.
      editor->history.run_edit_action(v(), u"bold", [&](html::behavior::action* a) { return editor->apply_span(v(), a, bold, {}); });
      v()->update(true);
    }
    for (int i = 0; i < outdents; ++i) {
      // Searched afresh each time, because an outdent changes which items are nested.
      html::element* item = first_nested_item(root, false);
      if (!item) break;
      editor->history.run_edit_action(v(), u"outdent", [&](html::behavior::action* a) {
        return !html::behavior::outdent_item(v(), *editor, a, html::element_handle(item)).is_null();
      });
      v()->update(true);
    }
  }
  void undo_all() {
    while (editor->history.undo(v())) v()->update(true);
  }
  // Has steps to replay only after undo_all(), with no new edit in between.
  void redo_all() {
    while (editor->history.redo(v())) v()->update(true);
  }
};

std::string paragraph_texts(const ours_editor& ed) {
  std::string out;
  // A flag, not out.empty(), decides on the bar, so empty paragraphs still count: texts "" and
  // "ab" give "|ab", as the script's join('|') does. lines_of() would lose the empty one.
  bool first = true;
  for (html::element* p : ed.paras()) {
    if (!first) out += '|';
    first = false;
    std::vector<html::text*> texts;
    ours_editor::texts_of(p, texts);
    for (html::text* t : texts) out += utf8(t->get_text_slice());
  }
  return out;
}

double ms_between(clock_type::time_point a, clock_type::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void ours_editing_script(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh editor per iteration, since the script changes the page and fills the history.
    ours_editor ed;
    const std::string start = lines_of(ed.root);
    auto t0 = clock_type::now();
    ed.script();
    auto t1 = clock_type::now();
    // Read between t1 and t2, outside the timed spans, so that walking the tree isn't counted as
    // editing.
    const std::string after = lines_of(ed.root);
    auto t2 = clock_type::now();
    ed.undo_all();
    auto t3 = clock_type::now();
    const std::string back = lines_of(ed.root);
    auto t4 = clock_type::now();
    ed.redo_all();
    auto t5 = clock_type::now();
    if (back != start || lines_of(ed.root) != after) {
      state.SkipWithError("undo or redo did not give the lines back");
      return;
    }
    // SetIterationTime takes seconds, hence the division of the summed milliseconds.
    state.SetIterationTime((ms_between(t0, t1) + ms_between(t2, t3) + ms_between(t4, t5)) / 1000);
  }
}

// ---- Chromium ----

const page_file& chromium_file() {
  // Made on the first call and shared by later ones until the process ends.
  static const page_file f("editing-script.html", editing_markup(true));
  return f;
}

// The page's JSON arrives as a string inside the protocol's JSON, so its quotes are preceded by
// backslashes and the key must be too. The value runs to the next comma or brace, which suits
// numbers and booleans such as ms and ok, but not texts that may contain either. A missing field
// gives an empty string.
std::string json_field(const std::string& answer, const char* name) {
  std::string key = std::string("\\\"") + name + "\\\":";
  size_t at = answer.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  size_t end = answer.find_first_of(",}", at);
  return answer.substr(at, end - at);
}

void peer_chromium_editing_script(benchmark::State& state) {
  chromium_page peer;
  if (!peer.open(page_width, page_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  const std::string script = with_counts(chromium_script);
  for (auto _ : state) {
    // Loading again gives every iteration the starting markup and an unedited page.
    if (!peer.load(chromium_file())) {
      state.SkipWithError("the page did not load");
      return;
    }
    std::string answer = peer.browser.call(
        "Runtime.evaluate", "{\"expression\":\"" + cdp_pipe::json_text(script) + "\",\"returnByValue\":true}", peer.session, 600000);
    // An answer without the field, such as a script error, fails here too, and its first 300
    // characters go into the message.
    if (json_field(answer, "ok") != "true") {
      state.SkipWithError(("the page's undo or redo did not give the lines back: " + answer.substr(0, 300)).c_str());
      return;
    }
    // Both sides end with the same paragraphs.
    ours_editor ours;
    // Runs outside the measurement: the reported time is only the ms that the page returns.
    ours.script();
    const std::string expected = paragraph_texts(ours);
    const std::string key = "\\\"paragraphs\\\":\\\"";
    // The expected text must follow the key and be followed at once by the closing escaped quote.
    // Without that second comparison, "abc" in the answer would pass for an expected "ab". Letters
    // and bars need no JSON escaping, so raw text can be compared.
    size_t at = answer.find(key);
    if (at == std::string::npos || answer.compare(at + key.size(), expected.size(), expected) != 0 ||
        answer.compare(at + key.size() + expected.size(), 2, "\\\"") != 0) {
      state.SkipWithError("the paragraphs after the script differ from ours");
      return;
    }
    state.SetIterationTime(std::atof(json_field(answer, "ms").c_str()) / 1000);
  }
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

}  // namespace

// The manual time and the single iteration become part of the benchmark's reported name, which
// main() spells out to find the results; change them together.
BENCHMARK(ours_editing_script)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_editing_script)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  // Comes before any benchmark runs, as they parse markup and intern a tag name.
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("the editing script laid out after each step vs chromium", "ours_editing_script/iterations:1/manual_time",
                  "peer_chromium_editing_script/iterations:1/manual_time");
  });
}
