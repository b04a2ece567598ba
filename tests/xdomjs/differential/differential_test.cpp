// The differential cases (cases/*.txt): each markup and script runs in a test document here and
// in jsdom under node, and each side's canonical answer (canonical.js) is compared. Where the
// dialects differ the case states our answer, and that is what our side must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "html/markup/attribute_names.h"
#include "support/source_tree.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

struct differential_case {
  std::string name, markup, script, ours;
};

std::string joined_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

std::string trimmed_section(const std::string& text) {
  size_t first = text.find_first_not_of(" \n");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The table's format, as case_table.cjs reads it.
void read_differential_cases(const std::string& text, std::vector<differential_case>& out) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> sections[3];
  int section = -1;
  auto flush = [&] {
    if (section < 0) return;
    out.back().markup = joined_lines(sections[0]);
    out.back().script = joined_lines(sections[1]);
    out.back().ours = trimmed_section(joined_lines(sections[2]));
    for (auto& s : sections) s.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      flush();
      out.push_back({line.substr(4), "", "", ""});
      section = 0;
    } else if (section >= 0 && line == "--- script") {
      section = 1;
    } else if (section >= 0 && line == "--- ours") {
      section = 2;
    } else if (section >= 0) {
      sections[section].push_back(line);
    }
  }
  flush();
}

std::vector<std::string> differential_case_files() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(test_source_path("xdomjs/differential/cases")))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// jsdom's answers to the cases of the files, in their order: one node process for them all.
std::vector<std::string> jsdom_answers(const std::vector<std::string>& files) {
  std::string command = "node '" + test_source_path("xdomjs/differential/jsdom_side.cjs") + "' '" VELKO_JSDOM_DIR "'";
  for (const std::string& file : files) command += " '" + file + "'";
  std::vector<std::string> answers;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return answers;
  std::string out;
  std::array<char, 4096> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
  pclose(pipe);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  return answers;
}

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

JSValue canonical_parent_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::handle<html::node> n = argc ? qjs::unwrap_node(ctx, argv[0]) : nullptr;
  return n ? qjs::element_to_js(ctx, n->parent()) : JS_NULL;
}

// Our side of one case: its page, the primitives and the canonical form, then the script.
std::string our_differential_answer(const differential_case& c, const std::string& canonical) {
  scripted_page page(c.markup);
  JSContext* ctx = page.js();
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "attributesOf", JS_NewCFunction(ctx, canonical_attributes_of, "attributesOf", 1));
  JS_SetPropertyStr(ctx, global, "parentOf", JS_NewCFunction(ctx, canonical_parent_of, "parentOf", 1));
  JS_SetPropertyStr(ctx, global, "caseScript", JS_NewStringLen(ctx, c.script.data(), c.script.size()));
  JS_FreeValue(ctx, global);
  page.eval(canonical.c_str());
  return page.eval("runCase(caseScript)");
}

TEST(Differential, EachCaseAnswersAsJsdomOrAsItsStatedDialect) {
  std::vector<std::string> files = differential_case_files();
  std::vector<differential_case> cases;
  for (const std::string& file : files) read_differential_cases(read_file(file), cases);
  ASSERT_FALSE(cases.empty());
  std::vector<std::string> theirs = jsdom_answers(files);
  ASSERT_EQ(theirs.size(), cases.size()) << "jsdom's side: " << joined_lines(theirs);
  std::string canonical = read_file(test_source_path("xdomjs/differential/canonical.js"));
  for (size_t i = 0; i < cases.size(); ++i) {
    const differential_case& c = cases[i];
    std::string ours = our_differential_answer(c, canonical);
    if (c.ours.empty()) {
      EXPECT_EQ(ours, theirs[i]) << c.name;
    } else {
      EXPECT_EQ(ours, c.ours) << c.name << " (where the dialects differ; jsdom: " << theirs[i] << ")";
    }
  }
}

}  // namespace
