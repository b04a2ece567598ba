// The sound player against sox, in the same run: a 10-minute 16-bit stereo FLAC (a sweep that
// sox makes when the program starts) decoded by the player as SDL's disk driver asks for it,
// with no delay, until its end, against `sox FILE -t f32 OUT` writing the same float samples
// to a file; and the time from "play" to the first block the device asks for, against the
// time from starting sox to the first samples it writes into a pipe. Both write their samples
// beside each other in the temporary folder; the first round checks that the player's samples
// are sox's, from the first that sounds. Times are wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "tool/audio/audio.h"
#include "tool/os/mapped_file.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;
const char* const sox = "/usr/bin/sox";

std::filesystem::path scratch(const char* name) {
  return std::filesystem::temp_directory_path() / ("velko-bench-audio-" + std::to_string(getpid()) + "-" + name);
}

// Spawns the program with standard output into `out_fd` (-1: /dev/null); its pid, or -1.
pid_t spawn(const std::vector<std::string>& args, int out_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool succeeded(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The FLAC, made once and removed with the samples when the program ends.
struct sound_file {
  sound_file() {
    made = succeeded(spawn({sox, "-n", "-r", "44100", "-c", "2", "-b", "16", path.string(), "synth", "600", "sine",
                            "100-8000", "sine", "8000-100", "gain", "-3"},
                           -1)) &&
           bytes.open(path.u16string().c_str());
  }
  ~sound_file() {
    bytes.close();
    for (const auto& p : {path, ours, theirs}) std::filesystem::remove(p);
  }
  std::filesystem::path path = scratch("sweep.flac"), ours = scratch("player.f32"), theirs = scratch("sox.f32");
  tool::mm_file bytes;
  bool made = false;
};

sound_file& sound() {
  static sound_file file;
  return file;
}

// The player, telling when the device first asked and when the sound ran out.
class timed_player : public tool::audio {
public:
  void on_frames() override {
    if (!asked.exchange(true)) first_block = clock_type::now();
  }
  void on_end() override { done = true; }
  // Plays the sound from its start; false when it did not start or end within a minute.
  bool play(tool::bytes data, bool to_the_end) {
    asked = done = false;
    started = clock_type::now();
    if (start(data) != 0) return false;
    const auto limit = started + std::chrono::minutes(1);
    while (!(to_the_end ? done.load() : asked.load()) && clock_type::now() < limit)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    ended = clock_type::now();
    stop();
    return to_the_end ? done.load() : asked.load();
  }
  std::atomic<bool> asked{false}, done{false};
  clock_type::time_point started, first_block, ended;
};

// The player's samples as the device wrote them, from the first that sounds, are sox's.
bool same_samples(const std::filesystem::path& ours, const std::filesystem::path& theirs) {
  std::ifstream a(ours, std::ios::binary), b(theirs, std::ios::binary);
  std::vector<char> x(1 << 20), y(1 << 20);
  float sample = 0;
  std::streamoff lead = 0;
  while (a.read(reinterpret_cast<char*>(&sample), sizeof sample) && sample == 0) lead += sizeof sample;
  std::streamoff theirs_lead = 0;
  while (b.read(reinterpret_cast<char*>(&sample), sizeof sample) && sample == 0) theirs_lead += sizeof sample;
  a.seekg(lead), b.seekg(theirs_lead);
  for (;;) {
    b.read(y.data(), std::streamsize(y.size()));
    const std::streamsize n = b.gcount();
    if (n == 0) return true;
    a.read(x.data(), n);
    if (a.gcount() != n || std::memcmp(x.data(), y.data(), size_t(n)) != 0) return false;
  }
}

void disk_driver(const std::filesystem::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

void player_decoding(benchmark::State& state) {
  sound_file& s = sound();
  if (!s.made) return state.SkipWithError("sox could not make the sound");
  disk_driver(s.ours);
  static bool checked = false;
  timed_player player;
  for (auto _ : state) {
    if (!player.play(tool::bytes(s.bytes.data, s.bytes.size), true)) return state.SkipWithError("the player did not play to the end");
    state.SetIterationTime(std::chrono::duration<double>(player.ended - player.started).count());
    if (!checked && std::filesystem::exists(s.theirs)) {
      checked = true;
      if (!same_samples(s.ours, s.theirs)) return state.SkipWithError("the player's samples are not sox's");
    }
  }
}

void sox_decoding(benchmark::State& state) {
  sound_file& s = sound();
  if (!s.made) return state.SkipWithError("sox could not make the sound");
  for (auto _ : state) {
    const auto start = clock_type::now();
    if (!succeeded(spawn({sox, s.path.string(), "-t", "f32", s.theirs.string()}, -1)))
      return state.SkipWithError("sox did not decode the sound");
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count());
  }
}

void player_first_samples(benchmark::State& state) {
  sound_file& s = sound();
  if (!s.made) return state.SkipWithError("sox could not make the sound");
  disk_driver(s.ours);
  timed_player player;
  for (auto _ : state) {
    if (!player.play(tool::bytes(s.bytes.data, s.bytes.size), false)) return state.SkipWithError("the device never asked");
    state.SetIterationTime(std::chrono::duration<double>(player.first_block - player.started).count());
  }
}

void sox_first_samples(benchmark::State& state) {
  sound_file& s = sound();
  if (!s.made) return state.SkipWithError("sox could not make the sound");
  for (auto _ : state) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return state.SkipWithError("no pipe");
    const auto start = clock_type::now();
    const pid_t pid = spawn({sox, s.path.string(), "-t", "f32", "-"}, out[1]);
    close(out[1]);
    char first[4096];
    const bool read_some = pid > 0 && read(out[0], first, sizeof first) > 0;
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count());
    close(out[0]);  // sox ends on the broken pipe
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (!read_some) return state.SkipWithError("sox wrote nothing");
  }
}

}  // namespace

BENCHMARK(sox_decoding)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(player_decoding)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(sox_first_samples)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(player_first_samples)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("A 10-minute FLAC decoded to float samples (the aim is at most 1.5 to sox), and the first samples\n");
    times.print_ratio("player to the disk driver / sox to a file", "player_decoding/iterations:1/manual_time",
                      "sox_decoding/iterations:1/manual_time");
    times.print_ratio("play to the first block / sox to its first samples", "player_first_samples/iterations:5/manual_time",
                      "sox_first_samples/iterations:5/manual_time");
    times.print_budget("play to the first block / 20 ms", "player_first_samples/iterations:5/manual_time", 20);
  });
}
