/*
 * Exercises two caches that hand out bitmaps by name: a plain list with a counting factory, and
 * one that fills itself with file icons from the Windows shell. Each lookup goes through get(),
 * which calls create() for a name it has not met and remembers a null answer just like a bitmap.
 * The shell tests compare sizes and pixels of real icons, so they need a running Windows shell.
 */
#include "gool/icon.h"

#include <gtest/gtest.h>

#include "gool/bitmap.h"
#include "windows.h"

namespace {

// A list whose factory counts its calls and makes nothing for names starting with "x".
class counting_list : public gool::bitmap_list {
public:
  int calls = 0;

protected:
  tool::handle<gool::bitmap> create(tool::wchars name, int) override {
    ++calls;
    if (name.length && name[0] == u'x') return nullptr;
    return new gool::bitmap(gool::size{1, 1}, true, true);
  }
};

TEST(BitmapList, EachNameIsMadeOnceEvenWhenItFails) {
  counting_list list;
  tool::handle<gool::bitmap> a = list.get(u"a", 0);
  ASSERT_TRUE(a);
  // The second argument changes from 0 to 1 and the same bitmap returns, so that argument is not
  // part of the key.
  EXPECT_EQ(list.get(u"a", 1), a);
  EXPECT_FALSE(list.get(u"x", 0));
  EXPECT_FALSE(list.get(u"x", 0));
  // Four lookups over two names: one call for "a", one for the failing "x".
  EXPECT_EQ(list.calls, 2);
}

void expect_premultiplied(gool::bitmap& b) {
  // A premultiplied channel never exceeds its alpha: 0x80000080 passes, 0x80000081 would not.
  for (gool::argb p : b.pixels())
    for (int shift : {0, 8, 16}) ASSERT_LE(p >> shift & 0xFF, p >> 24);
}

TEST(FileIconList, IconsOfTheShellAtTheListsSize) {
  gool::icon::file_icon_list list(SHIL_SMALL);
  ASSERT_TRUE(list.has_image_list());
  tool::handle<gool::bitmap> text = list.get(u"notes.txt", 0);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->width(), 16);
  EXPECT_EQ(text->height(), 16);
  expect_premultiplied(*text);
  EXPECT_EQ(list.get(u"notes.txt", 0), text) << "cached by path";

  // A drive path that does not exist, with flag 1, is answered from its extension.
  tool::handle<gool::bitmap> missing = list.get(u"C:/no/such/folder/other.txt", 1);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->url, "C:\\no\\such\\folder\\other.txt");
  // The third iterator carries no end, so both icons must have equally many pixels.
  EXPECT_TRUE(std::equal(missing->pixels().begin(), missing->pixels().end(), text->pixels().begin()));

  tool::handle<gool::bitmap> folder = list.get(u".", 0);
  ASSERT_TRUE(folder);
  EXPECT_FALSE(std::equal(folder->pixels().begin(), folder->pixels().end(), text->pixels().begin()));
}

TEST(FileIconList, AnExistingFileWithFlagOneAndAListTheShellRefuses) {
  gool::icon::file_icon_list large(SHIL_LARGE);
  tool::handle<gool::bitmap> root = large.get(u"C:\\", 1);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->width(), 32);
  EXPECT_FALSE(large.get(u"/relative/missing.txt", 1)) << "not a drive path: the shell is asked for the file itself";

  gool::icon::file_icon_list refused(99);
  EXPECT_FALSE(refused.has_image_list());
  EXPECT_FALSE(refused.get(u"a.txt", 0));
  EXPECT_FALSE(refused.get(u"a.txt", 0));
}

}  // namespace
