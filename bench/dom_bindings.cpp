// The script DOM bindings against jsdom under node, and against plain script objects in our own
// runtime (what the bindings add to the engine's property reads and calls). The same script text
// (bench/peers/dom_bindings_work.js) runs on every side: walking a page of about 100,000 nodes
// through firstChild, nextSibling and parentNode, from a page no script has touched (its
// wrappers are made on the way) and again over the same objects; 1,000,000 reads of two members of elements ("tag" and "uid";
// jsdom's "tagName" and "nodeType"; plain objects' data properties of our names); and 100,000
// rounds of a listener added for one delivery and an event dispatched to it; 100,000 ranges
// made and set over an element's contents ("selectNodeContents"); 1,000,000 class toggles of
// one element, 100 queries of a selector over a box of 10,000 elements, and a node iterator's
// walk of the page; about a megabyte of markup set through innerHTML and read back; 100,000
// rounds of a child appended to an element and removed from it. Every side answers
// a count, compared with the others'. jsdom is one node process for the run, asked over a pipe
// and timed by this program's clock around each answer.
// For instruction counts under callgrind, "--once FUNCTION TIMES" loads our page and calls one of
// the timed functions (ourWalk, plainWalk, ourReads, ...) that many times
// (scripts/dom_bindings_instructions.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "xdomjs/runtime/context.h"

namespace {

constexpr int member_reads = 500000;  // two members each: 1,000,000 reads
constexpr int listener_rounds = 100000;
constexpr int range_rounds = 100000;
constexpr int class_toggles = 1000000;
constexpr int box_queries = 100;
// Every fourth of the box's 10,000 elements matches.
constexpr int queries_answer = box_queries * 2500;
constexpr int append_rounds = 100000;

// Sections of fifty paragraphs of one text node: 101,000 nodes below the body.
const std::string& page_markup() {
  static const std::string markup = [] {
    std::string m = "<html><body>";
    for (int s = 0; s < 1000; ++s) {
      m += "<section>";
      for (int p = 0; p < 50; ++p) m += "<p>x</p>";
      m += "</section>";
    }
    return m + "</body></html>";
  }();
  return markup;
}
constexpr int page_nodes = 1000 + 50000 + 50000;

std::string work_script() {
  std::ifstream in(VELKO_SOURCE_DIR "/bench/peers/dom_bindings_work.js");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plain side: objects with the same members as data properties, a tree of the same shape
// and a minimal listener list.
const char* const plain_setup =
    "function plainTree() {"
    "  const body = {firstChild: null, nextSibling: null, parentNode: null};"
    "  let lastSection = null;"
    "  for (let s = 0; s < 1000; ++s) {"
    "    const section = {firstChild: null, nextSibling: null, parentNode: body};"
    "    if (lastSection) lastSection.nextSibling = section; else body.firstChild = section;"
    "    lastSection = section;"
    "    let last = null;"
    "    for (let p = 0; p < 50; ++p) {"
    "      const para = {firstChild: null, nextSibling: null, parentNode: section};"
    "      para.firstChild = {firstChild: null, nextSibling: null, parentNode: para};"
    "      if (last) last.nextSibling = para; else section.firstChild = para;"
    "      last = para;"
    "    }"
    "  }"
    "  return body;"
    "}"
    "class PlainEvent { constructor(type) { this.type = type; } }"
    "class PlainTarget {"
    "  constructor() { this.listeners = []; }"
    "  addEventListener(name, f, options) { this.listeners.push({name, f, once: !!(options && options.once)}); }"
    "  dispatchEvent(e) {"
    "    const list = this.listeners;"
    "    for (let i = list.length - 1; i >= 0; --i) {"
    "      const l = list[i];"
    "      if (l.name !== e.type) continue;"
    "      if (l.once) list.splice(i, 1);"
    "      if (l.f(e) === true) break;"
    "    }"
    "    return true;"
    "  }"
    "}"
    "class PlainNode {"
    "  constructor() { this.childNodes = []; this.parentNode = null; }"
    "  appendChild(c) { this.childNodes.push(c); c.parentNode = this; return c; }"
    "  removeChild(c) { this.childNodes.splice(this.childNodes.indexOf(c), 1); c.parentNode = null; }"
    "}"
    "var plainParent = new PlainNode();"
    "for (let i = 0; i < 50; ++i) plainParent.appendChild(new PlainNode());"
    "var plainElements = Array.from({length: 1000}, (_, i) => ({tag: 'p', uid: 1000 + i}));"
    "var plainTarget = new PlainTarget();"
    "class PlainRange {"
    "  constructor() { this.startContainer = null; this.startOffset = 0; this.endContainer = null; this.endOffset = 0; }"
    "  selectNodeContents(n) { this.startContainer = this.endContainer = n; this.startOffset = 0; this.endOffset = 0; }"
    "}"
    // The class list keeps its text and splits it at each call, as the element's does.
    "class PlainClassList {"
    "  constructor() { this.value = ''; }"
    "  add(name) { if (!this.contains(name)) this.value = this.value ? this.value + ' ' + name : name; }"
    "  contains(name) { return this.value.split(' ').includes(name); }"
    "  toggle(name) {"
    "    const names = this.value.split(' ').filter(n => n), at = names.indexOf(name);"
    "    if (at < 0) names.push(name); else names.splice(at, 1);"
    "    this.value = names.join(' ');"
    "    return at < 0;"
    "  }"
    "}"
    "class PlainBox {"
    "  constructor() { this.children = []; this.lastChild = null; }"
    "  appendChild(e) { this.children.push(e); this.lastChild = e; }"
    "  querySelectorAll() { return this.children.filter(e => e.tag === 'i' && e.classList.contains('k')); }"
    "}"
    "var plainDocument = {"
    "  createElement(tag) { return tag === 'div' ? new PlainBox() : {tag, classList: new PlainClassList()}; },"
    "  createNodeIterator(root) {"
    "    let n = null;"
    "    return {nextNode() {"
    "      if (!n) return n = root.firstChild;"
    "      if (n.firstChild) return n = n.firstChild;"
    "      while (!n.nextSibling) { n = n.parentNode; if (n === root) return n = null; }"
    "      return n = n.nextSibling;"
    "    }};"
    "  },"
    "};";

// Our side: the page in a script-enabled view, made again (untimed) behind each walk.
class our_side {
public:
  our_side() { load(); }
  void load() {
    page_.reset();
    page_ = std::make_unique<script_page>(page_markup().c_str(), "http://bench/page.htm");
    page_->eval(work_script().c_str());
    page_->eval(plain_setup);
    // The elements of the reads are found on the first reads, so that the walk after a load
    // meets no object made before it.
    page_->eval("var ourElements = null;"
                "var ourTarget = document.body.firstChild;"
                "function ourWalk() { return walk(document.body); }"
                "function ourReads(n) {"
                "  ourElements = ourElements || Array.from(document.querySelectorAll('p')).slice(0, 1000);"
                "  return reads(ourElements, n, 'tag', 'uid');"
                "}"
                "function ourRounds(n) { return rounds(ourTarget, n, () => new Event('ping')); }"
                "var ourBox = null, plainBox = null;"
                "function ourToggles(n) { return toggles((ourBox = ourBox || queryBox(document)).lastChild, n); }"
                "function ourQueries(n) { return queries(ourBox = ourBox || queryBox(document), n); }"
                "function ourIterate() { return iterate(document.body); }"
                "var plainBody = plainTree();"
                "plainBody.ownerDocument = plainDocument;"
                "function plainWalk() { return walk(plainBody); }"
                "function plainReads(n) { return reads(plainElements, n, 'tag', 'uid'); }"
                "function plainRounds(n) { return rounds(plainTarget, n, () => new PlainEvent('ping')); }"
                "function ourRanges(n) {"
                "  ourElements = ourElements || Array.from(document.querySelectorAll('p')).slice(0, 1000);"
                "  return ranges(ourElements, n, () => new Range());"
                "}"
                "function plainRanges(n) { return ranges(plainElements, n, () => new PlainRange()); }"
                "function plainToggles(n) { return toggles((plainBox = plainBox || queryBox(plainDocument)).lastChild, n); }"
                "function plainQueries(n) { return queries(plainBox = plainBox || queryBox(plainDocument), n); }"
                "function plainIterate() { return iterate(plainBody); }"
                "var markupTarget = document.createElement('div'), markupText = bigMarkup();"
                "function ourMarkup() { return markupRound(markupTarget, markupText); }"
                "function markupLength() { return markupText.length; }"
                "function ourAppends(n) { return appendRemoveRounds(document.body.firstChild, document.createElement('span'), n); }"
                "function plainAppends(n) { return appendRemoveRounds(plainParent, new PlainNode(), n); }");
    // The last page's plain tree is cyclic garbage that only a collection frees: it goes with
    // the page's teardown, not in the next timed walk.
    page_->collect();
  }
  int call(const char* name, std::initializer_list<int> args) { return page_->call(name, args); }

private:
  std::unique_ptr<script_page> page_;
};

// Ended before the program's exit, while the thread's script runtime still stands.
std::unique_ptr<our_side>& our_page() {
  static std::unique_ptr<our_side> side;
  return side;
}
our_side& ours() {
  if (!our_page()) our_page() = std::make_unique<our_side>();
  return *our_page();
}

// jsdom of the version the build unpacks, under Debian's node.
qjs_peer& jsdom() {
  static const std::string markup_file = [] {
    std::string path = "/tmp/velko-bench-" + std::to_string(getpid()) + "-dom-bindings.htm";
    std::ofstream(path, std::ios::binary) << page_markup();
    return path;
  }();
  static const std::string peer_script = VELKO_SOURCE_DIR "/bench/peers/jsdom_peer.cjs";
  static const char* argv[] = {"/usr/bin/node", peer_script.c_str(), VELKO_JSDOM_DIR, markup_file.c_str(), nullptr};
  static qjs_peer p(argv);
  return p;
}

template <class F>
void timed(benchmark::State& state, int expected, F&& run, void (*after)() = nullptr) {
  timed_answer(state, expected, "the sides answered different counts", run, after);
}

// The reads answer a sum every side gives alike: each of the 1,000 elements' names has one
// character, and its other member is a number.
constexpr int reads_answer = member_reads * 2;

// Each walk starts from a page no script has touched: the page is made again behind it.
void BM_walk_ours(benchmark::State& s) {
  timed(s, page_nodes, [] { return ours().call("ourWalk", {}); }, [] { ours().load(); });
}
void BM_walk_jsdom(benchmark::State& s) {
  timed(s, page_nodes, [] { return jsdom().run(0, "walk"); }, [] { jsdom().run(0, "load"); });
}
// Walks again over the objects the last walk made.
void BM_walk_warm_ours(benchmark::State& s) { timed(s, page_nodes, [] { return ours().call("ourWalk", {}); }); }
void BM_walk_warm_jsdom(benchmark::State& s) { timed(s, page_nodes, [] { return jsdom().run(0, "walk"); }); }
void BM_walk_plain(benchmark::State& s) { timed(s, page_nodes, [] { return ours().call("plainWalk", {}); }); }
void BM_reads_ours(benchmark::State& s) { timed(s, reads_answer, [] { return ours().call("ourReads", {member_reads}); }); }
void BM_reads_jsdom(benchmark::State& s) { timed(s, reads_answer, [] { return jsdom().run(member_reads, "reads"); }); }
void BM_reads_plain(benchmark::State& s) { timed(s, reads_answer, [] { return ours().call("plainReads", {member_reads}); }); }
void BM_rounds_ours(benchmark::State& s) { timed(s, listener_rounds, [] { return ours().call("ourRounds", {listener_rounds}); }); }
void BM_rounds_jsdom(benchmark::State& s) {
  timed(s, listener_rounds, [] { return jsdom().run(listener_rounds, "rounds"); });
}
void BM_rounds_plain(benchmark::State& s) {
  timed(s, listener_rounds, [] { return ours().call("plainRounds", {listener_rounds}); });
}

// Every range starts at its node's first position: two points each.
constexpr int ranges_answer = range_rounds * 2;
void BM_ranges_ours(benchmark::State& s) { timed(s, ranges_answer, [] { return ours().call("ourRanges", {range_rounds}); }); }
void BM_ranges_jsdom(benchmark::State& s) { timed(s, ranges_answer, [] { return jsdom().run(range_rounds, "ranges"); }); }
void BM_ranges_plain(benchmark::State& s) { timed(s, ranges_answer, [] { return ours().call("plainRanges", {range_rounds}); }); }
// Every other toggle adds the class.
void BM_toggles_ours(benchmark::State& s) {
  timed(s, class_toggles / 2, [] { return ours().call("ourToggles", {class_toggles}); });
}
void BM_toggles_jsdom(benchmark::State& s) {
  timed(s, class_toggles / 2, [] { return jsdom().run(class_toggles, "toggles"); });
}
void BM_toggles_plain(benchmark::State& s) {
  timed(s, class_toggles / 2, [] { return ours().call("plainToggles", {class_toggles}); });
}
void BM_queries_ours(benchmark::State& s) { timed(s, queries_answer, [] { return ours().call("ourQueries", {box_queries}); }); }
void BM_queries_jsdom(benchmark::State& s) {
  timed(s, queries_answer, [] { return jsdom().run(box_queries, "queries"); });
}
void BM_queries_plain(benchmark::State& s) {
  timed(s, queries_answer, [] { return ours().call("plainQueries", {box_queries}); });
}
void BM_iterate_ours(benchmark::State& s) { timed(s, page_nodes, [] { return ours().call("ourIterate", {}); }); }
void BM_iterate_jsdom(benchmark::State& s) { timed(s, page_nodes, [] { return jsdom().run(0, "iterate"); }); }
void BM_iterate_plain(benchmark::State& s) { timed(s, page_nodes, [] { return ours().call("plainIterate", {}); }); }
// About a megabyte of markup set into an element and read back, the length of what is read.
void BM_markup_ours(benchmark::State& s) {
  static const int length = ours().call("markupLength", {});
  timed(s, length, [] { return ours().call("ourMarkup", {}); });
}
void BM_markup_jsdom(benchmark::State& s) {
  static const int length = ours().call("markupLength", {});
  timed(s, length, [] { return jsdom().run(0, "markup"); });
}
void BM_appends_ours(benchmark::State& s) { timed(s, append_rounds, [] { return ours().call("ourAppends", {append_rounds}); }); }
void BM_appends_jsdom(benchmark::State& s) { timed(s, append_rounds, [] { return jsdom().run(append_rounds, "appends"); }); }
void BM_appends_plain(benchmark::State& s) { timed(s, append_rounds, [] { return ours().call("plainAppends", {append_rounds}); }); }

BENCHMARK(BM_walk_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_warm_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_warm_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_walk_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reads_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reads_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reads_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rounds_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rounds_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rounds_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ranges_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ranges_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ranges_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_toggles_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_toggles_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_toggles_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_queries_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_queries_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_queries_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iterate_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iterate_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iterate_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_markup_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_markup_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appends_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appends_jsdom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_appends_plain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
    // The walks and the markup take no argument; the others their benchmarks' counts.
    int count = std::strstr(argv[2], "Reads")     ? member_reads
                : std::strstr(argv[2], "Ranges")  ? range_rounds
                : std::strstr(argv[2], "Toggles") ? class_toggles
                : std::strstr(argv[2], "Queries") ? box_queries
                : std::strstr(argv[2], "Appends") ? append_rounds
                                                  : listener_rounds;
    our_side& side = ours();
    int answer = 0;
    for (int i = std::atoi(argv[3]); i > 0; --i) answer = side.call(argv[2], {count});
    std::printf("%d\n", answer);
    our_page().reset();
    return 0;
  }
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("ours to jsdom under node, and to plain objects in our runtime\n");
    t.print_ratio("walk 101,000 nodes, to jsdom", "BM_walk_ours/manual_time", "BM_walk_jsdom/manual_time");
    t.print_ratio("walk 101,000 nodes, to plain objects", "BM_walk_ours/manual_time", "BM_walk_plain/manual_time");
    t.print_ratio("walk again, to jsdom", "BM_walk_warm_ours/manual_time", "BM_walk_warm_jsdom/manual_time");
    t.print_ratio("walk again, to plain objects", "BM_walk_warm_ours/manual_time", "BM_walk_plain/manual_time");
    t.print_ratio("1,000,000 member reads, to jsdom", "BM_reads_ours/manual_time", "BM_reads_jsdom/manual_time");
    t.print_ratio("1,000,000 member reads, to plain objects", "BM_reads_ours/manual_time", "BM_reads_plain/manual_time");
    t.print_ratio("100,000 listener rounds, to jsdom", "BM_rounds_ours/manual_time", "BM_rounds_jsdom/manual_time");
    t.print_ratio("100,000 listener rounds, to plain objects", "BM_rounds_ours/manual_time", "BM_rounds_plain/manual_time");
    t.print_ratio("100,000 ranges over node contents, to jsdom", "BM_ranges_ours/manual_time", "BM_ranges_jsdom/manual_time");
    t.print_ratio("100,000 ranges over node contents, to plain objects", "BM_ranges_ours/manual_time",
                  "BM_ranges_plain/manual_time");
    t.print_ratio("1,000,000 class toggles, to jsdom", "BM_toggles_ours/manual_time", "BM_toggles_jsdom/manual_time");
    t.print_ratio("1,000,000 class toggles, to plain objects", "BM_toggles_ours/manual_time", "BM_toggles_plain/manual_time");
    t.print_ratio("100 queries over 10,000 elements, to jsdom", "BM_queries_ours/manual_time", "BM_queries_jsdom/manual_time");
    t.print_ratio("100 queries over 10,000 elements, to plain objects", "BM_queries_ours/manual_time",
                  "BM_queries_plain/manual_time");
    t.print_ratio("node iterator over 101,000 nodes, to jsdom", "BM_iterate_ours/manual_time", "BM_iterate_jsdom/manual_time");
    t.print_ratio("node iterator over 101,000 nodes, to plain objects", "BM_iterate_ours/manual_time",
                  "BM_iterate_plain/manual_time");
    t.print_ratio("1 MB innerHTML set and read, to jsdom", "BM_markup_ours/manual_time", "BM_markup_jsdom/manual_time");
    t.print_ratio("100,000 append and remove rounds, to jsdom", "BM_appends_ours/manual_time", "BM_appends_jsdom/manual_time");
    t.print_ratio("100,000 append and remove rounds, to plain", "BM_appends_ours/manual_time", "BM_appends_plain/manual_time");
  });
  our_page().reset();
  return status;
}
