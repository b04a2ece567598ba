// A fault under libuv's folder reads in this test program, whose link sends the system's
// directory reads through a hook: armed, it lets a number of reads pass and then fails every
// further one with EIO, as a failing disk would.
#pragma once

namespace sys_test {

class readdir_fault {
public:
  explicit readdir_fault(int reads_before);
  ~readdir_fault();
  readdir_fault(const readdir_fault&) = delete;
  readdir_fault& operator=(const readdir_fault&) = delete;
};

}  // namespace sys_test
