// The main window's design: bounds, the panes' settings and the menu tree.
#include <array>
#include <tuple>

#include "platform/gtk/application.h"
#include "reader/core/catalogue.h"
#include "reader/forms/unit1.h"

namespace reader {

using platform::TMemo;
using platform::TMenuItem;

namespace {

// One item of the menu tree. BuildDesign adds items in array order, so row order is the order on
// the bar and within each submenu. The Parsing item's caption is later replaced by Memo3DblClick
// with the parsing text.
struct MenuRow {
  TMenuItem TForm1::*item;
  const char* caption;
  TMenuItem TForm1::*under;  // nullptr: the menu bar
  void (TForm1::*click)();   // nullptr: the item only opens its submenu
};

// In menu order.
constexpr std::array<MenuRow, 14> kMenu{{
    {&TForm1::MenuItem1, "&Files", nullptr, nullptr},
    {&TForm1::MenuItem2, "&Open", &TForm1::MenuItem1, nullptr},
    {&TForm1::MenuItem3, "&Quit", &TForm1::MenuItem1, &TForm1::MenuItem3Click},
    {&TForm1::MenuItem4, "&Edit", nullptr, nullptr},
    {&TForm1::MenuItem6, "&Find", &TForm1::MenuItem4, &TForm1::MenuItem6Click},
    {&TForm1::MenuItem8, "Fo&nt", &TForm1::MenuItem4, &TForm1::MenuItem8Click},
    {&TForm1::MenuItem5, "&Help", nullptr, nullptr},
    {&TForm1::MenuItem9, "&About", &TForm1::MenuItem5, &TForm1::MenuItem9Click},
    {&TForm1::MenuItem10, "&Help", &TForm1::MenuItem5, &TForm1::MenuItem10Click},
    {&TForm1::MenuItem11, "&Parsing", nullptr, nullptr},
    {&TForm1::MenuItem39, "Co&des", &TForm1::MenuItem11, &TForm1::MenuItem39Click},
    {&TForm1::MenuItem7, "Co&ncordance", &TForm1::MenuItem11, &TForm1::MenuItem7Click},
    {&TForm1::MenuItem40, "&Copy", &TForm1::MenuItem11, &TForm1::MenuItem40Click},
    {&TForm1::MenuItem41, "&Variants", &TForm1::MenuItem11, &TForm1::MenuItem41Click},
}};

// Files > Open: one item and its handler a row of the catalogue, in the
// catalogue's order. The one place that pairs them; the handlers look
// themselves up here.
struct BookItem {
  TMenuItem TForm1::*item;
  void (TForm1::*click)();
};

// Entry i pairs with BookCatalogue[i]; adding a book takes a new item member, a new handler and a
// row here at the catalogue's index.
constexpr std::array<BookItem, 27> kBookItems{{
    {&TForm1::MenuItem12, &TForm1::MenuItem12Click}, {&TForm1::MenuItem13, &TForm1::MenuItem13Click},
    {&TForm1::MenuItem14, &TForm1::MenuItem14Click}, {&TForm1::MenuItem15, &TForm1::MenuItem15Click},
    {&TForm1::MenuItem16, &TForm1::MenuItem16Click}, {&TForm1::MenuItem17, &TForm1::MenuItem17Click},
    {&TForm1::MenuItem18, &TForm1::MenuItem18Click}, {&TForm1::MenuItem19, &TForm1::MenuItem19Click},
    {&TForm1::MenuItem20, &TForm1::MenuItem20Click}, {&TForm1::MenuItem21, &TForm1::MenuItem21Click},
    {&TForm1::MenuItem22, &TForm1::MenuItem22Click}, {&TForm1::MenuItem23, &TForm1::MenuItem23Click},
    {&TForm1::MenuItem24, &TForm1::MenuItem24Click}, {&TForm1::MenuItem25, &TForm1::MenuItem25Click},
    {&TForm1::MenuItem26, &TForm1::MenuItem26Click}, {&TForm1::MenuItem27, &TForm1::MenuItem27Click},
    {&TForm1::MenuItem28, &TForm1::MenuItem28Click}, {&TForm1::MenuItem29, &TForm1::MenuItem29Click},
    {&TForm1::MenuItem30, &TForm1::MenuItem30Click}, {&TForm1::MenuItem31, &TForm1::MenuItem31Click},
    {&TForm1::MenuItem32, &TForm1::MenuItem32Click}, {&TForm1::MenuItem33, &TForm1::MenuItem33Click},
    {&TForm1::MenuItem34, &TForm1::MenuItem34Click}, {&TForm1::MenuItem35, &TForm1::MenuItem35Click},
    {&TForm1::MenuItem36, &TForm1::MenuItem36Click}, {&TForm1::MenuItem37, &TForm1::MenuItem37Click},
    {&TForm1::MenuItem38, &TForm1::MenuItem38Click},
}};
// Keeps the two tables the same length, so index i stays in range in BuildDesign and OpenBookOf.
static_assert(kBookItems.size() == std::tuple_size_v<decltype(BookCatalogue)>);

// A pane's design left edge, its tab position and the text shown as its hint.
struct PaneRow {
  TMemo TForm1::*memo;
  int left;
  int tab_order;
  const char* hint;
};

// Left edges are design values; FormResize recomputes the later panes' left edges from the pane
// width.
constexpr std::array<PaneRow, 4> kPanes{{
    {&TForm1::Memo1, 10, 0, "Nouvelle édition de Genève, Nouveau Testament, 1997"},
    {&TForm1::Memo2, 296, 1, "2016 ESV New Testament"},
    {&TForm1::Memo3, 584, 2, "2010 SBL Greek New Testament"},
    {&TForm1::Memo4, 872, 3, "SBL Greek NT varient manuscript readings"},
}};

}  // namespace

// Called from the constructor. Every design size goes through the application's Scale, then the
// panes and menus are built, and the form's events are wired last, once everything they touch
// exists.
void TForm1::BuildDesign() {
  auto scale = [](int v) { return platform::Application().Scale(v); };

  SetLeft(scale(312));
  SetTop(scale(1210));
  SetWidth(scale(1158));
  SetHeight(scale(599));
  SetClientWidth(scale(1158));
  SetClientHeight(scale(570));
  SetCaption("Quadrivo");
  Font.SetName("Sans");
  Font.SetHeight(scale(-16));

  platform::TFont pane_font;
  pane_font.SetName("Noto Sans Light");
  pane_font.SetHeight(scale(-16));
  pane_font.SetColor(platform::clBlack);
  pane_font.SetPitch(platform::TFontPitch::fpVariable);
  pane_font.SetQuality(platform::TFontQuality::fqDraft);
  // All panes are read-only and word-wrapped; HideSelection off keeps a Find selection visible
  // after the focus moves.
  for (const PaneRow& row : kPanes) {
    TMemo& memo = this->*row.memo;
    // Every pane starts at the same scaled size, 277 by 561; FormResize later replaces the width
    // and height.
    memo.SetBounds(scale(row.left), 0, scale(277), scale(561));
    memo.SetTabOrder(row.tab_order);
    memo.SetHint(row.hint);
    memo.SetShowHint(true);
    memo.SetReadOnly(true);
    memo.SetAutoVerticalScrollBar();
    memo.SetWordWrap(true);
    memo.SetHideSelection(false);
    memo.SetWantTabs(true);
    memo.SetFont(pane_font);
  }
  // Only the Greek pane reacts to a double click.
  Memo3.OnDblClick = [this] { Memo3DblClick(); };

  // Captures the member pointer by value, so each item keeps calling its own handler on this form.
  const auto bind = [this](TMenuItem& item, void (TForm1::*click)()) {
    item.OnClick = [this, click] { (this->*click)(); };
  };
  for (const MenuRow& row : kMenu) {
    TMenuItem& item = this->*row.item;
    item.SetCaption(row.caption);
    if (row.under)
      (this->*row.under).Add(item);
    else
      MainMenu1.Add(item);
    if (row.click) bind(item, row.click);
  }
  // Files > Open items take their captions from the catalogue and sit under MenuItem2 in catalogue
  // order.
  for (std::size_t i = 0; i < kBookItems.size(); ++i) {
    TMenuItem& item = this->*kBookItems[i].item;
    item.SetCaption(BookCatalogue[i].caption);
    MenuItem2.Add(item);
    bind(item, kBookItems[i].click);
  }
  SetMenu(MainMenu1);

  OnActivate = [this] { FormActivate(); };
  OnResize = [this] { FormResize(); };
}

// Linear search by member-function pointer equality; a handler absent from the table opens
// nothing.
void TForm1::OpenBookOf(void (TForm1::*handler)()) {
  for (std::size_t i = 0; i < kBookItems.size(); ++i) {
    if (kBookItems[i].click == handler) return OpenBook(BookCatalogue[i]);
  }
}

}  // namespace reader
