// Real sheets: the rule sets outside at-rule blocks have the selectors that mycss reads from
// the same text, in the same order, but for the differences of the dialect listed here.
#include <gtest/gtest.h>
#include <mycss/mycss.h>
#include <mycss/selectors/serialization.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "real_sheets.h"
#include "tool/debug_output.h"

namespace {

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// One form for both sides: single spaces, none around combinators, commas and inside
// attribute tests, no quotes there, "::" before the pseudo-elements of CSS 2, the an+b forms
// of mycss, and none of its marks of selectors it could not read.
std::string normalized(std::string s) {
  replace_all(s, "^BAD_SELECTOR_LIST", "");
  replace_all(s, "^B", "");
  for (size_t open = s.find("/*"); open != std::string::npos; open = s.find("/*")) {
    size_t close = s.find("*/", open + 2);
    s.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
  }
  for (const char* f : {"nth-child(", "nth-last-child(", "nth-of-type(", "nth-last-of-type("}) {
    std::string open = std::string(f);
    replace_all(s, open + "odd)", open + "2n+1)");
    replace_all(s, open + "even)", open + "2n)");
    replace_all(s, open + "n", open + "1n");
    replace_all(s, open + "-n", open + "-1n");
  }
  std::string out;
  bool space = false;
  int brackets = 0;
  for (char c : s) {
    if (c == '[') ++brackets;
    if (c == ']') --brackets;
    if (brackets > 0 && (c == '"' || c == '\'' || c == ' ')) continue;
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      space = true;
      continue;
    }
    bool joins = c == '>' || c == '+' || c == '~' || c == ',';
    if (space && !out.empty() && !joins && out.back() != '>' && out.back() != '+' && out.back() != '~' &&
        out.back() != ',')
      out += ' ';
    space = false;
    out += c;
    for (const char* pe : {":before", ":after"}) {
      size_t n = strlen(pe);
      if (out.size() >= n && out.compare(out.size() - n, n, pe) == 0 && (out.size() == n || out[out.size() - n - 1] != ':'))
        out.insert(out.size() - n, ":");
    }
  }
  return out;
}

mystatus_t append_text(const char* data, size_t length, void* out) {
  static_cast<std::string*>(out)->append(data, length);
  return MyCORE_STATUS_OK;
}

// mycss's allocator does not align all its records, so their fields are copied out.
template <class T>
T field(const void* record, size_t offset) {
  T v;
  memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

using rule_groups = std::vector<std::vector<std::string>>;

// The selectors of each rule set, rule by rule.
rule_groups mycss_selectors(const std::string& css) {
  mycss_t* mycss = mycss_create();
  mycss_init(mycss);
  mycss_entry_t* entry = mycss_entry_create();
  mycss_entry_init(mycss, entry);
  mycss_parse(entry, MyENCODING_UTF_8, css.data(), css.size());
  rule_groups out;
  for (auto* list = entry->stylesheet->sel_list_first; list;
       list = field<mycss_selectors_list_t*>(list, offsetof(mycss_selectors_list_t, next))) {
    auto* entries = field<mycss_selectors_entries_list_t*>(list, offsetof(mycss_selectors_list_t, entries_list));
    size_t count = field<size_t>(list, offsetof(mycss_selectors_list_t, entries_list_length));
    out.emplace_back();
    for (size_t i = 0; i < count; ++i) {
      auto* chain = field<mycss_selectors_entry_t*>(entries + i, offsetof(mycss_selectors_entries_list_t, entry));
      std::string text;
      mycss_selectors_serialization_chain(entry->selectors, chain, append_text, &text);
      out.back().push_back(normalized(text));
    }
  }
  mycss_stylesheet_destroy(entry->stylesheet, true);
  mycss_entry_destroy(entry, true);
  mycss_destroy(mycss, true);
  return out;
}

// Ours: the rules outside @media blocks in the order they were read, grouped by the
// declaration list that the selectors of one rule set share.
rule_groups our_selectors(const std::string& css) {
  tool::handle<html::document> doc = new html::document(u"test://d.html", html::tag::id_html);
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(css.data()), css.size()));
  html::css_parser p(tool::string("A"), text, doc.ptr(), tool::string("real.css"), 1);
  html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  std::vector<const html::style_def*> rules;
  for (const auto& r : doc->get_style_bag().rules())
    if (!r->condition) rules.push_back(r.ptr());
  std::sort(rules.begin(), rules.end(), [](auto* a, auto* b) { return a->order < b->order; });
  rule_groups out;
  const html::style_prop_list* group = nullptr;
  for (const auto* r : rules) {
    if (out.empty() || r->declarations.ptr() != group) out.emplace_back();
    group = r->declarations.ptr();
    tool::ustring text = r->selector_text();
    std::u16string s(text.c_str(), text.length());
    out.back().push_back(normalized(std::string(s.begin(), s.end())));
  }
  return out;
}

// The rules only one side has: an alignment of the two sequences (longest common
// subsequence), so that a rule one side drops does not shift the others.
struct sided {
  bool ours;
  std::vector<std::string> selectors;
};
std::vector<sided> unmatched(const rule_groups& theirs, const rule_groups& ours) {
  // The table compares every pair of rule sets: each is numbered once, so that a pair compares
  // two numbers rather than two lists of selectors.
  std::map<std::vector<std::string>, uint32_t> numbers;
  auto numbered = [&](const rule_groups& groups) {
    std::vector<uint32_t> out;
    for (const auto& g : groups) out.push_back(numbers.emplace(g, uint32_t(numbers.size())).first->second);
    return out;
  };
  const std::vector<uint32_t> a = numbered(theirs), b = numbered(ours);
  size_t n = a.size(), m = b.size();
  std::vector<uint32_t> table((n + 1) * (m + 1), 0);
  for (size_t i = n; i-- > 0;) {
    uint32_t* row = table.data() + i * (m + 1);
    const uint32_t* next = row + (m + 1);
    for (size_t j = m; j-- > 0;) row[j] = a[i] == b[j] ? next[j + 1] + 1 : std::max(next[j], row[j + 1]);
  }
  auto at = [&](size_t i, size_t j) { return table[i * (m + 1) + j]; };
  std::vector<sided> out;
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (a[i] == b[j]) ++i, ++j;
    else if (at(i + 1, j) >= at(i, j + 1)) out.push_back({false, theirs[i++]});
    else out.push_back({true, ours[j++]});
  }
  for (; i < n; ++i) out.push_back({false, theirs[i]});
  for (; j < m; ++j) out.push_back({true, ours[j]});
  return out;
}

// Why a selector that mycss reads is not among ours, or the other way round: a piece of the
// selector, which side has it, and the reason.
struct sheet_difference {
  const char* piece;
  bool only_ours;
  const char* reason;
};
constexpr sheet_difference dialect_differences[] = {
    {"::-webkit-", false, "vendor pseudo-elements are not in the dialect"},
    {"::-moz-", false, "vendor pseudo-elements are not in the dialect"},
    {"::-ms-", false, "vendor pseudo-elements are not in the dialect"},
    {":-moz-", false, "vendor pseudo-classes are not in the dialect"},
    {":-webkit-", false, "vendor pseudo-classes are not in the dialect"},
    {":-ms-", false, "vendor pseudo-classes are not in the dialect"},
    {"::placeholder", false, "::placeholder is not in the dialect"},
    {"::file-selector-button", false, "::file-selector-button is not in the dialect"},
    {":focus-visible", false, ":focus-visible is not in the dialect"},
    {":focus-within", false, ":focus-within is not in the dialect"},
    {":placeholder-shown", false, ":placeholder-shown is not in the dialect"},
    {":valid", false, ":valid is not in the dialect"},
    {":indeterminate", false, ":indeterminate is not in the dialect"},
    {":nth-of-type", false, ":nth-of-type is not in the dialect"},
    // An unknown at-rule drops only its keyword: the name and block of @-webkit-keyframes read
    // as a rule set.
    {"fa-spin", true, "@-webkit-keyframes fa-spin read as a rule set"},
    {"progress-bar-stripes", true, "@-webkit-keyframes progress-bar-stripes read as a rule set"},
    {"spinner-border", true, "@-webkit-keyframes spinner-border read as a rule set"},
    {"spinner-grow", true, "@-webkit-keyframes spinner-grow read as a rule set"},
};

TEST(RealSheets, RuleSetsOutsideAtRulesAgreeWithMycssButForTheDialect) {
  html::init_name_registries(true);
  tool::set_debug_output(nullptr, nullptr);
  std::vector<bool> used(std::size(dialect_differences), false);
  std::string unexplained;
  size_t compared = 0;
  for (const std::string& path : css_test::real_sheets()) {
    std::string css = css_test::read_file(path);
    ASSERT_FALSE(css.empty()) << path << " comes with the set-up's packages";
    rule_groups theirs = mycss_selectors(css), ours = our_selectors(css);
    compared += ours.size();
    // A rule is explained when one of its selectors is: one that cannot be read drops it whole.
    for (const sided& u : unmatched(theirs, ours)) {
      bool explained = false;
      for (const std::string& selector : u.selectors)
        for (size_t k = 0; k < std::size(dialect_differences); ++k)
          if (dialect_differences[k].only_ours == u.ours && selector.find(dialect_differences[k].piece) != std::string::npos)
            explained = used[k] = true;
      if (explained) continue;
      unexplained += path + (u.ours ? " ours:" : " mycss:");
      for (const std::string& selector : u.selectors) unexplained += " " + selector;
      unexplained += "\n";
    }
  }
  EXPECT_GT(compared, 3000u);
  EXPECT_EQ(unexplained, "");
  for (size_t k = 0; k < std::size(dialect_differences); ++k)
    EXPECT_TRUE(used[k]) << "no longer differs: " << dialect_differences[k].piece << " (" << dialect_differences[k].reason << ")";
}

}  // namespace
