// MessageBoxW without a display of its own: it records its text and caption and answers the
// next scripted answer, else IDOK.
#include <deque>
#include <mutex>

#include "base/text.h"
#include "user/message_boxes.h"
#include "winuser.h"

namespace winapi::user {
namespace {

std::mutex lock;
std::vector<shown_message_box> shown;
std::deque<int> answers;

}  // namespace

std::vector<shown_message_box> message_boxes() {
  std::lock_guard<std::mutex> guard(lock);
  return shown;
}

void clear_message_boxes() {
  std::lock_guard<std::mutex> guard(lock);
  shown.clear();
  answers.clear();
}

void script_message_box_answer(int answer) {
  std::lock_guard<std::mutex> guard(lock);
  answers.push_back(answer);
}

}  // namespace winapi::user

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace winapi::user;
  std::lock_guard<std::mutex> guard(lock);
  auto string = [](LPCWSTR s) { return s ? std::u16string(s, winapi::wide_length(s)) : std::u16string(); };
  shown.push_back({owner, string(text), string(caption), type});
  if (answers.empty()) return IDOK;
  int answer = answers.front();
  answers.pop_front();
  return answer;
}
