// The end point of the start-up timing: the first frame in which every
// watched text view has drawn its text. The probe then reports the time since
// main() began on standard output and ends the process at once, so that the
// parent's wall time ends there too.
#pragma once

#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace bench {

// Call first thing in main().
void MarkProcessStart();

class FirstFrameProbe {
 public:
  explicit FirstFrameProbe(std::vector<GtkWidget*> text_views);
  ~FirstFrameProbe();
  FirstFrameProbe(const FirstFrameProbe&) = delete;
  FirstFrameProbe& operator=(const FirstFrameProbe&) = delete;

  // Frames count from now on; earlier ones (an empty window) do not.
  void Arm() { armed_ = true; }

 private:
  struct Thunks;
  std::vector<GtkWidget*> views_;
  std::vector<unsigned long> handlers_;
  std::vector<bool> drawn_;
  bool armed_ = false;
  bool reporting_ = false;
};

}  // namespace bench
