#include "html/markup/tag_lookups.h"

#include <gtest/gtest.h>

#include <string>

#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace {

tool::chars text(const std::string& s) { return tool::chars(s.data(), s.size()); }

// Every answer, asked twice in any letter case (the second from what was kept), is the tag
// table's: names that share a slot, a name too long to keep, a new name and the ids around it.
TEST(TagLookups, AnswerAsTheTagTableDoes) {
  html::init_name_registries(true);
  html::tag_lookups lookups;
  const char* names[] = {"div",  "DIV",  "Span", "p",      "pre",    "td",     "tr",       "th",
                         "dl",   "a",    "b",    "i",      "table",  "TaBlE",  "textarea", "script",
                         "ab",   "abb",  "acb",  "adb",    "custom-tag-for-lookups", "x-new-one", "X-NEW-ONE"};
  for (int round = 0; round < 2; ++round)
    for (const char* name : names) {
      SCOPED_TRACE(name);
      int32_t id = lookups.id_of(text(name));
      EXPECT_EQ(id, html::intern_tag_name_slice(text(name)));
      EXPECT_EQ(lookups.kind_of(id), html::tag_kind(id));
      EXPECT_EQ(lookups.content_model_of(id), html::tag_content_model(id));
    }
  for (int32_t id : {-2, -1, 0, 5000})
    EXPECT_EQ(lookups.kind_of(id), html::tag_kind(id)) << id;
}

}  // namespace
