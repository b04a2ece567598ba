/*
 * Runs a process that commits numbered transactions until it is killed, then checks the file it
 * left. One worker uses the C-level calls, the other a script; both add ten keys per transaction
 * to two indexes and send the transaction number through a pipe after its commit. run_and_kill
 * returns the last number received, and the checks return the number found in the file. Since a
 * kill can fall between commit and report, the file may be ahead of the last report. Both sides
 * rely on transaction t leaving (t + 1) * 10 entries in each index.
 */
#include "db/support/kill_worker.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "db/storage.h"
#include "db/support/storage_script.h"
#include "db/support/tree_check.h"

namespace db_test {

namespace {

struct kill_root {
  // -1 stands for no transaction yet: the next is then 0 and the expected entry count (t + 1) * 10
  // is 0.
  int32_t t = -1;
  uint32_t numbers = 0, names = 0;
};

kill_root read_root(db::dbStore* db) {
  kill_root root;
  uint32_t id = db::dbs_root(db);
  db::dbLoadCursor* c = id ? db::dbs_load(db, id) : nullptr;
  if (!c) return root;
  if (db::dbs_next_field(c)) {
    // Values are read by position, so the order must match the one run_kill_worker stores: t,
    // numbers, names. A missing root leaves the defaults.
    if (db::dbs_next_value(c)) root.t = int32_t(c->value.number);
    if (db::dbs_next_value(c)) root.numbers = c->value.number;
    if (db::dbs_next_value(c)) root.names = c->value.number;
  }
  db::dbs_release_load(c);
  return root;
}

std::string name_of(int32_t key) { return "key " + std::to_string(key); }

void silent(int, const char*) {}

// The keys a check looks up among n: those of the last transaction and a sample of the others,
// so that a check stays cheap on the large files of a soak.
template <class Look>
void sample_keys(int32_t n, Look look) {
  // For 1000 keys the step is 25, which gives 40 lookups. Below 40 keys n / 40 is 0, and the max
  // keeps the loop moving.
  for (int32_t key = 0; key < n; key += std::max(1, n / 40))
    if (!look(key)) return;
  // The last ten keys are those of the newest transaction, where a partly applied commit would
  // show.
  for (int32_t key = std::max(0, n - 10); key < n; ++key)
    if (!look(key)) return;
}

// The workload of the C-level worker, as "@storage" sees it. The root's members are (t, the two
// indexes), and its garbage member is the last transaction's object, left for the collector.
const char* const script_workload = R"(
const s = storage.open(path);
let root = s.root;
if (!root) {
  root = {t: -1, numbers: s.createIndex("integer", true), names: s.createIndex("string", false)};
  s.root = root;
}
for (let t = root.t + 1; ; ++t) {
  for (let key = t * 10; key < t * 10 + 10; ++key) {
    const item = {key, name: "key " + key};
    root.numbers.set(key, item);
    root.names.set(item.name, item);
  }
  root.garbage = {t};
  root.t = t;
  if (!s.commit()) break;
  report(t);
}
)";

// Evaluates to the last transaction number, -1 without a root, or a text naming the problem. The
// caller puts the declaration of readWrite in front of it.
const char* const script_check = R"((() => {
  const s = storage.open(path, readWrite);
  const root = s.root;
  if (!root) return s.close() ? -1 : "close failed";
  const t = root.t, n = (t + 1) * 10;
  let problem = "";
  if (root.numbers.length !== n || root.names.length !== n)
    problem = root.numbers.length + " and " + root.names.length + " entries for transaction " + t;
  const look = key => {
    const item = root.numbers.get(key), named = root.names.get("key " + key);
    if (!item || item.name !== "key " + key || named.length !== 1 || named[0].key !== key) problem = "key " + key + " missing";
    return !problem;
  };
  for (let key = 0; !problem && key < n; key += Math.max(1, Math.floor(n / 40))) look(key);
  for (let key = Math.max(0, n - 10); !problem && key < n; ++key) look(key);
  if (!s.close() && !problem) problem = "close failed";
  return problem || t;
})())";

// Called by the script as report(t). The pipe's descriptor travels in data[0], bound when the
// function is made.
JSValue report_commit(JSContext* ctx, JSValueConst, int, JSValueConst* argv, int, JSValue* data) {
  int32_t fd = 0, t = 0;
  JS_ToInt32(ctx, &fd, data[0]);
  JS_ToInt32(ctx, &t, argv[0]);
  if (write(fd, &t, 4) != 4) _exit(4);
  return JS_UNDEFINED;
}

}  // namespace

// Does not return: it runs until killed or leaves with 2 when opening or collecting fails, 3 for a
// commit and 4 for a report.
void run_kill_worker(const char* path, int report_fd) {
  db::dbStore* db = db::dbs_open(path, true, silent);
  if (!db || !db::dbs_collect(db)) _exit(2);
  kill_root root = read_root(db);
  uint32_t root_id = db::dbs_root(db);
  // The new root is set only in the first transaction, so the root, both indexes and the first ten
  // entries arrive in one commit.
  if (!root_id) {
    root_id = db::dbs_allocate_id(db);
    root.numbers = db::dbs_create_index(db, db::db_int32, true);
    root.names = db::dbs_create_index(db, db::db_string, false);
  }
  // Continues after the last committed transaction, so a file can go through many kills. With t =
  // 2 in the root, the next keys are 30 to 39.
  for (int32_t t = root.t + 1;; ++t) {
    for (int32_t key = t * 10; key < t * 10 + 10; ++key) {
      std::string name = name_of(key);
      // Entries all point at the root object, as the check looks at keys and counts and not at
      // what they refer to.
      db::dbs_insert(db, root.numbers, &key, db::db_int32, 4, root_id, false);
      db::dbs_insert(db, root.names, name.data(), db::db_string, uint32_t(name.size()), root_id, false);
    }
    // Nothing refers to this object, so it is left for the collection at the next start.
    db::dbs_end_store(db::dbs_begin_store(db, db::dbs_allocate_id(db), "Garbage"));
    db::dbStoreBuffer* b = db::dbs_begin_store(db, root_id, "Root");
    db::dbs_store_field(b, db::db_array, 3);
    db::dbs_store_value(b, db::db_int32, &t, 0);
    db::dbs_store_value(b, db::db_index_ref, &root.numbers, 0);
    db::dbs_store_value(b, db::db_index_ref, &root.names, 0);
    db::dbs_end_store(b);
    db::dbs_set_root(db, root_id);
    // The report must follow the commit: a number sent earlier could name a transaction that the
    // file does not hold.
    if (!db::dbs_commit(db)) _exit(3);
    if (write(report_fd, &t, 4) != 4) _exit(4);
  }
}

void run_script_kill_worker(const char* path, int report_fd) {
  storage_script script(path);
  JSContext* ctx = script.engine_context();
  JSValue fd = JS_NewInt32(ctx, report_fd);
  JSValue global = JS_GetGlobalObject(ctx);
  // JS_SetPropertyStr takes over the function value, so only the global object is freed here.
  JS_SetPropertyStr(ctx, global, "report", JS_NewCFunctionData(ctx, report_commit, 1, 0, 1, &fd));
  JS_FreeValue(ctx, global);
  script.eval(script_workload);
  // Reached when the script's endless loop ends, after a failed commit or an error.
  _exit(3);
}

// Returns the last reported transaction, or -1 if none was reported or the pipe could not be made.
int run_and_kill(kill_worker worker, const char* path, int delay_us) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    worker(path, fds[1]);
    // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
    // copied from the parent.
    _exit(5);
  }
  // The parent's copy of the write end has to be closed, or the read loop below would never see
  // the end of the pipe.
  close(fds[1]);
  usleep(useconds_t(delay_us));
  kill(pid, SIGKILL);
  // Once the child is gone the pipe still holds its reports, which are drained next. Until then a
  // worker that fills the pipe waits in write.
  waitpid(pid, nullptr, 0);
  int last = -1, t;
  while (read(fds[0], &t, 4) == 4) last = t;
  close(fds[0]);
  return last;
}

// Returns the transaction in the file, -1 for a store without a root, or -2 with the problem
// filled in.
int check_kill_file(const char* path, std::string& problem, bool read_write) {
  std::string errors;
  db::dbStore* db =
      db::dbs_open(path, read_write, [&](int code, const char* m) { errors += std::to_string(code) + ": " + m + "; "; });
  if (!db) {
    // killed before the creation was durable: nothing was reported either
    problem = errors;
    return -2;
  }
  if (read_write && !db::dbs_collect(db)) problem = "collection: " + errors;
  kill_root root = read_root(db);
  for (uint32_t index : {root.numbers, root.names}) {
    // An index id of 0 means there is no root yet; the sample below is then empty too, and the
    // result is -1.
    if (!problem.empty() || !index) break;
    size_t entries = 0;
    problem = check_tree(*db, index, entries);
    // Transaction 4 must leave exactly 50 entries in each index; other counts mean a transaction
    // was applied in part or lost.
    if (problem.empty() && entries != size_t(root.t + 1) * 10)
      problem = std::to_string(entries) + " entries for transaction " + std::to_string(root.t);
  }
  if (problem.empty()) {
    sample_keys((root.t + 1) * 10, [&](int32_t key) {
      std::string name = name_of(key);
      uint32_t* ids;
      uint32_t n = db::dbs_find(db, root.names, db::db_string, name.data(), uint32_t(name.size()), &ids);
      db::dbs_free_results(ids);
      if (n != 1) problem = name + " missing";
      return problem.empty();
    });
  }
  // The store is closed even after a problem, but a close error does not replace the first problem
  // found.
  if (!db::dbs_close(db) && problem.empty()) problem = "close: " + errors;
  return problem.empty() ? root.t : -2;
}

script_kill_check::script_kill_check(const char* path, bool read_write)
    : script_(std::make_unique<storage_script>(path)), read_write_(read_write) {}

script_kill_check::~script_kill_check() = default;

int script_kill_check::operator()(std::string& problem) {
  std::string result = script_->eval(std::string("var readWrite = ") + (read_write_ ? "true;" : "false;") + script_check);
  char* end = nullptr;
  long t = strtol(result.c_str(), &end, 10);
  // The whole result must be a number: "12" gives 12, while "key 5 missing" stops strtol at once
  // and becomes the problem. An empty result is also a failure.
  if (!result.empty() && *end == '\0') return int(t);
  problem = result;
  return -2;
}

}  // namespace db_test
