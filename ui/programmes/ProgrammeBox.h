#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <set>
#include <string>
#include <vector>

#include "ui/PageContext.h"
#include "userdata/Programme.h"

namespace sv {

class ProgrammeDialog;

// The group "Programme" on the playback page: the user's ready sounds in a list, started with
// one click (or Enter, or a double click), saved from the current setting, deleted, imported and
// exported; the starter programmes restored; one of them started at login.
class ProgrammeBox : public QGroupBox {
  Q_OBJECT
 public:
  // `fadeOut` is the page's fade-out choice, whose entry the save dialog preselects.
  ProgrammeBox(QWidget* page, PageContext& ctx, const QComboBox* fadeOut);

  // Reads the programmes folder anew (making the starters the first time) and selects the
  // programme named `select`, else keeps the selection. A damaged file is listed and reported
  // once.
  void refresh(const std::string& select = {});
  void textsApplied() { refresh(); }
  // Marks the programme of this name as the one playing (none: empty).
  void showPlaying(const std::string& name);

  QListWidget* list() const { return m_list; }
  ProgrammeDialog* dialog() const { return m_dialog; }

  void startCurrent();
  void saveAs();
  void removeCurrent();
  void importFile();
  void exportCurrent();
  void restoreStarters();

 private:
  const ProgrammeShelf::Entry* currentEntry() const;
  std::string autostartFile() const;
  std::optional<std::string> chooseFile(bool save, const QString& suggested);
  // The save dialog for a new programme of `setting` (none: the current setting when confirmed).
  void ask(const QString& name, int fadeSeconds, std::optional<TEinstellung::Bytes> setting);
  // Saves `p`, asking first when a programme of its name would be replaced.
  void keep(const Programme& p);
  void say(int row, const QString& arg = {});
  QString describe(const Programme& p) const;
  void showAutostart();
  void autostartChosen();
  void buttonsFollow();
  void showAbout();
  void markPlaying(QListWidgetItem* item, bool playing);

  PageContext& m_ctx;
  const QComboBox* m_fadeOut;
  QListWidget* m_list = nullptr;
  QLabel* m_about = nullptr;  // the chosen programme's description
  std::string m_playing;      // the programme playing now
  QCheckBox* m_atLogin = nullptr;
  QComboBox* m_loginProgramme = nullptr;
  ProgrammeDialog* m_dialog = nullptr;
  std::vector<ProgrammeShelf::Entry> m_entries;
  std::set<std::string> m_reported;  // damaged files already reported
};

}  // namespace sv
