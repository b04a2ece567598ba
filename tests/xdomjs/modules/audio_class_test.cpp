// The Audio class in a page of a frame window, SDL's disk driver catching what reaches the
// device: loads from files and the application's archive (a remote page's "file:" load refused
// as its requests are), playback to the end with the device's samples as sox decodes the same
// file, progress, volume, pause, resume and stop, a player nobody holds, and the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/build_tree.h"
#include "support/temp_folder.h"
#include "tool/codecs/cabinet.h"
#include "winapi/audio/disk_capture.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// SDL picks its audio driver once a process: the disk driver from the start (writing nowhere
// until a test names its file), so that this program's other sounds, played before these
// tests in the same process, leave it to them.
const bool audio_tests_disk_driver = setenv("SDL_AUDIODRIVER", "disk", 0) == 0 && setenv("SDL_DISKAUDIOFILE", "/dev/null", 0) == 0;

// What sox makes of the file: interleaved floats.
std::vector<float> sox_decoding(const std::string& path) {
  std::vector<float> out;
  FILE* p = popen(("sox '" + path + "' -t f32 - 2>/dev/null").c_str(), "r");
  if (!p) return out;
  float block[4096];
  for (size_t n; (n = fread(block, sizeof(float), std::size(block), p)) > 0;) out.insert(out.end(), block, block + n);
  pclose(p);
  return out;
}

size_t first_sounding(const std::vector<float>& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == 0) ++i;
  return i;
}

// The device's samples line up with the expected ones from the first sounding sample on, scaled
// by the gain; the first differing sample's index, or -1 when all agree.
long first_difference(const std::vector<float>& device, const std::vector<float>& expected, float gain) {
  const size_t lead = first_sounding(expected), at = first_sounding(device);
  if (at < lead || at - lead + expected.size() > device.size()) return 0;
  for (size_t i = 0; i < expected.size(); ++i)
    if (device[at - lead + i] != expected[i] * gain) return static_cast<long>(i);
  return -1;
}

// For decoders that differ in their delay and rounding: the least relative error of a stretch
// of the device's samples against the expected ones over lags of up to 1,500 frames either way
// from where both start sounding.
double aligned_error(const std::vector<float>& device, const std::vector<float>& expected, int channels) {
  const long ch = channels;
  const long e0 = static_cast<long>(first_sounding(expected)) / ch * ch, d0 = static_cast<long>(first_sounding(device)) / ch * ch;
  // past the first 2,048 frames, where the decoders' starts differ, the next 2,048
  const long skip = 2048 * ch, length = 2048 * ch;
  if (e0 + skip + length > static_cast<long>(expected.size())) return 1e9;
  double best = 1e9;
  for (long lag = -1500; lag <= 1500; ++lag) {
    double diff = 0, power = 0;
    for (long k = 0; k < length; ++k) {
      const long j = d0 + skip + k + lag * ch;
      const double d = j >= 0 && j < static_cast<long>(device.size()) ? device[static_cast<size_t>(j)] : 0.0;
      const double e = expected[static_cast<size_t>(e0 + skip + k)];
      diff += (d - e) * (d - e);
      power += e * e;
    }
    best = std::min(best, std::sqrt(diff / power));
  }
  return best;
}

class AudioClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    open_page("<html><body></body></html>");
    eval("var result, done = false, a;"
         "function run(p) { done = false; p.then(v => { result = v; done = true }, e => { result = e; done = true }) }");
    std::system(("cd '" + sound_fixture_path("") + "' && rm -f '" + archive_path() + "' && zip -q '" + archive_path() +
                 "' tone.wav")
                    .c_str());
    std::ifstream in(archive_path(), std::ios::binary);
    std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tool::handle<tool::cabinet> app(new tool::cabinet());
    app->open_from_memory(tool::array<uint8_t>(tool::bytes(reinterpret_cast<const uint8_t*>(zip.data()), zip.size())), nullptr);
    w->add_mount("this://app/", app);
  }
  void TearDown() override {
    eval("if (a) a.stop()");
    ScriptWindowFixture::TearDown();
  }
  std::string archive_path() const { return (folder_.path() / "app.zip").string(); }
  static std::string file_url(const std::string& name) { return "file://" + sound_fixture_path(name); }

  // Lets the view's posted work and the script's jobs run, on the manual clock (an evaluation
  // puts the idle pass off again).
  void step() {
    winapi_testing::advance_clock(20);
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Runs the script's promise to its end (its value kept in result) and answers String(result).
  std::string settled(const std::string& promise) {
    eval(("run(" + promise + ")").c_str());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (eval("String(done)") != "true" && std::chrono::steady_clock::now() < end) step();
    return eval("String(done)") == "true" ? eval("String(result)") : "pending";
  }
  // Loads the file into a and plays it to the end, then stops the device.
  std::string played(const std::string& name) {
    std::string answer = settled("Audio.load('" + file_url(name) + "').then(x => (a = x, a.play()))");
    eval("a.stop()");
    return answer;
  }

  winapi_test::environment_guard fast_{"SDL_DISKAUDIODELAY", "0"};
  winapi_test::disk_capture capture_;
  winapi_test::temp_folder folder_;
};

TEST_F(AudioClass, ClassShape) {
  expect_cases({
      {"new Audio() === undefined", "true"},
      {"Audio.length", "2"},
      {"Audio.load.length", "1"},
      {"JSON.stringify(Object.getOwnPropertyDescriptor(globalThis, 'Audio'), ['writable', 'enumerable', 'configurable'])",
       "{\"writable\":false,\"enumerable\":false,\"configurable\":true}"},
      {"JSON.stringify(Object.getOwnPropertyDescriptor(Audio, 'prototype'), ['writable', 'enumerable', 'configurable'])",
       "{\"writable\":false,\"enumerable\":false,\"configurable\":false}"},
      {"Audio.prototype.constructor === Audio", "true"},
      {"Object.prototype.toString.call(Audio.prototype)", "[object Audio]"},
      {"Audio.prototype.play.length + ',' + Audio.prototype.stop.length", "1,0"},
      {"Object.getOwnPropertyDescriptor(Audio.prototype, 'volume').enumerable", "true"},
      {"Audio.prototype.pause.call({})", "TypeError: Audio object expected"},
  });
}

TEST(AudioClassStandalone, StandaloneScriptsHaveNone) {
  tool::handle<qjs::bootstrap_context> standalone(new qjs::bootstrap_context(nullptr));
  JSValue kind = standalone->eval_script(tool::chars("typeof Audio"), "test.js");
  EXPECT_EQ(std::string(qjs::js_to_string(standalone->engine_context(), kind).c_str()), "undefined");
  JS_FreeValue(standalone->engine_context(), kind);
  standalone->release_script_state();
}

// A remote page learns nothing of local files: its load is refused as its requests are.
TEST_F(AudioClass, LoadsFilesAndTheArchive) {
  struct row {
    const char* name;
    std::string url;
    bool remote;
    const char* expected;
  } rows[] = {
      {"a file", file_url("tone.wav"), false, "[object Audio]"},
      {"a missing file", file_url("none.wav"), false, "404"},
      {"the archive", "this://app/tone.wav", false, "[object Audio]"},
      {"missing from the archive", "this://app/none.wav", false, "404"},
      {"a file from a remote page", file_url("tone.wav"), true, "403"},
  };
  for (const row& r : rows) {
    w->get_document()->remote_origin = r.remote;
    EXPECT_EQ(settled("Audio.load('" + r.url + "')"), r.expected) << r.name;
  }
  w->get_document()->remote_origin = false;
}

TEST_F(AudioClass, PlaysToTheEndAsSoxDecodes) {
  struct row {
    const char* name;
    int channels;
    double tolerance;  // 0: exact
  } rows[] = {
      {"tone.wav", 2, 0}, {"tone.flac", 1, 0}, {"low.wav", 1, 0}, {"tone.mp3", 2, 1e-4}, {"bell.oga", 2, 1e-3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    winapi_test::disk_capture capture;
    eval("a = undefined");
    ASSERT_EQ(settled("Audio.load('" + file_url(r.name) + "').then(x => (a = x, x.progress))"), "undefined");
    ASSERT_EQ(settled("a.play()"), "[object Audio]");
    EXPECT_EQ(eval("result !== a && result.progress >= 1 && result.progress < 1.5"), "true") << eval("a.progress");
    eval("a.stop()");
    const std::vector<float> expected = sox_decoding(sound_fixture_path(r.name));
    ASSERT_FALSE(expected.empty());
    if (r.tolerance == 0)
      EXPECT_EQ(first_difference(capture.floats(), expected, 1.0f), -1);
    else
      EXPECT_LT(aligned_error(capture.floats(), expected, r.channels), r.tolerance);
  }
}

TEST_F(AudioClass, VolumeIdlePlayingAndDefault) {
  const std::vector<float> expected = sox_decoding(sound_fixture_path("low.wav"));
  expect_cases({{"a = undefined", "undefined"}});
  ASSERT_EQ(settled("Audio.load('" + file_url("low.wav") + "').then(x => a = x)"), "[object Audio]");
  expect_cases({{"a.volume = 0.5, a.volume", "0"}, {"a.volume = 'x'", "TypeError: number expected"}});
  expect_cases({{"a.volume = 0.5", "0.5"}});
  {
    winapi_test::disk_capture capture;
    // The first play's promise, settled by the second play, must not answer for the second.
    eval("a.play()");
    EXPECT_EQ(eval("a.volume"), "0.5");
    ASSERT_EQ(settled("a.play()"), "[object Audio]");  // a second play starts again
    eval("a.stop()");
    EXPECT_EQ(first_difference(capture.floats(), expected, 0.5f), -1);
  }
  {
    winapi_test::disk_capture capture;
    eval("a.volume = -1");
    EXPECT_EQ(eval("a.volume"), "0");
    ASSERT_EQ(settled("a.play()"), "[object Audio]");
    EXPECT_EQ(eval("a.volume = -1, a.volume"), "1");  // -1 leaves the gain in force
    eval("a.stop()");
    EXPECT_EQ(first_difference(capture.floats(), expected, 1.0f), -1);
  }
}

// Paused, the device plays silence and the sound keeps its place; resumed, it plays on at the
// volume set meanwhile. Stop settles the pending play at once; pause and resume change nothing
// where they do not apply.
TEST_F(AudioClass, PauseResumeAndStop) {
  const std::vector<float> expected = sox_decoding(sound_fixture_path("tone.wav"));
  ASSERT_EQ(settled("Audio.load('" + file_url("tone.wav") + "').then(x => a = x)"), "[object Audio]");
  expect_cases({{"a.pause() && a.resume() && a.stop()", "true"}, {"a.volume", "0"}});
  {
    winapi_test::disk_capture capture;
    eval("run(a.play()); a.pause()");
    const std::string held = eval("a.progress");
    for (int i = 0; i < 20; ++i) step();
    expect_cases({{"String(a.progress)", held.c_str()}, {"String(done)", "false"}, {"a.volume = 0.25, a.volume", "0.25"}});
    eval("a.resume(); a.resume()");
    // The jobs the resumes queued run; a promise of its own, for the play's may settle meanwhile
    // and would answer for a shared one on a loaded machine.
    eval("var ran = false; Promise.resolve().then(() => ran = true)");
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         eval("String(ran)") != "true" && std::chrono::steady_clock::now() < until;)
      step();
    ASSERT_EQ(eval("String(ran)"), "true");
    // Waits for the play to settle: result still holds the load's answer until then.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (eval("String(done)") != "true" && std::chrono::steady_clock::now() < end) step();
    ASSERT_EQ(eval("String(result)"), "[object Audio]");
    eval("a.stop()");
    // The sounding samples: the expected ones at gain 1 up to the pause, then at 0.25.
    std::vector<float> sounding, wanted;
    for (float f : capture.floats())
      if (f != 0) sounding.push_back(f);
    for (float f : expected)
      if (f != 0) wanted.push_back(f);
    ASSERT_EQ(sounding.size(), wanted.size());
    size_t k = 0;
    while (k < wanted.size() && sounding[k] == wanted[k]) ++k;
    for (size_t i = k; i < wanted.size(); ++i) ASSERT_EQ(sounding[i], wanted[i] * 0.25f) << "sample " << i << " of " << k;
    expect_cases({{"a.volume", "0"}, {"a.pause(), a.volume", "0"}});
    EXPECT_EQ(settled("(p => (a.stop(), p))(a.play())"), "[object Audio]");
  }
}

// A second play stops the first (settling its promise) and starts from the beginning; so does a
// play after the end, with the progress counted again.
TEST_F(AudioClass, PlayingAgain) {
  const std::vector<float> expected = sox_decoding(sound_fixture_path("tone.wav"));
  ASSERT_EQ(settled("Audio.load('" + file_url("tone.wav") + "').then(x => a = x)"), "[object Audio]");
  for (const char* when : {"while playing", "after the end"}) {
    SCOPED_TRACE(when);
    winapi_test::disk_capture capture;
    eval("var first = 'pending'; a.play().then(() => first = 'settled')");
    if (std::string(when) == "after the end") ASSERT_EQ(settled("a.play()"), "[object Audio]");
    ASSERT_EQ(settled("a.play()"), "[object Audio]");
    expect_cases({{"first", "settled"}, {"a.progress >= 1 && a.progress < 1.2", "true"}});
    eval("a.stop()");
    EXPECT_EQ(first_difference(capture.floats(), expected, 1.0f), -1);
  }
}

// The end of a playback, still queued for the page when the next play starts, settles nothing
// of the next one.
TEST_F(AudioClass, AnEndStillQueuedSettlesNothingOfTheNextPlay) {
  ASSERT_EQ(settled("Audio.load('" + file_url("tone.wav") + "').then(x => a = x)"), "[object Audio]");
  // The fast device plays the whole sound while nothing runs the page's posted work.
  eval("var second = 'pending'; a.play()");
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (eval("a.progress >= 1") != "true" && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  winapi_test::environment_guard paced("SDL_DISKAUDIODELAY", "100");
  eval("a.play().then(() => second = 'settled')");
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(eval("second"), "pending");
  EXPECT_EQ(eval("a.progress < 1"), "true");
}

// The device runs at the sound's pace here, so that the collections come while it plays.
TEST_F(AudioClass, APlayerNobodyHoldsPlaysToTheEnd) {
  const std::vector<float> expected = sox_decoding(sound_fixture_path("tone.wav"));
  winapi_test::environment_guard paced("SDL_DISKAUDIODELAY", "20");
  winapi_test::disk_capture capture;
  eval(("run(Audio.load('" + file_url("tone.wav") + "').then(x => x.play()))").c_str());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (eval("String(done)") != "true" && std::chrono::steady_clock::now() < end) {
    JS_RunGC(JS_GetRuntime(qjs::context_of(w->get_document())->engine_context()));
    step();
  }
  ASSERT_EQ(eval("String(result)"), "[object Audio]");
  eval("result.stop(); result = undefined");
  EXPECT_EQ(first_difference(capture.floats(), expected, 1.0f), -1);
}

// Which of the libraries the process has mapped, in a fresh process: loading a sound maps
// neither the decoder nor SDL, playing it both.
std::string mapped_sound_libraries() {
  std::ifstream maps("/proc/self/maps");
  std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return std::string(all.find("libsndfile") != std::string::npos ? "decoder" : "-") + " " +
         (all.find("libSDL2") != std::string::npos ? "SDL" : "-");
}

TEST_F(AudioClass, OnlyPlayingLoadsTheLibraries) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string before = mapped_sound_libraries();
        const bool loaded = settled("Audio.load('" + file_url("tone.wav") + "').then(x => a = x)") == "[object Audio]";
        const std::string after_load = mapped_sound_libraries();
        const bool played = settled("a.play()") == "[object Audio]";
        std::fprintf(stderr, "%s, %s, %s", (before + " / " + after_load).c_str(), loaded && played ? "played" : "not played",
                     mapped_sound_libraries().c_str());
        std::fflush(stderr);
        std::_Exit(0);  // the page is still open: no teardown
      },
      testing::ExitedWithCode(0), "- - / - -, played, decoder SDL");
}

// Bytes that are no sound give -1, a device that cannot open -2; a device lost while playing
// ends the playback.
TEST_F(AudioClass, Failures) {
  struct row {
    const char* name;
    const char* file;
    std::string device;
    const char* expected;
  } rows[] = {
      {"bytes of text", "noise.wav", "", "-1"},
      {"a cut header", "cut.wav", "", "-1"},
      {"no device", "tone.wav", folder_.path().string() + "/missing/played.raw", "-2"},
      {"a lost device", "tone.wav", "/dev/full", "[object Audio]"},
  };
  for (const row& r : rows) {
    winapi_test::disk_capture capture;
    winapi_test::environment_guard device("SDL_DISKAUDIOFILE", r.device.empty() ? capture.file() : r.device);
    EXPECT_EQ(played(r.file), r.expected) << r.name;
    EXPECT_EQ(eval("a.volume"), "0") << r.name << ": the player is idle";
  }
}

}  // namespace
