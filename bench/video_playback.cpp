// CPU per frame of a 1080p H.264 file (a 4-second test pattern that ffmpeg makes with libx264
// when the program starts) played into a frame bitmap, against ffmpeg decoding the same file to
// BGRA into its null output (`ffmpeg -benchmark -i FILE -pix_fmt bgra -f null -`), run as a
// child process in the same round, and, as a second figure, plain decoding (ffmpeg without the
// conversion). Ours: the "video" element of a page in a shown window loads the file into its
// control's filter graph, whose renderer filter converts each sample into the control's frame
// bitmap, and plays it on the manual clock
// moved past the end at once, so that the graph delivers frames as fast as it decodes them; the
// run ends at the end of the stream with every frame written. Both clocks are whole-process CPU, user and system, from getrusage: ours around
// the playback, ffmpeg's as its -benchmark line reports it (its own getrusage at its end).
// A round's time is the CPU of one whole clip; its counters are the CPU and the wall time per
// frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "html/behaviors/ds_video_ctl.h"
#include "html/dom/document.h"
#include "page_file.h"
#include "ratio_reporter.h"
#include "shown_window.h"
#include "winapi_testing.h"

extern char** environ;

namespace {

constexpr int clip_frames = 100;  // 4 s at 25 frames a second
constexpr int clip_width = 1920, clip_height = 1080;
const char* const ffmpeg = "/usr/bin/ffmpeg";

double seconds_of(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

// Runs the program to its end; what it wrote to standard error, empty when it failed.
std::string run_for_errors(const std::vector<std::string>& args) {
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned && (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(err[0]);
  int status = 0;
  if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return text.empty() ? " " : text;
}

// The 1080p clip, made once and removed when the program ends.
struct clip_file {
  clip_file() {
    path = (std::filesystem::temp_directory_path() / ("velko-bench-1080p-" + std::to_string(getpid()) + ".mp4")).string();
    made = !run_for_errors({ffmpeg, "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=1920x1080:rate=25:duration=4", "-c:v", "libx264", "-preset", "veryfast",
                            "-pix_fmt", "yuv420p", path})
                .empty();
  }
  ~clip_file() { std::filesystem::remove(path); }
  std::string path;
  bool made = false;
};

const clip_file& clip() {
  static const clip_file file;
  return file;
}

// The CPU and wall seconds of the clips a benchmark played.
struct clip_times {
  void add(benchmark::State& state, double cpu_seconds, double wall_seconds) {
    state.SetIterationTime(cpu_seconds);
    cpu += cpu_seconds, wall += wall_seconds, ++clips;
  }
  void report(benchmark::State& state) const {
    if (!clips) return;
    state.counters["cpu_ms_per_frame"] = cpu / clips / clip_frames * 1000;
    state.counters["wall_ms_per_frame"] = wall / clips / clip_frames * 1000;
  }
  double cpu = 0, wall = 0;
  int clips = 0;
};

// The number after `name` in ffmpeg's text (its last mention: the progress line is rewritten
// as it goes); -1 when absent.
double figure_after(const std::string& text, const char* name) {
  size_t at = text.rfind(name);
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + std::strlen(name));
}

void ffmpeg_decoding(benchmark::State& state, bool to_bgra) {
  if (!clip().made) return state.SkipWithError("ffmpeg could not make the clip");
  std::vector<std::string> args = {ffmpeg, "-nostdin", "-hide_banner", "-benchmark", "-i", clip().path};
  if (to_bgra) args.insert(args.end(), {"-pix_fmt", "bgra"});
  args.insert(args.end(), {"-f", "null", "-"});
  clip_times times;
  for (auto _ : state) {
    const std::string report = run_for_errors(args);
    const double frames = figure_after(report, "frame="), user = figure_after(report, "utime="),
                 system = figure_after(report, "stime="), real = figure_after(report, "rtime=");
    if (frames != clip_frames || user < 0 || system < 0 || real < 0)
      return state.SkipWithError(("ffmpeg did not decode the clip: " + report).c_str());
    times.add(state, user + system, real);
  }
  times.report(state);
}

void ffmpeg_to_bgra(benchmark::State& state) { ffmpeg_decoding(state, true); }
void ffmpeg_decode_only(benchmark::State& state) { ffmpeg_decoding(state, false); }

// The "video" element of a page in a shown window, which the playbacks load the clip into.
html::behavior::ds_video_ctl* page_video(tool::handle<d2d::frame_window>& window) {
  static const page_file page("video-playback.htm", "<html><body><video id=clip></video></body></html>");
  window = shown_window(file_url(page), 640, 480);
  html::document* d = window ? window->get_document() : nullptr;
  html::element* e = d ? d->find_by_id(u"clip") : nullptr;
  return e ? dynamic_cast<html::behavior::ds_video_ctl*>(e->find_behavior(tool::chars("video"))) : nullptr;
}

// One playback of the clip by the control, from its load to the end of its stream. The frames
// written into its frame bitmap, 0 when it did not play or the frame is not the clip's size.
int play_clip(html::behavior::ds_video_ctl& video, double& wall_seconds) {
  const std::string url = "file://" + clip().path;
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  if (video.load_from_script(tool::chars(url.c_str())) && video.play()) {
    // Every frame is due at once: the graph delivers them as fast as it decodes.
    winapi_testing::advance_clock(10000);
    while (!video.is_ended()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    tool::auto_lock guard(video.frame_lock);
    if (video.frame && video.get_frame_size() == gool::size{clip_width, clip_height})
      frames = int(video.frame->get_generation());
  }
  wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  video.unload();
  return frames;
}

void video_into_bitmap(benchmark::State& state) {
  if (!clip().made) return state.SkipWithError("ffmpeg could not make the clip");
  winapi_testing::use_manual_clock(true);
  tool::handle<d2d::frame_window> window;
  html::behavior::ds_video_ctl* video = page_video(window);
  if (!video) return state.SkipWithError("the page has no video control");
  clip_times times;
  for (auto _ : state) {
    const double cpu = process_cpu_seconds();
    double wall = 0;
    const int frames = play_clip(*video, wall);
    const double used = process_cpu_seconds() - cpu;
    if (frames != clip_frames) {
      state.SkipWithError(("the video control wrote " + std::to_string(frames) + " frames").c_str());
      break;
    }
    times.add(state, used, wall);
  }
  times.report(state);
  close_window(window);
  winapi_testing::use_manual_clock(false);
}

}  // namespace

BENCHMARK(video_into_bitmap)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ffmpeg_to_bgra)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ffmpeg_decode_only)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("CPU per frame of a 1080p H.264 clip (the aim is at most 1.2 to ffmpeg's decoding to BGRA)\n");
    times.print_ratio("into the frame bitmap / ffmpeg to BGRA", "video_into_bitmap/iterations:3/manual_time",
                      "ffmpeg_to_bgra/iterations:3/manual_time");
    times.print_ratio("into the frame bitmap / ffmpeg decoding only", "video_into_bitmap/iterations:3/manual_time",
                      "ffmpeg_decode_only/iterations:3/manual_time");
  });
}
