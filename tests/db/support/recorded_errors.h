// An error sink for the database tests: every report is kept as "code: message".
#pragma once

#include <string>
#include <vector>

#include "db/db_error.h"

namespace db_test {

struct recorded_errors : db::dbErrorSink {
  std::vector<std::string> reports;
  void report(int code, const char* message) override { reports.push_back(std::to_string(code) + ": " + message); }
  std::string last() const { return reports.empty() ? "" : reports.back(); }
};

}  // namespace db_test
