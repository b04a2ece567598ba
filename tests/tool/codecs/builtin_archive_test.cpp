/*
 * Looks up files in the archive built into the test program and checks their text, length and
 * address. Lookup ignores letter case and a leading "./".
 */
#include "tool/codecs/builtin_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "support/strings.h"

namespace {

using test_support::str;

// The test program carries tests/tool/codecs/fixtures/builtin, packed by qar-pack at build time.
TEST(BuiltinArchive, serves_the_packed_folder) {
  EXPECT_EQ(str(tool::builtin_resource(u"master.css")).substr(0, 6), "html {");
  EXPECT_EQ(tool::builtin_resource(u"master.css").length, 84u) << "packed text comes back whole";
  EXPECT_EQ(str(tool::builtin_resource(u"STYLES/master-base.css")), "/* the base rules */\nbody { margin: 0; }\n");
  EXPECT_EQ(tool::builtin_resource(u"icon.png").length, 8u);
  // A folder has no bytes of its own, so it answers a null start.
  EXPECT_EQ(tool::builtin_resource(u"styles").start, nullptr);
  EXPECT_EQ(tool::builtin_resource(u"master.css").start, tool::builtin_resource(u"./master.css").start);
}

}  // namespace
