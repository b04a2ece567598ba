// The shell's pictures of files through the task that makes them on the pool: the path with
// either separator, size 0 as the small icon, and what becomes of the slot when the shell has
// no item or no picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/windows/shell_image_task.h"
#include "support/png_files.h"
#include "support/temp_folder.h"
#include "tool/async/dispatch.h"
#include "windows.h"

namespace {

// Checks the shell's pictures in two ways: extract_shell_image called directly with a slot to
// fill, and shell_image_task, which hands its picture to a receiver on another thread. Both work
// on files written to a temporary folder. The direct test compares sizes and pixels, while the
// task's test pumps the dispatch queue until the work is over and then reads what the receiver
// recorded.
std::u16string backslashed(std::u16string path) {
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  return path;
}

TEST(ShellImageTask, ExtractingIntoTheSlot) {
  winapi_test::temp_folder folder;
  ASSERT_TRUE(test_support::write_png_file((folder.path() / "photo.png").string(), 300, 200, test_support::png_gradient));
  ASSERT_TRUE(test_support::write_huge_header_png((folder.path() / "huge.png").string()));
  const int small = GetSystemMetrics(SM_CXSMICON);
  // No row expects a 3 by 3 picture, so a slot left alone can't be mistaken for a filled one.
  tool::handle<gool::bitmap> earlier(new gool::bitmap(gool::size{3, 3}, true, true));
  struct extract_case {
    std::u16string path;
    int size;
    int width, height;  // -1: the slot keeps what it held; 0: emptied
  } cases[] = {
      {folder.wide("photo.png"), 48, 48, 32},
      {backslashed(folder.wide("photo.png")), 48, 48, 32},
      {folder.wide("photo.png"), 16, 16, 11},
      {folder.wide("photo.png"), 0, small, small},  // the icon, not a picture of the content
      {folder.wide("missing.png"), 48, 0, 0},
      {folder.wide("huge.png"), 48, -1, -1},
  };
  // Pictures keep the file's 3:2 shape within the size asked for: 300 by 200 becomes 48 by 32 at
  // 48, and 16 by 11 at 16, where 10.67 is rounded.
  tool::handle<gool::bitmap> first;
  for (const extract_case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()) + " at " + std::to_string(c.size));
    tool::handle<gool::bitmap> slot = earlier;
    mswin::extract_shell_image(tool::wchars(c.path.c_str(), c.path.size()), c.size, slot);
    // The huge file exists but gives no picture, and the slot must still hold the very same
    // bitmap; a missing file empties it instead.
    if (c.width < 0) {
      EXPECT_EQ(slot, earlier);
      continue;
    }
    EXPECT_EQ(slot ? slot->width() : 0, c.width);
    EXPECT_EQ(slot ? slot->height() : 0, c.height);
    if (!slot || c.size != 48) continue;
    // The first row at 48 becomes the reference, so the row with backslashes is compared with it
    // pixel by pixel.
    if (!first) first = slot;
    EXPECT_TRUE(std::equal(slot->pixels().begin(), slot->pixels().end(), first->pixels().begin(), first->pixels().end()))
        << "both separators name the same file";
  }
}

class recording_receiver : public mswin::load_file_thumbnail_callback {
public:
  void on_thumbnail(tool::handle<gool::bitmap> picture) override {
    width = picture ? picture->width() : 0;
    other_thread = std::this_thread::get_id() != made_on;
    // Stored last: the test's thread reads the two plain fields only after it has seen this atomic
    // flag, so their values are complete by then.
    arrived = true;
  }
  std::thread::id made_on = std::this_thread::get_id();
  std::atomic<bool> arrived{false};
  // -1 means never called, which differs from the 0 that a null picture records.
  int width = -1;
  bool other_thread = false;
};

TEST(ShellImageTask, TheReceiverGetsThePictureOnThePool) {
  winapi_test::temp_folder folder;
  ASSERT_TRUE(test_support::write_png_file((folder.path() / "photo.png").string(), 300, 200, test_support::png_gradient));
  for (auto [name, width] : {std::pair{"photo.png", 32}, std::pair{"missing.png", 0}}) {
    SCOPED_TRACE(name);
    tool::handle<recording_receiver> receiver(new recording_receiver());
    std::u16string path = folder.wide(name);
    tool::handle<mswin::shell_image_task> task(new mswin::shell_image_task(tool::wchars(path.c_str(), path.size()), 32, receiver.ptr()));
    ASSERT_TRUE(task->start());
    // The loop normally ends when pump returns false; the deadline keeps a stuck task from hanging
    // the test, and the check of arrived then fails.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tool::async::dispatch::current()->pump() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(receiver->arrived);
    EXPECT_EQ(receiver->width, width);
    EXPECT_TRUE(receiver->other_thread);
  }
}

}  // namespace
