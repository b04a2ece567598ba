// The patched engine still passes QuickJS's own tests, and each of our patches passes its own
// script: every script runs in the test host, a process of its own, and must exit 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/source_tree.h"

namespace {

struct engine_script {
  std::string path;
  bool bignum;
};

void PrintTo(const engine_script& script, std::ostream* out) { *out << script.path; }

struct host_run {
  int status = -1;
  std::string output;
};

host_run run_in_host(const engine_script& script) {
  std::string command = std::string("cd '") + VELKO_QUICKJS_DIR + "' && '" + VELKO_QUICKJS_TEST_HOST + "'" +
                        (script.bignum ? " --bignum" : "") + " '" + script.path + "' 2>&1";
  host_run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), n);
  run.status = pclose(pipe);
  return run;
}

std::vector<engine_script> engine_scripts() {
  std::vector<engine_script> scripts = {
      {"tests/test_closure.js", false},  {"tests/test_language.js", false},
      {"tests/test_builtin.js", false},  {"tests/test_loop.js", false},
      {"tests/test_bignum.js", true},    {"tests/test_op_overloading.js", true},
      {"tests/test_bjson.js", true},
  };
  std::vector<std::filesystem::path> patch_scripts;
  for (const auto& entry : std::filesystem::directory_iterator(test_source_path("xdomjs/quickjs/patches")))
    if (entry.path().extension() == ".js") patch_scripts.push_back(entry.path());
  std::sort(patch_scripts.begin(), patch_scripts.end());
  // A script whose name ends in "_bignum" runs with the operator and big-number intrinsics.
  for (const auto& path : patch_scripts) scripts.push_back({path.string(), path.stem().string().ends_with("_bignum")});
  return scripts;
}

std::string script_test_name(const testing::TestParamInfo<engine_script>& info) {
  std::string name = std::filesystem::path(info.param.path).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class EngineScript : public testing::TestWithParam<engine_script> {};

TEST_P(EngineScript, RunsCleanInTheTestHost) {
  host_run run = run_in_host(GetParam());
  EXPECT_EQ(run.status, 0) << GetParam().path << ":\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(QuickJs, EngineScript, testing::ValuesIn(engine_scripts()), script_test_name);

}  // namespace
