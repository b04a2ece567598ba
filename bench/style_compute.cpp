// Computed styles for the 10,000 elements of a generated page under a 2,000-rule sheet of the
// properties the dispatcher handles. Ours is the engine's own styling: the page loaded into a
// view, every element's style dropped and computed again as documents compute them (cascade
// with the built-in sheet, sharing, interning). litehtml, its tree built anew from the same
// page outside the clock before each styling (its elements keep every selector they were
// matched against, so a tree styled again grows with each pass), does the same work: its
// styles dropped, the master and the page's sheets applied to every element and the applied
// styles parsed into computed values. Both
// sides style the same number of elements. Beside it, a restyle after a class change on the
// body, whose peer is litehtml's same full styling (it has no incremental restyle) and, for what
// the restyle saves, our own full styling; and 10,000
// changes of a class that rules select on, with notifications and the restyle, against libxml2
// setting the same attribute on as many nodes of its tree (a floor: it only stores).
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <litehtml/litehtml.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/request.h"
#include "html/markup/tree_builder.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "litehtml_container.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

constexpr int page_elements = 10000;
constexpr int sheet_rules = 2000;

// A fixed linear congruential sequence: every run styles the same page with the same sheet.
struct style_sequence {
  uint32_t state = 4242;
  uint32_t pick(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 9) % n;
  }
};

// Blocks (the first four) hold blocks and inline leaves; inline leaves hold text only, so that
// both parsers build the tree as written.
const char* const page_tags[] = {"div", "section", "article", "p", "span", "em", "b", "i"};

void add_children(style_sequence& s, std::string& out, int& left, int depth) {
  for (int n = int(s.pick(6)) + 1; n > 0 && left > 0; --n) {
    bool leaf = depth >= 10 || s.pick(3) == 0;
    const char* tag = page_tags[leaf ? 4 + s.pick(4) : s.pick(3)];
    --left;
    out += std::string("<") + tag;
    if (s.pick(2)) out += " class=\"k" + std::to_string(s.pick(40)) + "\"";
    out += ">";
    if (leaf) out += "text";
    else add_children(s, out, left, depth + 1);
    out += std::string("</") + tag + ">";
  }
}

std::string style_sheet_text() {
  style_sequence s;
  s.state = 99;
  const char* declarations[] = {
      "width: 10px", "height: 2em", "margin: 1px 2px", "padding: 3px", "color: #336699", "display: block",
      "font-size: 120%", "border-left: 1px solid red", "text-align: center", "line-height: 1.4", "opacity: 0.5",
      "position: relative", "left: 4px", "white-space: nowrap", "visibility: visible", "min-width: 5px",
      "background-color: #eee", "border-width: 2px", "letter-spacing: 1px", "z-index: 3"};
  std::string sheet;
  for (int i = 0; i < sheet_rules; ++i) {
    std::string selector;
    switch (s.pick(4)) {
      case 0: selector = page_tags[s.pick(8)]; break;
      case 1: selector = ".k" + std::to_string(s.pick(40)); break;
      case 2: selector = std::string(page_tags[s.pick(8)]) + ".k" + std::to_string(s.pick(40)); break;
      default: selector = std::string(page_tags[s.pick(8)]) + " .k" + std::to_string(s.pick(40)); break;
    }
    sheet += selector + " {";
    for (int d = int(s.pick(4)) + 1; d > 0; --d) sheet += std::string(" ") + declarations[s.pick(20)] + ";";
    sheet += " }\n";
  }
  return sheet;
}

const std::string& style_sheet() {
  static const std::string text = style_sheet_text();
  return text;
}

const std::string& style_page_markup() {
  static const std::string text = [] {
    style_sequence s;
    std::string body;
    int left = page_elements - 5;  // html, head, style, title, body
    while (left > 0) add_children(s, body, left, 0);
    return "<html><head><title>t</title><style>" + style_sheet() + "</style></head><body>" + body + "</body></html>";
  }();
  return text;
}

// The page served into a view: the document's own bag holds the sheet, and elements compute
// their styles themselves.
struct view_styles {
  view_styles() : v(new html::view()) {
    tool::handle<html::request> r(new html::request("bench://styled.htm", html::request::document_data));
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(style_page_markup().data()), style_page_markup().size()));
    v->load_request(r.ptr());
    v->do_idle();
    doc = v->get_document();
    body = doc->get_body();
  }
  ~view_styles() { v->on_destroy(); }

  void style_all() {
    doc->invalidate_style(v.ptr(), true);
    doc->update_state_styles(v.ptr());
  }
  // Flips the body's class, lets the view's idle pass take the change, then brings every
  // style the change dropped up to date again.
  void restyle_after_class_change() {
    flip = !flip;
    body->set_attribute(html::attribute::id_class, flip ? u"k3" : u"k4", v.ptr());
    v->do_idle();
    doc->update_state_styles(v.ptr());
  }

  // Sets a class on each of the first 10,000 elements below the body, then restyles.
  void change_classes() {
    if (targets.empty()) {
      html::descendant_walker w(body);
      for (html::element* e = nullptr; targets.size() < 10000 && w.next(e);) targets.push_back(e);
    }
    flip = !flip;
    for (html::element* e : targets) e->set_attribute(html::attribute::id_class, flip ? u"k5" : u"k6", v.ptr());
    v->do_idle();
    doc->update_state_styles(v.ptr());
  }

  tool::handle<html::view> v;
  std::vector<html::element*> targets;
  html::document* doc = nullptr;
  html::element* body = nullptr;
  bool flip = false;
};

view_styles* view_ready = nullptr;

void ours_elements_styled(benchmark::State& state) {
  for (auto _ : state) view_ready->style_all();
}

void ours_restyle_after_class_change(benchmark::State& state) {
  for (auto _ : state) view_ready->restyle_after_class_change();
}

void ours_class_changes(benchmark::State& state) {
  for (auto _ : state) view_ready->change_classes();
}

void peer_libxml2_set_prop(benchmark::State& state) {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "body");
  xmlDocSetRootElement(doc, root);
  std::vector<xmlNodePtr> nodes;
  for (int i = 0; i < 10000; ++i) nodes.push_back(xmlNewChild(root, nullptr, BAD_CAST "div", nullptr));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    for (xmlNodePtr n : nodes) xmlSetProp(n, BAD_CAST "class", BAD_CAST(flip ? "k5" : "k6"));
  }
  xmlFreeDoc(doc);
}

// litehtml's tree of the page with the same sheet in a parsed stylesheet of its own, and a
// master sheet with what the engine's built-in sheet gives these tags.
struct peer_styles {
  peer_styles()
      : context(litehtml_context_with(std::string(litehtml_master_sheet) +
                                      "article { display: block; } b, i { display: inline; }\n"
                                      "b { font-weight: bold; } i { font-style: italic; }\n")) {
    rebuild();
    sheet.parse_stylesheet(style_sheet().c_str(), nullptr, doc, nullptr);
    sheet.sort_selectors();
  }

  void rebuild() { doc = litehtml::document::createFromString(style_page_markup().c_str(), &container, context); }

  void style_all() {
    litehtml::element::ptr root = doc->root();
    root->refresh_styles();
    root->apply_stylesheet(context->master_css());
    root->apply_stylesheet(sheet);
    root->parse_styles(true);
  }

  quiet_container container;
  litehtml::context* context;
  litehtml::document::ptr doc;
  litehtml::css sheet;
};

peer_styles* peer_ready = nullptr;

void peer_litehtml_styled(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    peer_ready->rebuild();
    state.ResumeTiming();
    peer_ready->style_all();
  }
}

size_t litehtml_elements(const litehtml::element::ptr& e) {
  size_t n = 1;
  for (int i = 0; i < int(e->get_children_count()); ++i)
    if (litehtml::element::ptr c = e->get_child(i); c && !c->is_white_space() && c->get_tagName()[0]) n += litehtml_elements(c);
  return n;
}

size_t our_elements(html::element* e) {
  size_t n = 1;
  for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) n += our_elements(c);
  return n;
}

}  // namespace

BENCHMARK(ours_elements_styled)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_litehtml_styled)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_restyle_after_class_change)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_class_changes)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_libxml2_set_prop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  view_styles view_page;
  view_ready = &view_page;
  peer_styles peer_page;
  peer_ready = &peer_page;
  size_t ours_count = our_elements(view_page.doc), peer_count = litehtml_elements(peer_page.doc->root());
  std::printf("elements styled: ours %zu, litehtml %zu\n", ours_count, peer_count);
  if (ours_count != peer_count) {
    std::printf("the two trees differ: no figure compares them\n");
    return 1;
  }
  return run_with_ratios(argc, argv, [&](cpu_times& times) {
    times.print_ratio("styling every element / litehtml's", "ours_elements_styled", "peer_litehtml_styled");
    times.print_ratio("restyle after a class on body / litehtml's full", "ours_restyle_after_class_change",
                      "peer_litehtml_styled");
    times.print_ratio("restyle after a class on body / our full styling", "ours_restyle_after_class_change",
                      "ours_elements_styled");
    times.print_ratio("10,000 class changes restyled, to xmlSetProp", "ours_class_changes", "peer_libxml2_set_prop");
  });
}
