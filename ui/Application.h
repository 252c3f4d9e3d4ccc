// The application object: an exception that escapes an event handler is shown in a
// message box and the program goes on, as the form library's application did.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace sv {

// Runs `deliver`; an exception of any type is caught and its text shown through `show`
// (a std::exception's what(), an empty text for anything else). Returns what `deliver`
// returned, or false after an exception. A template, so that the application can put every
// event through it without wrapping anything.
template <class Deliver, class Show>
bool RunGuarded(Deliver&& deliver, Show&& show) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    show(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    show(QString());  // not one of ours: wrapped with an empty message
  }
  return false;
}

// Shows an escaped exception's text in a modal box with the application title.
void ShowException(const QString& text);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // Where escaped exceptions are shown (ShowException unless replaced, e.g. by a test).
  void setExceptionDisplay(std::function<void(const QString&)> show) { m_show = std::move(show); }

 private:
  std::function<void(const QString&)> m_show = ShowException;
};

}  // namespace sv
