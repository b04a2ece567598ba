// Constraint systems written as text scripts, so that the same system runs through our solver
// and, in /usr/bin/python3, through the packaged solver kit: a generator of grid track systems
// built the way grid layout builds them, a parser into ready-made constraints, one step of a
// script on our solver, and the Python driver.
//
// Script lines: "system N" (N variables), "add ID le|ge|eq STRENGTH CONSTANT (K VAR)...",
// "remove ID", "edit VAR STRENGTH", "suggest VAR VALUE", "unedit VAR", "update", "end".
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kiwi/kiwi.h"

extern char** environ;

namespace kiwi_test {

struct script_writer {
  std::string text;
  int constraints = 0;

  // Starts a system; its constraints are numbered from 0.
  void system(int variables) {
    line(format("system %d", variables));
    constraints = 0;
  }
  int add(const char* op, double strength, double constant,
          const std::vector<std::pair<double, int>>& terms) {
    std::string l = format("add %d %s %.17g %.17g", constraints, op, strength, constant);
    for (auto [k, v] : terms) l += format(" %.17g %d", k, v);
    line(l);
    return constraints++;
  }
  void remove(int id) { line(format("remove %d", id)); }
  void edit(int variable, double strength) { line(format("edit %d %.17g", variable, strength)); }
  void suggest(int variable, double value) { line(format("suggest %d %.17g", variable, value)); }
  void unedit(int variable) { line(format("unedit %d", variable)); }
  void update() { line("update"); }
  void end() { line("end"); }

private:
  // C variadics, so that the compilers check each pattern against its arguments
  [[gnu::format(printf, 1, 2)]] static std::string format(const char* pattern, ...) {
    char buffer[128];
    va_list a;
    va_start(a, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, a);
    va_end(a);
    return buffer;
  }
  void line(const std::string& l) { text += l + "\n"; }
};

// One axis of a grid as the track solver sees it: records of a gap and a track (the last record
// holds only the trailing gap), spans over tracks, and the available length.
struct track_axis {
  struct record {
    double gap_min = 0, gap_flex = 0, min = 0, max = -1, flex = 0;  // max < 0: no limit
  };
  struct span {
    int first = 0, last = 0;
    double min = 0, max = -1;
  };
  std::vector<record> records;
  std::vector<span> spans;
  double available = 0;
};

inline track_axis random_axis(std::mt19937& rng, int tracks, int spans) {
  auto pick = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
  track_axis axis;
  axis.records.resize(size_t(tracks) + 1);
  for (auto& r : axis.records) {
    r.gap_min = pick(0, 3) == 0 ? 0 : pick(0, 20);
    r.gap_flex = pick(0, 5) == 0 ? 1000 * pick(1, 2) : 0;
    r.min = pick(0, 200);
    r.flex = pick(0, 2) == 0 ? 0 : 1000 * pick(1, 4);
    if (pick(0, 2) == 0) r.max = pick(0, 400);  // sometimes below the minimum
  }
  for (int i = 0; i < spans && tracks > 1; ++i) {
    track_axis::span s;
    s.first = pick(0, tracks - 2);
    s.last = pick(s.first + 1, tracks - 1);
    s.min = pick(0, 600);
    if (pick(0, 1) == 0) s.max = pick(0, 900);
    axis.spans.push_back(s);
  }
  axis.available = pick(0, 1600);
  return axis;
}

// Variable 0 is the flex unit, then record i has its gap at 2i+1 and its track at 2i+2. The
// constraints and edit variables come in the order and with the strengths of the track solver.
inline void write_axis(script_writer& w, const track_axis& axis) {
  constexpr double required = kiwi::strength::required;
  int n = int(axis.records.size());
  w.system(2 * n + 1);
  w.edit(0, 1.0);
  std::vector<std::pair<double, int>> sum;
  // Minimums are required; a fixed gap is exactly its minimum, a fixed track prefers it.
  auto sized = [&](int v, double min, double flex, bool track) {
    w.edit(v, 1.0);
    if (track || flex >= 1) w.add("ge", required, -min, {{1, v}});
    if (flex < 1) {
      w.add("eq", track ? 0.96 : required, -min, {{1, v}});
    } else {
      w.add("eq", 0.6, 0, {{flex, 0}, {-1, v}});
    }
  };
  for (int i = 0; i < n; ++i) {
    const auto& r = axis.records[size_t(i)];
    sum.push_back({1, 2 * i + 1});
    sized(2 * i + 1, r.gap_min, r.gap_flex, false);
    if (i == n - 1) break;
    sum.push_back({1, 2 * i + 2});
    sized(2 * i + 2, r.min, r.flex, true);
    if (r.max >= 0) w.add("le", 0.93, -r.max, {{1, 2 * i + 2}});
  }
  w.add("eq", required, -axis.available, sum);
  for (const auto& s : axis.spans) {
    std::vector<std::pair<double, int>> covered{{1, 2 * s.first + 2}};
    for (int j = s.first + 1; j <= s.last; ++j) {
      covered.push_back({1, 2 * j + 1});
      covered.push_back({1, 2 * j + 2});
    }
    w.add("ge", required, -s.min, covered);
    if (s.max >= 0) w.add("le", 0.5, -s.max, covered);
  }
}

// A script of one system, parsed into ready-made variables and constraints (with their terms
// by variable number, for checking a solution).
struct program {
  enum class step_kind { add, remove, edit, suggest, unedit, update };
  struct step {
    step_kind kind;
    int index;     // constraint id or variable
    double value;  // strength or suggested value
  };
  struct terms {
    double constant;
    std::vector<std::pair<double, int>> terms;
  };
  std::vector<kiwi::Variable> variables;
  std::vector<kiwi::Constraint> constraints;
  std::vector<terms> written;
  std::vector<step> steps;
};

// Parses the lines of one system ("system" up to "end").
inline program parse(std::istream& in) {
  program p;
  std::string word;
  while (in >> word && word != "end") {
    using k = program::step_kind;
    if (word == "system") {
      int n = 0;
      in >> n;
      p.variables.resize(size_t(n));
    } else if (word == "add") {
      int id;
      std::string op;
      double strength, constant;
      in >> id >> op >> strength >> constant;
      kiwi::Expression e(constant);
      std::string rest;
      std::getline(in, rest);
      std::istringstream terms(rest);
      program::terms written{constant, {}};
      double coefficient;
      int v;
      while (terms >> coefficient >> v) {
        e += p.variables[size_t(v)] * coefficient;
        written.terms.push_back({coefficient, v});
      }
      p.written.push_back(std::move(written));
      auto relation = op == "le" ? kiwi::OP_LE : op == "ge" ? kiwi::OP_GE : kiwi::OP_EQ;
      p.constraints.emplace_back(e, relation, strength);
      p.steps.push_back({k::add, id, 0});
    } else {
      program::step s{word == "remove"    ? k::remove
                      : word == "edit"    ? k::edit
                      : word == "suggest" ? k::suggest
                      : word == "unedit"  ? k::unedit
                                          : k::update,
                      0, 0};
      if (s.kind != k::update) in >> s.index;
      if (s.kind == k::edit || s.kind == k::suggest) in >> s.value;
      p.steps.push_back(s);
    }
  }
  return p;
}

// Runs one step; answers "ok" or the name of the error, as the Python driver prints them.
inline std::string run(kiwi::Solver& solver, const program& p, const program::step& s) {
  using k = program::step_kind;
  auto variable = [&] { return p.variables[size_t(s.index)]; };
  auto constraint = [&] { return p.constraints[size_t(s.index)]; };
  try {
    switch (s.kind) {
      case k::add: solver.addConstraint(constraint()); break;
      case k::remove: solver.removeConstraint(constraint()); break;
      case k::edit: solver.addEditVariable(variable(), s.value); break;
      case k::suggest: solver.suggestValue(variable(), s.value); break;
      case k::unedit: solver.removeEditVariable(variable()); break;
      case k::update: solver.updateVariables(); break;
    }
  } catch (const kiwi::UnsatisfiableConstraint&) {
    return "UnsatisfiableConstraint";
  } catch (const kiwi::DuplicateConstraint&) {
    return "DuplicateConstraint";
  } catch (const kiwi::UnknownConstraint&) {
    return "UnknownConstraint";
  } catch (const kiwi::DuplicateEditVariable&) {
    return "DuplicateEditVariable";
  } catch (const kiwi::UnknownEditVariable&) {
    return "UnknownEditVariable";
  } catch (const kiwi::BadRequiredStrength&) {
    return "BadRequiredStrength";
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return "ok";
}

// The Python side: the scripts read into the kit's variables and constraints, and one step run.
inline const char peer_definitions[] = R"py(
import os, sys
import kiwisolver as kiwi

ERRORS = (kiwi.UnsatisfiableConstraint, kiwi.DuplicateConstraint, kiwi.UnknownConstraint,
          kiwi.DuplicateEditVariable, kiwi.UnknownEditVariable, kiwi.BadRequiredStrength)

def systems(lines):
    steps = []
    for line in lines:
        w = line.split()
        if not w:
            continue
        if w[0] == "system":
            vs = [kiwi.Variable("v%d" % i) for i in range(int(w[1]))]
            cs = {}
            steps = []
        elif w[0] == "add":
            e = float(w[4])
            for i in range(5, len(w), 2):
                e = e + float(w[i]) * vs[int(w[i + 1])]
            if not isinstance(e, kiwi.Expression):
                e = kiwi.Expression([], e)
            op = {"le": e <= 0, "ge": e >= 0, "eq": e == 0}[w[2]]
            cs[int(w[1])] = op | float(w[3])
            steps.append(("add", cs[int(w[1])]))
        elif w[0] == "remove":
            steps.append(("remove", cs[int(w[1])]))
        elif w[0] in ("edit", "suggest"):
            steps.append((w[0], vs[int(w[1])], float(w[2])))
        elif w[0] == "unedit":
            steps.append(("unedit", vs[int(w[1])]))
        elif w[0] == "update":
            steps.append(("update",))
        elif w[0] == "end":
            yield vs, steps

def apply(solver, step):
    kind = step[0]
    if kind == "add": solver.addConstraint(step[1])
    elif kind == "remove": solver.removeConstraint(step[1])
    elif kind == "edit": solver.addEditVariable(step[1], step[2])
    elif kind == "suggest": solver.suggestValue(step[1], step[2])
    elif kind == "unedit": solver.removeEditVariable(step[1])
    else: solver.updateVariables()

def run(solver, vs, step):
    apply(solver, step)
    if step[0] == "update":
        return "values " + " ".join(repr(v.value()) for v in vs)
    return "ok"
)py";

// The Python driver: prints, per step, "ok" or the error's class name, and the variables'
// values ("values ...") for "update", or "crashed" for the steps after the kit ended its
// process; "end" closes each system.
inline const char peer_values[] = R"py(
# The systems run in a child process: the kit ends its process on some internal errors. Then
# the steps it did not answer are reported as "crashed" and a new child takes the next system.
def values(lines):
    todo = list(systems(lines))
    first = 0
    while first < len(todo):
        reader, writer = os.pipe()
        if os.fork() == 0:
            os.close(reader)
            out = os.fdopen(writer, "w", buffering=1)
            for vs, steps in todo[first:]:
                solver = kiwi.Solver()
                for step in steps:
                    try:
                        out.write(run(solver, vs, step) + "\n")
                    except ERRORS as e:
                        out.write(type(e).__name__ + "\n")
                out.write("end\n")
            os._exit(0)
        os.close(writer)
        with os.fdopen(reader) as answers:
            got = answers.read().splitlines()
        os.wait()
        done = got.count("end")
        finished = len(got) - got[::-1].index("end") if done else 0
        sys.stdout.write("".join(line + "\n" for line in got[:finished]))
        first += done
        if first < len(todo):
            left = len(todo[first][1]) - (len(got) - finished)
            sys.stdout.write("".join(line + "\n" for line in got[finished:] + ["crashed"] * left + ["end"]))
            first += 1

values(open(sys.argv[1]).read().splitlines())
)py";

// Runs a Python driver (by default the one above) with /usr/bin/python3 over a script; answers
// its standard output, or nothing when it failed.
inline std::string run_peer(const std::string& script, const std::string& driver = std::string(peer_definitions) + peer_values) {
  std::string path = (std::filesystem::temp_directory_path() / "velko-kiwi-XXXXXX").string();
  int fd = mkstemp(path.data());
  if (fd < 0) return {};
  ::close(fd);
  std::ofstream(path) << script;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> words{"/usr/bin/python3", "-c", driver, path};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string output;
  char block[65536];
  for (ssize_t n; pid > 0 && (n = ::read(out[0], block, sizeof block)) > 0;) output.append(block, size_t(n));
  ::close(out[0]);
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  std::filesystem::remove(path);
  return status == 0 ? output : std::string();
}

}  // namespace kiwi_test
