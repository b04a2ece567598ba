// MessageBeep: no sound plays; each call is counted by its type for the testing API.
#include <map>
#include <mutex>

#include "user/beep_records.h"

namespace winapi::user {
namespace {

std::mutex beep_lock;
std::map<UINT, int> beeps;

}  // namespace

int beep_count(UINT type) {
  std::lock_guard<std::mutex> guard(beep_lock);
  auto found = beeps.find(type);
  return found == beeps.end() ? 0 : found->second;
}

void clear_beep_records() {
  std::lock_guard<std::mutex> guard(beep_lock);
  beeps.clear();
}

}  // namespace winapi::user

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::mutex> guard(winapi::user::beep_lock);
  ++winapi::user::beeps[type];
  return TRUE;
}
