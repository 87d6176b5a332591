// A top-level window: a menu bar above a client area in which controls stand
// at the places their code gives them. Bounds are held as logical values and
// follow the window system when the user moves or resizes the window.
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform {

class TMainMenu;

class TForm {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }  // the whole window, menu bar included
  int Height() const { return height_; }
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  void SetLeft(int v);
  void SetTop(int v);
  // A size is held between 0 and the screen's, as window managers keep a
  // window within the screen: the X server cannot back a window much larger.
  void SetWidth(int v);
  void SetHeight(int v);
  // Design values, set while the form is built.
  void SetClientWidth(int v);
  void SetClientHeight(int v);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  void SetMenu(TMainMenu& menu);
  void SetToolWindowBorder();

  void Show();
  bool Visible() const;
  // Closing the main form ends the application.
  void Close();

  std::function<void()> OnActivate;
  std::function<void()> OnResize;

  // Called by the application once construction is over, and before it
  // destroys the form: resize and activation events are delivered between
  // the two, never to a form whose derived members are going.
  void Loaded();
  void Destroying();

  GtkWidget* Window() const;
  GtkWidget* ClientArea() const;

 private:
  struct Impl;
  void RequestSize();
  void CheckResize();
  void SyncFromAllocation(int width, int height, int client_width, int client_height);
  void SyncPosition(int left, int top);
  void Activated();

  std::unique_ptr<Impl> impl_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int client_width_ = 0, client_height_ = 0;
  std::string caption_;
  bool events_ = false;
  bool resized_once_ = false;
  int last_w_ = 0, last_h_ = 0, last_cw_ = 0, last_ch_ = 0;
};

}  // namespace platform
