// A multi-line text control: a text view in a scrolled window, placed on its
// form's client area. Positions (SelStart, SelLength) count Unicode code
// points of the whole text, line-break characters included.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gtk/font.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class TForm;

class TMemo {
 public:
  explicit TMemo(TForm& parent);
  ~TMemo();
  TMemo(const TMemo&) = delete;
  TMemo& operator=(const TMemo&) = delete;

  // Bounds as held; a negative width or height is held as 0.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void SetBounds(int left, int top, int width, int height);

  void SetReadOnly(bool on);
  void SetAutoVerticalScrollBar();  // a vertical bar when needed, never a horizontal one
  void SetWordWrap(bool on);
  void SetHideSelection(bool on);
  void SetWantTabs(bool on);
  void SetHint(const std::string& hint);
  void SetShowHint(bool on);
  void SetTabOrder(int order) { tab_order_ = order; }
  int TabOrder() const { return tab_order_; }

  const TFont& Font() const { return font_; }
  // Takes every attribute of `font`, unless the pane's font already equals it.
  void SetFont(const TFont& font);
  void SetFontName(const std::string& name);
  void SetFontSize(int points);

  // Replaces the whole text by the decoded file. The file is read whole
  // before the pane is touched, so a failure leaves the pane as it was.
  void LoadFromFile(const std::string& path);
  std::string Text() const;
  void SetText(const std::string& text);
  void Clear() { SetText(""); }
  // Appends one line as the new last line.
  void Append(const std::string& line);

  int SelStart() const;
  // Caret there, nothing selected, scrolled into view; the pane scrolls to it
  // again whenever its size changes, until the user scrolls or the caret moves.
  void SetSelStart(int pos);
  int SelLength() const;
  void SetSelLength(int len);  // selects forward from the caret
  std::string SelText() const;
  void SetFocus();

  std::function<void()> OnDblClick;

  GtkWidget* View() const;
  GtkWidget* Frame() const;

 private:
  friend struct MemoThunks;
  struct Impl;
  void ApplyFont();
  void ApplySize();
  void DoubleClicked();

  TForm& parent_;
  std::unique_ptr<Impl> impl_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int tab_order_ = 0;
  bool want_tabs_ = false;
  TFont font_;
};

}  // namespace platform
