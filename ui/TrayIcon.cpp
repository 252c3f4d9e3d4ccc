#include "ui/TrayIcon.h"

#include <QGuiApplication>

#include "ui/StatusLine.h"
#include "ui/TextTable.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Style.h"
#include "userdata/Starters.h"

namespace sv {

TrayIcon::TrayIcon(QWidget* window, PlaybackControl& playback, StatusLine& status, Hooks hooks)
    : QObject(window), m_playback(playback), m_hooks(std::move(hooks)) {
  // The menu is the window's child so that the text table finds it; it opens as a pop-up.
  m_menu = new QMenu(window);
  m_menu->setObjectName("MenuTray");
  ApplyControlTexts(m_menu, m_hooks.sprache ? m_hooks.sprache() : 1);  // made after the window's texts
  const auto add = [this](Row row, auto&& what) {
    m_rows[row] = m_menu->addAction(QString());
    connect(m_rows[row], &QAction::triggered, this, what);
  };
  add(kShow, [this] { m_hooks.raise(); });
  m_programmes = new QMenu(m_menu);
  m_rows[kProgrammes] = m_menu->addMenu(m_programmes);
  // Read when it opens: the programmes folder may have changed since (another copy, a file manager).
  connect(m_programmes, &QMenu::aboutToShow, this, [this] { fillProgrammes(); });
  add(kExercise, [this] {
    if (m_hooks.startExercise) m_hooks.startExercise();
  });
  // Today's exercise as the menu opens (the day or the week may have moved on).
  connect(m_menu, &QMenu::aboutToShow, this, [this] { refresh(); });
  m_menu->addSeparator();
  add(kStop, [this] { m_playback.stop(); });
  add(kLonger, [this] { m_playback.extend(PlaybackControl::kFifteenMinutes); });
  m_menu->addSeparator();
  add(kQuit, [this] { m_hooks.quit(); });

  QIcon icon = QGuiApplication::windowIcon();
  if (icon.isNull()) icon = art::ProgramIcon();
  m_icon = new QSystemTrayIcon(icon, this);
  m_icon->setContextMenu(m_menu);
  connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) m_hooks.raise();
  });
  connect(&status, &StatusLine::timeShown, this, [this](const QString& time) {
    m_time = time;
    refresh();
  });
  playback.listen([this](const PlaybackChange&) { refresh(); });
  refresh();
  // Where the desktop has no tray, the media controls and a second start bring the window back.
  if (QSystemTrayIcon::isSystemTrayAvailable()) m_icon->show();
}

QString TrayIcon::text(Row row) const { return FormatText(m_menu, row); }

void TrayIcon::refresh() {
  for (Row row : {kShow, kProgrammes, kStop, kLonger, kQuit}) m_rows[row]->setText(text(row));
  m_programmes->setTitle(text(kProgrammes));
  const QString exercise = m_hooks.exercise ? m_hooks.exercise() : QString();
  m_rows[kExercise]->setText(text(kExercise).arg(exercise));
  m_rows[kExercise]->setVisible(!exercise.isEmpty());
  const bool sounding = Sounding(m_playback.state());
  m_rows[kStop]->setEnabled(sounding && m_playback.state() != PlayState::FadingOut);
  m_rows[kLonger]->setVisible(m_playback.canExtend());
  QString tip = text(kNothingPlays);
  if (sounding) {
    // The programme playing, what is heard (the tones only while they sound), the time left.
    QStringList lines;
    if (const std::string& programme = m_playback.now().programme; !programme.empty())
      lines << QString::fromStdString(programme);
    if (const QString title = m_hooks.title ? m_hooks.title() : QString(); !title.isEmpty() && title != style::Title())
      lines << title;  // the program's own name: nothing is heard
    if (!m_time.isEmpty()) lines << m_time;
    tip = text(kPlaying).arg(lines.join(QLatin1Char('\n')));
  }
  if (m_icon->toolTip() != tip) m_icon->setToolTip(tip);
}

void TrayIcon::fillProgrammes() {
  m_programmes->clear();
  for (const ProgrammeShelf::Entry& entry : ProgrammeShelf(ProgrammeFolder(m_hooks.dataFolder)).list()) {
    if (!entry.programme) continue;
    const Programme p = *entry.programme;
    const int sprache = m_hooks.sprache ? m_hooks.sprache() : 1;
    QAction* row = m_programmes->addAction(QString::fromStdString(ShownName(p, sprache)));
    // The one playing is checked, for the eye and for a screen reader.
    row->setCheckable(true);
    row->setChecked(Sounding(m_playback.state()) && p.name == m_playback.now().programme);
    connect(row, &QAction::triggered, this, [this, p] { m_hooks.startProgramme(p); });
  }
}

}  // namespace sv
