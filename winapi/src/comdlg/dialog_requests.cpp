// Dialog requests and their answers, kept for the testing API and the headless input script.
#include "comdlg/dialog_requests.h"

#include <deque>
#include <mutex>

#include "comdlg/desktop_chooser.h"

namespace winapi::comdlg {
namespace {

// One mutex guards both the log of requests and the queue of scripted answers. Asking logs the
// request first, then takes the oldest queued answer, and goes to the desktop only when the queue
// is empty.
std::mutex lock;
std::vector<dialog_request> shown;
std::deque<std::vector<std::u16string>> answers;

}  // namespace

std::vector<std::u16string> ask(const dialog_request& request) {
  {
    std::lock_guard<std::mutex> guard(lock);
    shown.push_back(request);
    if (!answers.empty()) {
      std::vector<std::u16string> answer = std::move(answers.front());
      answers.pop_front();
      return answer;
    }
  }
  // The lock is released by now: the chooser pumps messages while it waits, and a handler that
  // came back into these functions would block on it.
  return choose_on_desktop(request);
}

std::vector<dialog_request> shown_dialogs() {
  std::lock_guard<std::mutex> guard(lock);
  return shown;
}

void clear_dialogs() {
  std::lock_guard<std::mutex> guard(lock);
  shown.clear();
  answers.clear();
}

void script_answer(std::vector<std::u16string> paths) {
  std::lock_guard<std::mutex> guard(lock);
  answers.push_back(std::move(paths));
}

}  // namespace winapi::comdlg
