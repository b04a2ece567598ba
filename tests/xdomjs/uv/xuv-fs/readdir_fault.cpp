/*
 * Counts directory reads down to a failure: at 0 the wrapper sets EIO and returns null without
 * calling the real function.
 */
#include "readdir_fault.h"

#include <dirent.h>

#include <atomic>
#include <cerrno>

extern "C" dirent64* __real_readdir64(DIR* d);

namespace {

std::atomic<int> reads_left{-1};  // -1: not armed

}  // namespace

extern "C" dirent64* __wrap_readdir64(DIR* d) {
  int left = reads_left.load();
  if (left == 0) {
    errno = EIO;
    return nullptr;
  }
  // Stops at 0, so later reads keep failing until the guard's destructor stores -1.
  if (left > 0) reads_left.compare_exchange_strong(left, left - 1);
  return __real_readdir64(d);
}

namespace sys_test {

readdir_fault::readdir_fault(int reads_before) { reads_left = reads_before; }
readdir_fault::~readdir_fault() { reads_left = -1; }

}  // namespace sys_test
