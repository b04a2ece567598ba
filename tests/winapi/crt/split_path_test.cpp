/*
 * Runs _wsplitpath_s over a table of paths, then over skipped, short and invalid buffers. The four
 * expected parts of a table row, joined in order, give the path again. The second test reuses two
 * small buffers, so the first call's results must be gone after the failing one.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "winapi/test_text.h"
#include "windows.h"

TEST(SplitPath, SplitsDriveFolderNameAndExtension) {
  struct {
    const char16_t* path;
    const char16_t *drive, *dir, *name, *ext;
  } cases[] = {
      {u"C:\\dir\\sub\\file.tar.gz", u"C:", u"\\dir\\sub\\", u"file.tar", u".gz"},
      {u"/home/x/readme", u"", u"/home/x/", u"readme", u""},
      {u"mixed/sep\\name.", u"", u"mixed/sep\\", u"name", u"."},
      {u"d:file.txt", u"d:", u"", u"file", u".txt"},
      {u"dir.d/file", u"", u"dir.d/", u"file", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.path));
    char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    ASSERT_EQ(_wsplitpath_s(c.path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT), 0);
    EXPECT_EQ(std::u16string(drive), c.drive);
    EXPECT_EQ(std::u16string(dir), c.dir);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(std::u16string(ext), c.ext);
  }
}

TEST(SplitPath, SkippedPartsAndBadBuffers) {
  char16_t name[8], ext[8];
  EXPECT_EQ(_wsplitpath_s(u"/a/b.c", nullptr, 0, nullptr, 0, name, 8, ext, 8), 0);
  EXPECT_EQ(std::u16string(name), u"b");
  // "long-name" needs 10 units with its terminator and the buffer has 8; ".c" would fit, yet ext
  // is emptied too.
  EXPECT_EQ(_wsplitpath_s(u"/a/long-name.c", nullptr, 0, nullptr, 0, name, 8, ext, 8), ERANGE);
  EXPECT_EQ(std::u16string(name), u"") << "every output is emptied";
  EXPECT_EQ(std::u16string(ext), u"");
  EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, name, 8, ext, 8), EINVAL);
  // A null buffer of size 0 skips its part, but a real buffer of size 0 is an error.
  EXPECT_EQ(_wsplitpath_s(u"x", nullptr, 0, nullptr, 0, name, 0, ext, 8), EINVAL);
}
