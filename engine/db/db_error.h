// The database's error codes, its exception, and the sink that every part of the engine reports
// through: a report goes to the database's callback, a raise reports and then throws.
#pragma once

#include <exception>
#include <string>

namespace db {

enum dbErrorCode {
  db_not_open = 1,
  db_open_failed = 2,
  db_file_error = 3,
  db_bad_data = 4,
  db_full = 5,
};

class dbException : public std::exception {
 public:
  dbException(int code, std::string message) : code_(code), message_(std::move(message)) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string message_;
};

class dbErrorSink {
 public:
  virtual ~dbErrorSink() = default;
  virtual void report(int code, const char* message) = 0;
  [[noreturn]] void raise(int code, const char* message) {
    report(code, message);
    throw dbException(code, message);
  }
};

}  // namespace db
