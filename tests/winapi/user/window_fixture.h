// A window class for tests whose procedure records every message it gets (window, number and
// parameters) before answering: a test may answer in its place per thread, else
// DefWindowProcW does. Sequences compare as lists of (window, message) pairs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace window_test {

struct recorded {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// Every message any test window got since the last clear, in order.
std::vector<recorded> log();
void clear_log();
// The message numbers the window got (all windows when hwnd is null), in order.
std::vector<UINT> messages(HWND hwnd = nullptr);
// The last time the window got the message since the last clear (a copy that stays until the
// next call), or null.
const recorded* last_of(HWND hwnd, UINT message);
// (window, message) pairs in order.
std::vector<std::pair<HWND, UINT>> sequence();

// The calling thread's answer hook: when it answers, DefWindowProcW is not called.
using answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void set_answer(answer a);

// The class "velko-test-window" (registered once; white background, arrow cursor).
LPCWSTR class_name();
HWND make_window(DWORD style, RECT r = {100, 100, 500, 400}, HWND parent = nullptr, DWORD ex_style = 0,
                 void* param = nullptr);

// Takes every message the thread's queue has now (timers and paint included) and dispatches
// it; answers the messages taken.
std::vector<MSG> pump();

// Readable names of the message numbers tests meet, for failure output.
std::string names(const std::vector<UINT>& messages);

// The log of the windows given as words "A:MESSAGE", the windows named by letters in the order
// given, leaving out the messages in `left_out`: sequences across windows.
std::string story(const std::vector<HWND>& windows, std::initializer_list<UINT> left_out = {});

// Each test starts from a clean state: manual clock, no windows of earlier tests' threads,
// an empty log.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace window_test
