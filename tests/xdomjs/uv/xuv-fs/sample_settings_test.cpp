// The sample's settings file, read and saved through the file system's functions: private to
// the user however it was found, and never half written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../sys_page.h"
#include "support/source_tree.h"

namespace {

int permissions(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 ? int(s.st_mode & 0777) : -1;
}

TEST(SysFsSampleSettings, SavedPrivatelyAndReadBack) {
  sys_test::fs_page fs;
  fs.page.view->folders["file:///app/"] = test_source_path("../demo/sample") + "/";
  fs.eval("globalThis.settings = undefined; import('./settings-file.js').then(m => settings = m, e => settings = String(e))");
  ASSERT_TRUE(fs.pump_until("settings !== undefined"));
  ASSERT_EQ(fs.eval("typeof settings.saveSettings"), "function") << fs.eval("settings");

  // A save into folders that are not there yet makes each of them the user's alone.
  std::string folder = fs.dir + "/config/velko-sample", file = folder + "/settings.json";
  EXPECT_EQ(fs.eval("settings.readSettings(dir + '/config/velko-sample/settings.json')"), "undefined");
  fs.eval("settings.saveSettings(dir + '/config/velko-sample/settings.json', { user: 'j\u00f6rg', password: 's\u00e9cret' })");
  EXPECT_EQ(permissions(file), 0600);
  EXPECT_EQ(permissions(folder), 0700);
  EXPECT_EQ(permissions(fs.dir + "/config"), 0700);
  EXPECT_EQ(fs.eval("JSON.stringify(settings.readSettings(dir + '/config/velko-sample/settings.json'))"),
            "{\"user\":\"j\u00f6rg\",\"password\":\"s\u00e9cret\"}");

  // A save left by a crash, readable by all: the next save does not reuse its mode.
  std::ofstream(file + ".tmp") << "{\"half";
  chmod((file + ".tmp").c_str(), 0644);
  fs.eval("settings.saveSettings(dir + '/config/velko-sample/settings.json', { port: 8443 })");
  EXPECT_EQ(permissions(file), 0600);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  // A file found readable by others is made private before it is read.
  chmod(file.c_str(), 0644);
  EXPECT_EQ(fs.eval("settings.readSettings(dir + '/config/velko-sample/settings.json').port"), "8443");
  EXPECT_EQ(permissions(file), 0600);

  // A save that cannot take the file's place leaves nothing beside it.
  std::filesystem::create_directories(fs.dir + "/taken/settings.json/inside");
  EXPECT_EQ(fs.eval("try { settings.saveSettings(dir + '/taken/settings.json', {}) } catch (e) { e.errno }"), "-4068");
  EXPECT_FALSE(std::filesystem::exists(fs.dir + "/taken/settings.json.tmp"));
}

}  // namespace
