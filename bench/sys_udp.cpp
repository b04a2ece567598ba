// UDP datagrams of "@sys" against Node's dgram (Debian's nodejs, on libuv too) in the same run:
// 100,000 round trips of a 64-byte datagram with one echo peer, a thread of this program that
// sends each datagram back to its sender, serving both sides. Our side is a local document's
// script context in this program, its promises settled by the thread's idle pump run back to
// back, as the message loop runs it while work remains; Node is one process for the run, asked
// a job a line. Both answer the round trips whose datagram came back whole, which must agree.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "api/engine_options.h"
#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "sys_page.h"

namespace {

constexpr int round_trips = 100000;

// The echo peer on the loopback, for the whole run.
class udp_echo_peer {
public:
  udp_echo_peer() {
    socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = std::to_string(ntohs(a.sin_port));
    std::thread([s = socket_] {
      char buffer[2048];
      sockaddr_storage from;
      for (;;) {
        socklen_t from_size = sizeof from;
        ssize_t n = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
        if (n >= 0) sendto(s, buffer, size_t(n), 0, reinterpret_cast<sockaddr*>(&from), from_size);
      }
    }).detach();
  }
  const std::string& port() const { return port_; }

private:
  int socket_ = -1;
  std::string port_;
};

const udp_echo_peer& echo_peer() {
  static const udp_echo_peer* peer = new udp_echo_peer;  // its thread serves until the program ends
  return *peer;
}

const char* const node_script = R"(
const dgram = require('dgram');
const port = Number(process.argv[2]);
const work = {
  udpEcho: () => new Promise(r => {
    const u = dgram.createSocket('udp4');
    const datagram = Buffer.alloc(64, 7);
    let whole = 0, sent = 0;
    u.on('message', m => {
      if (m.length === 64) ++whole;
      if (++sent < 100000) u.send(datagram, port, '127.0.0.1');
      else u.close(() => r(whole));
    });
    u.send(datagram, port, '127.0.0.1');
  }),
};
require('readline').createInterface({input: process.stdin}).on('line', async line => {
  process.stdout.write(await work[line.split(' ')[0]]() + '\n');
});
)";

const char* const our_script = R"(
var answer;
const work = {
  udpEcho: async () => {
    const u = new sys.UDP();
    const to = {ip: '127.0.0.1', port: Number(port)};
    const datagram = new Uint8Array(64).fill(7);
    let whole = 0;
    for (let i = 0; i < 100000; ++i) {
      await u.send(datagram, to);
      if ((await u.recv()).data.byteLength === 64) ++whole;
    }
    u.close();
    return whole;
  },
};
function start(name) { answer = undefined; work[name]().then(v => { answer = v; }, () => { answer = -2; }); }
function answered() { return answer === undefined ? -1 : answer; }
)";

qjs_peer& node() {
  static qjs_peer p("udp-node", node_script, "/usr/bin/node", echo_peer().port().c_str());
  return p;
}

// Our side, a local page made on first use (main closes it before the script runtime goes).
int ours_run(const char* job) {
  static sys_page page("file:///bench/udp.htm", "port", echo_peer().port(), our_script);
  return page.settled(std::string("start('") + job + "')");
}

void BM_udp_echo_ours(benchmark::State& s) { timed_sides(s, round_trips, [] { return ours_run("udpEcho"); }); }
void BM_udp_echo_node(benchmark::State& s) { timed_sides(s, round_trips, [] { return node().run(0, "udpEcho"); }); }

BENCHMARK(BM_udp_echo_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_udp_echo_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine_api::store_engine_option(engine_api::option::script_features, 15);
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("ours to node\n");
    t.print_ratio("100,000 UDP echo round trips (aim 1.2x)", "BM_udp_echo_ours/manual_time", "BM_udp_echo_node/manual_time");
  });
  script_page::close_all();
  return status;
}
