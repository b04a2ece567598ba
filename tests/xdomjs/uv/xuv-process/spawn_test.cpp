// Child processes started by scripts, on the child fixture: exit codes and kill statuses with
// their Windows values, an exact environment, the working folder, the argument vector as given,
// standard input piped and echoed, output read to its end after the child exited; and the
// starts that are refused or fail, which leave nothing running.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../stream_page.h"
#include "support/child_fixture.h"
#include "support/temp_folder.h"
#include "support/written_arguments.h"

namespace {

using sys_test::script_literal;

// Runs sys.spawn from a script page against real child programs and checks what the script gets
// back. Each test builds the script as text, splices in the program's path, and compares the one
// string that comes back; scripts that wait go through run_async, whose result starts with "ok: ",
// and immediate ones through eval. One helper program plays the children that exit, sleep, echo or
// print, while the other records its argument vector in a file. That file also proves the
// refusals: if it is absent at the end, no refused start ran. googletest builds the page anew for
// each test.
class Spawn : public testing::Test {
protected:
  sys_test::stream_page page;
  std::string fixture = script_literal(winapi_test::child_fixture_path().string());
  std::string writer = script_literal(winapi_test::argv_writer_path().string());
};

// Needs a script variable `s` that holds the awaited status. Both spellings of each value are
// read, so exit code 3 gives "3 0 3 0" and a mismatch between the two names shows.
const char* status_text = "[s.exit_status, s.term_signal, s.exitCode, s.terminationSignal].join(' ')";

TEST_F(Spawn, ExitCodesAndKillStatuses) {
  struct {
    const char* args;
    // Runs right after the start, before the wait is asked for. A killed child is expected to
    // report exit status 1 beside the signal, hence "1 9 1 9" for kill(9).
    const char* kill;  // the kill call, after the start
    const char* status;
  } cases[] = {
      {"'exit', '0'", "", "0 0 0 0"},
      {"'exit', '3'", "", "3 0 3 0"},
      {"'exit', '255'", "", "255 0 255 0"},
      {"'sleep'", "p.kill();", "1 15 1 15"},
      {"'sleep'", "p.kill(9);", "1 9 1 9"},
      {"'sleep'", "p.kill(2);", "1 2 1 2"},
      {"'ignore-term'", "p.kill(15);", "1 15 1 15"},
      {"'sleep'", "if (p.kill(0) !== undefined) throw 'kill(0)'; p.kill();", "1 15 1 15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page.run_async(std::string("let p = sys.spawn([") + fixture + ", " + c.args + "]); " + c.kill +
                             " let s = await p.wait(); return " + status_text + ";"),
              std::string("ok: ") + c.status)
        << c.args << " " << c.kill;
  }
  // one wait while the child runs, a resolved one after, and kill refused once it ended
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + fixture + ", 'exit', '7']); let w = p.wait();"
                           " if (w !== p.wait()) throw 'two promises'; let s = await w; let again = await p.wait();"
                           " return [" + status_text + ", Object.getPrototypeOf(s), Object.keys(again).join(),"
                           " again.exitCode, errnoOf(() => p.kill()), errnoOf(() => p.kill(0))].join(' / ');"),
            "ok: 7 0 7 0 /  / exit_status,term_signal,exitCode,terminationSignal / 7 / -4040 / -4040");
}

TEST_F(Spawn, AnExactEnvironmentAWorkingFolderAndTheArgumentsAsGiven) {
  // The comparison is with the whole output, so a single variable inherited from the test would
  // fail it: `env` replaces the environment and does not add to it.
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + fixture +
                           ", 'env'], {env: {A: 1, B: 'two words'}, stdout: 'pipe'}); let out = await readAll(p.stdout);"
                           " await p.wait(); return JSON.stringify(out);"),
            "ok: \"A=1\\nB=two words\\n\"");
  winapi_test::temp_folder folder;
  // Links are resolved first, because a child that asks for its working folder gets the resolved
  // path.
  std::string path = std::filesystem::canonical(folder.path()).string();
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + fixture + ", 'cwd'], {cwd: " + script_literal(path) +
                           ", stdout: 'pipe', stdin: 'neither'}); return await readAll(p.stdout);"),
            "ok: " + path + "\n");
  std::string written = (folder.path() / "argv").string();
  // The arguments are ones that a shell or a joined command line would split, drop or expand: a
  // space, an empty string, quotes with a star, non-ASCII letters, a variable. Waiting for the
  // exit comes first, so the file is complete when it is read below.
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + writer + ", 'a b', '', '\"q\" *', '\u00fcn\u00ef', '$HOME'], {env: {VELKO_ARGV_FILE: " +
                           script_literal(written) + "}}); return (await p.wait()).exitCode;"),
            "ok: 0");
  EXPECT_EQ(winapi_test::written_arguments(written),
            (std::vector<std::string>{winapi_test::argv_writer_path().string(), "a b", "", "\"q\" *", "\u00fcn\u00ef", "$HOME"}));
}

TEST_F(Spawn, StandardInputPipedAndEchoed) {
  // Reading starts before the write, and stdin has to be closed before `got` is awaited: the child
  // echoes until its input ends, and readAll waits for the end of its output. The stream that was
  // not piped is undefined.
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + fixture + ", 'echo'], {stdin: 'pipe', stdout: 'pipe'});"
                           " let kinds = [p.stdin, p.stdout, p.stderr].map(v => Object.prototype.toString.call(v)).join();"
                           " let got = readAll(p.stdout); await p.stdin.write('echo me'); p.stdin.close();"
                           " return kinds + ' ' + await got + ' ' + (await p.wait()).exitCode;"),
            "ok: [object Pipe],[object Pipe],[object Undefined] echo me 0");
}

TEST_F(Spawn, OutputReadToItsEndAfterTheChildExited) {
  // The wait comes before any read. Three short lines per stream fit in the pipes, so the child
  // can exit with nobody reading, and the data must outlast it.
  EXPECT_EQ(page.run_async("let p = sys.spawn([" + fixture + ", 'lines', '3', '0'], {stdout: 'pipe', stderr: 'pipe'});"
                           " let code = (await p.wait()).exitCode;"
                           " return JSON.stringify([code, await readAll(p.stdout), await readAll(p.stderr)]);"),
            "ok: [0,\"out 1\\nout 2\\nout 3\\n\",\"err 1\\nerr 2\\nerr 3\\n\"]");
}

// Each start is refused or fails before anything runs: had the argv-writer started, it would have
// written its file.
TEST_F(Spawn, RefusedStartsLeaveNothingRunning) {
  winapi_test::temp_folder folder;
  std::string written = (folder.path() / "argv").string();
  // Sets the variable in the test's own environment too, so that the cases without an `env` option
  // would also leave the file behind if their program ran.
  winapi_test::environment_guard output("VELKO_ARGV_FILE", written);
  // Left open on purpose: each case adds its bad entry and then closes the env object, the options
  // and the call, as in `, 'A=B': 'x'}})`.
  std::string env = "{env: {VELKO_ARGV_FILE: " + script_literal(written);
  struct {
    std::string call;
    const char* error;
  } cases[] = {
      {"sys.spawn([])", "-4071"},
      {"sys.spawn(42)", "TypeError: only string and array are allowed"},
      {"sys.spawn({length: 1, 0: 'x'})", "TypeError: only string and array are allowed"},
      {"sys.spawn(['/no/such/program'])", "-4058"},
      {"sys.spawn('no-such-program-anywhere')", "-4058"},
      {"sys.spawn([" + writer + "], {uid: 0})", "-4049"},
      {"sys.spawn([" + writer + "], {gid: 0})", "-4049"},
      {"sys.spawn([" + writer + "], " + env + ", '': 'x'}})", "-4071"},
      {"sys.spawn([" + writer + "], " + env + ", 'A=B': 'x'}})", "-4071"},
      {"sys.spawn([" + writer + "], " + env + ", 'A\\0B': 'x'}})", "-4071"},
      {"sys.spawn([" + writer + "], " + env + ", A: 'x\\0y'}})", "-4071"},
      {"sys.spawn([" + writer + ", 'a\\0b'])", "-4071"},
      {"sys.spawn([" + writer + "], {cwd: 'a\\0b'})", "-4071"},
      {"sys.spawn([" + writer + "], {cwd: '/no/such/folder'})", "-4058"},
      {"sys.spawn([" + writer + ", Symbol()])", "TypeError: cannot convert symbol to string"},
      {"sys.spawn([" + writer + ", {toString() { throw 'no text' }}])", "no text"},
      {"sys.spawn([" + writer + "], {get cwd() { throw 'no option' }})", "no option"},
      {"sys.spawn([" + writer + "], null)", "TypeError: cannot read property 'env' of null"},
      {"sys.spawn([" + writer + "], {stdout: 'pipe', uid: 1})", "-4049"},
  };
  // No promise is involved: spawn itself must throw, and errnoOf turns the exception into the
  // number or text compared here.
  for (const auto& c : cases) EXPECT_EQ(page.eval("errnoOf(() => " + c.call + ")"), c.error) << c.call;
  // Gives a child that was started after all time to write its file; checking at once could miss
  // it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_EQ(page.eval("[sys.spawn.length, errnoOf(() => sys.spawn.call(null, 1))].join(' / ')"),
            "2 / TypeError: only string and array are allowed");
}

}  // namespace
