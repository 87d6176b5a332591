/*
 * Runs GTK's font selection dialog for TFontDialog. The dialog is modal and set over the main
 * form's window when there is one, and it opens on Font written out in points. On OK, the chosen
 * font's family, size and bold and italic flags are read back into Font.
 */
#include "platform/gtk/font_dialog.h"

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "platform/gtk/form.h"
#include "platform/gtk/gtk_ptr.h"
#include "platform/gtk/pango_font.h"

namespace platform {

bool TFontDialog::Execute() {
  // Our own reference: a chooser destroyed from inside its loop is not destroyed twice.
  OwnedWidget owner(gtk_font_selection_dialog_new(SanitizeUTF8(Title).c_str()));
  GtkWidget* dialog = owner.get();
  if (TForm* main = Application().MainForm())
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(main->Window()));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // Opens on the current font, with its size in points so that the chooser's size list matches it.
  gtk_font_selection_dialog_set_font_name(
      GTK_FONT_SELECTION_DIALOG(dialog),
      TakeString(pango_font_description_to_string(PangoFontOf(Font, FontSizeIn::kPoints).get())).c_str());
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  bool accepted = response == GTK_RESPONSE_OK;
  if (accepted) {
    std::string chosen = TakeString(gtk_font_selection_dialog_get_font_name(GTK_FONT_SELECTION_DIALOG(dialog)));
    FontDescriptionPtr desc(pango_font_description_from_string(chosen.c_str()));
    const char* family = pango_font_description_get_family(desc.get());
    // An empty name makes PangoFontOf keep the theme's family.
    Font.SetName(family ? family : "");
    int size = pango_font_description_get_size(desc.get());
    // An absolute size is in Pango units of pixels. For example, 16 px is 16384 units, and at 96
    // ppi 16384 * 72 / 96 = 12288, which is 12 points after the next line.
    if (pango_font_description_get_size_is_absolute(desc.get())) size = size * 72 / ScreenPixelsPerInch();
    // Integer division drops a fraction, so 10.5 points becomes 10.
    Font.SetSize(size / PANGO_SCALE);
    // Starts from the current style, so underline and strike-out are kept.
    TFontStyles style = Font.Style();
    // 700 is PANGO_WEIGHT_BOLD, and every heavier weight counts as bold too.
    style.bold = pango_font_description_get_weight(desc.get()) >= 700;
    PangoStyle slant = pango_font_description_get_style(desc.get());
    style.italic = slant == PANGO_STYLE_ITALIC || slant == PANGO_STYLE_OBLIQUE;
    Font.SetStyle(style);
  }
  return accepted;
}

}  // namespace platform
