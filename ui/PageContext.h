// What every page of the window shares: the session (setting, generator, slots, mixer),
// the playback, the messages, the ear link and the window's page changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QStandardPaths>
#include <QWidget>

#include "core/Meldungen.h"
#include "core/UserConfig.h"
#include "playback/PlaybackControl.h"
#include "session/Session.h"
#include "ui/documents/PrintoutWindow.h"
#include "userdata/Database.h"
#include "userdata/ListeningLog.h"
#include "userdata/Programme.h"

namespace sv {

class AssessmentDialog;
class CalibrationDialog;
class CourseCorner;
class DiaryCorner;
class ListeningLevel;
class MatchDialog;
class StatusLine;

// Opens a document or a mailto: link with the desktop's program for it; false when that
// could not be done.
using UrlOpener = std::function<bool(const std::string& url)>;

// The maker's contact address, shown on the welcome page and used for the mail link.
inline constexpr const char* KontaktAdresse = "kontakt@sonaveil.example.org";

// What the window uses from outside; tests replace parts of it.
struct TForm1Deps {
  std::string programFolder;                                      // empty: the executable's folder
  Meldungen* meldungen = nullptr;                                 // nullptr: modal message boxes
  AudioDevice* device = nullptr;                                  // nullptr: the default sound output
  ShutdownRequest* shutdown = nullptr;                            // nullptr: the login manager
  FilePlayer* player = nullptr;                                   // nullptr: a second sound output
  std::function<std::optional<std::string>()> exportFileChooser;  // empty: the save dialog
  MusicFileChooser musicFileChooser;                              // empty: the open dialog
  UrlOpener opener;                                               // empty: the desktop (QDesktopServices)
  // Asks for a setting archive to write (`save`) or to read; empty: the file dialogs.
  std::function<std::optional<std::string>(bool save)> settingFileChooser;
  PrintoutDeps printout;  // the printout window's dialogs
  // The user's preferences file (the window size); empty: the one in the configuration folder.
  std::string userConfigFile;
  // The user's data folder (the listening log); empty: the one of the XDG data home.
  std::string userDataFolder;
  // The login start's desktop entry; empty: the one in the configuration home's autostart folder.
  std::string autostartFile;
  // Asks for a programme file to write (`save`) or to import; empty: the file dialogs.
  std::function<std::optional<std::string>(bool save)> programmeFileChooser;
  // Asks for the diary report's PDF to write; empty: the save dialog.
  std::function<std::optional<std::string>()> reportFileChooser;
  // The program's start: the window shows its welcome page before the other pages are built.
  bool welcomeFirst = false;
  // When the first start's assistant opens by itself: never (tests), on a first start (no
  // Setup.dat, no user database, not offered before), or at once (`sonaveil --setup`).
  enum class Setup { Never, FirstStart, Now };
  Setup setup = Setup::Never;
};

struct PageContext {
  PageContext(Session& s, Meldungen& m, const TForm1Deps& d) : session(s), meldungen(m), deps(d) {}

  Session& session;
  Meldungen& meldungen;
  const TForm1Deps& deps;
  QWidget* window = nullptr;                   // for controls of other pages (the ear link)
  QWidget* pageHost = nullptr;                 // where pages are made (the page control's stack)
  PlaybackControl* playback = nullptr;         // set once the output buffers exist
  ListeningLevel* listening = nullptr;         // the ear's protection, with the playback
  std::shared_ptr<UserDatabase> userDatabase;  // the listening log and the diary, opened once
  LoadProgress* loadProgress = nullptr;        // the progress bar and busy light of long loads
  StatusLine* statusLine = nullptr;            // the window's bottom line: what just happened
  // The window's dialogs and features the pages open.
  MatchDialog* match = nullptr;                          // the guided match of one ear
  AssessmentDialog* assessment = nullptr;                // "Tinnitus messen…" of one ear
  CalibrationDialog* calibration = nullptr;              // "Pegel kalibrieren…"
  TEinstellungenForm* printout = nullptr;                // the printout window
  DiaryCorner* diary = nullptr;                          // "Tagebuch…", "Verlauf…"
  CourseCorner* course = nullptr;                        // "Kurs…", its exercises and reminders
  int32_t TastaturAenderung = 0;                         // 1 while the keyboard adjusts a tone value
  int32_t UebersichtEditAktiv = 0;                       // 1 while the settings overview sets a level
  std::function<void(int)> showPage;                     // a plain page change, as buttons make it
  std::function<void()> pageControl1Change;              // a page change by the user: gate, layout, playback
  std::function<void(const Programme&)> startProgramme;  // its setting taken, played for its length
  std::function<void()> programmesChanged;               // saved, deleted or restored: the desktop learns it
  std::function<void()> einstellungAnzeigen;             // every control in line with the setting
  std::function<void()> openSetup;                       // "Einrichten…": the first start's assistant

  // The setting: read it here, change it through its owner.
  const TEinstellung& einstellung() const { return session.einstellung; }
  Setting& setting() { return session.setting; }
  // The status line says it, screen readers speak it.
  void announce(const text::Zweisprachig& what) const;
  // Where file dialogs start: the working folder for a portable copy, the user's documents
  // for an installed program.
  QString dialogFolder() const {
    return session.paths.portable() ? QString() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  int sprache() const { return session.einstellung.Sprache; }
  // The user's preferences file: the one the window was given, else the configuration folder's.
  std::string configFile() const { return deps.userConfigFile.empty() ? UserConfigFile() : deps.userConfigFile; }
  std::string dataFolder() const { return deps.userDataFolder.empty() ? UserDataFolder() : deps.userDataFolder; }
  std::string listeningLogFile() const { return ListeningLogFile(dataFolder()); }
  // A control of the window by its name; nullptr when there is none.
  template <class T>
  T* control(const QString& name) const {
    return window ? window->findChild<T*>(name) : nullptr;
  }
};

}  // namespace sv
