/*
 * Builds a tool window holding one memo, with its design-time bounds passed through the
 * application's scaling. Each activation moves the window to fixed coordinates, and each resize
 * refits the memo.
 */
#include "reader/forms/unit2.h"

#include "platform/gtk/application.h"

namespace reader {

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  auto scale = [](int v) { return platform::Application().Scale(v); };
  SetLeft(scale(407));
  SetHeight(scale(749));
  SetTop(scale(1177));
  SetWidth(scale(566));
  SetToolWindowBorder();
  SetCaption("Form2");
  SetClientHeight(scale(749));
  SetClientWidth(scale(566));
  OnActivate = [this] { FormActivate(); };
  OnResize = [this] { FormResize(); };
  Memo1.SetBounds(scale(6), scale(7), scale(288), scale(634));
  Memo1.SetAutoVerticalScrollBar();
  Memo1.SetTabOrder(0);
}

void TForm2::FormActivate() {
  // These values are not scaled, unlike the constructor's. They are applied on every activation,
  // so a move or resize made since is undone each time the window is activated.
  SetLeft(300);
  SetTop(150);
  SetHeight(600);
}

void TForm2::FormResize() {
  // Keeps the memo 10 pixels smaller than the window in each direction.
  Memo1.SetWidth(Width() - 10);
  Memo1.SetHeight(Height() - 10);
}

}  // namespace reader
