// The auxiliary tool window: created hidden at start-up and never shown.
#pragma once

#include "platform/gtk/form.h"
#include "platform/gtk/memo.h"

namespace reader {

class TForm2 : public platform::TForm {
 public:
  TForm2();

  platform::TMemo Memo1{*this};

  void FormActivate();
  void FormResize();
};

extern TForm2* Form2;

}  // namespace reader
