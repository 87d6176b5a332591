// Times whole start-ups: each run is a fresh process, timed from fork to its
// exit right after its first frame, with its peak resident memory from
// wait4(). The floor and the product alternate so that drift hits both.
//   startup_runner RUNS WORKDIR PRODUCT FLOOR FRENCH ENGLISH GREEK APPARATUS
// Both programs run in WORKDIR; the floor gets the four pane files.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 30000;

struct Run {
  double wall_ms = 0;    // fork to exit
  double inside_ms = 0;  // main() to the first frame, as the child saw it
  double cpu_ms = 0;     // user and system time of the child
  double max_rss_mb = 0;
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One start-up; false (with a message) when it did not reach its first frame.
bool RunOnce(const std::vector<std::string>& command, Run& run) {
  int out[2];
  if (pipe(out) != 0) return std::perror("pipe"), false;
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) return std::perror("fork"), false;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
  }
  close(out[1]);
  std::string output;
  bool timed_out = false;
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const int left = kTimeoutMs - static_cast<int>(Now() - start);
    if (left <= 0 || poll(&p, 1, left) == 0) {
      timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    char buf[512];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    output.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wall_ms = Now() - start;
  run.max_rss_mb = usage.ru_maxrss / 1024.0;
  run.cpu_ms =
      (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;

  const std::size_t at = output.find("first-frame-ms ");
  if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
    std::fprintf(stderr, "startup_runner: %s %s (exit %d)\n", command[0].c_str(),
                 timed_out ? "timed out" : "ended without a first frame", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return false;
  }
  if (output.find('\a') != std::string::npos) {
    std::fprintf(stderr, "startup_runner: %s rang the bell: the book was not restored\n", command[0].c_str());
    return false;
  }
  run.inside_ms = std::strtod(output.c_str() + at + std::strlen("first-frame-ms "), nullptr);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary {
  double wall, wall_min, inside, cpu, rss;
};

Summary Summarize(const std::vector<Run>& runs) {
  std::vector<double> wall, inside, cpu, rss;
  for (const Run& r : runs) {
    wall.push_back(r.wall_ms);
    inside.push_back(r.inside_ms);
    cpu.push_back(r.cpu_ms);
    rss.push_back(r.max_rss_mb);
  }
  return {Median(wall), *std::min_element(wall.begin(), wall.end()), Median(inside), Median(cpu), Median(rss)};
}

void PrintRow(const char* name, const Summary& s, const std::vector<Run>& runs) {
  std::printf("  %-8s %7.1f ms (min %6.1f)   main() to frame %6.1f ms   CPU %6.1f ms   peak RSS %5.1f MB\n", name,
              s.wall, s.wall_min, s.inside, s.cpu, s.rss);
  std::printf("           each:");
  for (const Run& r : runs) std::printf(" %.0f", r.wall_ms);
  std::printf("\n");
}

const char* Verdict(double ratio, double target) { return ratio <= target ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: %s RUNS WORKDIR PRODUCT FLOOR FRENCH ENGLISH GREEK APPARATUS\n", argv[0]);
    return 2;
  }
  int runs = 0;
  const char* runs_end = argv[1] + std::strlen(argv[1]);
  if (std::from_chars(argv[1], runs_end, runs).ptr != runs_end) runs = 0;
  // The programs' paths hold from any working directory.
  char* product_path = realpath(argv[3], nullptr);
  char* floor_path = realpath(argv[4], nullptr);
  if (runs < 1 || !product_path || !floor_path || chdir(argv[2]) != 0) {
    std::fprintf(stderr, "startup_runner: bad run count, program or working directory\n");
    return 2;
  }
  const std::vector<std::string> product{product_path};
  const std::vector<std::string> floor{floor_path, argv[5], argv[6], argv[7], argv[8]};
  std::free(product_path);
  std::free(floor_path);

  // One untimed start of each fills the page cache and the font caches.
  Run warm;
  if (!RunOnce(floor, warm) || !RunOnce(product, warm)) return 1;
  std::vector<Run> product_runs, floor_runs;
  for (int i = 0; i < runs; ++i) {
    Run f, p;
    if (!RunOnce(floor, f) || !RunOnce(product, p)) return 1;
    floor_runs.push_back(f);
    product_runs.push_back(p);
  }

  const Summary p = Summarize(product_runs), f = Summarize(floor_runs);
  std::printf("Start-up with Luke restored, median of %d fresh processes (fork to exit after the first frame)\n", runs);
  PrintRow("product", p, product_runs);
  PrintRow("floor", f, floor_runs);
  const double time_ratio = p.wall / f.wall, rss_ratio = p.rss / f.rss;
  std::printf("  time   ratio %5.2fx (target <= 1.10x: %s)\n", time_ratio, Verdict(time_ratio, 1.10));
  std::printf("  memory ratio %5.2fx (target <= 1.20x: %s)\n", rss_ratio, Verdict(rss_ratio, 1.20));
  return 0;
}
