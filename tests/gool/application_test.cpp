/*
 * Checks the application object through a test double that records what it is asked to do as
 * strings, so order and number of calls can be compared as a list. The bitmap tests turn to the
 * list of live bitmaps, which is reached through static functions and so is shared by the whole
 * process: bitmaps join it when made, leave it when destroyed, and a cache release walks it.
 * Counts are therefore compared with a value taken beforehand, not with fixed numbers. A bitmap
 * subclass that logs its visits shows what the walk does when entries vanish under it.
 */
#include "gool/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "gool/bitmap.h"
#include "gool/font.h"
#include "gool/graphics.h"
#include "gool/path.h"
#include "gool/pixel_storage.h"
#include "gool/test_application.h"
#include "gool/text_layout.h"

namespace gool {
namespace {

using test_doubles::test_application;
using test_doubles::test_font;

// A bitmap that notes when it is asked to drop its caches, and may let go of another bitmap then.
class noting_bitmap : public bitmap {
public:
  noting_bitmap(int id, std::vector<int>* log) : bitmap({2, 2}, true, true), id(id), log(log) {}
  void drop_caches() override {
    log->push_back(id);
    // Dropping this reference can destroy another listed bitmap in the middle of the walk that
    // called this method.
    released_on_drop.reset();
    bitmap::drop_caches();
  }
  int id;
  std::vector<int>* log;
  tool::handle<bitmap> released_on_drop;
};

TEST(Application, ShutdownOrderAndDefaults) {
  tool::handle<test_application> app = new test_application;
  EXPECT_TRUE(app->get_builtin_resource(u"no/such/entry.css").empty());
  EXPECT_EQ(app->backend_kind(), 0);
  EXPECT_FALSE(app->has_gpu_device());
  // Emptied so that the exact comparison below sees just what before_final_release records.
  app->calls.clear();
  app->before_final_release();
  EXPECT_EQ(app->calls, (std::vector<std::string>{"clear fonts", "release bitmaps"}));
}

TEST(Application, DefaultFontIsMadeOnceFromTheSystemFont) {
  tool::handle<test_application> app = new test_application;
  app->has_system_font = false;
  EXPECT_EQ(app->get_default_font(), nullptr);
  app->has_system_font = true;
  font* f = app->get_default_font();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(static_cast<test_font*>(f)->family, tool::ustring(u"Sans"));
  EXPECT_EQ(app->get_default_font(), f);
  // Two successful requests and one failed one leave a single creation, so the font is kept after
  // the first success and a failure is not remembered.
  EXPECT_EQ(std::count(app->calls.begin(), app->calls.end(), "create font"), 1);
}

TEST(Application, BitmapsAndImageSurfaces) {
  tool::handle<test_application> app = new test_application;
  tool::handle<bitmap> b = app->create_bitmap({4, 3});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->get_size(), (size{4, 3}));
  EXPECT_TRUE(b->has_alpha());
  EXPECT_TRUE(application::lists_bitmap(b.ptr()));

  app->create_image_graphics(0, b.ptr(), 0);
  EXPECT_EQ(app->bitmap_graphics_target, b.ptr());
  app->create_image_graphics(0, nullptr, 0);
  // The list was not cleared first, so this also shows that making a bitmap records no call.
  EXPECT_EQ(app->calls, (std::vector<std::string>{"bitmap graphics", "plain graphics"}));

  tool::slice<tool::ustring> none = app->get_arguments();
  EXPECT_TRUE(none.empty());
  tool::ustring args[2] = {tool::ustring(u"-a"), tool::ustring(u"b")};
  app->set_arguments({args, 2});
  ASSERT_EQ(app->get_arguments().length, 2u);
  EXPECT_EQ(app->get_arguments()[1], tool::ustring(u"b"));
}

TEST(Application, ReleasingBitmapCachesGivesKeptPixelsBack) {
  // The temporary handle destroys the bitmap at the end of this statement. Its 512 * 512 * 4
  // bytes, 1 MiB, stay reserved for reuse, which the next line needs as its starting point.
  tool::handle<bitmap>(new bitmap(size{512, 512}, true, true));
  ASSERT_GT(pixel_storage::reserved_bytes(), 0u);
  tool::handle<test_application> app = new test_application;
  app->release_bitmap_caches();
  EXPECT_EQ(pixel_storage::reserved_bytes(), 0u);
}

TEST(ApplicationBitmapList, ReleaseVisitsInOrderWhileBitmapsLeave) {
  std::vector<int> log;
  tool::handle<noting_bitmap> first = new noting_bitmap(1, &log);
  tool::handle<noting_bitmap> second = new noting_bitmap(2, &log);
  tool::handle<noting_bitmap> third = new noting_bitmap(3, &log);
  // The first lets go of the only reference to the second while the list is walked.
  first->released_on_drop = second.ptr();
  // From here the handle inside the first bitmap is the sole owner of the second.
  second.reset();
  size_t before = application::bitmap_count();

  tool::handle<test_application> app = new test_application;
  app->release_bitmap_caches();
  // Visits follow the order of construction. The second is destroyed during the visit to the
  // first, so 2 is never logged, and the walk still reaches 3.
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  EXPECT_EQ(application::bitmap_count(), before - 1);

  third.reset();
  EXPECT_EQ(application::bitmap_count(), before - 2);
  EXPECT_TRUE(application::lists_bitmap(first.ptr()));
}

TEST(ApplicationBitmapList, ThreadsMakeAndDropBitmapsWhileCachesAreReleased) {
  size_t before = application::bitmap_count();
  std::vector<std::thread> makers;
  for (int t = 0; t < 4; ++t)
    makers.emplace_back([] {
      // The handle lives for one iteration, so each of the 4 * 500 bitmaps enters and leaves the
      // list while the main thread walks it.
      for (int i = 0; i < 500; ++i) tool::handle<bitmap> b = new bitmap({1, 1}, true, false);
    });
  for (int i = 0; i < 200; ++i) application::drop_bitmap_caches();
  // All threads must have ended before the count is read, or bitmaps still alive would be
  // included.
  for (std::thread& t : makers) t.join();
  EXPECT_EQ(application::bitmap_count(), before);
}

}  // namespace
}  // namespace gool
