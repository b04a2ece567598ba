// Parsing 100,000 URLs into their parts with the script class "URL" in a document context of our
// runtime, against nodejs' URL on the same URLs: each side makes a URL object of every text and
// reads its protocol, user name, password, host name, host, path, query and fragment. Both sides
// generate the same URLs (canonical ones, where the two dialects read these parts alike) with
// the same generator before they are timed, and stay warm between runs: node is one process for
// the whole run, asked over a pipe. Before the timing a digest of every part of every URL must
// agree; each timed run answers the sum of the parts' lengths, which must agree too.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"

namespace {

constexpr int url_count = 100000;

// Each side keeps the URLs and the class in its own scope, so that no step looks a global
// name up.
#define URL_SIDE                                                                                            \
  "const side = (() => {\n"                                                                                 \
  "  const Url = URL;\n"                                                                                    \
  "  let x = 12345;\n"                                                                                      \
  "  const pick = (list) => { x = (Math.imul(x, 1103515245) + 12345) >>> 0; return list[(x >>> 8) % list.length]; };\n" \
  "  const schemes = ['http', 'https', 'ftp'];\n"                                                           \
  "  const users = ['', '', '', 'user:pw@', 'u:p@'];\n"                                                     \
  "  const hosts = ['example.com', 'www.example.org', 'a.b-c.d', '127.0.0.1', 'cdn.example.net', 'xn--nxasmq6b.example'];\n" \
  "  const ports = ['', '', ':8080', ':1', ':65535'];\n"                                                    \
  "  const words = ['a', 'docs', 'index.html', 'b.txt', '%20x', '~user', 'x_y-z.tar.gz', 'api', 'v1', '%E2%82%AC'];\n" \
  "  const depths = [0, 1, 2, 3, 4];\n"                                                                     \
  "  const queries = ['', '', '?q', '?a=1&b=2', '?x=%20y&z=', '?k=%E2%82%AC&page=12'];\n"                   \
  "  const fragments = ['', '', '#top', '#a%20b'];\n"                                                       \
  "  const corpus = [];\n"                                                                                  \
  "  for (let i = 0; i < 100000; i++) {\n"                                                                  \
  "    let path = '';\n"                                                                                    \
  "    for (let d = pick(depths); d >= 0; d--) path += '/' + pick(words);\n"                                 \
  "    corpus.push(pick(schemes) + '://' + pick(users) + pick(hosts) + pick(ports) + path + pick(queries) + pick(fragments));\n" \
  "  }\n"                                                                                                   \
  "  return {\n"                                                                                            \
  "    parts(count) {\n"                                                                                    \
  "      let total = 0;\n"                                                                                  \
  "      for (let i = 0; i < count; i++) {\n"                                                               \
  "        const u = new Url(corpus[i]);\n"                                                                 \
  "        total += u.protocol.length + u.username.length + u.password.length + u.hostname.length +\n"      \
  "                 u.host.length + u.pathname.length + u.search.length + u.hash.length;\n"                 \
  "      }\n"                                                                                               \
  "      return total;\n"                                                                                   \
  "    },\n"                                                                                                \
  "    digest() {\n"                                                                                        \
  "      let h = 0x811c9dc5;\n"                                                                             \
  "      for (const text of corpus) {\n"                                                                    \
  "        const u = new Url(text);\n"                                                                      \
  "        const all = [u.protocol, u.username, u.password, u.hostname, u.host, u.pathname, u.search, u.hash].join('|');\n" \
  "        for (let i = 0; i < all.length; i++) h = Math.imul(h ^ all.charCodeAt(i), 16777619);\n"           \
  "      }\n"                                                                                               \
  "      return h & 0x7fffffff;\n"                                                                          \
  "    },\n"                                                                                                \
  "  };\n"                                                                                                  \
  "})();\n"

const char* const our_script = URL_SIDE
    "globalThis.parts = side.parts;\n"
    "globalThis.digest = side.digest;\n";

const char* const node_script = URL_SIDE
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  process.stdout.write((command === 'parts' ? side.parts(+n) : side.digest()) + '\\n');\n"
    "});\n";

#undef URL_SIDE

script_page& page() {
  static script_page p("<html><body></body></html>", "http://bench/urls.htm");
  static const bool ready = (p.eval(our_script), true);
  (void)ready;
  return p;
}

qjs_peer& node() {
  static qjs_peer p("url-parts", node_script, "/usr/bin/node");
  return p;
}

// Our parts' total; node's digest of every part must be ours before anything is timed.
int expected_total() {
  static int total = [] {
    int ours = page().call("digest", {}), theirs = node().run(0, "digest");
    if (ours != theirs || ours == -1) {
      std::fprintf(stderr, "the parts differ between the sides (digest %d here, %d under nodejs)\n", ours, theirs);
      return -1;
    }
    return page().call("parts", {url_count});
  }();
  return total;
}

void timed(benchmark::State& state, int (*run)()) {
  timed_answer(state, expected_total(), "the sides answer different parts", run, [] { page().collect(); });
  state.counters["urls"] = double(url_count);
}

void BM_url_parts_ours(benchmark::State& s) { timed(s, [] { return page().call("parts", {url_count}); }); }
void BM_url_parts_node(benchmark::State& s) { timed(s, [] { return node().run(url_count, "parts"); }); }

BENCHMARK(BM_url_parts_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_url_parts_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("100,000 URLs parsed into their parts\n");
    t.print_ratio("URL class to nodejs' URL (aim 1.0x or less)", "BM_url_parts_ours/manual_time", "BM_url_parts_node/manual_time");
  });
  script_page::close_all();
  return status;
}
