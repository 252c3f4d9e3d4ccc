// The application object: an exception that escapes an event handler is shown in a
// message box and the program goes on, as the form library's application did.
#pragma once

#include <QApplication>
#include <functional>

namespace sv {

// Runs `deliver`; an exception of any type is caught and its text shown through `show`
// (a std::exception's what(), an empty text for anything else). Returns what `deliver`
// returned, or false after an exception.
bool RunGuarded(const std::function<bool()>& deliver, const std::function<void(const QString&)>& show);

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
