// The object database against SQLite on the same records, at 10,000, 100,000 and 1,000,000
// records (an integer, a name and a line of text): written with an integer and a string index in
// transactions of 1,000, the file closed and opened again, a point lookup by the integer of every
// record in a shuffled order, and a range scan of a tenth of the integers. SQLite keeps the records in a table with an index on each key,
// with a rollback journal and synchronous=FULL, so that each of its commits is as durable as
// ours. Both sides answer a digest of what they read (the integers and the bytes of names and
// texts), which must agree; the file sizes are compared after the write. The same write and
// lookups run through "@storage" from a script, against our C-level figures.
//
// Our files are larger than SQLite's. A record repeats its field names and takes whole 32-byte
// quanta with its checksum; each id has an entry in both copies of the object index, which grow
// by half; and the old versions of the pages that the last transaction changed stay free in the
// file until later transactions reuse them (a commit never writes over the committed state),
// which counts less as the file grows. Leaves share keys with a neighbour before they split, so
// a string index of random keys stays near nine tenths full.
//
// Both sides read through the operating system's cache, which holds the file after the write:
// each read step runs twice, as it comes ("warm") and with the file dropped from the cache
// first ("cold", as after a restart: posix_fadvise's DONTNEED on the clean file).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "api/engine_options.h"
#include "db/storage.h"
#include "platform/windows/application.h"
#include "quickjs.h"
#include "ratio_reporter.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/module_loader.h"

namespace {

constexpr int per_transaction = 1000, script_records = 100000;
constexpr int sizes[] = {10000, 100000, 1000000};

int range_start(int records) { return records / 5 * 2; }
int range_length(int records) { return records / 10; }

// a bijection below 1,000,003 records, so that the names stay unique
std::string name_of(int n) { return "name-" + std::to_string(int64_t(n) * 7919 % 1000003); }
std::string text_of(int n) { return "the text of record " + std::to_string(n) + ", kept beside its keys"; }

const std::vector<int>& lookup_order(int records) {
  static std::vector<int> orders[std::size(sizes) + 1];
  std::vector<int>& order = orders[std::find(std::begin(sizes), std::end(sizes), records) - std::begin(sizes)];
  if (order.empty()) {
    order.resize(size_t(records));
    for (int i = 0; i < records; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(47));
  }
  return order;
}

struct digest {
  long long numbers = 0, bytes = 0, count = 0;
  void add(long long n, size_t name, size_t text) { numbers += n, bytes += static_cast<long long>(name + text), ++count; }
  bool operator==(const digest&) const = default;
};

digest expected(int from, int count) {
  digest d;
  for (int n = from; n < from + count; ++n) d.add(n, name_of(n).size(), text_of(n).size());
  return d;
}

std::string path_of(const char* side, int records) {
  return (std::filesystem::temp_directory_path() /
          ("velko-bench-" + std::to_string(getpid()) + "-" + side + "-" + std::to_string(records) + ".db"))
      .string();
}

long long file_size(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Ours, through the C-level interface: a record is a map {n, name, text}; the root holds both
// indexes.
namespace ours {

struct database {
  db::dbStore* db;
  uint32_t by_number, by_name;
};

void store_record(db::dbStore* db, uint32_t id, int n) {
  std::string name = name_of(n), text = text_of(n);
  db::dbStoreBuffer* b = db::dbs_begin_store(db, id, "Record");
  db::dbs_store_field(b, db::db_map, 3);
  db::dbs_store_value(b, db::db_string, "n", 1);
  db::dbs_store_value(b, db::db_int32, &n, 4);
  db::dbs_store_value(b, db::db_string, "name", 4);
  db::dbs_store_value(b, db::db_string, name.data(), uint32_t(name.size()));
  db::dbs_store_value(b, db::db_string, "text", 4);
  db::dbs_store_value(b, db::db_string, text.data(), uint32_t(text.size()));
  db::dbs_end_store(b);
}

void write(const std::string& path, int records) {
  std::remove(path.c_str());
  db::dbStore* db = db::dbs_open(path.c_str(), true);
  uint32_t by_number = db::dbs_create_index(db, db::db_int32, true), by_name = db::dbs_create_index(db, db::db_string, true);
  uint32_t root = db::dbs_allocate_id(db);
  db::dbStoreBuffer* b = db::dbs_begin_store(db, root, "Root");
  db::dbs_store_field(b, db::db_array, 2);
  db::dbs_store_value(b, db::db_index_ref, &by_number, 0);
  db::dbs_store_value(b, db::db_index_ref, &by_name, 0);
  db::dbs_end_store(b);
  db::dbs_set_root(db, root);
  for (int n = 0; n < records; ++n) {
    uint32_t id = db::dbs_allocate_id(db);
    store_record(db, id, n);
    std::string name = name_of(n);
    db::dbs_insert(db, by_number, &n, db::db_int32, 4, id, false);
    db::dbs_insert(db, by_name, name.data(), db::db_string, uint32_t(name.size()), id, false);
    if ((n + 1) % per_transaction == 0) db::dbs_commit(db);
  }
  db::dbs_close(db);
}

database open(const std::string& path) {
  database d{db::dbs_open(path.c_str(), false), 0, 0};
  db::dbLoadCursor* c = db::dbs_load(d.db, db::dbs_root(d.db));
  if (!c) return d;
  if (!db::dbs_next_field(c)) {
    db::dbs_release_load(c);
    return d;
  }
  db::dbs_next_value(c);
  d.by_number = c->value.number;
  db::dbs_next_value(c);
  d.by_name = c->value.number;
  db::dbs_release_load(c);
  return d;
}

void read_record(db::dbStore* db, uint32_t id, digest& d) {
  db::dbLoadCursor* c = db::dbs_load(db, id);
  if (!c) return;
  if (!db::dbs_next_field(c)) {
    db::dbs_release_load(c);
    return;
  }
  int n = 0;
  size_t name = 0, text = 0;
  for (uint32_t pair = 0, count = c->value.number; pair < count; ++pair) {
    db::dbs_next_value(c);
    std::string_view field(reinterpret_cast<const char*>(c->value.bytes), c->value.number);
    db::dbs_next_value(c);
    if (field == "n") n = int(c->value.number);
    else if (field == "name") name = c->value.number;
    else if (field == "text") text = c->value.number;
  }
  db::dbs_release_load(c);
  d.add(n, name, text);
}

digest lookups(const std::string& path, int records) {
  database d = open(path);
  digest out;
  for (int n : lookup_order(records)) {
    uint32_t* ids;
    if (db::dbs_find(d.db, d.by_number, db::db_int32, &n, 4, &ids) == 1) read_record(d.db, ids[0], out);
    db::dbs_free_results(ids);
  }
  db::dbs_close(d.db);
  return out;
}

digest range(const std::string& path, int records) {
  database d = open(path);
  digest out;
  int low = range_start(records), high = low + range_length(records) - 1;
  db::dbIndexCursor* c = db::dbs_open_cursor(d.db, d.by_number, db::db_int32, &low, 4, true, &high, 4, true, true);
  while (uint32_t id = db::dbs_cursor_next(c)) read_record(d.db, id, out);
  db::dbs_close_cursor(c);
  db::dbs_close(d.db);
  return out;
}

}  // namespace ours

namespace lite {

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

sqlite3* open(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  return db;
}

void write(const std::string& path, int records) {
  std::remove(path.c_str());
  sqlite3* db = open(path);
  exec(db, "CREATE TABLE records(id INTEGER PRIMARY KEY, n INTEGER, name TEXT, text TEXT);"
           "CREATE UNIQUE INDEX by_number ON records(n); CREATE UNIQUE INDEX by_name ON records(name);");
  sqlite3_stmt* insert;
  sqlite3_prepare_v2(db, "INSERT INTO records(n, name, text) VALUES (?, ?, ?)", -1, &insert, nullptr);
  for (int n = 0; n < records; ++n) {
    if (n % per_transaction == 0) exec(db, "BEGIN");
    std::string name = name_of(n), text = text_of(n);
    sqlite3_bind_int(insert, 1, n);
    sqlite3_bind_text(insert, 2, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    if ((n + 1) % per_transaction == 0) exec(db, "COMMIT");
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

void read_rows(sqlite3_stmt* query, digest& d) {
  while (sqlite3_step(query) == SQLITE_ROW)
    d.add(sqlite3_column_int(query, 0), size_t(sqlite3_column_bytes(query, 1)), size_t(sqlite3_column_bytes(query, 2)));
  sqlite3_reset(query);
}

digest lookups(const std::string& path, int records) {
  sqlite3* db = open(path);
  sqlite3_stmt* query;
  sqlite3_prepare_v2(db, "SELECT n, name, text FROM records WHERE n = ?", -1, &query, nullptr);
  digest out;
  for (int n : lookup_order(records)) {
    sqlite3_bind_int(query, 1, n);
    read_rows(query, out);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return out;
}

digest range(const std::string& path, int records) {
  sqlite3* db = open(path);
  sqlite3_stmt* query;
  sqlite3_prepare_v2(db, "SELECT n, name, text FROM records WHERE n BETWEEN ? AND ? ORDER BY n", -1, &query, nullptr);
  sqlite3_bind_int(query, 1, range_start(records));
  sqlite3_bind_int(query, 2, range_start(records) + range_length(records) - 1);
  digest out;
  read_rows(query, out);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return out;
}

}  // namespace lite

// The same records through "@storage" from a script: written, then looked up by the integer.
namespace script {

const char* const program = R"(
globalThis.write = path => {
  let s = storage.open(path);
  let byNumber = s.createIndex("integer"), byName = s.createIndex("string");
  s.root = {byNumber, byName};
  for (let n = 0; n < records; ++n) {
    let o = {n, name: nameOf(n), text: textOf(n)};
    byNumber.set(n, o);
    byName.set(o.name, o);
    if ((n + 1) % perTransaction == 0) s.commit();
  }
  s.close();
};
globalThis.lookups = (path, order) => {
  let s = storage.open(path, false), byNumber = s.root.byNumber, sum = 0, bytes = 0, count = 0;
  for (let i = 0; i < order.length; ++i) {
    let o = byNumber.get(order[i]);
    sum += o.n, bytes += o.name.length + o.text.length, ++count;
  }
  s.close();
  return [sum, bytes, count];
};
)";

class context {
 public:
  context() {
    engine_api::store_engine_option(engine_api::option::script_features,
                                    engine_api::get_engine_option(engine_api::option::script_features) | 1);
    mswin::application::instance();
    context_ = new qjs::bootstrap_context(nullptr);
    JSContext* ctx = ctx_ = context_->engine_context();
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "storage", qjs::import_module_sync(ctx, "@storage"));
    JS_SetPropertyStr(ctx, global, "records", JS_NewInt32(ctx, script_records));
    JS_SetPropertyStr(ctx, global, "perTransaction", JS_NewInt32(ctx, per_transaction));
    std::string names = "globalThis.nameOf = n => 'name-' + (n * 7919 % 1000003);"
                        "globalThis.textOf = n => 'the text of record ' + n + ', kept beside its keys';";
    JS_FreeValue(ctx, JS_Eval(ctx, names.c_str(), names.size(), "names.js", JS_EVAL_TYPE_GLOBAL));
    JS_FreeValue(ctx, JS_Eval(ctx, program, strlen(program), "storage.js", JS_EVAL_TYPE_GLOBAL));
    JSValue order = JS_NewArray(ctx);
    for (int i = 0; i < script_records; ++i)
      JS_SetPropertyUint32(ctx, order, uint32_t(i), JS_NewInt32(ctx, lookup_order(script_records)[size_t(i)]));
    JS_SetPropertyStr(ctx, global, "order", order);
    JS_FreeValue(ctx, global);
  }

  void write(const std::string& path, int) {
    std::remove(path.c_str());
    JS_FreeValue(ctx_, call("write", path, false));
  }
  digest lookups(const std::string& path, int) {
    JSValue result = call("lookups", path, true);
    digest d;
    int64_t v[3] = {};
    for (uint32_t i = 0; i < 3; ++i) {
      JSValue item = JS_GetPropertyUint32(ctx_, result, i);
      JS_ToInt64(ctx_, &v[i], item);
      JS_FreeValue(ctx_, item);
    }
    JS_FreeValue(ctx_, result);
    d.numbers = v[0], d.bytes = v[1], d.count = v[2];
    return d;
  }

 private:
  JSValue call(const char* name, const std::string& path, bool with_order) {
    JSValue global = JS_GetGlobalObject(ctx_);
    JSValue f = JS_GetPropertyStr(ctx_, global, name);
    JSValue args[2] = {JS_NewString(ctx_, path.c_str()), JS_GetPropertyStr(ctx_, global, "order")};
    JSValue result = JS_Call(ctx_, f, JS_UNDEFINED, with_order ? 2 : 1, args);
    if (JS_IsException(result)) JS_FreeValue(ctx_, JS_GetException(ctx_));
    for (JSValue& a : args) JS_FreeValue(ctx_, a);
    JS_FreeValue(ctx_, f);
    JS_FreeValue(ctx_, global);
    return result;
  }

  tool::handle<qjs::bootstrap_context> context_;
  JSContext* ctx_ = nullptr;
};

context& the_context() {
  static context c;
  return c;
}

}  // namespace script

// File sizes after the write, by side and size.
std::map<std::string, long long> sizes_written;

using write_function = void (*)(const std::string&, int);
using read_function = digest (*)(const std::string&, int);

template <write_function write>
void write_step(benchmark::State& state, const char* side, int records) {
  std::string path = path_of(side, records);
  for (auto _ : state) write(path, records);
  long long size = file_size(path);
  sizes_written[std::string(side) + std::to_string(records)] = size;
  state.counters["bytes"] = double(size);
}

// Drops the file's pages from the operating system's cache (they are clean: both sides flush).
void drop_cached(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// A read step on the side's file, written once before the first timing.
template <write_function write, read_function read>
void read_step(benchmark::State& state, const char* side, int records, digest want, bool cold) {
  std::string path = path_of(side, records);
  if (file_size(path) == 0) write(path, records);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      drop_cached(path);
      state.ResumeTiming();
    }
    if (!(read(path, records) == want)) {
      state.SkipWithError("the digest of what was read is wrong");
      return;
    }
  }
}

void script_write(const std::string& path, int records) { script::the_context().write(path, records); }
digest script_lookups(const std::string& path, int records) { return script::the_context().lookups(path, records); }

std::string step_name(const char* step, int records, const char* temperature = "") {
  return std::string(step) + "_" + std::to_string(records) + temperature;
}

void timed(const std::string& name, std::function<void(benchmark::State&)> step) {
  benchmark::RegisterBenchmark(name.c_str(), [step](benchmark::State& s) { step(s); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
}

// The write, lookups and range scan of one size, ours beside SQLite's, cold and warm.
template <write_function our_write, read_function our_lookups, read_function our_range>
void register_size(int n) {
  timed(step_name("ours_write", n), [n](benchmark::State& s) { write_step<our_write>(s, "ours", n); });
  timed(step_name("sqlite_write", n), [n](benchmark::State& s) { write_step<lite::write>(s, "sqlite", n); });
  for (bool cold : {true, false}) {
    const char* t = cold ? "_cold" : "_warm";
    timed(step_name("ours_lookups", n, t), [n, cold](benchmark::State& s) {
      read_step<our_write, our_lookups>(s, "ours", n, expected(0, n), cold);
    });
    timed(step_name("sqlite_lookups", n, t), [n, cold](benchmark::State& s) {
      read_step<lite::write, lite::lookups>(s, "sqlite", n, expected(0, n), cold);
    });
    timed(step_name("ours_range", n, t), [n, cold](benchmark::State& s) {
      read_step<our_write, our_range>(s, "ours", n, expected(range_start(n), range_length(n)), cold);
    });
    timed(step_name("sqlite_range", n, t), [n, cold](benchmark::State& s) {
      read_step<lite::write, lite::range>(s, "sqlite", n, expected(range_start(n), range_length(n)), cold);
    });
  }
}

// VELKO_DB_SIZES limits the sizes run (for example "10000,100000"); all three when unset.
std::vector<int> sizes_asked() {
  std::vector<int> out;
  const char* asked = getenv("VELKO_DB_SIZES");
  for (int n : sizes)
    if (!asked || std::string(",") .append(asked).append(",").find("," + std::to_string(n) + ",") != std::string::npos)
      out.push_back(n);
  return out;
}

void register_all() {
  for (int n : sizes_asked()) register_size<ours::write, ours::lookups, ours::range>(n);
  const int n = script_records;
  timed(step_name("script_write", n), [](benchmark::State& s) { write_step<script_write>(s, "script", n); });
  timed(step_name("script_lookups", n, "_cold"), [](benchmark::State& s) {
    read_step<script_write, script_lookups>(s, "script", n, expected(0, n), true);
  });
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  int result = run_with_ratios(argc, argv, [](cpu_times& t) {
    // each step runs once a round, timed on the clock: commits wait for the device
    auto ratio = [&](const std::string& label, const std::string& ours, const std::string& peer) {
      t.print_ratio(label.c_str(), ours + "/iterations:1/real_time", peer + "/iterations:1/real_time");
    };
    for (int n : sizes_asked()) {
      std::string of = " " + std::to_string(n) + ", to SQLite";
      ratio("write" + of, step_name("ours_write", n), step_name("sqlite_write", n));
      for (const char* temperature : {"_cold", "_warm"}) {
        std::string both = temperature == std::string("_cold") ? " (both cold)" : " (both warm)";
        ratio("reopen, lookups" + of + both, step_name("ours_lookups", n, temperature), step_name("sqlite_lookups", n, temperature));
        ratio("reopen, range" + of + both, step_name("ours_range", n, temperature), step_name("sqlite_range", n, temperature));
      }
      long long ours = sizes_written["ours" + std::to_string(n)], peer = sizes_written["sqlite" + std::to_string(n)];
      if (peer)
        std::printf("%-48s %6.2fx  (%lld to %lld bytes, %.0f to %.0f a record)\n", ("file size" + of).c_str(),
                    double(ours) / double(peer), ours, peer, double(ours) / n, double(peer) / n);
    }
    const std::string n = std::to_string(script_records);
    ratio("write through @storage, to the C-level interface", "script_write_" + n, "ours_write_" + n);
    ratio("lookups through @storage, to the C-level interface", "script_lookups_" + n + "_cold", "ours_lookups_" + n + "_cold");
  });
  for (int n : sizes)
    for (const char* side : {"ours", "sqlite", "script"}) std::remove(path_of(side, n).c_str());
  return result;
}
