// Stat results, listings and path splits against Python's os.lstat, os.stat, os.scandir and
// os.path.split on the same tree: files, folders, links (to a file, to a folder, dangling), a
// FIFO, a socket, and names with spaces and beyond ASCII. Both sides write one line per entry
// and per path; the sorted lines must be the same.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../sys_page.h"
#include "support/run_program.h"
#include "support/source_tree.h"

namespace {

using sys_test::fs_page;

// Fills dir with 11 top-level entries: five files, the folder sub, three links, a FIFO and a
// socket. The test counts on that number. It returns void because gtest's ASSERT macros need a
// void function.
void make_tree(const std::string& dir) {
  for (const char* name : {"plain.txt", "with space.txt", "d\xC3\xA9j\xC3\xA0 vu.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt",
                           "\xF0\x9F\x98\x80.bin"})
    std::ofstream(dir + "/" + name) << name;
  std::filesystem::create_directories(dir + "/sub/nested");
  // Link targets are relative and resolve from the link's own folder, so this one leads to
  // dir/plain.txt wherever the temporary tree lies.
  std::filesystem::create_symlink("plain.txt", dir + "/link to file");
  std::filesystem::create_directory_symlink("sub", dir + "/link-to-dir");
  std::filesystem::create_symlink("missing", dir + "/dangling");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0640), 0);
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socket_path = dir + "/sock";
  // Strictly less, so a zero byte stays after the copied path: address was zeroed above and copy
  // adds no terminator.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  // Binding is what creates the socket's entry in the folder; closing the descriptor afterwards
  // does not remove it.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(s);
}

// Folder listings come in no fixed order, so both sides are sorted by bytes before they are
// compared.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Joined with '|', the name is field 0, the type 1, st_mode 2 and the followed mode 10; the
// promise test overwrites fields 2 and 10 by these positions. A link that leads nowhere gives
// 'none' for its followed fields.
const char* const describe_script =
    "function line(e, p) {"
    "  let l = sys.fs.lstatSync(p), s = sys.fs.statSync(p);"
    "  return 'entry ' + [e.name, e.type, l.st_mode, l.st_size, l.st_ino, l.st_nlink, l.st_uid, l.st_gid, l.st_dev,"
    "    l.st_mtime.toFixed(6), s ? s.st_mode : 'none', s ? s.st_size : 'none', !!l.isFile, !!l.isDirectory,"
    "    !!l.isSymbolicLink].join('|');"
    "}"
    "function splits(paths) {"
    "  return paths.map(p => 'split ' + p + '|' + sys.fs.splitpath(p).join('|'));"
    "}";

const std::vector<std::string> split_paths = {
    "/home/u/settings.json", "relative/dir/name.tar.gz", "name", "/", "/top", "dir/", "a b/c d.txt",
    "/d\xC3\xA9j\xC3\xA0/\xF0\x9F\x98\x80 x.txt", "/a/.hidden", "/a/b.",
};

// Puts the paths into single quotes without escaping, so split_paths must hold no quote or
// backslash.
std::string paths_array() {
  std::string list = "[";
  for (const std::string& p : split_paths) list += (list.size() > 1 ? ",'" : "'") + p + "'";
  return list + "]";
}

TEST(SysFsOracle, StatListingsAndSplitsAreWhatPythonSays) {
  fs_page fs;
  make_tree(fs.dir);
  fs.eval(describe_script);
  std::vector<std::string> arguments = {test_source_path("xdomjs/uv/xuv-fs/fixtures/fs_oracle.py"), fs.dir};
  arguments.insert(arguments.end(), split_paths.begin(), split_paths.end());
  winapi_test::program_run python = winapi_test::run_program("/usr/bin/python3", arguments);
  ASSERT_EQ(python.exit_code, 0) << python.output;
  std::vector<std::string> expected = sorted_lines(python.output);
  // 11 entries and 10 paths make 21 lines; a name with a line break in it would upset the count.
  ASSERT_EQ(expected.size(), 11u + split_paths.size()) << python.output;

  std::string sync = fs.eval("sys.fs.readdirSync(dir).map(e => line(e, dir + '/' + e.name)).concat(splits(" + paths_array() +
                             ")).join('\\n')");
  EXPECT_EQ(sorted_lines(sync), expected) << sync;

  // The promise forms: a Dir read with for await, each entry's stats through the promise form.
  std::string promised = fs.run_async(
      "let lines = []; for await (const e of await sys.fs.readdir(dir)) { let p = dir + '/' + e.name;"
      " let l = await sys.fs.lstat(p); let s = await sys.fs.stat(p).catch(() => null);"
      " let again = line(e, p).split('|'); again[2] = l.st_mode; again[10] = s ? s.st_mode : 'none';"
      " lines.push(again.join('|')); } return lines.join('\\n')");
  ASSERT_EQ(promised.rfind("ok: ", 0), 0u) << promised;
  // "entry" sorts before "split", so the first 11 expected lines are the entries; the promise
  // script returns no splits.
  std::vector<std::string> entries(expected.begin(), expected.begin() + 11);
  EXPECT_EQ(sorted_lines(promised.substr(4)), entries);
}

}  // namespace
