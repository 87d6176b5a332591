/*
 * Builds modal GTK dialogs over the main window, when there is one, and runs each in
 * gtk_dialog_run until it answers. Every string passed to GTK goes through SanitizeUTF8 first, and
 * WidgetRef holds each dialog for the length of the call.
 */
#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/form.h"
#include "platform/gtk_ptr.h"
#include "platform/text.h"

namespace platform {

namespace {
GtkWindow* MainWindow() {
  TForm* main = Application().MainForm();
  // With no main form, the dialog has no parent window.
  return main ? GTK_WINDOW(main->Window()) : nullptr;
}
}  // namespace

// The dialogs below hold their own reference while they run, so that one
// destroyed from inside its loop is not destroyed again after it has gone.

void ShowMessage(const std::string& text) {
  // The text goes in through "%s", so a percent sign in it is shown rather than read as a format.
  WidgetRef box(gtk_message_dialog_new(MainWindow(), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s",
                                       SanitizeUTF8(text).c_str()));
  gtk_window_set_title(GTK_WINDOW(box.get()), "");
  gtk_dialog_set_default_response(GTK_DIALOG(box.get()), GTK_RESPONSE_OK);
  gtk_dialog_run(GTK_DIALOG(box.get()));
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_text) {
  WidgetRef dialog(gtk_dialog_new_with_buttons(SanitizeUTF8(caption).c_str(), MainWindow(), GTK_DIALOG_MODAL,
                                               GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OK,
                                               GTK_RESPONSE_OK, nullptr));
  GtkWidget* box = dialog.get();
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(box));
  GtkWidget* label = gtk_label_new(SanitizeUTF8(prompt).c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), SanitizeUTF8(default_text).c_str());
  // Enter in the entry gives the default response, OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(content), label, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 4);
  gtk_widget_show_all(content);
  std::string result = default_text;
  // Any other response keeps the caller's default_text as given, not its sanitized copy. The
  // entry's text is copied before the dialog is released.
  if (gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_OK) result = gtk_entry_get_text(GTK_ENTRY(entry));
  return result;
}

}  // namespace platform
