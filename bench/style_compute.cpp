// Computed styles for the 10,000 elements of a generated page under a 2,000-rule sheet of the
// properties the dispatcher handles: ours matched with the bag's rules, applied over the tag's
// built-in declarations, inherited and pooled element by element; litehtml building its styled element tree from the same page with
// the sheet in it. litehtml also parses the markup (with gumbo): a gumbo parse of the same text
// is measured beside it and subtracted from its time, while our document is parsed once,
// outside the measured loop. Beside it, the same page loaded into a view is styled element by
// element as documents are (cascade, sharing, interning), and restyled after a class change on
// its body; litehtml has no incremental restyle, so its full run is that step's peer. Last,
// 10,000 changes of a class that rules select on, with notifications and the restyle, against
// libxml2 setting the same attribute on as many nodes of its tree (a floor: it only stores).
#include <benchmark/benchmark.h>
#include <gumbo.h>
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
#include "ratio_reporter.h"
#include "style_walk.h"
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

const std::string& styled_page() {
  static const std::string text = [] {
    style_sequence s;
    std::string body;
    int left = page_elements - 5;  // html, head, style, title, body
    while (left > 0) add_children(s, body, left, 0);
    return "<html><head><title>t</title><style>" + style_sheet() + "</style></head><body>" + body + "</body></html>";
  }();
  return text;
}

struct our_styles {
  our_styles() {
    doc = new html::document(u"bench://styled.htm", html::tag::id_html);
    doc->style_switch = false;  // the sheet is parsed into a bag of its own in each run
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(styled_page().data()), styled_page().size()),
                     "bench://styled.htm", false);
    html::parse_document(nullptr, in, doc.ptr());
    sheet = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(style_sheet().data()), style_sheet().size()));
  }

  // Parses the sheet into a new bag and styles every element; the bag's pool is the result.
  tool::handle<html::style_bag> run() {
    tool::handle<html::style_bag> bag(new html::style_bag());
    html::css_parser p(tool::string("B"), sheet.to_slice(), nullptr, tool::string("bench.css"), 1);
    html::parse_style_sheet(p, tool::wchars(), false, bag.ptr());
    bag->sort_rules();
    held.clear();
    html::style root;
    root.font_size = html::length(12000, html::length::pt);
    style_subtree(*bag, doc.ptr(), root, held);
    return bag;
  }

  tool::handle<html::document> doc;
  tool::ustring sheet;
  // Every element's record, as elements hold them: the pool keeps what is in use.
  std::vector<tool::handle<html::style>> held;
};

our_styles* our_ready = nullptr;

// The page served into a view: the document's own bag holds the sheet, and elements compute
// their styles themselves.
struct view_styles {
  view_styles() : v(new html::view()) {
    tool::handle<html::request> r(new html::request("bench://styled.htm", html::request::document_data));
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(styled_page().data()), styled_page().size()));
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

void ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(our_ready->run());
}

void peer_litehtml(benchmark::State& state) {
  quiet_container container;
  litehtml::context context;
  for (auto _ : state) benchmark::DoNotOptimize(litehtml::document::createFromString(styled_page().c_str(), &container, &context));
}

void peer_gumbo_parse(benchmark::State& state) {
  for (auto _ : state) {
    GumboOutput* out = gumbo_parse(styled_page().c_str());
    benchmark::DoNotOptimize(out);
    gumbo_destroy_output(&kGumboDefaultOptions, out);
  }
}

}  // namespace

BENCHMARK(ours)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_elements_styled)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_restyle_after_class_change)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_class_changes)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_libxml2_set_prop)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_litehtml)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_gumbo_parse)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  our_styles our_page;
  our_ready = &our_page;
  view_styles view_page;
  view_ready = &view_page;
  tool::handle<html::style_bag> bag = our_page.run();
  size_t records = bag->style_pool().size();
  std::printf("%zu elements styled, %zu distinct pooled records, %zu bytes per record\n", our_page.held.size(), records,
              sizeof(html::style));
  return run_with_ratios(argc, argv, [&](cpu_times& times) {
    double ours_ms = times["ours"];
    double peer_ms = times["peer_litehtml"] - times["peer_gumbo_parse"];
    double n = double(our_page.held.size());
    std::printf("styling %zu elements under %d rules: ours %.2f us per element, litehtml less its gumbo parse %.2f us\n",
                our_page.held.size(), sheet_rules, ours_ms * 1e3 / n, peer_ms * 1e3 / n);
    std::printf("%-48s %6.2fx\n", "time to litehtml less its gumbo parse (medians)", peer_ms > 0 ? ours_ms / peer_ms : 0.0);
    times.print_ratio("time to litehtml including its parse", "ours", "peer_litehtml");
    for (const char* which : {"ours_elements_styled", "ours_restyle_after_class_change"})
      if (times.count(which) && peer_ms > 0)
        std::printf("%-48s %6.2fx  (%.2f ms)\n", which, times[which] / peer_ms, times[which]);
    times.print_ratio("10,000 class changes restyled, to xmlSetProp", "ours_class_changes", "peer_libxml2_set_prop");
  });
}
