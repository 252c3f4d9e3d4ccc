/*
 * Shows the stored programmes as a list and lets the user start, save, delete, import, export and
 * restore them, and choose one to start at login. The programme folder is the source of truth: an
 * action that changes it calls refresh, which reads the shelf into m_entries and rebuilds the view
 * from that. Row n of the list stands for m_entries[n], and currentEntry relies on this. Saving
 * and importing both end in keep, which asks before replacing, saves, refreshes and then tells the
 * rest of the program. An entry whose file could not be read stays in the list without a
 * programme, so code using an entry checks for that first.
 */
#include "ui/programmes/ProgrammeBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <filesystem>

#include "core/SettingFiles.h"
#include "ui/TextTable.h"
#include "ui/kit/Artwork.h"
#include "ui/programmes/ProgrammeDialog.h"
#include "userdata/Autostart.h"
#include "userdata/Starters.h"

namespace sv {

namespace {

// The group's Format rows: its messages and the parts of an entry's description.
enum Row {
  // The values are row numbers handed to FormatText, so their order has to match the rows of this
  // group's text; a new message needs its place in both.
  kDamagedItem,
  kDamaged,
  kNewer,
  kAskDelete,
  kAskReplace,
  kBadName,
  kNotSaved,
  kNotImportable,
  kRestored,
  kNoAutostart,
  kMinutes,
  kEndless,
  kDescription,
  kFadeMinutes,
  kFadeShort,
  // The three starter rows must stay together and in the order of the starter numbers, because
  // describe adds the number to the first of them.
  kStarterEinschlafen,
  kStarterRuhe,
  kStarterKerbe,
  kStarterFollows,
  kStarterUnmatched,
  kQuietAfter,
  kPlaying,
};

constexpr const char* kFileFilter = "Sonaveil (*.sonaveil-programme *.sv)";

// The action is a pointer to a member function, so one loop in the constructor can create, connect
// and place the whole set. Row and column are cells of the group's grid.
struct ProgrammeButton {
  const char* name;
  void (ProgrammeBox::*action)();
  int row, column, columnSpan;
};
// Beside the list, then under it; in the order the keyboard reaches them.
constexpr ProgrammeButton kButtons[] = {
    {"KnopfProgrammStarten", &ProgrammeBox::startCurrent, 0, 1, 1},
    {"KnopfProgrammLoeschen", &ProgrammeBox::removeCurrent, 0, 2, 1},
    {"KnopfProgrammSpeichern", &ProgrammeBox::saveAs, 1, 1, 2},
    {"KnopfStandardprogramme", &ProgrammeBox::restoreStarters, 2, 0, 1},
    {"KnopfProgrammImportieren", &ProgrammeBox::importFile, 2, 1, 1},
    {"KnopfProgrammExportieren", &ProgrammeBox::exportCurrent, 2, 2, 1},
};
constexpr int kButtonHeight = 28;

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The fade-out box belongs to the caller and is only read, each time the save dialog is prepared,
// so it has to live as long as this group.
ProgrammeBox::ProgrammeBox(QWidget* page, PageContext& ctx, const QComboBox* fadeOut)
    : QGroupBox(page), m_ctx(ctx), m_fadeOut(fadeOut) {
  setObjectName("GroupBoxProgramme");
  setProperty("look", "panel");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(18, 26, 18, 8);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(5);
  m_list = new QListWidget(this);
  m_list->setObjectName("ListBoxProgramme");
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setIconSize(QSize(12, 12));
  // The list spans grid rows 0 and 1, which leaves the columns beside it for the start, delete and
  // save buttons.
  grid->addWidget(m_list, 0, 0, 2, 1);
  for (const ProgrammeButton& b : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(b.name);
    button->setCursor(Qt::PointingHandCursor);
    const auto action = b.action;
    connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    button->setFixedHeight(kButtonHeight);
    grid->addWidget(button, b.row, b.column, 1, b.columnSpan);
  }
  // The chosen programme's description under the list, four lines; a longer one scrolls.
  m_about = new QLabel(this);
  m_about->setObjectName("LabelProgrammBeschreibung");
  m_about->setWordWrap(true);
  m_about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_about->setStyleSheet("font: 11px 'Tahoma'; color: #1c3f60; background: transparent;");
  auto* aboutArea = new QScrollArea(this);
  aboutArea->setObjectName("ScrollBoxProgrammBeschreibung");
  aboutArea->setWidget(m_about);
  aboutArea->setWidgetResizable(true);
  aboutArea->setFrameShape(QFrame::NoFrame);
  // The keyboard passes over the description; screen readers get the same text from the list entry
  // itself.
  aboutArea->setFocusPolicy(Qt::NoFocus);
  aboutArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  aboutArea->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  m_about->ensurePolished();  // its style sheet gives the font the lines are counted in
  aboutArea->setFixedHeight(4 * QFontMetrics(m_about->font()).lineSpacing() + 2);
  grid->addWidget(aboutArea, 3, 0, 1, 3);
  auto* loginRow = new QHBoxLayout;
  m_atLogin = new QCheckBox(this);
  m_atLogin->setObjectName("CheckBoxBeimAnmelden");
  m_loginProgramme = new QComboBox(this);
  m_loginProgramme->setObjectName("ComboBoxAnmeldeProgramm");
  loginRow->addWidget(m_atLogin);
  loginRow->addWidget(m_loginProgramme, 1);
  grid->addLayout(loginRow, 4, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  // Enter or a double click on an entry starts it.
  connect(m_list, &QListWidget::itemActivated, this, [this] { startCurrent(); });
  // This covers a change of row by the user. During refresh the list's signals are blocked, so
  // refresh makes the same two calls itself.
  connect(m_list, &QListWidget::currentRowChanged, this, [this] {
    buttonsFollow();
    showAbout();
  });
  // toggled also fires when code changes the box, which is why showAutostart blocks it; activated
  // on the combo box fires only for a choice by the user.
  connect(m_atLogin, &QCheckBox::toggled, this, [this] { autostartChosen(); });
  connect(m_loginProgramme, &QComboBox::activated, this, [this] { autostartChosen(); });
  // One dialog serves all uses; ask replaces its callback and contents each time before showing
  // it.
  m_dialog = new ProgrammeDialog(m_ctx.window ? m_ctx.window : this);
}

// The argument is filled in only when the string is not null. An empty but non-null string still
// counts as an argument.
void ProgrammeBox::say(int row, const QString& arg) {
  const QString text = FormatText(this, row);
  m_ctx.meldungen.zeigen((arg.isNull() ? text : text.arg(arg)).toStdString());
}

std::string ProgrammeBox::autostartFile() const {
  return m_ctx.deps.autostartFile.empty() ? AutostartFile(UserConfigHome()) : m_ctx.deps.autostartFile;
}

// Puts the description together from translated parts, so the text follows the language and the
// current setting and is made anew on each refresh or selection.
QString ProgrammeBox::describe(const Programme& p) const {
  const QString length =
      p.lengthMinutes > 0 ? FormatText(this, kMinutes).arg(p.lengthMinutes) : FormatText(this, kEndless);
  // Seconds are rounded up to whole minutes: 60 gives (60 + 59) / 60 = 1, and 61 gives 2. Any fade
  // above zero therefore reads as at least one minute.
  const QString fade =
      p.fadeSeconds > 0 ? FormatText(this, kFadeMinutes).arg((p.fadeSeconds + 59) / 60) : FormatText(this, kFadeShort);
  QString text = FormatText(this, kDescription).arg(length, fade);
  if (p.quietAfter) text += QStringLiteral(", ") + FormatText(this, kQuietAfter);
  if (p.starter >= 1 && p.starter <= 3) {
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');  // "über 10 Min." ends one already
    // Starter numbers begin at 1, hence the minus one: starter 2 gives kStarterEinschlafen + 1,
    // which is kStarterRuhe.
    text += QLatin1Char(' ') + FormatText(this, kStarterEinschlafen + p.starter - 1) + QLatin1Char(' ') +
            FormatText(this, kStarterFollows);
    const TEinstellung& e = m_ctx.einstellung();
    // The extra hint appears only while neither ear has a matched tone; one matched ear is enough
    // to drop it.
    if (p.starter == static_cast<int>(Starter::Kerbe) && !e.tonAbgeglichen(0) && !e.tonAbgeglichen(1))
      text += QLatin1Char(' ') + FormatText(this, kStarterUnmatched);
  }
  return text;
}

void ProgrammeBox::refresh(const std::string& select) {
  const ProgrammeShelf shelf(ProgrammeFolder(m_ctx.dataFolder()));
  if (shelf.unused()) WriteStarters(shelf, m_ctx.einstellung());  // the first time: the starters come
  // The name to select is copied before m_entries is replaced, because currentEntry points into
  // the old vector. An explicit name wins over the present selection.
  const std::string keep =
      !select.empty() ? select : (currentEntry() && currentEntry()->programme ? currentEntry()->programme->name : "");
  m_entries = shelf.list();
  // The entries are updated in place: a screen reader keeps the list it knows.
  const QSignalBlocker quiet(m_list);
  const int count = static_cast<int>(m_entries.size());
  while (m_list->count() > count) delete m_list->takeItem(m_list->count() - 1);
  while (m_list->count() < count) new QListWidgetItem(m_list);
  // The first row is the fallback when the wanted name is no longer there, for instance after a
  // deletion; -1 means no selection in an empty list.
  int chosen = m_entries.empty() ? -1 : 0;
  for (int row = 0; row < count; ++row) {
    const ProgrammeShelf::Entry& entry = m_entries[static_cast<std::size_t>(row)];
    QListWidgetItem* item = m_list->item(row);
    if (entry.programme) {
      item->setText(fromUtf8(ShownName(*entry.programme, m_ctx.sprache())));
      // Comes after setText, because markPlaying builds the spoken text from the item's caption.
      markPlaying(item, entry.programme->name == m_playing);
      if (entry.programme->name == keep) chosen = row;
      const QString about = describe(*entry.programme);
      item->setToolTip(about);
      item->setData(Qt::AccessibleDescriptionRole, about);
      // Items are reused, so this one may have stood for an unreadable file before; clearing the
      // role removes the grey left from then.
      item->setData(Qt::ForegroundRole, QVariant());
      continue;
    }
    const QString file = QFileInfo(fromUtf8(entry.file)).fileName();
    item->setText(FormatText(this, kDamagedItem).arg(file));
    markPlaying(item, false);
    item->setToolTip(QString());
    item->setData(Qt::AccessibleDescriptionRole, QVariant());
    item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    // insert reports true only the first time a path goes in, so later refreshes do not repeat the
    // message for the same file.
    if (m_reported.insert(entry.file).second)
      say(entry.problem == ProgrammeRead::Problem::Newer ? kNewer : kDamaged, file);
  }
  m_list->setCurrentRow(chosen);
  buttonsFollow();
  showAbout();
  showAutostart();
}

// Only the marks change here, without reading the folder again. The name is kept in m_playing so
// that refresh can set the mark again on new rows.
void ProgrammeBox::showPlaying(const std::string& name) {
  if (name == m_playing) return;
  m_playing = name;
  for (int row = 0; row < m_list->count() && row < static_cast<int>(m_entries.size()); ++row) {
    const auto& p = m_entries[static_cast<std::size_t>(row)].programme;
    markPlaying(m_list->item(row), p && p->name == m_playing);
  }
}

void ProgrammeBox::markPlaying(QListWidgetItem* item, bool playing) {
  // Every entry has an icon's room, so the names stay in line; the one playing shows the play mark
  // and says so to a screen reader.
  static const QIcon none = [] {
    QPixmap blank(12, 12);
    blank.fill(Qt::transparent);
    return QIcon(blank);
  }();
  item->setIcon(playing ? art::GlyphIcon(art::Glyph::Play, art::kDeepBlue) : none);
  // An empty QVariant removes the special spoken text, and the item's caption is read again.
  item->setData(Qt::AccessibleTextRole, playing ? QVariant(FormatText(this, kPlaying).arg(item->text())) : QVariant());
}

void ProgrammeBox::showAbout() {
  const ProgrammeShelf::Entry* e = currentEntry();
  m_about->setText(e && e->programme ? describe(*e->programme) : QString());
}

// The pointer leads into m_entries and is valid only until the next refresh. Null means that no
// row is selected.
const ProgrammeShelf::Entry* ProgrammeBox::currentEntry() const {
  const int row = m_list ? m_list->currentRow() : -1;
  return row >= 0 && row < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<std::size_t>(row)] : nullptr;
}

void ProgrammeBox::buttonsFollow() {
  const ProgrammeShelf::Entry* e = currentEntry();
  // Starting and exporting need a readable programme, but deleting needs just an entry, so that a
  // damaged file can be removed from here.
  for (const char* name : {"KnopfProgrammStarten", "KnopfProgrammExportieren"})
    findChild<QPushButton*>(QLatin1String(name))->setEnabled(e && e->programme);
  findChild<QPushButton*>(QStringLiteral("KnopfProgrammLoeschen"))->setEnabled(e != nullptr);
}

void ProgrammeBox::startCurrent() {
  const ProgrammeShelf::Entry* e = currentEntry();
  if (!e) return;
  // Enter and double click arrive here without passing the button, so an unreadable entry is
  // possible even though the button is disabled for it. The user then gets the reason instead of a
  // start.
  if (!e->programme)
    return say(e->problem == ProgrammeRead::Problem::Newer ? kNewer : kDamaged,
               QFileInfo(fromUtf8(e->file)).fileName());
  if (m_ctx.startProgramme) m_ctx.startProgramme(*e->programme);
}

// The empty optional means that the setting is taken when the user confirms, not when the dialog
// opens.
void ProgrammeBox::saveAs() { ask({}, m_fadeOut->currentData().toInt(), std::nullopt); }

void ProgrammeBox::ask(const QString& name, int fadeSeconds, std::optional<TEinstellung::Bytes> setting) {
  QList<QPair<int, QString>> fades;
  for (int i = 0; i < m_fadeOut->count(); ++i) fades.append({m_fadeOut->itemData(i).toInt(), m_fadeOut->itemText(i)});
  m_dialog->length()->setSuffix(FormatText(m_dialog->length(), 0));
  m_dialog->length()->setSpecialValueText(FormatText(m_dialog->length(), 1));
  // The callback holds its own copy of the setting, since the argument of ask may be gone by the
  // time it runs.
  m_dialog->chosen = [this, setting](const QString& typed, int minutes, int fade, bool quiet) {
    const auto valid = ProgrammeName(typed.toStdString());
    if (!valid) return say(kBadName);
    // The current setting as it is when the user confirms.
    keep(Programme{*valid, setting.value_or(m_ctx.einstellung().toBytes()), minutes, fade, 0, quiet});
  };
  m_dialog->present(name, 30, fadeSeconds, fades);
}

// Common end of saving and importing. A refused replacement or a failed save returns early,
// leaving the list as it is and calling no programmesChanged.
void ProgrammeBox::keep(const Programme& p) {
  const ProgrammeShelf shelf(ProgrammeFolder(m_ctx.dataFolder()));
  if (shelf.find(p.name) && !m_ctx.meldungen.fragen(FormatText(this, kAskReplace).arg(fromUtf8(p.name)).toStdString()))
    return;
  if (!shelf.save(p)) return say(kNotSaved, fromUtf8(ProgrammeFolder(m_ctx.dataFolder())));
  refresh(p.name);
  if (m_ctx.programmesChanged) m_ctx.programmesChanged();
}

void ProgrammeBox::removeCurrent() {
  const ProgrammeShelf::Entry* e = currentEntry();
  if (!e) return;
  const QString shown = e->programme ? fromUtf8(e->programme->name) : QFileInfo(fromUtf8(e->file)).fileName();
  if (!m_ctx.meldungen.fragen(FormatText(this, kAskDelete).arg(shown).toStdString())) return;
  std::error_code ec;
  std::filesystem::remove(e->file, ec);
  // A login start of a programme that is gone would only fail at the next login.
  if (e->programme && AutostartProgramme(autostartFile()) == e->programme->name) RemoveAutostart(autostartFile());
  // refresh replaces the entries and makes e invalid, so the login start had to be compared before
  // this.
  refresh();
  if (m_ctx.programmesChanged) m_ctx.programmesChanged();
}

std::optional<std::string> ProgrammeBox::chooseFile(bool save, const QString& suggested) {
  // A chooser supplied through the dependencies takes the place of the dialog altogether; its
  // empty result means the same as a cancelled dialog.
  if (m_ctx.deps.programmeFileChooser) return m_ctx.deps.programmeFileChooser(save);
  QFileDialog dialog(m_ctx.window);
  dialog.setObjectName(save ? "SaveDialogProgramm" : "OpenDialogProgramm");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(QLatin1String(kFileFilter));
  if (const QString folder = m_ctx.dialogFolder(); !folder.isEmpty()) dialog.setDirectory(folder);
  if (save) dialog.selectFile(suggested);
  dialog.setWindowTitle(DialogTitle(m_ctx.window, save ? "SaveDialogProgramm" : "OpenDialogProgramm"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

// A programme file goes straight to keep under its own name. The other cases are told apart by the
// reader's problem, and a file of a newer format is reported before the archive test.
void ProgrammeBox::importFile() {
  const auto file = chooseFile(false, {});
  if (!file) return;
  const ProgrammeRead read = ReadProgrammeFile(*file);
  if (read.programme) return keep(*read.programme);
  const QString shown = QFileInfo(fromUtf8(*file)).fileName();
  if (read.problem == ProgrammeRead::Problem::Newer) return say(kNewer, shown);
  // A setting archive is the bare record: it becomes a programme with a name, length and fade
  // the user chooses.
  std::error_code ec;
  // Only the exact size of the record marks a file as a possible archive. If the size cannot be
  // read, file_size returns the largest value of its type, which does not match, and the file is
  // reported as not importable.
  if (read.problem == ProgrammeRead::Problem::NotAProgramme &&
      std::filesystem::file_size(*file, ec) == kEinstellungBytes) {
    TEinstellung archived = m_ctx.einstellung();
    // Nothing is added here on failure, since the reader was given the message object itself.
    if (!ArchivLesen(*file, archived, m_ctx.meldungen)) return;
    return ask(QFileInfo(fromUtf8(*file)).completeBaseName(), 0, archived.toBytes());
  }
  say(read.problem == ProgrammeRead::Problem::Damaged ? kDamaged : kNotImportable, shown);
}

void ProgrammeBox::exportCurrent() {
  const ProgrammeShelf::Entry* e = currentEntry();
  if (!e || !e->programme) return;
  auto file = chooseFile(true, fromUtf8(ProgrammeFileName(e->programme->name)));
  if (!file) return;
  if (!file->ends_with(kProgrammeExtension)) *file += kProgrammeExtension;
  // A starter leaves the computer with the setting it would play now.
  Programme out = *e->programme;
  // The setting is worked out on a copy, so the entry in the list keeps what its file holds.
  out.setting = ProgrammeSetting(out, m_ctx.einstellung());
  if (!WriteProgrammeFile(*file, out)) say(kNotSaved, fromUtf8(*file));
}

void ProgrammeBox::restoreStarters() {
  const ProgrammeShelf shelf(ProgrammeFolder(m_ctx.dataFolder()));
  if (!WriteStarters(shelf, m_ctx.einstellung())) return say(kNotSaved, fromUtf8(shelf.folder()));
  // The list is brought up to date before the success message, so the starters are already visible
  // behind it.
  refresh();
  say(kRestored);
  if (m_ctx.programmesChanged) m_ctx.programmesChanged();
}

void ProgrammeBox::showAutostart() {
  const auto started = AutostartProgramme(autostartFile());
  // Without the blockers setChecked would emit toggled and call autostartChosen, which writes the
  // login start and comes back here.
  const QSignalBlocker quietList(m_loginProgramme), quietBox(m_atLogin);
  m_loginProgramme->clear();
  for (const ProgrammeShelf::Entry& entry : m_entries)
    if (entry.programme) {
      // The item shows the name in the current language but carries the stored name as data; the
      // stored name is what gets compared and written.
      m_loginProgramme->addItem(fromUtf8(ShownName(*entry.programme, m_ctx.sprache())),
                                fromUtf8(entry.programme->name));
      if (started == entry.programme->name) m_loginProgramme->setCurrentIndex(m_loginProgramme->count() - 1);
    }
  m_atLogin->setChecked(started.has_value());
  m_atLogin->setEnabled(m_loginProgramme->count() > 0);
  m_loginProgramme->setEnabled(m_loginProgramme->count() > 0);
}

void ProgrammeBox::autostartChosen() {
  const std::string file = autostartFile();
  // Three cases: ticked with a programme writes the login start, unticked removes it, and ticked
  // without a programme does nothing and counts as success.
  const bool ok = m_atLogin->isChecked() && m_loginProgramme->currentIndex() >= 0
                      ? WriteAutostart(file, m_loginProgramme->currentData().toString().toStdString())
                      : m_atLogin->isChecked() || RemoveAutostart(file);
  if (!ok) say(kNoAutostart);
  // Reads the state back from the file, so after a failed write the controls show what is really
  // stored and not what was clicked.
  showAutostart();
}

}  // namespace sv
