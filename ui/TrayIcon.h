// The program's icon in the desktop's tray while it runs, where the desktop shows one (Qt speaks
// the StatusNotifierItem protocol to the trays of KDE and of GNOME with its AppIndicator
// extension, else the older XEmbed one). Its tool tip says what plays (the programme, the sounds
// heard) and the time left; its menu brings the window back, starts a programme (the one playing
// is checked) or today's exercise of the course, stops, makes a timed session 15 minutes longer and
// quits. It only asks the playback; what it shows follows the playback and the status line.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <string>

#include "desktop/DesktopPresence.h"
#include "playback/PlaybackControl.h"

namespace sv {

class StatusLine;

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  // What the media controls do too: the title, bringing the window back, quitting, the programmes.
  using Hooks = DesktopPresence::Hooks;
  TrayIcon(QWidget* window, PlaybackControl& playback, StatusLine& status, Hooks hooks);

  // The desktop shows the icon.
  bool shown() const { return m_icon->isVisible(); }
  QMenu* menu() const { return m_menu; }
  QString toolTip() const { return m_icon->toolTip(); }
  // The setting changed: the tool tip names what is heard now.
  void settingChanged() { refresh(); }

 private:
  // The menu's rows, in its order (the menu's Format rows give their texts).
  enum Row { kShow, kProgrammes, kStop, kLonger, kQuit, kNothingPlays, kPlaying, kExercise };
  // The texts and which rows apply, for the language and what plays now.
  void refresh();
  void fillProgrammes();
  QString text(Row row) const;

  PlaybackControl& m_playback;
  Hooks m_hooks;
  QMenu* m_menu = nullptr;
  QMenu* m_programmes = nullptr;
  QSystemTrayIcon* m_icon = nullptr;
  QAction* m_rows[kExercise + 1] = {};
  QString m_time;  // the status line's time text
};

}  // namespace sv
