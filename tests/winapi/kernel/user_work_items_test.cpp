#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

struct work_log {
  std::mutex lock;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  HANDLE done = nullptr;
  int last = 0;
};

struct numbered_work {
  work_log* log;
  int number;
};

// The last item signals only once it has let go of the log's lock: the waiting test may end,
// and its log with it, as soon as it is signalled.
DWORD WINAPI note_work(LPVOID context) {
  auto* w = static_cast<numbered_work*>(context);
  bool last = false;
  {
    std::lock_guard<std::mutex> guard(w->log->lock);
    w->log->order.push_back(w->number);
    w->log->threads.push_back(std::this_thread::get_id());
    last = w->number == w->log->last;
  }
  if (last) ReleaseSemaphore(w->log->done, 1, nullptr);
  return 0;
}

}  // namespace

// Items run once each, off the queuing thread, in the order they came; a queue that ran dry
// takes work again.
TEST(UserWorkItems, RunInTheOrderQueuedOffTheCallingThread) {
  work_log log;
  log.done = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  std::vector<numbered_work> items;
  for (int i = 1; i <= 6; ++i) items.push_back({&log, i});
  for (int round : {0, 1}) {
    log.last = round * 3 + 3;
    for (int i = round * 3; i < round * 3 + 3; ++i) ASSERT_TRUE(QueueUserWorkItem(note_work, &items[i], WT_EXECUTEDEFAULT));
    ASSERT_EQ(WaitForSingleObject(log.done, 10000), DWORD(WAIT_OBJECT_0)) << "round " << round;
  }
  EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (std::thread::id t : log.threads) EXPECT_NE(t, std::this_thread::get_id());
  CloseHandle(log.done);
}

TEST(UserWorkItems, ANullFunctionIsRefused) {
  SetLastError(0);
  EXPECT_FALSE(QueueUserWorkItem(nullptr, nullptr, WT_EXECUTEDEFAULT));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}
