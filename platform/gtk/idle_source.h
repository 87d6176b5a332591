// One piece of deferred work on the GLib main loop, owned by the object whose
// work it is: the source is removed when its owner dies, so the loop never
// calls into a dead object. Only included by platform sources.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <utility>

#include "platform/gtk/guard.h"

namespace platform {

class IdleSource {
 public:
  IdleSource(gint priority, std::function<void()> work) : priority_(priority), work_(std::move(work)) {}
  ~IdleSource() { Cancel(); }
  IdleSource(const IdleSource&) = delete;
  IdleSource& operator=(const IdleSource&) = delete;

  // The work runs once when the loop next gets to this priority; asking
  // again while it waits adds nothing.
  void Schedule() {
    if (!id_) id_ = g_idle_add_full(priority_, Run, this, nullptr);
  }
  void Cancel() {
    if (id_) g_source_remove(id_);
    id_ = 0;
  }

 private:
  static gboolean Run(gpointer self) noexcept {
    auto* source = static_cast<IdleSource*>(self);
    source->id_ = 0;  // the source ends as this returns; the work may ask for it again
    Guarded(source->work_);
    return FALSE;
  }

  gint priority_;
  std::function<void()> work_;
  guint id_ = 0;
};

}  // namespace platform
