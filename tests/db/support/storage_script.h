// A standalone script context with the "@storage" module's namespace as the global "storage"
// and a fresh database path as the global "path", with script file access switched on.
#pragma once

#include <string>

#include "tool/resource.h"
#include "xdomjs/runtime/bootstrap_context.h"

namespace db_test {

class storage_script {
 public:
  explicit storage_script(std::string path);
  ~storage_script();
  storage_script(const storage_script&) = delete;
  storage_script& operator=(const storage_script&) = delete;

  // The script's completion value as text; "throws <name>: <message>" when it throws.
  std::string eval(const std::string& text);
  // Ends the context (closing what it left open) and starts a new one.
  void restart();
  // Runs the engine's collector, cycles included.
  void collect();
  JSContext* engine_context() const { return context_->engine_context(); }

 private:
  void start();
  void stop();
  std::string path_;
  tool::handle<qjs::bootstrap_context> context_;
};

// A database path in the temporary folder, unique to the process and name; removed first.
std::string fresh_database_path(const char* name);

}  // namespace db_test
