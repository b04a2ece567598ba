// Named pipes through libuv's own calls, as the layer gives them their Windows meaning: a name
// "\\.\pipe\NAME" is a socket in the user's private pipe folder, whatever the name holds; a
// server's name is its own while it lives and free again once it closes (or once the program
// that held it ended); sockname and peername answer the pipe's name as on Windows; other names
// reach no socket; both ends refuse a peer of another user.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <uv.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

namespace fs = std::filesystem;

std::string pipe_name(const std::string& name) { return "\\\\.\\pipe\\" + name; }

// The test's own runtime folder, whose pipe folder the names map into.
class NamedPipes : public testing::Test {
protected:
  // `guard` and `folder` are initialised from this path, so it must be declared first; being
  // destroyed last, it also outlives the guard.
  winapi_test::temp_folder runtime;
  winapi_test::runtime_dir_guard guard{runtime.path().string()};
  std::string folder = runtime.path().string() + "/trovex-pipes";
};

TEST_F(NamedPipes, NamesBecomeFilesOfThePrivateFolder) {
  // Both names have 300 characters and differ only in the last one, so cutting them to a common
  // length would make them collide.
  std::string long_name(300, 'n'), other_long = long_name.substr(1) + "m";
  // Slashes, backslashes, percent signs and a leading dot are escaped; later dots, letter case and
  // non-ASCII text stay. "../../etc/passwd" becomes "%2E.%2F..%2Fetc%2Fpasswd", a single file name
  // that cannot climb out of the folder. Escaping the percent sign keeps a pipe called "%2F" apart
  // from one called "/".
  struct {
    std::string name;
    const char* file;  // null: no socket; "digest": a fixed-length digest
  } cases[] = {
      {pipe_name("plain"), "plain"},
      {"\\\\.\\PIPE\\Case", "Case"},
      {pipe_name("a/b"), "a%2Fb"},
      {pipe_name("a\\b"), "a%5Cb"},
      {pipe_name(".."), "%2E."},
      {pipe_name("."), "%2E"},
      {pipe_name("../../etc/passwd"), "%2E.%2F..%2Fetc%2Fpasswd"},
      {pipe_name("..\\..\\x"), "%2E.%5C..%5Cx"},
      {pipe_name(".hidden"), "%2Ehidden"},
      {pipe_name("a.b"), "a.b"},
      {pipe_name("100%"), "100%25"},
      {pipe_name("%2F"), "%252F"},
      {pipe_name("ünï cödé"), "ünï cödé"},
      {pipe_name(long_name), "digest"},
      {pipe_name(""), nullptr},
      {"plain", nullptr},
      {"/tmp/socket", nullptr},
      {"\\\\?\\pipe\\x", nullptr},
  };
  for (const auto& c : cases) {
    std::string socket = winapi_testing::named_pipe_socket(c.name);
    if (!c.file) {
      EXPECT_EQ(socket, "") << c.name;
      continue;
    }
    // The parent must be the pipe folder itself, which proves that the name became one path
    // component.
    EXPECT_EQ(fs::path(socket).parent_path().string(), folder) << c.name;
    std::string file = fs::path(socket).filename().string();
    if (std::string(c.file) == "digest")
      EXPECT_EQ(file.size(), 66u) << c.name;
    else
      EXPECT_EQ(file, c.file) << c.name;
    // Strictly less, to leave room for the terminating null in `sun_path`.
    EXPECT_LT(socket.size(), sizeof(sockaddr_un::sun_path)) << c.name;
  }
  // The digest must be repeatable, or a client could not find its server, and must still tell long
  // names apart.
  EXPECT_EQ(winapi_testing::named_pipe_socket(pipe_name(long_name)), winapi_testing::named_pipe_socket(pipe_name(long_name)));
  EXPECT_NE(winapi_testing::named_pipe_socket(pipe_name(long_name)), winapi_testing::named_pipe_socket(pipe_name(other_long)));
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a folder would fail the next check.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(NamedPipes, AFolderOthersCanEnterOrALinkIsNotUsed) {
  std::string fallback = "/tmp/trovex-pipes-" + std::to_string(getuid());
  fs::create_directory(folder);
  // The mode is set explicitly because the one given at creation depends on the umask. 0755 lets
  // others enter, which is enough to rule the folder out.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(fs::path(winapi_testing::named_pipe_socket(pipe_name("x"))).parent_path().string(), fallback);
  fs::remove(folder);
  winapi_test::temp_folder elsewhere;
  // The link's target is private, so only its being reached through a link can cause the fallback.
  chmod(elsewhere.path().c_str(), 0700);
  fs::create_directory_symlink(elsewhere.path(), folder);
  EXPECT_EQ(fs::path(winapi_testing::named_pipe_socket(pipe_name("x"))).parent_path().string(), fallback);
}

// A loop of the test's own with pipe handles on it, closed at the end.
class pipe_loop {
public:
  pipe_loop() { uv_loop_init(&loop); }
  ~pipe_loop() {
    // Members that were never initialised are still zeroed and so lack the UV_NAMED_PIPE type;
    // they are skipped, as are handles already closing, since libuv must not close a handle twice.
    for (uv_pipe_t* p : {&server, &client, &accepted, &second})
      if (p->type == UV_NAMED_PIPE && !uv_is_closing(reinterpret_cast<uv_handle_t*>(p)))
        uv_close(reinterpret_cast<uv_handle_t*>(p), nullptr);
    // Lets the pending closes finish; uv_loop_close fails with UV_EBUSY while handles remain.
    uv_run(&loop, UV_RUN_DEFAULT);
    uv_loop_close(&loop);
  }
  uv_pipe_t* fresh(uv_pipe_t& p) {
    uv_pipe_init(&loop, &p, 0);
    // The listen callback in `serve` finds its pipe_loop through this pointer.
    p.data = this;
    return &p;
  }
  // Connects the pipe to the name; the callback's status.
  int connect(uv_pipe_t& p, const std::string& name) {
    uv_connect_t req{};
    // 1 means pending: libuv reports 0 or a negative error, so any other value shows that the
    // callback ran.
    int status = 1;
    req.data = &status;
    uv_pipe_connect(&req, &p, name.c_str(), [](uv_connect_t* r, int s) { *static_cast<int*>(r->data) = s; });
    run_until([&] { return status != 1; });
    return status;
  }
  // Binds and listens; each connection is accepted into `accepted`, with its answer.
  int serve(const std::string& name) {
    // A bind error is returned as it is, without trying to listen.
    if (int failure = uv_pipe_bind(fresh(server), name.c_str())) return failure;
    // libuv takes a plain function pointer, so the lambda can capture nothing and gets the object
    // from the stream's `data`.
    return uv_listen(reinterpret_cast<uv_stream_t*>(&server), 4, [](uv_stream_t* s, int) {
      auto* self = static_cast<pipe_loop*>(s->data);
      self->accept_answer = uv_accept(s, reinterpret_cast<uv_stream_t*>(self->fresh(self->accepted)));
    });
  }
  template <class Done>
  void run_until(Done done) {
    // Polls up to 2000 times with a 1 ms pause, so a condition that never comes true ends the wait
    // after roughly two seconds instead of hanging. Nothing reports the timeout; callers check the
    // state they waited for.
    for (int i = 0; i < 2000 && !done(); ++i) {
      uv_run(&loop, UV_RUN_NOWAIT);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void close(uv_pipe_t& p) {
    uv_close(reinterpret_cast<uv_handle_t*>(&p), nullptr);
    uv_run(&loop, UV_RUN_NOWAIT);
  }

  uv_loop_t loop{};
  uv_pipe_t server{}, client{}, accepted{}, second{};
  // 1 until the listen callback has tried to accept, then the result of uv_accept; tests wait for
  // it to change.
  int accept_answer = 1;
};

// An empty result can mean an error or an end without a name; `answer` tells them apart.
std::string sockname(const uv_pipe_t& p, int& answer) {
  char buffer[1024];
  // In and out: the buffer's capacity before the call, the length of the name after it.
  size_t size = sizeof buffer;
  answer = uv_pipe_getsockname(&p, buffer, &size);
  return answer == 0 ? std::string(buffer, size) : std::string();
}

std::string peername(const uv_pipe_t& p, int& answer) {
  char buffer[1024];
  size_t size = sizeof buffer;
  answer = uv_pipe_getpeername(&p, buffer, &size);
  return answer == 0 ? std::string(buffer, size) : std::string();
}

TEST_F(NamedPipes, AServerAndItsClientsByName) {
  // The space, slash and dots differ from the escaped file name, so the name queries below pass
  // only if they give back the pipe's name and not its socket path.
  std::string name = pipe_name("server ../one");
  std::string socket = winapi_testing::named_pipe_socket(name);
  {
    // Lives in its own block, so that its destructor closes the server before the cleanup checks
    // that follow.
    pipe_loop l;
    ASSERT_EQ(l.serve(name), 0);
    struct stat st {};
    ASSERT_EQ(lstat(socket.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    ASSERT_EQ(l.connect(*l.fresh(l.client), name), 0);
    // The client's connect can finish before the server's callback has run, so the accept is
    // awaited separately.
    l.run_until([&] { return l.accept_answer != 1; });
    ASSERT_EQ(l.accept_answer, 0);
    // The listening server has a name but no peer. Both connected ends succeed with an empty name
    // of their own and see the pipe's name as their peer's.
    struct {
      const char* end;
      const uv_pipe_t& pipe;
      int sock_answer;
      const char* sock;
      int peer_answer;
      const char* peer;
    } names[] = {
        {"server", l.server, 0, name.c_str(), UV_ENOTCONN, ""},
        {"client", l.client, 0, "", 0, name.c_str()},
        {"accepted", l.accepted, 0, "", 0, name.c_str()},
    };
    for (const auto& n : names) {
      int answer = 1;
      EXPECT_EQ(sockname(n.pipe, answer), n.sock) << n.end;
      EXPECT_EQ(answer, n.sock_answer) << n.end;
      EXPECT_EQ(peername(n.pipe, answer), n.peer) << n.end;
      EXPECT_EQ(answer, n.peer_answer) << n.end;
    }
    char small[4];
    size_t size = sizeof small;
    EXPECT_EQ(uv_pipe_getsockname(&l.server, small, &size), UV_ENOBUFS);
    // On UV_ENOBUFS the size becomes what is needed, the name's length plus one for the
    // terminator.
    EXPECT_EQ(size, name.size() + 1);
    int answer = 1;
    EXPECT_EQ(sockname(*l.fresh(l.second), answer), "");
    EXPECT_EQ(answer, UV_EBADF) << "neither bound nor connected";
    EXPECT_EQ(uv_pipe_bind(&l.second, name.c_str()), UV_EADDRINUSE) << "the name is the live server's";
    EXPECT_EQ(uv_pipe_bind(&l.client, pipe_name("other").c_str()), UV_EINVAL) << "connected already";
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(socket))) << "the socket went with its server";
  // A default-constructed iterator is the end, so equality means the folder is empty.
  EXPECT_EQ(fs::directory_iterator(folder), fs::directory_iterator()) << "so did its lock";
  pipe_loop again;
  EXPECT_EQ(again.serve(name), 0) << "the name is free again";
}

TEST_F(NamedPipes, ASocketThatNoServerHoldsIsReplaced) {
  std::string name = pipe_name("left behind");
  std::string socket = winapi_testing::named_pipe_socket(name);
  // Bound with plain socket calls, without libuv. Closing a Unix socket does not remove its file,
  // which leaves a name with nobody behind it.
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(s);
  ASSERT_TRUE(fs::exists(fs::symlink_status(socket)));
  pipe_loop l;
  EXPECT_EQ(l.serve(name), 0);
  // A successful connect shows that the file is now the new server's live socket and not the stale
  // one.
  EXPECT_EQ(l.connect(*l.fresh(l.client), name), 0);
}

TEST_F(NamedPipes, OtherNamesReachNoSocket) {
  pipe_loop l;
  std::string outside = runtime.path().string() + "/outside.sock";
  // The path would do for an ordinary Unix socket, yet binding gives UV_EINVAL and creates no
  // file, and connecting gives the same error. A well-formed pipe name without a server gives
  // UV_ENOENT instead.
  EXPECT_EQ(uv_pipe_bind(l.fresh(l.server), outside.c_str()), UV_EINVAL);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(l.connect(*l.fresh(l.client), outside), UV_EINVAL);
  EXPECT_EQ(l.connect(*l.fresh(l.second), pipe_name("nobody")), UV_ENOENT);
}

TEST_F(NamedPipes, APeerOfAnotherUserIsRefusedAtBothEnds) {
  pipe_loop l;
  std::string name = pipe_name("guarded");
  ASSERT_EQ(l.serve(name), 0);
  // Both ends are this process, so the reported user is overridden to make each look foreign to
  // the other.
  winapi_testing::report_pipe_peer_uid(getuid() + 1);
  int connected = l.connect(*l.fresh(l.client), name);
  // The override must stay until the server has accepted too; dropped sooner, the accepting end
  // might see the real user.
  l.run_until([&] { return l.accept_answer != 1; });
  winapi_testing::report_pipe_peer_uid(-1);
  EXPECT_EQ(connected, UV_EACCES);
  EXPECT_EQ(l.accept_answer, UV_EACCES);
}

}  // namespace

// Without a runtime folder the pipes go to the user's folder under /tmp, made private; when no
// folder is the user's own, both ends fail with an access error and nothing is made anywhere,
// the working folder included.
class PipeFolders : public testing::Test {
protected:
  winapi_test::temp_folder runtime, working;
  winapi_test::runtime_dir_guard guard{runtime.path().string()};
  // Initialised before SetUp changes the working folder, so TearDown can go back to it.
  fs::path old_working = fs::current_path();
  void SetUp() override { fs::current_path(working.path()); }
  // Runs before the members are destroyed, so the process has left `working` by the time that
  // folder goes away.
  void TearDown() override {
    winapi_testing::report_private_folder_owner(-1);
    fs::current_path(old_working);
  }
};

TEST_F(PipeFolders, OnlyAFolderOfTheUsersOwnHoldsPipes) {
  std::string fallback = "/tmp/trovex-pipes-" + std::to_string(getuid());
  struct {
    const char* name;
    bool runtime_set;
    // Wide and signed, to hold -1 beside any user id.
    long long owner;  // -1: the folder's own
    const char* folder;  // null: refused
  } cases[] = {
      {"runtime folder", true, -1, "runtime"},
      {"no runtime folder", false, -1, "fallback"},
      {"another user's, runtime folder", true, getuid() + 1, nullptr},
      {"another user's, no runtime folder", false, getuid() + 1, nullptr},
  };
  // the fallback folder is shared by every program of the user's
  std::string own = pipe_name("inspector-js " + std::to_string(getpid()));
  for (const auto& c : cases) {
    if (!c.runtime_set) unsetenv("XDG_RUNTIME_DIR");
    winapi_testing::report_private_folder_owner(c.owner);
    std::string socket = winapi_testing::named_pipe_socket(own);
    pipe_loop l;
    int bound = uv_pipe_bind(l.fresh(l.server), own.c_str());
    // No server has this name, so with a usable folder the connect ends in UV_ENOENT; UV_EACCES
    // can then only mean that the folder was refused.
    int connected = l.connect(*l.fresh(l.client), own + " elsewhere");
    // The override and the variable are restored before the checks, because a failing ASSERT
    // leaves the test at once and the next case expects the variable to be set.
    winapi_testing::report_private_folder_owner(-1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    if (!c.folder) {
      EXPECT_EQ(socket, "") << c.name;
      EXPECT_EQ(bound, UV_EACCES) << c.name;
      EXPECT_EQ(connected, UV_EACCES) << c.name;
    } else {
      std::string folder = std::string(c.folder) == "runtime" ? runtime.path().string() + "/trovex-pipes" : fallback;
      EXPECT_EQ(fs::path(socket).parent_path().string(), folder) << c.name;
      EXPECT_EQ(bound, 0) << c.name;
      EXPECT_EQ(connected, UV_ENOENT) << c.name;
      struct stat st {};
      ASSERT_EQ(lstat(folder.c_str(), &st), 0) << c.name;
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.name;
      EXPECT_EQ(st.st_uid, getuid()) << c.name;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
    }
    // Checked while `l` still holds its pipe, so a socket made under a relative path would still
    // be here to see.
    EXPECT_EQ(fs::directory_iterator(working.path()), fs::directory_iterator()) << c.name << ": the working folder";
  }
}
