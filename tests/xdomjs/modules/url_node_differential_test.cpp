// The URL class against Debian's nodejs on the same corpus: every part that both parsers read
// the same way must agree (the port by the default-port table, where node leaves a default port
// empty). Where the dialects differ, the table below gives our answer by the class's rules, and
// each entry must be a real difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/strings.h"
#include "support/temp_folder.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using test_support::quoted_literal;

struct corpus_entry {
  std::string text;
  std::string base;  // empty: none
};

// Canonical URLs, as node writes them back, crossed with relative references against bases.
std::vector<corpus_entry> generated_corpus() {
  std::vector<corpus_entry> out;
  const char* const schemes[] = {"http", "https", "ftp"};
  const char* const authorities[] = {"example.com", "a.b-c.d:8080", "127.0.0.1:1", "user:pw@xn--nxasmq6b.example"};
  const char* const paths[] = {"/", "/a", "/a/b.txt", "/a%20b/c%2Fd", "/~user/x_y-z.tar.gz", "/dir/", "/%zz/%E2%82%AC"};
  const char* const queries[] = {"", "?q", "?a=1&b=2&a=3", "?x=%20y&z", "?k=%E2%82%AC"};
  const char* const fragments[] = {"", "#top", "#a%20b"};
  for (const char* scheme : schemes)
    for (const char* authority : authorities)
      for (const char* path : paths)
        for (const char* query : queries)
          for (const char* fragment : fragments)
            out.push_back({std::string(scheme) + "://" + authority + path + query + fragment, ""});
  for (const char* base : {"http://h/a/b/c.htm", "https://u:p@h:8443/a/", "http://h/a/b/c.htm?x#y"})
    for (const char* reference : {"x", "x/y.htm", "../x", "../../x", "./x?q", "/x#f", "//h2/x", "x?q#f", "../a%20b/./c"})
      out.push_back({reference, base});
  return out;
}

// Texts where the dialects differ, and our parts by the class's rules.
struct dialect_case {
  const char* text;
  const char* base;
  const char* part;
  const char* ours;
};

const dialect_case dialect_table[] = {
    // The parsed text is kept as written; paths keep their dot segments and are not encoded.
    {"HTTP://Example.COM:80/a/./b/../c?Q#F", "", "pathname", "/a/./b/../c"},
    {"HTTP://Example.COM:80/a/./b/../c?Q#F", "", "href", "http://example.com/a/./b/../c?Q#F"},
    {"http://h/a b/\xC3\xA9", "", "pathname", "/a b/\xC3\xA9"},
    {"http://h/a b/\xC3\xA9", "", "href", "http://h/a b/\xC3\xA9"},
    // A port of 0 is no port: the scheme's default stands.
    {"http://h:0/", "", "port", "80"},
    {"http://h:0/", "", "host", "h"},
    {"http://h:0/", "", "origin", "http://h"},
    {"http://h:0/", "", "href", "http://h/"},
    // The query runs to the end: a '#' before it begins the fragment, which is written last.
    {"http://h/p#f?q", "", "search", "?q"},
    {"http://h/p#f?q", "", "hash", "#f"},
    {"http://h/p#f?q", "", "href", "http://h/p?q#f"},
    {"http://h/p#f?q", "", "searchParams", "{\"q\":\"\"}"},
    // Without a '/' after the authority, the rest is all host.
    {"http://h?x", "", "hostname", "h?x"},
    {"http://h?x", "", "host", "h?x"},
    {"http://h?x", "", "search", ""},
    {"http://h?x", "", "origin", "http://h?x"},
    {"http://h?x", "", "href", "http://h?x/"},
    {"http://h?x", "", "searchParams", "{}"},
    // An IPv6 host is kept without its brackets.
    {"http://[::1]:8080/p", "", "hostname", "::1"},
    // User information is decoded.
    {"http://us%40er:p%3Aw@h/", "", "username", "us@er"},
    {"http://us%40er:p%3Aw@h/", "", "password", "p:w"},
    {"http://us%40er:p%3Aw@h/", "", "href", "http://us@er:p:w@h/"},
    {"x", "https://u@h:8443/a/", "href", "https://u:@h:8443/a/x"},
    // An empty part of the query counts; an empty fragment is none.
    {"http://h/p?a&&b#", "", "searchParams", "{\"a\":\"\",\"\":\"\",\"b\":\"\"}"},
    {"http://h/p?a&&b#", "", "href", "http://h/p?a&&b"},
    // '+' in a query is no space.
    {"http://h/?a+b=c+d", "", "searchParams", "{\"a+b\":\"c+d\"}"},
    // The default-port table knows ftp, gopher, http, https, socks and svn; ws and wss have none.
    {"ws://h/x", "", "origin", "ws:"},
    {"wss://h:443/x", "", "port", "443"},
    {"wss://h:443/x", "", "host", "h:443"},
    {"wss://h:443/x", "", "origin", "wss://h:443"},
    {"wss://h:443/x", "", "href", "wss://h:443/x"},
    {"foo://h:12/p", "", "origin", "foo://h:12"},
    {"svn://h/r", "", "origin", "svn://h"},
    {"mailto:a@b", "", "origin", "mailto:"},
    // File URLs: the path keeps the slashes of a share, the origin is "file://", no query.
    {"file:///home/u/a%20b.txt?x", "", "pathname", "//home/u/a%20b.txt?x"},
    {"file:///home/u/a%20b.txt?x", "", "search", ""},
    {"file:///home/u/a%20b.txt?x", "", "origin", "file://"},
    {"file:///home/u/a%20b.txt?x", "", "href", "file:////home/u/a%20b.txt?x"},
    {"file:///home/u/a%20b.txt?x", "", "searchParams", "{}"},
    // "data:" splits nothing off.
    {"data:text/plain,a?b#c", "", "pathname", "text/plain,a?b#c"},
    {"data:text/plain,a?b#c", "", "search", ""},
    {"data:text/plain,a?b#c", "", "hash", ""},
    {"data:text/plain,a?b#c", "", "origin", "data:"},
    {"data:text/plain,a?b#c", "", "searchParams", "{}"},
    // A reference without a path takes the base's folder, not its file name or query.
    {"?q", "http://h/a/b?x", "pathname", "/a/"},
    {"?q", "http://h/a/b?x", "href", "http://h/a/?q"},
    {"#f", "http://h/a/b?x", "pathname", "/a/"},
    {"#f", "http://h/a/b?x", "search", ""},
    {"#f", "http://h/a/b?x", "href", "http://h/a/#f"},
    {"#f", "http://h/a/b?x", "searchParams", "{}"},
    // Texts node refuses still have parts.
    {"//cdn/x.js", "", "hostname", "cdn"},
    {"//cdn/x.js", "", "pathname", "/x.js"},
    {"http://h:99999/", "", "port", "99999"},
    {"/rel/a.htm?q", "", "href", "file:///rel/a.htm?q"},
};

// Every column, after the members read by name: the URL's text (our "toString", node's "href")
// and the query's parameters as JSON.
const char* const columns[] = {"protocol", "username", "password", "hostname", "host", "port",
                               "pathname", "search", "hash", "origin", "href", "searchParams"};
constexpr size_t column_count = std::size(columns);

// Both sides run this with their own ways to the text and the parameters; a text that does
// not parse gives "!".
constexpr const char* records_script = R"(
const named = ['protocol', 'username', 'password', 'hostname', 'host', 'port', 'pathname', 'search', 'hash', 'origin'];
function records(corpus, text, params) {
  return corpus.map(([t, b]) => {
    let u;
    try { u = b ? new URL(t, b) : new URL(t); } catch (e) { return '!'; }
    return named.map(m => String(u[m])).concat([text(u), params(u)]).join('\x1f');
  }).join('\n');
}
)";

std::string corpus_json(const std::vector<corpus_entry>& corpus) {
  std::string out = "[";
  for (const corpus_entry& e : corpus) {
    if (out.size() > 1) out += ",";
    out += "[" + quoted_literal(e.text) + "," + quoted_literal(e.base) + "]";
  }
  return out + "]";
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  if (!text.empty() && text.back() == separator) out.push_back("");
  return out;
}

// The port node leaves empty is the scheme's default, by the class's table.
std::string default_port(const std::string& protocol) {
  static const std::map<std::string, std::string> ports = {
      {"ftp:", "21"}, {"gopher:", "70"}, {"http:", "80"}, {"https:", "443"}, {"socks:", "1080"}, {"svn:", "3690"}, {"data:", "-1"}};
  auto it = ports.find(protocol);
  return it == ports.end() ? "0" : it->second;
}

TEST(UrlNodeDifferential, PartsAgreeWhereTheDialectsDo) {
  std::vector<corpus_entry> corpus = generated_corpus();
  for (const dialect_case& d : dialect_table)
    if (corpus.back().text != d.text || corpus.back().base != d.base) corpus.push_back({d.text, d.base});
  std::string json = corpus_json(corpus);

  winapi_test::temp_folder folder;
  std::ofstream(folder.path() / "corpus.json", std::ios::binary) << json;
  std::string node_script = std::string(records_script) +
                            "const corpus = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));\n"
                            "process.stdout.write(records(corpus, u => u.href, u => JSON.stringify(Object.fromEntries(u.searchParams))));\n";
  winapi_test::program_run node = winapi_test::run_program("/usr/bin/node", {"-e", node_script, (folder.path() / "corpus.json").string()});
  ASSERT_EQ(node.exit_code, 0) << node.output;

  script_test::scripted_page page("<html><body></body></html>");
  std::string our_script = std::string(records_script) + "records(" + json + ", u => u.toString(), u => JSON.stringify(u.searchParams))";
  std::vector<std::string> ours = split(page.eval(our_script.c_str()), '\n');
  std::vector<std::string> theirs = split(node.output, '\n');
  ASSERT_EQ(ours.size(), corpus.size());
  ASSERT_EQ(theirs.size(), corpus.size());

  std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> differences;
  for (const dialect_case& d : dialect_table) differences[{d.text, d.base}][d.part] = d.ours;
  size_t compared = 0;
  for (size_t i = 0; i < corpus.size(); ++i) {
    const corpus_entry& e = corpus[i];
    SCOPED_TRACE(e.text + (e.base.empty() ? "" : " against " + e.base));
    std::vector<std::string> our_parts = split(ours[i], '\x1f');
    ASSERT_EQ(our_parts.size(), column_count) << ours[i];
    bool refused = theirs[i] == "!";
    std::vector<std::string> node_parts = refused ? std::vector<std::string>(column_count, "!") : split(theirs[i], '\x1f');
    ASSERT_EQ(node_parts.size(), column_count) << theirs[i];
    if (node_parts[5].empty()) node_parts[5] = default_port(node_parts[0]);
    const std::map<std::string, std::string>& listed = differences[{e.text, e.base}];
    for (size_t c = 0; c < column_count; ++c) {
      auto entry = listed.find(columns[c]);
      if (entry != listed.end()) {
        EXPECT_EQ(our_parts[c], entry->second) << columns[c];
        EXPECT_NE(node_parts[c], our_parts[c]) << columns[c] << ": the dialects agree here";
      } else if (!refused) {
        EXPECT_EQ(our_parts[c], node_parts[c]) << columns[c];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, corpus.size() * 10);
}

}  // namespace
