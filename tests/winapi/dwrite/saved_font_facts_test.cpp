// The system fonts' facts kept between runs, through a program that reads the system
// collection as programs do, under a fontconfig configuration of the test's own
// (FONTCONFIG_FILE) and a cache folder of its own (XDG_CACHE_HOME): a later run takes the facts
// from the file without loading the configuration; a font added to the folder, a changed
// configuration and a damaged file are each seen at the next run, which loads the
// configuration and gives what fontconfig gives.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/program_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path liberation = "/usr/share/fonts/truetype/liberation2";

struct probe_run {
  std::vector<std::string> families;
  std::map<std::string, std::string> found;
  std::string sans;
  int loads = -1;
};

class SavedFontFacts : public testing::Test {
 protected:
  SavedFontFacts()
      : config_file_("FONTCONFIG_FILE", (folder_.path() / "config" / "fonts.conf").string()),
        cache_home_("XDG_CACHE_HOME", (folder_.path() / "cache").string()) {
    fs::create_directory(folder_.path() / "fonts");
    fs::create_directory(folder_.path() / "config");
    add_font("LiberationSans-Regular.ttf");
    write_configuration(true);
  }

  void add_font(const char* file) { fs::copy_file(liberation / file, folder_.path() / "fonts" / file); }

  void write_configuration(bool metric_aliases) {
    std::ofstream(folder_.path() / "config" / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (folder_.path() / "fonts").string()
        << "</dir>\n  <cachedir>" << (folder_.path() / "fontconfig").string() << "</cachedir>\n"
        << (metric_aliases ? "  <include>/usr/share/fontconfig/conf.avail/30-metric-aliases.conf</include>\n" : "")
        << "</fontconfig>\n";
  }

  // Changes made a second before a run are no longer near enough to its reading to keep its
  // facts from being saved.
  static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }

  static probe_run run(const std::vector<std::string>& names = {"Arial"}) {
    winapi_test::program_run ran = winapi_test::run_program(VELKO_SYSTEM_FONTS_PROBE, names);
    EXPECT_EQ(ran.exit_code, 0);
    probe_run out;
    std::istringstream lines(ran.output);
    for (std::string line; std::getline(lines, line);) {
      std::string rest = line.substr(line.find(' ') + 1);
      if (line.rfind("family ", 0) == 0) out.families.push_back(rest);
      if (line.rfind("name ", 0) == 0)
        for (const std::string& name : names)
          if (rest.rfind(name + " ", 0) == 0) out.found[name] = rest.substr(name.size() + 1);
      if (line.rfind("sans ", 0) == 0) out.sans = rest;
      if (line.rfind("loads ", 0) == 0) out.loads = std::stoi(rest);
    }
    return out;
  }

  // Runs until one takes the facts from the file: a run just after a change does not save
  // them, nor one in which fontconfig writes its own cache.
  static void run_until_saved() {
    run();
    settle();
    run();
    EXPECT_EQ(run().loads, 0);
  }

  fs::path facts_file() const {
    fs::path found;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "cache" / "velko")) found = entry.path();
    return found;
  }

  winapi_test::temp_folder folder_;
  winapi_test::environment_guard config_file_, cache_home_;
};

TEST_F(SavedFontFacts, LaterRunsTakeThemWithoutLoadingTheConfiguration) {
  probe_run first = run();
  EXPECT_EQ(first.families, std::vector<std::string>{"Liberation Sans"});
  EXPECT_EQ(first.found["Arial"], "Liberation Sans");
  EXPECT_EQ(first.sans, "Liberation Sans");
  EXPECT_EQ(first.loads, 1);
  run_until_saved();
  probe_run later = run();
  EXPECT_EQ(later.families, first.families);
  EXPECT_EQ(later.found, first.found);
  EXPECT_EQ(later.sans, first.sans);
  EXPECT_EQ(later.loads, 0);
  // A name no run asked before loads the configuration once; its answer is kept too.
  EXPECT_EQ(run({"Arial", "Times New Roman", "Segoe UI"}).loads, 1);
  probe_run answered = run({"Arial", "Times New Roman", "Segoe UI"});
  EXPECT_EQ(answered.loads, 0);
  EXPECT_EQ(answered.found["Times New Roman"], "-");
  EXPECT_EQ(answered.found["Segoe UI"], "-");
}

TEST_F(SavedFontFacts, AnAddedFontOrAChangedConfigurationIsSeenAtTheNextRun) {
  run_until_saved();
  add_font("LiberationSerif-Regular.ttf");
  probe_run added = run({"Arial", "Times New Roman"});
  EXPECT_EQ(added.families, (std::vector<std::string>{"Liberation Sans", "Liberation Serif"}));
  EXPECT_EQ(added.found["Times New Roman"], "Liberation Serif");
  EXPECT_EQ(added.loads, 1);
  run_until_saved();
  write_configuration(false);
  probe_run without_aliases = run({"Arial", "Times New Roman"});
  EXPECT_EQ(without_aliases.found["Arial"], "-");
  EXPECT_EQ(without_aliases.found["Times New Roman"], "-");
  EXPECT_EQ(without_aliases.loads, 1);
}

TEST_F(SavedFontFacts, ADamagedFileIsNotTrusted) {
  run_until_saved();
  const fs::path file = facts_file();
  std::vector<uint8_t> sound = winapi_test::read_whole_file(file);
  ASSERT_GT(sound.size(), 64u);
  std::vector<uint8_t> flipped = sound, longer = sound;
  flipped[sound.size() / 2] ^= 0x20;
  longer.push_back(0);
  // Fields that do not add up, under a checksum that does (the file's fields follow a magic
  // number, a version and the CRC-32 of the rest).
  auto resealed = [](std::vector<uint8_t> bytes) {
    uint32_t crc = uint32_t(crc32(0, bytes.data() + 12, uInt(bytes.size() - 12)));
    for (int i = 0; i < 4; ++i) bytes[8 + i] = uint8_t(crc >> (8 * i));
    return bytes;
  };
  std::vector<uint8_t> huge_count = sound;
  for (int i = 12; i < 16; ++i) huge_count[i] = 0xFF;
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"cut short", std::vector<uint8_t>(sound.begin(), sound.begin() + sound.size() / 2)},
               {"cut by a byte", std::vector<uint8_t>(sound.begin(), sound.end() - 1)},
               {"a byte changed", flipped},
               {"a byte added", longer},
               {"resealed cut short", resealed(std::vector<uint8_t>(sound.begin(), sound.begin() + sound.size() / 2))},
               {"resealed with a byte added", resealed(longer)},
               {"resealed with a length past the end", resealed(huge_count)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    winapi_test::write_whole_file(file, c.bytes);
    probe_run damaged = run();
    EXPECT_EQ(damaged.families, std::vector<std::string>{"Liberation Sans"});
    EXPECT_EQ(damaged.found["Arial"], "Liberation Sans");
    EXPECT_EQ(damaged.loads, 1);
  }
  // A link to sound facts is not taken either: the file must be the user's own.
  fs::path elsewhere = folder_.path() / "elsewhere.cache";
  winapi_test::write_whole_file(elsewhere, sound);
  fs::remove(file);
  fs::create_symlink(elsewhere, file);
  EXPECT_EQ(run().loads, 1);
  // Each of those runs saved sound facts again.
  EXPECT_EQ(run().loads, 0);
}

}  // namespace
