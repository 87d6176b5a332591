// The menu bar and its items. A caption is stored as given; "&" marks the
// access key of the letter after it ("&&" is a literal ampersand).
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform {

class TMenuItem {
 public:
  explicit TMenuItem(const std::string& caption = "");
  ~TMenuItem();
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Visible() const;
  void SetVisible(bool visible);

  // Appends `child` to this item's submenu, creating the submenu at the first.
  void Add(TMenuItem& child);

  // Runs the item as a click does.
  void Click();

  std::function<void()> OnClick;

  GtkWidget* Widget() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string caption_;
};

class TMainMenu {
 public:
  TMainMenu();
  ~TMainMenu();
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;

  void Add(TMenuItem& item);
  GtkWidget* Widget() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
