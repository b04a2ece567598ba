// The record of print dialogs and their scripted answers, under one lock.
#include "print/dialog_answers.h"

#include <deque>
#include <mutex>

#include "print/printers.h"

namespace winapi::print {
namespace {

// Each ask is added to the list of shown dialogs, then answered from a first-in, first-out queue
// of scripted answers, or with the default printer's name once that queue is empty. One mutex
// covers both lists, and it is released before the printer table is asked, so this lock is not
// held while the table's own is taken.
struct dialog_record {
  std::mutex lock;
  std::vector<dialog_shown> shown;
  std::deque<std::u16string> answers;
};

dialog_record& the_record() {
  static dialog_record* r = new dialog_record;
  return *r;
}

}  // namespace

std::optional<std::u16string> ask_printer(const dialog_shown& dialog) {
  dialog_record& r = the_record();
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.shown.push_back(dialog);
    if (!r.answers.empty()) {
      std::u16string answer = std::move(r.answers.front());
      r.answers.pop_front();
      // The answer has already left the queue, so a scripted cancel is used up like a name and the
      // next ask gets the answer after it.
      if (answer.empty()) return std::nullopt;
      return answer;
    }
  }
  std::optional<printer> p = default_printer();
  if (!p) return std::u16string();
  return p->name;
}

std::vector<dialog_shown> shown_print_dialogs() {
  dialog_record& r = the_record();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.shown;
}

void clear_print_dialogs() {
  dialog_record& r = the_record();
  std::lock_guard<std::mutex> guard(r.lock);
  r.shown.clear();
  r.answers.clear();
}

void script_print_answer(std::u16string printer_name) {
  dialog_record& r = the_record();
  std::lock_guard<std::mutex> guard(r.lock);
  r.answers.push_back(std::move(printer_name));
}

}  // namespace winapi::print
