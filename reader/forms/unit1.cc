/*
 * Implements the main window's handlers around module-wide state they share: the pane paths, the
 * morph path, the book abbreviation, the last parsed lemma and the glossary table. Activation
 * restores the settings file through a SettingsTarget and then appends the glossary. A double
 * click in the Greek pane finds the verse reference, searches the morph file and shows the parsing
 * and gloss as the Parsing menu's caption, keeping the lemma for Concordance. Quit writes the same
 * values back.
 */
#include "reader/forms/unit1.h"

#include <array>
#include <initializer_list>

#include "platform/core/bell.h"
#include "platform/core/text.h"
#include "platform/core/textfile.h"
#include "platform/gtk/application.h"
#include "platform/gtk/clipboard.h"
#include "platform/gtk/dialogs.h"
#include "reader/core/catalogue.h"
#include "reader/core/glossary.h"
#include "reader/core/help_texts.h"
#include "reader/core/layout.h"
#include "reader/core/morph.h"
#include "reader/core/settings.h"
#include "reader/core/verse_ref.h"

namespace reader {

using platform::TextReader;
using platform::TMemo;

TForm1* Form1 = nullptr;
std::string BookAbbrev;
std::string FrenchPath, EnglishPath, GreekPath, ApparatusPath;
std::string MorphPath;
// Set by each Greek double click that finds its morph line, and read by Concordance; empty until
// then.
std::string CurrentLemma;
// Slot 0 stays unused; GlossaryCount is the last filled slot, so a lookup scans slots 1 to
// GlossaryCount.
std::vector<std::string> Glossary;
std::int32_t GlossaryCount = 0;

namespace {

constexpr char kGlossaryFileName[] = "glossary.txt";
constexpr char kCodesFileName[] = "sblgnt_2010/morphology.txt";

// Puts each restored value where Files > Quit took it from.
class WindowSettingsTarget : public SettingsTarget {
 public:
  explicit WindowSettingsTarget(TForm1& form) : f_(form) {}
  void SetLeft(int v) override { f_.SetLeft(v); }
  void SetTop(int v) override { f_.SetTop(v); }
  void SetWidth(int v) override { f_.SetWidth(v); }
  void SetHeight(int v) override { f_.SetHeight(v); }
  void SetFontName(const std::string& name) override {
    for (TMemo* m : Panes()) m->SetFontName(name);
  }
  void SetFontSize(int size) override {
    for (TMemo* m : Panes()) m->SetFontSize(size);
  }
  void SetBookAbbrev(const std::string& v) override { BookAbbrev = v; }
  void SetFrenchPath(const std::string& v) override { FrenchPath = v; }
  void SetEnglishPath(const std::string& v) override { EnglishPath = v; }
  void SetGreekPath(const std::string& v) override { GreekPath = v; }
  void SetApparatusPath(const std::string& v) override { ApparatusPath = v; }
  // Passes the globals just restored, so after a failed load the four paths still hold the
  // settings file's values.
  void LoadPanes() override { reader::LoadPanes(FrenchPath, EnglishPath, GreekPath, ApparatusPath); }
  void SetMorphPath(const std::string& v) override { MorphPath = v; }
  void SetCaret(int pane, int pos) override { Panes()[pane]->SetSelStart(pos); }

 private:
  std::array<TMemo*, 4> Panes() { return {&f_.Memo1, &f_.Memo2, &f_.Memo3, &f_.Memo4}; }
  TForm1& f_;
};

}  // namespace

// Each path global changes only after its pane has loaded, and the first failure skips the rest.
// If the Greek file fails, Memo1 and Memo2 show the new book, while Memo3 and Memo4 keep their
// text and their path globals keep the values they had before the call.
void LoadPanes(const std::string& french, const std::string& english, const std::string& greek,
               const std::string& apparatus) {
  try {
    Form1->Memo1.LoadFromFile(french);
    FrenchPath = french;
    Form1->Memo2.LoadFromFile(english);
    EnglishPath = english;
    Form1->Memo3.LoadFromFile(greek);
    GreekPath = greek;
    Form1->Memo4.LoadFromFile(apparatus);
    ApparatusPath = apparatus;
  } catch (...) {
    platform::Bell();
  }
  Form1->SetCaption("Quadrivo: " + EnglishPath);
}

// Appends glossary.txt after the slots already filled; an open or read error propagates to the
// caller.
void LoadGlossary() {
  TextReader file(kGlossaryFileName);
  AppendGlossary(Glossary, GlossaryCount, file);
  file.Close();
}

std::optional<std::string> FindGloss(const std::string& lemma) { return LookupGloss(Glossary, GlossaryCount, lemma); }

TForm1::TForm1() { BuildDesign(); }

// Resets the position and hides the Parsing menu until a word is parsed. The glossary loads only
// after a complete restore, and each such run appends it again; lookups take the lowest matching
// slot, so repeats never change a gloss. Any exception ends the handler with one bell.
void TForm1::FormActivate() {
  SetLeft(200);
  SetTop(200);
  MenuItem11.SetVisible(false);
  if (!platform::FileExists(kSettingsFileName)) return;
  try {
    TextReader file(kSettingsFileName);
    WindowSettingsTarget target(*this);
    RestoreSettings(file, target);
    file.Close();
    LoadGlossary();
  } catch (...) {
    platform::Bell();
  }
}

// Example: a window 1158 wide and 599 high gives 1158 * 0.25 = 289.5, rounded to 290, less 13 =
// 277-wide panes. Memo2 then sits at 297, Memo3 at 584 and Memo4 at 871, each 549 high. The other
// panes copy Memo1's height as the widget holds it, so a negative request reaches them as 0.
void TForm1::FormResize() {
  Memo1.SetHeight(PaneHeightFor(Height()));
  Memo2.SetHeight(Memo1.Height());
  Memo3.SetHeight(Memo1.Height());
  Memo4.SetHeight(Memo1.Height());
  int width = PaneWidthFor(Width());
  for (TMemo* m : {&Memo1, &Memo2, &Memo3, &Memo4}) m->SetWidth(width);
  Memo2.SetLeft(Memo1.Width() + 20);
  Memo3.SetLeft(2 * Memo1.Width() + 30);
  Memo4.SetLeft(3 * Memo1.Width() + 40);
}

// Pending events are processed first so that the double click's word selection is in place before
// SelStart and SelText are read. For reference 3:16, chapter 3 and verse 16 are matched from the
// start of the morph file; a non-numeric reference raises EConvertError out of the handler.
void TForm1::Memo3DblClick() {
  platform::Application().ProcessMessages();
  int start = Memo3.SelStart();
  std::optional<std::string> ref = FindVerseReference(Memo3.Text(), start);
  if (!ref) return;  // no reference before the word within the pane's text
  std::string word = StripWordPunctuation(platform::Trim(Memo3.SelText()));
  auto [chapter, verse] = ParseVerseReference(*ref);
  TextReader file(MorphPath);
  std::optional<std::string> line = FindMorphLine(file, chapter, verse, word);
  file.Close();
  if (!line) return;
  MenuItem11.SetVisible(true);
  MenuItem11.SetCaption(ParsingCaption(BookAbbrev, *ref, *line));
  CurrentLemma = LemmaOf(*line);
  // The gloss keeps its leading blank, so the caption reads ". Gloss: " followed by the gloss
  // text.
  if (std::optional<std::string> gloss = FindGloss(CurrentLemma))
    MenuItem11.SetCaption(MenuItem11.Caption() + ". Gloss:" + *gloss);
}

void TForm1::MenuItem3Click() {
  Settings s;
  s.left = Left();
  s.top = Top();
  s.width = Width();
  s.height = Height();
  // Memo1's font stands for all four panes, because the font dialog and the restore set every pane
  // alike.
  s.font_name = Memo1.Font().Name();
  s.font_size = Memo1.Font().Size();
  s.book_abbrev = BookAbbrev;
  s.french_path = FrenchPath;
  s.english_path = EnglishPath;
  s.greek_path = GreekPath;
  s.apparatus_path = ApparatusPath;
  s.morph_path = MorphPath;
  s.carets = {Memo1.SelStart(), Memo2.SelStart(), Memo3.SelStart(), Memo4.SelStart()};
  platform::WriteFileAtomically(kSettingsFileName, FormatSettings(s));
  Close();
}

// Searches the English, French, Greek and apparatus panes in that order and selects the text in
// each pane that contains it, so the last matching pane keeps the focus. UTF8Pos gives a 1-based
// code-point position and SetSelStart takes a 0-based one, hence p - 1.
void TForm1::MenuItem6Click() {
  std::string text = platform::InputBox("Find text or reference", "Find:", "1:1");
  if (text.empty()) return;
  for (TMemo* m : {&Memo2, &Memo1, &Memo3, &Memo4}) {
    int p = platform::UTF8Pos(text, m->Text(), 1);
    if (p > 0) {
      m->SetSelStart(p - 1);
      m->SetSelLength(platform::UTF8Length(text));
      m->SetFocus();
    }
  }
}

void TForm1::MenuItem8Click() {
  if (!FontDialog1.Execute()) return;
  for (TMemo* m : {&Memo1, &Memo2, &Memo3, &Memo4}) m->SetFont(FontDialog1.Font);
}

void TForm1::MenuItem9Click() { platform::ShowMessage(kAboutText); }
void TForm1::MenuItem10Click() { platform::ShowMessage(kHelpText); }

// The first line is read before Eof is tested, so an empty file still shows one empty line; lines
// are joined with line feeds, and none follows the last.
void TForm1::MenuItem39Click() {
  TextReader file(kCodesFileName);
  std::string text(file.ReadLine());
  while (!file.Eof()) {
    text += '\n';
    text += file.ReadLine();
  }
  file.Close();
  platform::ShowMessage(text);
}

// Replaces the apparatus pane with the concordance of the last parsed lemma in the current book;
// Variants reloads the apparatus.
void TForm1::MenuItem7Click() {
  Memo4.Clear();
  if (MorphPath.empty()) return;  // no book yet: nothing to list
  TextReader file(MorphPath);
  ListConcordance(file, CurrentLemma, BookAbbrev, [this](const std::string& line) { Memo4.Append(line); });
  file.Close();
}

void TForm1::MenuItem40Click() { platform::Clipboard().SetAsText(MenuItem11.Caption()); }

void TForm1::MenuItem41Click() { Memo4.LoadFromFile(ApparatusPath); }

// MorphPath and BookAbbrev are set even when LoadPanes rang the bell, while the pane paths change
// only for the panes that loaded.
void TForm1::OpenBook(const Book& book) {
  LoadPanes(book.french, book.english, book.greek, book.apparatus);
  MorphPath = book.morph;
  BookAbbrev = book.abbrev;
}

// Each handler passes its own address; OpenBookOf finds it in kBookItems and opens the catalogue
// row at the same index.
void TForm1::MenuItem12Click() { OpenBookOf(&TForm1::MenuItem12Click); }
void TForm1::MenuItem13Click() { OpenBookOf(&TForm1::MenuItem13Click); }
void TForm1::MenuItem14Click() { OpenBookOf(&TForm1::MenuItem14Click); }
void TForm1::MenuItem15Click() { OpenBookOf(&TForm1::MenuItem15Click); }
void TForm1::MenuItem16Click() { OpenBookOf(&TForm1::MenuItem16Click); }
void TForm1::MenuItem17Click() { OpenBookOf(&TForm1::MenuItem17Click); }
void TForm1::MenuItem18Click() { OpenBookOf(&TForm1::MenuItem18Click); }
void TForm1::MenuItem19Click() { OpenBookOf(&TForm1::MenuItem19Click); }
void TForm1::MenuItem20Click() { OpenBookOf(&TForm1::MenuItem20Click); }
void TForm1::MenuItem21Click() { OpenBookOf(&TForm1::MenuItem21Click); }
void TForm1::MenuItem22Click() { OpenBookOf(&TForm1::MenuItem22Click); }
void TForm1::MenuItem23Click() { OpenBookOf(&TForm1::MenuItem23Click); }
void TForm1::MenuItem24Click() { OpenBookOf(&TForm1::MenuItem24Click); }
void TForm1::MenuItem25Click() { OpenBookOf(&TForm1::MenuItem25Click); }
void TForm1::MenuItem26Click() { OpenBookOf(&TForm1::MenuItem26Click); }
void TForm1::MenuItem27Click() { OpenBookOf(&TForm1::MenuItem27Click); }
void TForm1::MenuItem28Click() { OpenBookOf(&TForm1::MenuItem28Click); }
void TForm1::MenuItem29Click() { OpenBookOf(&TForm1::MenuItem29Click); }
void TForm1::MenuItem30Click() { OpenBookOf(&TForm1::MenuItem30Click); }
void TForm1::MenuItem31Click() { OpenBookOf(&TForm1::MenuItem31Click); }
void TForm1::MenuItem32Click() { OpenBookOf(&TForm1::MenuItem32Click); }
void TForm1::MenuItem33Click() { OpenBookOf(&TForm1::MenuItem33Click); }
void TForm1::MenuItem34Click() { OpenBookOf(&TForm1::MenuItem34Click); }
void TForm1::MenuItem35Click() { OpenBookOf(&TForm1::MenuItem35Click); }
void TForm1::MenuItem36Click() { OpenBookOf(&TForm1::MenuItem36Click); }
void TForm1::MenuItem37Click() { OpenBookOf(&TForm1::MenuItem37Click); }
void TForm1::MenuItem38Click() { OpenBookOf(&TForm1::MenuItem38Click); }

}  // namespace reader
