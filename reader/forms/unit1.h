// The main window: four read-only panes side by side under the menu bar, and
// the module state its handlers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/font.h"
#include "platform/gtk/font_dialog.h"
#include "platform/gtk/form.h"
#include "platform/gtk/memo.h"
#include "platform/gtk/menu.h"

namespace reader {

struct Book;

class TForm1 : public platform::TForm {
 public:
  TForm1();

  platform::TFont Font;
  platform::TFontDialog FontDialog1;
  platform::TMainMenu MainMenu1;
  platform::TMemo Memo1{*this};
  platform::TMemo Memo2{*this};
  platform::TMemo Memo3{*this};
  platform::TMemo Memo4{*this};
  platform::TMenuItem MenuItem1, MenuItem10, MenuItem11, MenuItem12, MenuItem13, MenuItem14, MenuItem15, MenuItem16,
      MenuItem17, MenuItem18, MenuItem19, MenuItem2, MenuItem20, MenuItem21, MenuItem22, MenuItem23, MenuItem24,
      MenuItem25, MenuItem26, MenuItem27, MenuItem28, MenuItem29, MenuItem3, MenuItem30, MenuItem31, MenuItem32,
      MenuItem33, MenuItem34, MenuItem35, MenuItem36, MenuItem37, MenuItem38, MenuItem39, MenuItem4, MenuItem40,
      MenuItem41, MenuItem5, MenuItem6, MenuItem7, MenuItem8, MenuItem9;

  void FormActivate();
  void FormResize();
  void Memo3DblClick();

  void MenuItem3Click();   // Files > Quit
  void MenuItem6Click();   // Edit > Find
  void MenuItem8Click();   // Edit > Font
  void MenuItem9Click();   // Help > About
  void MenuItem10Click();  // Help > Help
  void MenuItem39Click();  // Parsing > Codes
  void MenuItem7Click();   // Parsing > Concordance
  void MenuItem40Click();  // Parsing > Copy
  void MenuItem41Click();  // Parsing > Variants

  // Files > Open, one handler a book.
  void MenuItem12Click(), MenuItem13Click(), MenuItem14Click(), MenuItem15Click(), MenuItem16Click(), MenuItem17Click(),
      MenuItem18Click(), MenuItem19Click(), MenuItem20Click(), MenuItem21Click(), MenuItem22Click(), MenuItem23Click(),
      MenuItem24Click(), MenuItem25Click(), MenuItem26Click(), MenuItem27Click(), MenuItem28Click(), MenuItem29Click(),
      MenuItem30Click(), MenuItem31Click(), MenuItem32Click(), MenuItem33Click(), MenuItem34Click(), MenuItem35Click(),
      MenuItem36Click(), MenuItem37Click(), MenuItem38Click();

 private:
  void BuildDesign();
  void OpenBook(const Book& book);
  // The catalogue row that kBookItems pairs with a Files > Open handler.
  void OpenBookOf(void (TForm1::*handler)());
};

// Module state, empty or zero until a handler sets it.
extern TForm1* Form1;
extern std::string BookAbbrev;
extern std::string FrenchPath, EnglishPath, GreekPath, ApparatusPath;
extern std::string MorphPath;
extern std::string CurrentLemma;
extern std::vector<std::string> Glossary;
extern std::int32_t GlossaryCount;

// Loads the four files into the four panes; a failure ends the loading with
// one bell. The caption shows EnglishPath in every case.
void LoadPanes(const std::string& french, const std::string& english, const std::string& greek,
               const std::string& apparatus);

void LoadGlossary();
std::optional<std::string> FindGloss(const std::string& lemma);

}  // namespace reader
