// The application object: start-up, the forms it owns, the event loop and the
// box that reports an error no handler caught.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace platform {

class TForm;

class TApplication {
 public:
  std::string Title;
  bool Scaled = false;
  bool RequireDerivedFormResource = false;

  // Connects to the window system (GTK's own options are taken from argv)
  // and reads the screen's resolution.
  void Initialize(int* argc, char*** argv);

  // Stores the new form's address in `ref` before its construction begins.
  // The first form created is the main form. The application owns the forms.
  template <class T>
  void CreateForm(T*& ref) {
    void* memory = ::operator new(sizeof(T));
    ref = static_cast<T*>(memory);
    try {
      new (memory) T();
    } catch (...) {
      ::operator delete(memory);
      ref = nullptr;
      throw;
    }
    AdoptForm(std::unique_ptr<TForm>(ref));
  }

  TForm* MainForm() const { return main_form_; }

  // Shows the main form and dispatches events until the main form closes.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Runs every event that is already waiting, then returns.
  void ProcessMessages();

  // Destroys the forms; the last step of the program.
  void DestroyForms();

  // The modal box for an error that escaped a handler: OK returns, Abort
  // ends the program with exit status 0. Never throws.
  void ShowException(const std::string& message) noexcept;

  int PixelsPerInch() const { return ppi_; }
  // A design value (position, size, font height) at the screen's resolution.
  int Scale(int design_value) const;

  // The form that last became the focused form of the application.
  void FormFocused(TForm* form);
  TForm* ActiveForm() const { return active_form_; }

 private:
  void AdoptForm(std::unique_ptr<TForm> form);

  bool terminated_ = false;
  int ppi_ = 96;
  TForm* main_form_ = nullptr;
  TForm* active_form_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
};

TApplication& Application();

// The responses of the uncaught-error box, for the tests that answer it.
inline constexpr int kErrorBoxOK = -5;  // GTK_RESPONSE_OK, checked where gtk.h is seen
inline constexpr int kErrorBoxAbort = 3;

}  // namespace platform
