// A library preloaded (LD_PRELOAD) into a program under test that makes chosen
// file calls fail, or does something at them, so that a test can show what
// the program does when a disk fills up or a file is swapped between two
// calls. It is driven by environment variables:
//
//   QUADRIVO_FAULTS=RULE[;RULE...]    RULE is CALLS@WHICH:ACTION:PATTERN
//     CALLS    one or more of the names below, joined by ",".
//     WHICH    N (the N-th such call, from 1), N+ (that one and every later
//              one) or * (every one).
//     ACTION   an errno name (ENOSPC, EIO, ...): the call fails with it and
//              does nothing; skip: it does nothing and reports success; half:
//              write or pwrite writes half the bytes (at least one) and says
//              so; run: $QUADRIVO_FAULTS_RUN is run by /bin/sh, with the
//              call's path as $1, before the call goes on.
//     PATTERN  an fnmatch(3) pattern (a "*" also matches "/") over the path of
//              the call: the absolute name given, or for a descriptor the name
//              it was opened by; for rename either name.
//   QUADRIVO_FAULTS_LOG=FILE          every call whose path matches
//   QUADRIVO_FAULTS_WATCH (default *) is appended to FILE as a line
//   "CALL MODE PATH": MODE is the file's permission bits in octal (or -) just
//   after the call, or just before it for close, unlink and rename.
//
// Call names: open (open, openat, creat), read, pread, write, pwrite, fsync
// (fsync, fdatasync), ftruncate, close, rename (rename, renameat), unlink
// (unlink, unlinkat), fchmod, fchown, fstat, lstat, stat, fstatat, flock,
// dup, readlink, fcntl.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

extern char** environ;

namespace {

enum Call {
  kOpen,
  kRead,
  kPread,
  kWrite,
  kPwrite,
  kFsync,
  kFtruncate,
  kClose,
  kRename,
  kUnlink,
  kFchmod,
  kFchown,
  kFstat,
  kLstat,
  kStat,
  kFstatat,
  kFlock,
  kDup,
  kReadlink,
  kFcntl,
  kCalls
};

constexpr const char* kCallNames[kCalls] = {"open",  "read",    "pread",  "write",  "pwrite",   "fsync", "ftruncate",
                                            "close", "rename",  "unlink", "fchmod", "fchown",   "fstat", "lstat",
                                            "stat",  "fstatat", "flock",  "dup",    "readlink", "fcntl"};

enum Action { kFail, kSkip, kHalf, kRun };

struct Rule {
  unsigned calls = 0;  // a bit for each Call
  long which = 0;      // 0: every call
  bool and_later = false;
  Action action = kFail;
  int err = 0;
  char pattern[PATH_MAX] = {};
  std::atomic<long> seen{0};
};

constexpr int kMaxRules = 16;
Rule rules[kMaxRules];
int rule_count = 0;
unsigned watched = 0;  // calls that some rule or the log looks at
const char* log_path = nullptr;
const char* watch = "*";
const char* run_command = nullptr;

struct Errno {
  const char* name;
  int value;
};
constexpr Errno kErrnos[] = {
    {"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EDQUOT", EDQUOT}, {"EACCES", EACCES}, {"EPERM", EPERM},
    {"EROFS", EROFS},   {"ENOENT", ENOENT}, {"EINTR", EINTR},   {"EAGAIN", EAGAIN}, {"EBADF", EBADF},
    {"EEXIST", EEXIST}, {"EMFILE", EMFILE}, {"EFBIG", EFBIG},   {"ENOLCK", ENOLCK}, {"ELOOP", ELOOP},
    {"EBUSY", EBUSY},   {"EINVAL", EINVAL}, {"ENXIO", ENXIO},   {"EXDEV", EXDEV},   {"ENAMETOOLONG", ENAMETOOLONG},
};

[[noreturn]] void Die(const char* what, const char* text) {
  fprintf(stderr, "fault shim: %s: %s\n", what, text);
  _exit(125);
}

// Parses RULE (a writable copy): CALLS@WHICH:ACTION:PATTERN.
void ParseRule(char* text) {
  if (rule_count == kMaxRules) Die("too many rules", text);
  Rule& r = rules[rule_count++];
  char* at = strchr(text, '@');
  char* colon = at ? strchr(at, ':') : nullptr;
  char* colon2 = colon ? strchr(colon + 1, ':') : nullptr;
  if (!colon2) Die("a rule is CALLS@WHICH:ACTION:PATTERN", text);
  *at = *colon = *colon2 = '\0';
  for (char* name = strtok(text, ","); name; name = strtok(nullptr, ",")) {
    int c = 0;
    while (c < kCalls && strcmp(kCallNames[c], name) != 0) ++c;
    if (c == kCalls) Die("no such call", name);
    r.calls |= 1u << c;
  }
  const char* which = at + 1;
  if (strcmp(which, "*") != 0) {
    char* end;
    r.which = strtol(which, &end, 10);
    r.and_later = *end == '+';
    if (r.which < 1 || (*end != '\0' && strcmp(end, "+") != 0)) Die("WHICH is N, N+ or *", which);
  }
  const char* action = colon + 1;
  if (strcmp(action, "skip") == 0) {
    r.action = kSkip;
  } else if (strcmp(action, "half") == 0) {
    r.action = kHalf;
  } else if (strcmp(action, "run") == 0) {
    r.action = kRun;
  } else {
    for (const Errno& e : kErrnos) {
      if (strcmp(e.name, action) == 0) r.err = e.value;
    }
    if (r.err == 0) Die("no such action or errno", action);
  }
  snprintf(r.pattern, sizeof r.pattern, "%s", colon2 + 1);
  watched |= r.calls;
}

void Init() {
  static char text[8192];
  if (const char* faults = getenv("QUADRIVO_FAULTS")) {
    snprintf(text, sizeof text, "%s", faults);
    char* save = nullptr;
    // strtok inside ParseRule would lose our place: split on ';' by hand.
    for (char* rule = text; rule && *rule; rule = save) {
      save = strchr(rule, ';');
      if (save) *save++ = '\0';
      ParseRule(rule);
    }
  }
  run_command = getenv("QUADRIVO_FAULTS_RUN");
  log_path = getenv("QUADRIVO_FAULTS_LOG");
  if (const char* w = getenv("QUADRIVO_FAULTS_WATCH")) watch = w;
  if (log_path) watched = ~0u;
}

std::once_flag init_once;
void EnsureInit() { std::call_once(init_once, Init); }
__attribute__((constructor)) void InitEarly() { EnsureInit(); }

template <typename F>
F Real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) Die("no such function", name);
  return reinterpret_cast<F>(f);
}
#define REAL(name) static const auto real_##name = Real<decltype(&::name)>(#name)

// Calls that the shim makes itself go straight through.
thread_local bool inside = false;

void FdPath(int fd, char* out) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, out, PATH_MAX - 1);
  out[n > 0 ? n : 0] = '\0';
}

void AtPath(int dir, const char* path, char* out) {
  if (!path) {
    out[0] = '\0';
    return;
  }
  if (path[0] == '/') {
    snprintf(out, PATH_MAX, "%s", path);
    return;
  }
  char base[PATH_MAX];
  if (dir == AT_FDCWD) {
    if (!getcwd(base, sizeof base)) base[0] = '\0';
  } else {
    FdPath(dir, base);
  }
  snprintf(out, PATH_MAX, "%s/%s", base, path);
}

bool Matches(const char* pattern, const char* path) { return path[0] && fnmatch(pattern, path, 0) == 0; }

void RunCommand(const char* path) {
  if (!run_command) Die("a run rule needs", "QUADRIVO_FAULTS_RUN");
  const pid_t child = fork();
  if (child == 0) {
    // The command runs without the shim.
    static char* env[512];
    int n = 0;
    for (char** e = environ; *e && n < 511; ++e) {
      if (strncmp(*e, "LD_PRELOAD=", 11) != 0 && strncmp(*e, "QUADRIVO_FAULTS", 15) != 0) env[n++] = *e;
    }
    env[n] = nullptr;
    execle("/bin/sh", "sh", "-c", run_command, "sh", path, static_cast<char*>(nullptr), env);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fprintf(stderr, "fault shim: the run command failed for %s\n", path);
}

// What one intercepted call is to do, decided before it runs.
struct Decision {
  bool fail = false;
  bool skip = false;
  bool half = false;
  int err = 0;
};

Decision Decide(Call call, const char* path, const char* path2) {
  Decision d;
  for (int i = 0; i < rule_count; ++i) {
    Rule& r = rules[i];
    if (!(r.calls & (1u << call)) || !(Matches(r.pattern, path) || (path2 && Matches(r.pattern, path2)))) continue;
    const long n = ++r.seen;
    if (r.which != 0 && n != r.which && !(r.and_later && n > r.which)) continue;
    switch (r.action) {
      case kFail:
        if (!d.fail) d.err = r.err;
        d.fail = true;
        break;
      case kSkip:
        d.skip = true;
        break;
      case kHalf:
        d.half = true;
        break;
      case kRun:
        RunCommand(path);
        break;
    }
  }
  return d;
}

void Log(Call call, const char* path, const struct stat* st) {
  if (!log_path || !Matches(watch, path)) return;
  REAL(open);
  REAL(write);
  REAL(close);
  char line[PATH_MAX + 64];
  char mode[16] = "-";
  if (st) snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st->st_mode & 07777));
  const int len = snprintf(line, sizeof line, "%s %s %s\n", kCallNames[call], mode, path);
  const int fd = real_open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (real_write(fd, line, static_cast<size_t>(len)) < 0) {
  }
  real_close(fd);
}

// The mode of what a descriptor or a name stands for, for the log.
const struct stat* StatFd(int fd, struct stat* st) {
  REAL(fstat);
  return fd >= 0 && real_fstat(fd, st) == 0 ? st : nullptr;
}
const struct stat* StatPath(const char* path, struct stat* st) {
  REAL(lstat);
  return path[0] && real_lstat(path, st) == 0 ? st : nullptr;
}

// Runs one intercepted call: `body` does the real call (told whether to write
// only half), `after` names the file to log once it has run.
template <typename R, typename Body>
R Intercept(Call call, const char* path, const char* path2, bool log_before, const char* log_path_now, int log_fd,
            Body body) {
  struct stat st;
  const struct stat* before = nullptr;
  if (log_path && log_before) before = log_fd >= 0 ? StatFd(log_fd, &st) : StatPath(log_path_now, &st);
  const Decision d = Decide(call, path, path2);
  R result;
  if (d.fail) {
    errno = d.err;
    result = static_cast<R>(-1);
  } else if (d.skip) {
    result = 0;
  } else {
    result = body(d.half);
  }
  if (log_path) {
    const int saved = errno;
    if (!log_before) {
      const int fd = call == kOpen || call == kDup ? static_cast<int>(result) : log_fd;
      before = fd >= 0 ? StatFd(fd, &st) : StatPath(log_path_now, &st);
    }
    Log(call, path, before);
    errno = saved;
  }
  return result;
}

struct Guard {
  Guard() { inside = true; }
  ~Guard() { inside = false; }
};

bool Watching(Call call) {
  EnsureInit();
  return !inside && (watched & (1u << call));
}

// A call on a descriptor.
template <typename R, typename Body>
R OnFd(Call call, int fd, Body body) {
  if (!Watching(call)) return body(false);
  Guard g;
  char path[PATH_MAX];
  FdPath(fd, path);
  return Intercept<R>(call, path, nullptr, call == kClose, path, fd, body);
}

// A call on a name, relative to `dir`.
template <typename R, typename Body>
R OnPath(Call call, int dir, const char* name, Body body) {
  if (!Watching(call)) return body(false);
  Guard g;
  char path[PATH_MAX];
  AtPath(dir, name, path);
  return Intercept<R>(call, path, nullptr, call == kUnlink, path, -1, body);
}

size_t Half(size_t n) { return n > 1 ? n / 2 : n; }

int OpenAt(int dir, const char* path, int flags, mode_t mode) {
  using OpenatFn = int (*)(int, const char*, int, ...);
  static const auto real_openat = Real<OpenatFn>("openat");
  if (!Watching(kOpen)) return real_openat(dir, path, flags, mode);
  Guard g;
  char full[PATH_MAX];
  AtPath(dir, path, full);
  return Intercept<int>(kOpen, full, nullptr, false, full, -1,
                        [&](bool) { return real_openat(dir, path, flags, mode); });
}

mode_t ModeArg(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenAt(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenAt(AT_FDCWD, path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenAt(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenAt(dir, path, flags, mode);
}
int creat(const char* path, mode_t mode) { return OpenAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

ssize_t read(int fd, void* buf, size_t n) {
  REAL(read);
  return OnFd<ssize_t>(kRead, fd, [&](bool) { return real_read(fd, buf, n); });
}
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
  REAL(pread);
  return OnFd<ssize_t>(kPread, fd, [&](bool) { return real_pread(fd, buf, n, at); });
}
ssize_t pread64(int fd, void* buf, size_t n, off64_t at) {
  REAL(pread64);
  return OnFd<ssize_t>(kPread, fd, [&](bool) { return real_pread64(fd, buf, n, at); });
}
ssize_t write(int fd, const void* buf, size_t n) {
  REAL(write);
  return OnFd<ssize_t>(kWrite, fd, [&](bool half) { return real_write(fd, buf, half ? Half(n) : n); });
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  REAL(pwrite);
  return OnFd<ssize_t>(kPwrite, fd, [&](bool half) { return real_pwrite(fd, buf, half ? Half(n) : n, at); });
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  REAL(pwrite64);
  return OnFd<ssize_t>(kPwrite, fd, [&](bool half) { return real_pwrite64(fd, buf, half ? Half(n) : n, at); });
}
int fsync(int fd) {
  REAL(fsync);
  return OnFd<int>(kFsync, fd, [&](bool) { return real_fsync(fd); });
}
int fdatasync(int fd) {
  REAL(fdatasync);
  return OnFd<int>(kFsync, fd, [&](bool) { return real_fdatasync(fd); });
}
int ftruncate(int fd, off_t length) {
  REAL(ftruncate);
  return OnFd<int>(kFtruncate, fd, [&](bool) { return real_ftruncate(fd, length); });
}
int ftruncate64(int fd, off64_t length) {
  REAL(ftruncate64);
  return OnFd<int>(kFtruncate, fd, [&](bool) { return real_ftruncate64(fd, length); });
}
int close(int fd) {
  REAL(close);
  return OnFd<int>(kClose, fd, [&](bool) { return real_close(fd); });
}
int fchmod(int fd, mode_t mode) {
  REAL(fchmod);
  return OnFd<int>(kFchmod, fd, [&](bool) { return real_fchmod(fd, mode); });
}
int fchown(int fd, uid_t uid, gid_t gid) {
  REAL(fchown);
  return OnFd<int>(kFchown, fd, [&](bool) { return real_fchown(fd, uid, gid); });
}
int fstat(int fd, struct stat* st) {
  REAL(fstat);
  return OnFd<int>(kFstat, fd, [&](bool) { return real_fstat(fd, st); });
}
int fstat64(int fd, struct stat64* st) {
  REAL(fstat64);
  return OnFd<int>(kFstat, fd, [&](bool) { return real_fstat64(fd, st); });
}
int flock(int fd, int op) {
  REAL(flock);
  return OnFd<int>(kFlock, fd, [&](bool) { return real_flock(fd, op); });
}
int dup(int fd) {
  REAL(dup);
  return OnFd<int>(kDup, fd, [&](bool) { return real_dup(fd); });
}
int fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  using FcntlFn = int (*)(int, int, ...);
  static const auto real_fcntl = Real<FcntlFn>("fcntl");
  return OnFd<int>(kFcntl, fd, [&](bool) { return real_fcntl(fd, cmd, arg); });
}
int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  using FcntlFn = int (*)(int, int, ...);
  static const auto real_fcntl64 = Real<FcntlFn>("fcntl64");
  return OnFd<int>(kFcntl, fd, [&](bool) { return real_fcntl64(fd, cmd, arg); });
}

int lstat(const char* path, struct stat* st) {
  REAL(lstat);
  return OnPath<int>(kLstat, AT_FDCWD, path, [&](bool) { return real_lstat(path, st); });
}
int lstat64(const char* path, struct stat64* st) {
  REAL(lstat64);
  return OnPath<int>(kLstat, AT_FDCWD, path, [&](bool) { return real_lstat64(path, st); });
}
int stat(const char* path, struct stat* st) {
  REAL(stat);
  return OnPath<int>(kStat, AT_FDCWD, path, [&](bool) { return real_stat(path, st); });
}
int stat64(const char* path, struct stat64* st) {
  REAL(stat64);
  return OnPath<int>(kStat, AT_FDCWD, path, [&](bool) { return real_stat64(path, st); });
}
int fstatat(int dir, const char* path, struct stat* st, int flags) {
  REAL(fstatat);
  return OnPath<int>(kFstatat, dir, path, [&](bool) { return real_fstatat(dir, path, st, flags); });
}
int fstatat64(int dir, const char* path, struct stat64* st, int flags) {
  REAL(fstatat64);
  return OnPath<int>(kFstatat, dir, path, [&](bool) { return real_fstatat64(dir, path, st, flags); });
}
int unlink(const char* path) {
  REAL(unlink);
  return OnPath<int>(kUnlink, AT_FDCWD, path, [&](bool) { return real_unlink(path); });
}
int unlinkat(int dir, const char* path, int flags) {
  REAL(unlinkat);
  return OnPath<int>(kUnlink, dir, path, [&](bool) { return real_unlinkat(dir, path, flags); });
}
ssize_t readlink(const char* path, char* buf, size_t n) {
  REAL(readlink);
  // FdPath's own readlink comes through here too, inside the guard.
  return OnPath<ssize_t>(kReadlink, AT_FDCWD, path, [&](bool) { return real_readlink(path, buf, n); });
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  REAL(renameat);
  const auto body = [&](bool) { return real_renameat(from_dir, from, to_dir, to); };
  if (!Watching(kRename)) return body(false);
  Guard g;
  char a[PATH_MAX], b[PATH_MAX];
  AtPath(from_dir, from, a);
  AtPath(to_dir, to, b);
  return Intercept<int>(kRename, a, b, true, a, -1, body);
}
int rename(const char* from, const char* to) { return renameat(AT_FDCWD, from, AT_FDCWD, to); }

}  // extern "C"
