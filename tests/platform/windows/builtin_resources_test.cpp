// The window layer's names for the built-in resources: every entry the engine carries now is
// found by its name in any letter case, the master sheet comes with its name, unknown names
// give nothing, and threads asking at once get the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/windows/builtin_resources.h"

namespace {

TEST(BuiltinResources, TheCarriedEntriesAreFoundByName) {
  const char16_t* names[] = {u"master-base.css", u"ux-master.css",  u"color-selector.css", u"microns-icons.txt",
                             u"tree-icons-x1.png", u"tree-icons-x2.png", u"red-wave.png",     u"red-wave-2x.png",
                             u"highlight.png",     u"nwse-hatch.png",    u"nesw-hatch.png",   u"menu-edit.htm",
                             u"copy.png",          u"cut.png",           u"paste.png",        u"undo.png",
                             u"redo.png",          u"icon-copy-sign.png", u"menu-selectable.htm", u"menu-richtext.htm"};
  for (const char16_t* name : names) {
    tool::bytes found = mswin::builtin_resource(name);
    EXPECT_GT(found.length, 0u) << std::string(name, name + std::char_traits<char16_t>::length(name));
    std::u16string upper(name);
    for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    EXPECT_EQ(mswin::builtin_resource(upper.c_str()).start, found.start) << "letter case is ignored";
  }
  EXPECT_TRUE(mswin::builtin_resource(u"no-such-entry.png").empty());
  EXPECT_TRUE(mswin::builtin_resource(u"").empty());
  EXPECT_FALSE(mswin::builtin_resource(u"#0").empty()) << "the first entry by index";
  EXPECT_TRUE(mswin::builtin_resource(u"#999").empty());
}

TEST(BuiltinResources, TheMasterSheetComesWithItsName) {
  mswin::named_sheet sheet = mswin::master_style_sheet();
  EXPECT_EQ(std::u16string(sheet.name.start, sheet.name.length), u"ux-master.css");
  ASSERT_GT(sheet.data.length, 0u);
  EXPECT_EQ(sheet.data.start, mswin::builtin_resource(u"ux-master.css").start);
}

TEST(BuiltinResources, ThreadsAskingAtOnceGetTheSameBytes) {
  const uint8_t* seen[4] = {};
  std::thread askers[4];
  for (int i = 0; i < 4; ++i) askers[i] = std::thread([&seen, i] { seen[i] = mswin::builtin_resource(u"red-wave.png").start; });
  for (auto& t : askers) t.join();
  for (const uint8_t* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_NE(seen[0], nullptr);
}

}  // namespace
