// Selector matching: 2,000 standard-subset selectors against a 10,000-element document that
// both sides build from the same markup, ours compiled into rules and matched element by
// element, modest's finder searching the tree once per selector. Both sides must find the same
// number of (selector, element) matches.
#include <benchmark/benchmark.h>
#include <modest/finder/finder.h>
#include <mycss/mycss.h>
#include <mycss/selectors/init.h>
#include <mycss/selectors/list.h>
#include <myhtml/myhtml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

constexpr int element_count = 10000;
constexpr int selector_count = 2000;

// A fixed sequence, so that every run measures the same document and selectors.
struct sequence {
  uint32_t state = 12345;
  uint32_t next(uint32_t n) {
    // The state wraps at 2^32. Its low bits repeat after short periods, so the lowest eight are
    // dropped before the remainder is taken. From 12345 the next state is 3554416254, which
    // shifted is 13884438, and modulo 7 that is 1. n must not be 0.
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  }
};

const char* const tags[] = {"div", "section", "article", "span", "em", "b", "ul"};

// Nested blocks and inline runs; lists hold items that hold inline elements only, so that both
// parsers build the same tree.
void add_elements(sequence& s, std::string& out, int& left, int depth) {
  // left is the caller's budget, taken by reference. The loop adds siblings until it is spent or
  // the draw at the end of the body stops the run.
  while (left > 0) {
    const char* tag = tags[s.next(7)];
    --left;
    out += std::string("<") + tag;
    if (s.next(3) == 0) out += " class=\"c" + std::to_string(s.next(30)) + (s.next(2) ? " c" + std::to_string(s.next(30)) : "") + "\"";
    if (s.next(20) == 0) out += " id=\"i" + std::to_string(s.next(500)) + "\"";
    if (s.next(5) == 0) out += " data-k=\"v" + std::to_string(s.next(10)) + "\"";
    if (s.next(8) == 0) out += " title=\"w" + std::to_string(s.next(5)) + " w" + std::to_string(s.next(5)) + "\"";
    out += ">";
    if (std::string(tag) == "ul") {
      for (int items = int(s.next(5)) + 1; items > 0 && left > 0; --items, --left) {
        out += "<li><span>x</span>";
        // The em needs left above 1 because the item itself is only charged in the loop's step:
        // with left at 1, charging both would take it to -1.
        if (left > 1 && s.next(2)) out += "<em>y</em>", --left;
        out += "</li>";
      }
    } else if (depth < 12 && s.next(3) != 0) {
      // The share for the children, 1 to 12 but no more than remains, is taken out of left first,
      // because the nested call counts down its own variable. The depth test bounds the recursion.
      int inner = std::min(left, int(s.next(12)) + 1);
      left -= inner;
      add_elements(s, out, inner, depth + 1);
    } else {
      out += "t";
    }
    out += std::string("</") + tag + ">";
    // One time in four the run of siblings ends here although budget may remain. At the top level
    // page() simply calls again.
    if (s.next(4) == 0) return;
  }
}

const std::string& page() {
  static const std::string text = [] {
    sequence s;
    std::string body;
    int left = element_count - 4;  // html, head, title, body
    while (left > 0) add_elements(s, body, left, 0);
    return "<html><head><title>t</title></head><body>" + body + "</body></html>";
  }();
  return text;
}

std::string compound(sequence& s) {
  const char* names[] = {"div", "section", "article", "span", "em", "b", "ul", "li"};
  std::string c = names[s.next(8)];
  // Two cases in nine give a class and one leaves the bare tag name. The numbers are drawn from
  // the same ranges as in add_elements, so that the selectors can find something.
  switch (s.next(9)) {
    case 0: case 1: c += ".c" + std::to_string(s.next(30)); break;
    case 2: c += "[data-k=v" + std::to_string(s.next(10)) + "]"; break;
    case 3: c += "[title~=w" + std::to_string(s.next(5)) + "]"; break;
    case 4: c += ":first-child"; break;
    // The step is 2 to 4 and the offset 0 to 2: ":nth-child(3n+0)" takes the children 3, 6, 9 and
    // so on.
    case 5: c += ":nth-child(" + std::to_string(s.next(3) + 2) + "n+" + std::to_string(s.next(3)) + ")"; break;
    case 6: c += ":not(.c" + std::to_string(s.next(30)) + ")"; break;
    case 7: c += "[data-k^=v]"; break;
    default: break;
  }
  if (s.next(40) == 0) c += "#i" + std::to_string(s.next(500));
  return c;
}

const std::vector<std::string>& selectors() {
  static const std::vector<std::string> list = [] {
    sequence s;
    // Another seed than the document's, so the selectors do not replay the draws that made the
    // elements.
    s.state = 777;
    const char* combinators[] = {" ", " > ", " + ", " ~ ", " "};
    std::vector<std::string> out;
    for (int i = 0; i < selector_count; ++i) {
      std::string text = compound(s);
      // Grows leftwards by up to three compounds: "em.c3" may become "div > em.c3" and then "ul
      // div > em.c3". The space is listed twice among the combinators, so descendants come up two
      // times in five.
      for (int n = int(s.next(4)); n > 0; --n) text = compound(s) + combinators[s.next(5)] + text;
      out.push_back(text);
    }
    return out;
  }();
  return list;
}

struct our_side {
  our_side() {
    doc = new html::document(u"bench://page.htm", html::tag::id_html);
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page().data()), page().size()), "bench://page.htm", false);
    html::parse_document(nullptr, in, doc.ptr());
    add(doc.ptr());
    for (const std::string& text : selectors()) {
      tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      html::css_scanner scanner(wide.to_slice(), tool::string(), 1);
      html::style_def_list list;
      html::parse_selector_list(bag.ptr(), scanner, list);
      // No selector text holds a comma, so each must give exactly one rule. Otherwise rules[i]
      // would no longer belong to selectors()[i], which the comparison in main relies on.
      if (list.length() != 1) std::abort();
      rules.push_back(list[0]);
    }
  }
  // Lists the tree in document order, starting with the document object, which was created with
  // the html tag. The plain pointers are good only while doc keeps the tree alive and unchanged.
  void add(html::element* e) {
    elements.push_back(e);
    for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) add(c);
  }
  size_t matches(size_t rule) {
    size_t found = 0;
    for (html::element* e : elements) found += rules[rule]->match_in_scope(e, nullptr);
    return found;
  }
  size_t match() {
    // The timed run goes element by element, trying all rules on each. matches() takes one rule
    // over all elements and serves the check in main.
    size_t found = 0;
    for (html::element* e : elements)
      for (const tool::handle<html::style_def>& rule : rules) found += rule->match_in_scope(e, nullptr);
    return found;
  }
  tool::handle<html::document> doc;
  tool::handle<html::style_bag> bag = new html::style_bag();
  std::vector<html::element*> elements;
  std::vector<tool::handle<html::style_def>> rules;
};

struct peer_side {
  peer_side() {
    myhtml_init(html, MyHTML_OPTIONS_DEFAULT, 1, 0);
    myhtml_tree_init(tree, html);
    myhtml_parse(tree, MyENCODING_UTF_8, page().data(), page().size());
    mycss_init(css);
    mycss_entry_init(css, entry);
    for (const std::string& text : selectors()) {
      mystatus_t status = 0;
      lists.push_back(mycss_selectors_parse(mycss_entry_selectors(entry), MyENCODING_UTF_8, text.data(), text.size(), &status));
    }
    count(myhtml_tree_get_document(tree));
  }
  ~peer_side() {
    // The lists go first, since releasing them goes through the entry. The entry then goes before
    // its mycss object, and the tree before its parser.
    for (mycss_selectors_list_t* list : lists) mycss_selectors_list_destroy(mycss_entry_selectors(entry), list, true);
    modest_finder_destroy(finder, true);
    mycss_entry_destroy(entry, true);
    mycss_destroy(css, true);
    myhtml_tree_destroy(tree);
    myhtml_destroy(html);
  }
  void count(myhtml_tree_node_t* node) {
    for (myhtml_tree_node_t* c = myhtml_node_child(node); c; c = myhtml_node_next(c)) {
      // Text, comment and doctype nodes have the lowest tag ids and are passed over, so that only
      // elements are counted.
      if (myhtml_node_tag_id(c) <= MyHTML_TAG__DOCTYPE) continue;
      ++elements;
      count(c);
    }
  }
  // The distinct elements the finder yields for one selector.
  size_t distinct_matches(size_t selector) {
    myhtml_collection_t* collection = nullptr;
    modest_finder_by_selectors_list(finder, myhtml_tree_get_document(tree), lists[selector], &collection);
    // Without a collection both ends are null, which makes an empty vector and a count of 0.
    std::vector<myhtml_tree_node_t*> nodes(collection ? collection->list : nullptr, collection ? collection->list + collection->length : nullptr);
    myhtml_collection_destroy(collection);
    // Sorting puts repeated nodes side by side, as std::unique drops only neighbours: a, b, a
    // becomes a, a, b and counts as 2.
    std::sort(nodes.begin(), nodes.end());
    return size_t(std::unique(nodes.begin(), nodes.end()) - nodes.begin());
  }
  size_t match() {
    size_t found = 0;
    for (mycss_selectors_list_t* list : lists) {
      myhtml_collection_t* collection = nullptr;
      modest_finder_by_selectors_list(finder, myhtml_tree_get_document(tree), list, &collection);
      // Adds the raw length, repeats included, so the total may exceed what distinct_matches
      // gives. Sorting them out here would add work to the timed search.
      if (collection) found += collection->length;
      myhtml_collection_destroy(collection);
    }
    return found;
  }
  myhtml_t* html = myhtml_create();
  myhtml_tree_t* tree = myhtml_tree_create();
  mycss_t* css = mycss_create();
  mycss_entry_t* entry = mycss_entry_create();
  modest_finder_t* finder = modest_finder_create_simple();
  std::vector<mycss_selectors_list_t*> lists;
  size_t elements = 0;
};

// Benchmark functions receive only the state, so main passes the prepared sides through these.
// They point to its locals and must be set before the benchmarks run.
our_side* ours_ready = nullptr;
peer_side* peer_ready = nullptr;

void ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ours_ready->match());
}

void peer_modest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(peer_ready->match());
}

}  // namespace

BENCHMARK(ours)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_modest)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  // Done before our_side is built, whose constructor already parses markup and selectors.
  html::init_name_registries(true);
  our_side our_document;
  peer_side peer_document;
  ours_ready = &our_document;
  peer_ready = &peer_document;
  // The same elements, and the same number of matches for every selector.
  size_t total = 0;
  // Compared one selector at a time, so that a difference names its selector and ends the program
  // before anything is timed.
  for (size_t i = 0; i < selectors().size(); ++i) {
    size_t a = our_document.matches(i), b = peer_document.distinct_matches(i);
    if (a != b) {
      std::printf("selector %s: ours %zu, modest %zu\n", selectors()[i].c_str(), a, b);
      return 1;
    }
    total += a;
  }
  std::printf("%zu elements (modest %zu), %zu selectors, %zu matches\n", our_document.elements.size(), peer_document.elements,
              selectors().size(), total);
  if (our_document.elements.size() != peer_document.elements) return 1;
  return run_with_ratios(argc, argv, [&](cpu_times& times) {
    times.print_ratio("2,000 selectors x 10,000 elements, time to modest", "ours", "peer_modest");
    // Times are in milliseconds per run over every element.
    double n = double(our_document.elements.size());
    // Milliseconds times 1,000 are microseconds, shared among the elements: 50 ms over 10,000
    // elements would be 5.00 us each, for all the selectors together.
    std::printf("cost per element (2,000 selectors): ours %.2f us, modest %.2f us\n", times["ours"] * 1e3 / n,
                times["peer_modest"] * 1e3 / n);
  });
}
