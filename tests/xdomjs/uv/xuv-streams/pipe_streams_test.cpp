// Named pipes between scripts and Python's AF_UNIX peers on the sockets that the names map to:
// both ways, with the server's socket in the user's private pipe folder whatever the name holds;
// the names scripts read back; a name cut to 502 bytes; a peer of another user refused; and a
// name with a zero, which is refused rather than cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../python_peer.h"
#include "../stream_page.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

using sys_test::python_peer;
using sys_test::script_literal;
using sys_test::stream_page;

// Connects scripts and Python through named pipes that are really Unix sockets in a private
// folder. For each name the test works out the socket path itself, then has Python serve and the
// script connect, and after that the script serve and Python connect, so both sides must agree on
// the mapping. The fields depend on their order: the guard needs the temporary folder's path, and
// the page comes last so that it is built under the guard and destroyed before the folder goes.
class PipeStreams : public testing::Test {
protected:
  winapi_test::temp_folder runtime;
  winapi_test::runtime_dir_guard guard{runtime.path().string()};
  std::string folder = runtime.path().string() + "/trovex-pipes";
  stream_page page;
};

TEST_F(PipeStreams, BothWaysWithPythonAndTheServerInThePrivateFolder) {
  // A plain name, one with both kinds of slash, one that tries to climb out of the folder, and one
  // that is too long.
  for (std::string name : {std::string("plain"), std::string("a/b\\c"), std::string("../../escape"), std::string(600, 'p')}) {
    // For the 600-letter name 502 letters are kept, which with the 9 characters of the prefix
    // makes 511. Scripts still pass the uncut name and must read this one back.
    std::string full = "\\\\.\\pipe\\" + name.substr(0, 502);
    std::string socket = winapi_testing::named_pipe_socket(full);
    SCOPED_TRACE(name.substr(0, 20));
    ASSERT_EQ(std::filesystem::path(socket).parent_path().string(), folder);

    python_peer server({"unix-echo-server", socket});
    ASSERT_EQ(server.line(), "ready 0");
    EXPECT_EQ(page.run_async("let p = new sys.Pipe(); await p.connect(" + script_literal(name) +
                             "); await p.write('to python'); let echoed = text(await p.read());"
                             " let peer = p.getpeername(), own = p.getsockname();"
                             " p.close(); return [echoed, peer === " + script_literal(full) + ", own === ''].join();"),
              "ok: to python,true,true");

    page.eval("globalThis.s = new sys.Pipe(); s.bind(" + script_literal(name) + "); s.listen();");
    // The `&&` yields the error number only if the name matched; otherwise the result is "false"
    // and the comparison fails.
    EXPECT_EQ(page.eval("s.getsockname() === " + script_literal(full) + " && errnoOf(() => s.getpeername())"), "-4053");
    EXPECT_TRUE(std::filesystem::is_socket(socket));
    python_peer client({"unix-client", socket, "from python"});
    // readAll returns once the client has ended its sending, yet the reply still goes out: "from
    // python" has 11 characters, hence "11 from python".
    EXPECT_EQ(page.run_async("let c = await s.accept(); let got = await readAll(c); await c.write(got.length + ' ' + got);"
                             " let peer = c.getpeername(); c.close(); s.close(); return peer === " + script_literal(full) + ";"),
              "ok: true");
    EXPECT_EQ(client.line(), "connected");
    EXPECT_EQ(client.line(), "11 from python");
    EXPECT_EQ(page.run_async("return 'closed'"), "ok: closed");
    // symlink_status does not follow links, so even a dangling link left at the path would count
    // as still there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(socket))) << "gone with its server";
  }
}

TEST_F(PipeStreams, APeerOfAnotherUserIsRefused) {
  page.eval("globalThis.s = new sys.Pipe(); s.bind('guarded'); s.listen();");
  winapi_testing::report_pipe_peer_uid(getuid() + 1);
  // Both outcomes are caught as values, so that the refusal of one end does not stop the script
  // before the other end's is known.
  std::string outcome = page.run_async(
      "let accepted = s.accept().then(() => 'accepted', e => e.errno); let c = new sys.Pipe();"
      " let connected = await c.connect('guarded').then(() => 'connected', e => e.errno);"
      " let got = [connected, await accepted].join(); c.close(); s.close(); return got;");
  // Put back before the check, since the reported user is set outside the page and would carry
  // over into later tests.
  winapi_testing::report_pipe_peer_uid(-1);
  EXPECT_EQ(outcome, "ok: -4092,-4092");
}

TEST_F(PipeStreams, NamesThatAreRefused) {
  script_test::expect_evals(page.page, {
      {"errnoOf(() => new sys.Pipe().bind('a\\0b'))", "-4071"},
      {"errnoOf(() => new sys.Pipe().connect('a\\0b'))", "-4071"},
      {"errnoOf(() => new sys.Pipe().listen())", "-4071"},
      {"errnoOf(() => new sys.Pipe().getsockname())", "-4083"},
      {"errnoOf(() => new sys.Pipe().getpeername())", "-4083"},
      {"errnoOf(() => sys.Pipe.prototype.bind.call(new sys.TCP(), 'x'))", "TypeError: Pipe object expected"},
  });
  // Unlike the calls above, which throw at once, an unknown name is reported through the promise
  // that connect returns.
  EXPECT_EQ(page.run_async("let p = new sys.Pipe(); try { await p.connect('nobody'); } finally { p.close(); }"),
            "error: -4058 no such file or directory");
}

}  // namespace
