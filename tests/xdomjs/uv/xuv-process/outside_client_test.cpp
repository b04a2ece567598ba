// The front end's road with a real outside client: a document starts the TLS tunnel client with
// its settings file as argument and its folder as working folder, shows the lines of both its
// piped streams in an element as they come (each read to its end), carries bytes through the
// tunnel to a loopback TLS listener, restarts the client (kill, wait, spawn) when the settings
// change, and leaves no client running once it is ended. The client checks the listener's
// certificate (made here with openssl) against the settings' CA file and host name.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "../python_peer.h"
#include "../stream_page.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

namespace {

using sys_test::script_literal;

void write_settings(const std::string& path, int accept, const std::string& connect) {
  std::ofstream(path) << "foreground = yes\npid =\ndebug = info\n[tunnel]\nclient = yes\n"
                      << "accept = 127.0.0.1:" << accept << "\nconnect = 127.0.0.1:" << connect
                      << "\nverifyChain = yes\nCAfile = listener.pem\ncheckHost = localhost\n";
}

const char* front_end = R"(
  globalThis.log = document.body.appendChild(document.createElement('pre'));
  globalThis.starts = 0;
  globalThis.show = async (stream, name) => {
    let rest = '';
    for (let b; (b = await stream.read()) !== undefined;) {
      let lines = (rest + text(b)).split('\n');
      rest = lines.pop();
      for (const line of lines) log.textContent += name + ': ' + line + '\n';
    }
  };
  globalThis.startClient = () => {
    globalThis.client = sys.spawn([CLIENT, SETTINGS], {cwd: FOLDER, stdout: 'pipe', stderr: 'pipe'});
    globalThis.shown = Promise.all([show(client.stdout, 'out'), show(client.stderr, 'err')]);
    ++starts;
  };
  globalThis.restart = async () => { client.kill(); await client.wait(); await shown; startClient(); };
  globalThis.accepting = n => log.textContent.split('Accepting new connections').length > n;
  globalThis.through = async port => {
    let c = new sys.TCP();
    try {
      await c.connect({ip: '127.0.0.1', port});
      await c.write('through the tunnel');
      let got = '';
      while (got.length < 18) { let b = await c.read(); if (b === undefined) break; got += text(b); }
      return got;
    } finally { c.close(); }
  };
)";

std::string with(std::string source, const char* name, const std::string& value) {
  return source.replace(source.find(name), std::string(name).size(), value);
}

TEST(OutsideClient, StartsWithItsSettingsShowsItsLinesAndRestarts) {
  winapi_test::temp_folder folder;
  std::string dir = folder.path().string();
  std::string make_certificate = "cd '" + dir +
                                 "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                                 " -keyout listener.key -out listener.pem -days 1 -subj /CN=localhost 2>/dev/null";
  ASSERT_EQ(std::system(make_certificate.c_str()), 0);
  sys_test::python_peer listener({"tls-echo-server", dir + "/listener.pem", dir + "/listener.key"});
  std::string ready = listener.line();
  ASSERT_EQ(ready.rfind("ready ", 0), 0u);
  std::string listening = ready.substr(6);
  std::string settings = dir + "/settings.conf";
  int first_port = sys_test::free_loopback_port();
  write_settings(settings, first_port, listening);

  sys_test::stream_page page;
  page.eval(with(with(with(front_end, "CLIENT", "'stunnel4'"), "SETTINGS", script_literal(settings)), "FOLDER",
                 script_literal(dir)));
  page.eval("startClient()");
  ASSERT_TRUE(page.pump_until("accepting(1)")) << page.eval("log.textContent");
  EXPECT_EQ(page.run_async("return await through(" + std::to_string(first_port) + ")"), "ok: through the tunnel");
  EXPECT_NE(page.eval("log.textContent").find("err: "), std::string::npos);
  int first_pid = std::stoi(page.eval("client.pid"));

  int second_port = sys_test::free_loopback_port();
  write_settings(settings, second_port, listening);
  EXPECT_EQ(page.run_async("await restart(); return starts"), "ok: 2");
  EXPECT_TRUE(winapi_test::process_ends(first_pid));
  ASSERT_TRUE(page.pump_until("accepting(2)")) << page.eval("log.textContent");
  EXPECT_EQ(page.run_async("return await through(" + std::to_string(second_port) + ")"), "ok: through the tunnel");
  EXPECT_EQ(page.run_async("return await through(" + std::to_string(first_port) + ")"),
            "error: -4078 connection refused");

  int second_pid = std::stoi(page.eval("client.pid"));
  EXPECT_EQ(page.run_async("client.kill(); let s = await client.wait(); await shown;"
                           " return [s.exitCode, s.terminationSignal].join()"),
            "ok: 1,15");
  EXPECT_TRUE(winapi_test::process_ends(second_pid));
}

}  // namespace
