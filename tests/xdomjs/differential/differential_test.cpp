// The differential cases (cases/*.txt): each markup and script runs in a test document here and
// in jsdom under node, and each side's canonical answer (canonical.js) is compared. Where the
// dialects differ the case states our answer, and that is what our side must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"
#include "support/source_tree.h"
#include "support/temp_folder.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

// An empty "ours" means that the case states no answer of its own and jsdom's is the one expected.
struct differential_case {
  std::string name, markup, script, ours;
};

// Puts line breaks between the lines and none after the last, so a section of one line comes back
// unchanged.
std::string joined_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// Cuts spaces and line breaks from both ends and leaves the inside alone. A section of nothing but
// blanks becomes empty and so counts as not stated.
std::string trimmed_section(const std::string& text) {
  size_t first = text.find_first_not_of(" \n");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The table's format, as case_table.cjs reads it.
void read_differential_cases(const std::string& text, std::vector<differential_case>& out) {
  std::istringstream in(text);
  std::string line;
  // Index 0 collects the markup, 1 the script and 2 the stated answer.
  std::vector<std::string> sections[3];
  // Stays at -1 until the first header, so lines ahead of it are ignored.
  int section = -1;
  // Fills in the case pushed last, so it has to run before the next one is added. The check on
  // section matters because "out" gathers the cases of several files: without it, the first header
  // of a file would overwrite the last case of the file before.
  auto flush = [&] {
    if (section < 0) return;
    out.back().markup = joined_lines(sections[0]);
    out.back().script = joined_lines(sections[1]);
    out.back().ours = trimmed_section(joined_lines(sections[2]));
    for (auto& s : sections) s.clear();
  };
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match just at the start of the line, so this tests
    // for a prefix. The name is what follows those four characters.
    if (line.rfind("=== ", 0) == 0) {
      flush();
      out.push_back({line.substr(4), "", "", ""});
      section = 0;
    } else if (section >= 0 && line == "--- script") {
      section = 1;
    } else if (section >= 0 && line == "--- ours") {
      section = 2;
    } else if (section >= 0) {
      // Blank lines are kept too, so markup and script come out as written.
      sections[section].push_back(line);
    }
  }
  // No header follows the last case, so it is completed here.
  flush();
}

std::vector<std::string> differential_case_files() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(test_source_path("xdomjs/differential/cases")))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  // Directory order is not specified. Sorting fixes the order of the cases, which matters because
  // answers are matched to cases by position.
  std::sort(files.begin(), files.end());
  return files;
}

// jsdom's answers to the cases of the files, in their order: one node process for them all.
std::vector<std::string> jsdom_answers(const std::vector<std::string>& files) {
  // The macro is a string literal that the compiler joins with its neighbours. The quotes keep
  // paths with spaces whole for the shell.
  std::string command = "node '" + test_source_path("xdomjs/differential/jsdom_side.cjs") + "' '" VELKO_JSDOM_DIR "'";
  for (const std::string& file : files) command += " '" + file + "'";
  std::vector<std::string> answers;
  // Error output is merged in, so if node fails its message lands among the lines and appears in
  // the caller's failed count check.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // An empty list is enough to report this, since the callers compare the number of answers with
  // the number of cases.
  if (!pipe) return answers;
  std::string out;
  std::array<char, 4096> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
  pclose(pipe);
  std::istringstream lines(out);
  // Each line counts as one answer, so the node side must print exactly one line per case.
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  return answers;
}

// Gives an object of attribute names and values, which is empty when the argument is missing or no
// element. JS_SetPropertyStr takes over each value, so nothing is freed here, and the caller owns
// the result.
JSValue canonical_attributes_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::element* e = argc ? qjs::unwrap_element(ctx, argv[0]) : nullptr;
  JSValue out = JS_NewObject(ctx);
  if (!e) return out;
  for (const html::attribute_item& a : e->attributes.items) {
    tool::string name = html::attribute_name_of(a.name);
    JS_SetPropertyStr(ctx, out, name.c_str(), qjs::wstring_to_js(ctx, a.value.to_slice()));
  }
  return out;
}

// Answers null when the argument is missing or is no node.
JSValue canonical_parent_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = argc ? qjs::unwrap_node(ctx, argv[0]) : nullptr;
  return n ? qjs::element_to_js(ctx, n->parent()) : JS_NULL;
}

// The canonical tree of canonical.js built from the native nodes: what a script walk gives,
// without an object for every node (each would compute its element's style first).
JSValue native_tree_of(JSContext* ctx, const html::node* n) {
  // Text becomes a plain string, a comment a pair starting with "#comment", and other nodes a
  // triple of tag, attributes and children: <b>b</b> gives ["b",{},["b"]].
  if (n->is_text()) return qjs::wstring_to_js(ctx, n->get_text_slice());
  JSValue out = JS_NewArray(ctx);
  if (n->is_comment()) {
    JS_SetPropertyUint32(ctx, out, 0, JS_NewString(ctx, "#comment"));
    JS_SetPropertyUint32(ctx, out, 1, qjs::wstring_to_js(ctx, n->get_text_slice()));
    return out;
  }
  tool::string tag = tool::to_lower(n->get_node_name());
  JS_SetPropertyUint32(ctx, out, 0, JS_NewStringLen(ctx, tag.c_str(), tag.length()));
  JSValue attributes = JS_NewObject(ctx);
  // A node that is neither text, comment nor element keeps the empty object, so the triple has the
  // same shape for it.
  if (n->is_element()) {
    // Objects list their keys in the order they were added, which shows in the JSON text. Sorting
    // by name makes that text independent of the order in which the element stores its attributes.
    // The pointers are good as long as the element is not changed, which nothing here does.
    std::vector<std::pair<std::string, const html::attribute_item*>> sorted;
    for (const html::attribute_item& a : static_cast<const html::element*>(n)->attributes.items)
      sorted.push_back({html::attribute_name_of(a.name).c_str(), &a});
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [name, a] : sorted)
      JS_SetPropertyStr(ctx, attributes, name.c_str(), qjs::wstring_to_js(ctx, a->value.to_slice()));
  }
  JS_SetPropertyUint32(ctx, out, 1, attributes);
  JSValue kids = JS_NewArray(ctx);
  uint32_t i = 0;
  // Recurses once per level of nesting. Each finished child is handed over to the array, which
  // then owns it.
  for (const html::node_handle& c : n->get_child_nodes_slice()) JS_SetPropertyUint32(ctx, kids, i++, native_tree_of(ctx, c.ptr()));
  JS_SetPropertyUint32(ctx, out, 2, kids);
  return out;
}

JSValue native_tree(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = argc ? qjs::unwrap_node(ctx, argv[0]) : nullptr;
  return n ? native_tree_of(ctx, n.ptr()) : JS_NULL;
}

// A page with the primitives and the canonical form.
void add_canonical_form(scripted_page& page, const std::string& canonical) {
  JSContext* ctx = page.js();
  // The global object comes as a counted reference and is released below, while the functions set
  // on it belong to it from then on.
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "attributesOf", JS_NewCFunction(ctx, canonical_attributes_of, "attributesOf", 1));
  JS_SetPropertyStr(ctx, global, "parentOf", JS_NewCFunction(ctx, canonical_parent_of, "parentOf", 1));
  JS_SetPropertyStr(ctx, global, "nativeTree", JS_NewCFunction(ctx, native_tree, "nativeTree", 1));
  JS_FreeValue(ctx, global);
  // Run after the native functions are in place, so the script finds them. It is also where the
  // tests get tree and runCase from.
  page.eval(canonical.c_str());
}

void set_global_text(scripted_page& page, const char* name, const std::string& text) {
  JSContext* ctx = page.js();
  JSValue global = JS_GetGlobalObject(ctx);
  // The text becomes a string value directly, without being parsed as script, so quotes and line
  // breaks in it need no escaping.
  JS_SetPropertyStr(ctx, global, name, JS_NewStringLen(ctx, text.data(), text.size()));
  JS_FreeValue(ctx, global);
}

// Our side of one case: its page, the canonical form, then the script.
std::string our_differential_answer(const differential_case& c, const std::string& canonical) {
  // Every case gets its own page, so changes to the document or to globals do not reach the next.
  scripted_page page(c.markup);
  add_canonical_form(page, canonical);
  // Has to be set before runCase is evaluated, as the expression below refers to it by name.
  set_global_text(page, "caseScript", c.script);
  return page.eval("runCase(caseScript)");
}

TEST(Differential, EachCaseAnswersAsJsdomOrAsItsStatedDialect) {
  std::vector<std::string> files = differential_case_files();
  std::vector<differential_case> cases;
  for (const std::string& file : files) read_differential_cases(read_file(file), cases);
  // With no cases found the loop would compare nothing and the test would pass.
  ASSERT_FALSE(cases.empty());
  std::vector<std::string> theirs = jsdom_answers(files);
  // Also guards the indexing below. The message prints all the lines received, including what node
  // may have written as an error.
  ASSERT_EQ(theirs.size(), cases.size()) << "jsdom's side: " << joined_lines(theirs);
  std::string canonical = read_file(test_source_path("xdomjs/differential/canonical.js"));
  for (size_t i = 0; i < cases.size(); ++i) {
    const differential_case& c = cases[i];
    std::string ours = our_differential_answer(c, canonical);
    // When a case states its own answer, jsdom's is shown in the message but not compared.
    if (c.ours.empty()) {
      EXPECT_EQ(ours, theirs[i]) << c.name;
    } else {
      EXPECT_EQ(ours, c.ours) << c.name << " (where the dialects differ; jsdom: " << theirs[i] << ")";
    }
  }
}

// Both forms of the canonical tree agree, so that the pages below can be read natively.
TEST(Differential, TheNativeTreeIsTheScriptWalksTree) {
  // The sample mixes quoted and unquoted attributes, an entity, quotation marks, a comment, a
  // character of three UTF-8 bytes, a line break and a nested element, so each branch for text,
  // comments and elements is taken.
  scripted_page page("<html><body><div id=a class='x y' data-n=1><p>one &amp; \"two\"</p><!--c--><p title='t'>\xe2\x82\xac\n<b>b</b></p></div></body></html>");
  add_canonical_form(page, read_file(test_source_path("xdomjs/differential/canonical.js")));
  // Comparing the JSON text makes the order of attributes count as well as their values.
  EXPECT_EQ(page.eval("JSON.stringify(nativeTree(document.body))"), page.eval("JSON.stringify(tree(document.body))"));
}

// Each Debian Reference page's body set through innerHTML and read back: jsdom, setting the
// text read back as its body's innerHTML, builds the tree we hold.
TEST(Differential, RealPagesReadBackAsTheTreeJsdomParsesFromTheirText) {
  const char* const pages[] = {"apa", "ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch07",
                               "ch08", "ch09", "ch10", "ch11", "ch12", "index", "pr01"};
  std::string canonical = read_file(test_source_path("xdomjs/differential/canonical.js"));
  winapi_test::temp_folder folder;
  std::string table_path = (folder.path() / "pages.txt").string();
  std::ofstream table(table_path, std::ios::binary);
  std::vector<std::string> ours;
  for (const char* name : pages) {
    std::string source = read_file(std::string("/usr/share/debian-reference/") + name + ".en.html");
    size_t open = source.find("<body");
    // Looks for the end of the opening tag, which may carry attributes. If there is no tag, start
    // stays npos and the assertion below stops the test before anything is cut out.
    size_t start = open == std::string::npos ? open : source.find('>', open);
    size_t end = source.rfind("</body>");
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos && end > start)
        << name << ": the set-up installs debian-reference-en";
    scripted_page page("<html><body></body></html>");
    add_canonical_form(page, canonical);
    // Takes what lies between the two tags: in "<body>ab</body>" start is 5 and end is 8, giving
    // two characters from position 6.
    set_global_text(page, "pageBody", source.substr(start + 1, end - start - 1));
    ours.push_back(page.eval("document.body.innerHTML = pageBody; JSON.stringify(nativeTree(document.body))"));
    // The text read back, as a one-line script literal.
    std::string read_back = page.eval("JSON.stringify(document.body.innerHTML)");
    // Written in the same format as the case files, so the same node script can read it. The
    // literal has its line breaks escaped and stays on one line, so no line of a page can be taken
    // for a header.
    table << "=== " << name << "\n<html><body></body></html>\n--- script\ndocument.body.innerHTML = " << read_back
          << ";\nreturn tree(document.body);\n";
  }
  // Flushes the buffered text to disk before node opens the file.
  table.close();
  std::vector<std::string> theirs = jsdom_answers({table_path});
  // Cut to 2,000 characters because each answer is the tree of a whole page.
  ASSERT_EQ(theirs.size(), ours.size()) << "jsdom's side: " << joined_lines(theirs).substr(0, 2000);
  for (size_t i = 0; i < ours.size(); ++i) {
    // Guards against an agreement between two nearly empty trees.
    EXPECT_GT(ours[i].size(), 1000u) << pages[i];
    // The form with four iterators stops at the end of the shorter text, so "at" lies within both
    // and substr accepts it. For "abc" and "abd" it is 2.
    size_t at = size_t(std::mismatch(ours[i].begin(), ours[i].end(), theirs[i].begin(), theirs[i].end()).first - ours[i].begin());
    // Uses EXPECT_TRUE with its own message, so a failure prints 200 characters from the first
    // difference and not two entire pages.
    EXPECT_TRUE(ours[i] == theirs[i]) << pages[i] << " first differs at " << at << ": ours " << ours[i].substr(at, 200)
                                      << ", jsdom's " << theirs[i].substr(at, 200);
  }
}

}  // namespace
