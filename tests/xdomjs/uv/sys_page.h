// A local page whose script context has the "@sys" module as the global "sys", made with engine
// option 8 (the script features) set for the test and put back afterwards, and a pump that runs
// the thread's idle step, as the message loop does, until a script condition holds.
#pragma once

#include <cstdint>
#include <string>

#include "xdomjs/script_features_fixture.h"
#include "xdomjs/script_view_fixture.h"

namespace sys_test {

using script_test::features_option;

class sys_page {
public:
  explicit sys_page(uint64_t features = 15, const char* url = "file:///app/page.htm");

  std::string eval(const std::string& source) { return page.eval(source.c_str()); }
  // Runs the idle step until the expression is true; false when it was not within 10 s.
  bool pump_until(const char* condition);
  // Runs an async function body (which may await) and answers the text of what it returned or
  // threw, once the idle steps settled it.
  std::string run_async(const std::string& body);

  features_option option;
  script_test::scripted_page page;
};

// A sys_page with a temporary folder, which scripts find as the global "dir" (no trailing
// separator), removed afterwards.
class fs_page : public sys_page {
public:
  explicit fs_page(uint64_t features = 15);
  ~fs_page();
  std::string dir;
};

// Writes the file anew with the bytes.
void write_file(const std::string& path, const std::string& bytes);

// The permission bits, in decimal, that a file or folder made with the mode gets under the
// process's file mode mask.
std::string created_mode(int requested);

// Every name "@sys" exports, as export_names lists them, with every bit of the option set.
constexpr char every_sys_name[] =
    "AF_INET,AF_INET6,AF_UNSPEC,Error,Pipe,TCP,TTY,UDP,cwd,dns,environ,exepath,fs,getenv,gettimeofday,homedir,hrtime,"
    "isatty,random,setenv,spawn,tmpdir,uname,unsetenv";

// The names "@sys" exports in the context, sorted, comma-separated.
std::string export_names(JSContext* ctx);

// The descriptors the process has open, as /proc/self/fd lists them.
size_t open_descriptors();
// Pumps the thread's loop until the count is back at `expected`, within 5 s; the count then.
size_t descriptors_settled_at(size_t expected);

}  // namespace sys_test
