#include "ui/pages/PlayExportPage.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Format.h"
#include "core/UserConfig.h"
#include "playback/Export.h"
#include "ui/StatusLine.h"
#include "ui/TextTable.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/kit/Artwork.h"
#include "ui/listening/CalibrationDialog.h"
#include "ui/listening/ListeningLevel.h"
#include "ui/match/MatchDialog.h"
#include "ui/programmes/ProgrammeBox.h"

namespace sv {

namespace {

// The export dialog's file types, the program's own WAV first; the same in both languages.
struct ExportType {
  const char* filter;
  ExportFormat format;
};
constexpr ExportType kExportTypes[] = {{"Signal (16-Bit) (*.wav)", ExportFormat::Wav},
                                       {"FLAC (*.flac)", ExportFormat::Flac},
                                       {"MP3 (*.mp3)", ExportFormat::Mp3},
                                       {"Opus (*.opus)", ExportFormat::Opus}};

// What a button of the page does.
enum class Action { Min15, Min30, Min60, Endless, Stop, More, Export, StopExport, Listen, StopListening };

// The buttons of the page: which group, where in its grid, and what they do.
struct PlayButton {
  const char* name;
  const char* caption;
  art::Glyph glyph;
  bool exportGroup;
  // Zero-based cell in the grid of the button's own group; the row span is 1 for each of them.
  int row, column, columnSpan;
  Action action;
};

// In the export group columns 0, 1, 4 and 5 are missing here because the constructor puts the
// length caption and edit, the progress bar and the second caption there. A new export button must
// avoid these cells.
constexpr PlayButton kButtons[] = {
    {"KnopfSeite2Min15", "15 min.", art::Glyph::Play, false, 0, 0, 1, Action::Min15},
    {"KnopfSeite2Min30", "30 min.", art::Glyph::Play, false, 0, 1, 1, Action::Min30},
    {"KnopfSeite2Min60", "60 min.", art::Glyph::Play, false, 1, 0, 1, Action::Min60},
    {"KnopfSeite2MinEndlos", "endl.", art::Glyph::Endless, false, 1, 1, 1, Action::Endless},
    {"KnopfSeite2Stop", "Stop", art::Glyph::Stop, false, 2, 0, 1, Action::Stop},
    {"KnopfSeite2Laenger", "", art::Glyph::Play, false, 2, 1, 1, Action::More},
    {"SpeedButtonDateiErzeugen", "WAV-Datei…", art::Glyph::Export, true, 0, 2, 1, Action::Export},
    {"BitBtnStopExport", "Stop", art::Glyph::Stop, true, 0, 3, 1, Action::StopExport},
    {"BitBtnAnhoeren", "Start", art::Glyph::Listen, true, 0, 6, 1, Action::Listen},
    {"BitBtn_Stop", "Stop", art::Glyph::Stop, true, 0, 7, 1, Action::StopListening},
};

// The fade-out choices in seconds: the short fade of every stop, then 1, 5, 15 and 30 minutes.
constexpr int kFadeOutChoices[] = {0, 60, 300, 900, 1800};

// One of the fades the list offers (not a programme's own).
bool OfferedFade(int seconds) {
  return std::find(std::begin(kFadeOutChoices), std::end(kFadeOutChoices), seconds) != std::end(kFadeOutChoices);
}

// The page's groups, top to bottom: playback beside the programmes, then export, listening level
// and the notch.
constexpr QRect kPlayGroup(40, 56, 330, 230), kProgrammeGroup(380, 56, 451, 230), kExportGroup(40, 290, 791, 76),
    kListeningGroup(40, 370, 791, 82), kNotchGroup(40, 456, 791, 110);

QGridLayout* panel(QGroupBox* box, const QRect& at, int top) {
  box->setProperty("look", "panel");
  box->setGeometry(at);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(18, top, 18, 8);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(5);
  return grid;
}

}  // namespace

PlayExportPage::PlayExportPage(PageContext& ctx) : Page(ctx, kPageNames[8], true) {
  auto* title = new QLabel(this);
  title->setObjectName("LabelTitelSeiteWiedergabeExport");
  title->setProperty("look", "title");
  title->setGeometry(40, 10, 600, 40);

  auto* play = new QGroupBox(this);
  play->setObjectName("GroupBoxPlay");
  QGridLayout* pg = panel(play, kPlayGroup, 28);
  m_fadeOut = new QComboBox(play);  // made before the programmes, whose dialog offers its choices
  m_programmes = new ProgrammeBox(this, m_ctx, m_fadeOut);
  m_programmes->setGeometry(kProgrammeGroup);
  auto* exp = new QGroupBox(this);
  exp->setObjectName("GroupBoxExport");
  QGridLayout* eg = panel(exp, kExportGroup, 24);

  for (const PlayButton& b : kButtons) {
    QGroupBox* box = b.exportGroup ? exp : play;
    auto* button = new QPushButton(art::GlyphIcon(b.glyph, art::kDeepBlue), QString::fromUtf8(b.caption), box);
    button->setObjectName(b.name);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(30);
    (b.exportGroup ? eg : pg)->addWidget(button, b.row, b.column, 1, b.columnSpan);
    button->setProperty("row", static_cast<int>(&b - kButtons));
    connect(button, &QPushButton::clicked, this, &PlayExportPage::playButtonClicked);
  }
  m_checkBoxShutDownPC = new QCheckBox(play);
  m_checkBoxShutDownPC->setObjectName("CheckBoxShutDownPC");
  pg->addWidget(m_checkBoxShutDownPC, 3, 0, 1, 2);
  // The fade-out of the sessions started here: the short one of every stop, or a long one.
  auto* fadeRow = new QHBoxLayout;
  fadeRow->setSpacing(8);
  auto* fadeLabel = new QLabel(play);
  fadeLabel->setObjectName("LabelAusklingen");
  m_fadeOut->setObjectName("ComboBoxAusklingen");
  for (int seconds : kFadeOutChoices) m_fadeOut->addItem(QString::number(seconds), seconds);
  fadeLabel->setBuddy(m_fadeOut);  // the list's accessible name is its caption
  fadeRow->addWidget(fadeLabel);
  fadeRow->addWidget(m_fadeOut, 1);
  pg->addLayout(fadeRow, 4, 0, 1, 2);
  // The choice stands across starts: it is the user's, not the setting's.
  const int kept = ReadConfigNumber(m_ctx.configFile(), kFadeOutKey).value_or(0);
  for (int i = 0; i < static_cast<int>(std::size(kFadeOutChoices)); ++i)
    if (kFadeOutChoices[i] == kept) m_fadeOut->setCurrentIndex(i);
  connect(m_fadeOut, &QComboBox::activated, this, [this](int index) {
    const int seconds = m_fadeOut->itemData(index).toInt();
    if (index < 0 || !OfferedFade(seconds)) return;  // a programme's own fade is not a choice
    if (m_ctx.playback) m_ctx.playback->setFadeOut(seconds);
    WriteConfigNumber(m_ctx.configFile(), kFadeOutKey, seconds);
  });
  m_timeLine = new QLabel(play);
  m_timeLine->setObjectName("LabelRestzeit");
  m_timeLine->setStyleSheet("color: #1c3f60; font: bold 14px 'Tahoma';");
  pg->addWidget(m_timeLine, 5, 0, 1, 2);

  auto* laenge = new QLabel(exp);
  laenge->setObjectName("LabelLaenge");
  m_richEditSpielzeit = new QLineEdit(QStringLiteral("1"), exp);
  m_richEditSpielzeit->setObjectName("RichEditSpielzeit");
  m_richEditSpielzeit->setMaxLength(100);
  m_richEditSpielzeit->setFixedWidth(60);
  laenge->setBuddy(m_richEditSpielzeit);  // the edit's accessible name is its caption
  m_progressBarExport = new QProgressBar(exp);
  m_progressBarExport->setObjectName("ProgressBarExport");
  m_progressBarExport->setRange(0, 1000);
  m_progressBarExport->setValue(0);
  m_progressBarExport->setTextVisible(false);
  m_progressBarExport->setFixedHeight(14);
  auto* pruefen = new QLabel(exp);
  pruefen->setObjectName("LabelPruefen");
  // One row: length, write and stop, progress, then listening to the file.
  eg->addWidget(laenge, 0, 0);
  eg->addWidget(m_richEditSpielzeit, 0, 1);
  eg->addWidget(m_progressBarExport, 0, 4);
  eg->addWidget(pruefen, 0, 5, Qt::AlignRight);
  eg->setColumnStretch(4, 1);

  // To the settings overview, where the setting is saved and archived.
  auto* toSettings = new QPushButton(this);
  toSettings->setObjectName("KnopfSeite2Einstellung");
  toSettings->setGeometry(691, 579, 140, 36);  // in the navigation row
  toSettings->setCursor(Qt::PointingHandCursor);
  connect(toSettings, &QPushButton::clicked, this, [this] { m_ctx.showPage(9); });
  auto* diary = new QPushButton(this);
  diary->setObjectName("KnopfSeite2Tagebuch");
  diary->setGeometry(40, 579, 140, 36);  // in the navigation row, opposite the setting's button
  diary->setCursor(Qt::PointingHandCursor);
  connect(diary, &QPushButton::clicked, this, [this] {
    if (m_ctx.diary) m_ctx.diary->checkIn();
  });
  buildListening();
  buildNotch();
}

void PlayExportPage::buildListening() {
  // The estimated level at each ear while playing, the week's dose and the calibration.
  auto* box = new QGroupBox(this);
  box->setObjectName("GroupBoxHoerpegel");
  box->setProperty("look", "panel");
  box->setGeometry(kListeningGroup);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(18, 24, 18, 6);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  m_levelHeading = new QLabel(box);
  m_levelHeading->setObjectName("LabelHoerpegel");
  grid->addWidget(m_levelHeading, 0, 0);
  for (int ear = 0; ear < 2; ++ear) {
    auto* bar = new QProgressBar(box);
    bar->setObjectName(ear == 0 ? "ProgressBarHoerpegelL" : "ProgressBarHoerpegelR");
    bar->setRange(40, 110);
    bar->setValue(40);
    bar->setTextVisible(true);
    bar->setFixedHeight(18);
    // The text in one colour over the fill and the empty part (the style writes it white over the
    // fill and black beside it, so a word cut by the fill's end read as two halves): a mid blue fill
    // under black text at 6.7:1, as the white ground is at 21:1, and 3.2:1 from the ground itself.
    QPalette ink = bar->palette();
    ink.setColor(QPalette::Highlight, QColor(100, 150, 200));
    ink.setColor(QPalette::HighlightedText, ink.color(QPalette::Text));
    bar->setPalette(ink);
    grid->addWidget(bar, 0, 1 + ear);
    m_levelBars[static_cast<std::size_t>(ear)] = bar;
  }
  m_doseLine = new QLabel(box);
  m_doseLine->setObjectName("LabelHoerdosis");
  grid->addWidget(m_doseLine, 1, 0);
  // The hearing protection: whose weekly dose applies (the listening level owns the choice).
  m_doseMode = new QComboBox(box);
  m_doseMode->setObjectName("ComboBoxHoerschutz");
  for (int i = 0; i < 2; ++i) m_doseMode->addItem(QString::number(i));  // texts: the table's
  grid->addWidget(m_doseMode, 1, 1, 1, 2);
  m_calibrate = new QPushButton(box);
  m_calibrate->setObjectName("KnopfPegelKalibrieren");
  m_calibrate->setCursor(Qt::PointingHandCursor);
  grid->addWidget(m_calibrate, 0, 3, 2, 1, Qt::AlignVCenter);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  connect(m_calibrate, &QPushButton::clicked, this, [this] {
    if (m_ctx.calibration) m_ctx.calibration->present();
  });
}

namespace {
// All three are exact in binary, which lets notchLine compare a stored width with == to find its
// entry. A width such as 0.3 would need the same float constant on both sides to match.
constexpr float kNotchWidths[] = {0.25f, 0.5f, 1.0f};  // the choice list's entries, in octaves
}  // namespace

void PlayExportPage::buildNotch() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GroupBoxKerbfilter");
  box->setProperty("look", "panel");
  box->setGeometry(kNotchGroup);  // under the listening level, above the navigation row
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(18, 20, 18, 2);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(1);
  m_notchSwitch = new QCheckBox(box);
  m_notchSwitch->setObjectName("CheckBoxKerbfilter");
  auto* widthLabel = new QLabel(box);
  widthLabel->setObjectName("LabelKerbBreite");
  m_notchWidth = new QComboBox(box);
  m_notchWidth->setObjectName("ComboBoxKerbBreite");
  for (float w : kNotchWidths) m_notchWidth->addItem(QString::number(static_cast<double>(w)));
  widthLabel->setBuddy(m_notchWidth);  // the list's accessible name is its caption
  m_notchLine = new QLabel(box);
  m_notchLine->setObjectName("LabelKerbfilterOrt");
  // Beside the match buttons the line may need two lines; it wraps rather than run under them.
  m_notchLine->setWordWrap(true);
  m_notchLine->setMinimumWidth(1);
  auto* honest = new QLabel(box);
  honest->setObjectName("LabelKerbfilterHinweis");
  honest->setWordWrap(true);
  honest->setStyleSheet("color: #44606f; font-size: 11px;");
  // An ear whose tone was never matched is offered the guided match right here.
  auto* finders = new QHBoxLayout;
  for (const Ear ear : {Ear::Left, Ear::Right}) {
    auto* find = new QPushButton(box);
    find->setObjectName(ear == Ear::Left ? "KnopfKerbeTinnitusFindenLinks" : "KnopfKerbeTinnitusFindenRechts");
    connect(find, &QPushButton::clicked, this, [this, ear] {
      if (m_ctx.match) m_ctx.match->present(ear);
      showNotch();
    });
    m_notchFind[ear == Ear::Left ? 0 : 1] = find;
    finders->addWidget(find);
  }
  grid->addWidget(m_notchSwitch, 0, 0, Qt::AlignLeft);
  grid->addWidget(widthLabel, 0, 1, Qt::AlignRight);
  grid->addWidget(m_notchWidth, 0, 2);
  grid->addWidget(m_notchLine, 1, 0);
  grid->addLayout(finders, 1, 1, 1, 2);
  grid->addWidget(honest, 2, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  connect(m_notchSwitch, &QCheckBox::toggled, this, [this](bool on) {
    m_ctx.setting().setNotch(on);
    notchLine();
  });
  connect(m_notchWidth, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kNotchWidths))) return;
    m_ctx.setting().setNotchWidth(kNotchWidths[index]);
    notchLine();
  });
}

void PlayExportPage::showNotch() {
  const TEinstellung& e = m_ctx.einstellung();
  // Without the blocker, setChecked could fire toggled and write the setting while it is merely
  // being displayed. It covers the switch alone and lasts until the function returns.
  const QSignalBlocker quiet(m_notchSwitch);
  m_notchSwitch->setChecked(e.kerbAn());
  // The entry nearest to the width in use (a setting file may hold any width in range).
  const float w = e.kerbBreiteOktaven();
  // Starts from the first entry and moves on only for a strictly smaller distance, so a tie keeps
  // the narrower width. For 0.4 the distances are 0.15, 0.1 and 0.6, which selects 0.5; for 0.75
  // the entries 0.5 and 1.0 are equally far and 0.5 stays.
  int nearest = 0;
  for (int i = 1; i < static_cast<int>(std::size(kNotchWidths)); ++i)
    if (std::fabs(kNotchWidths[i] - w) < std::fabs(kNotchWidths[nearest] - w)) nearest = i;
  m_notchWidth->setCurrentIndex(nearest);
  // Comes after the list is set, because notchLine falls back on the list's current text.
  notchLine();
}

void PlayExportPage::notchLine() {
  const TEinstellung& e = m_ctx.einstellung();
  const float w = e.kerbBreiteOktaven();
  // The shown entry's text is the fallback for a width that equals none of the choices; an exact
  // match replaces it. So a stored 0.4 is described by the text of the 0.5 entry.
  QString width = m_notchWidth->currentText();
  for (int i = 0; i < static_cast<int>(std::size(kNotchWidths)); ++i)
    if (kNotchWidths[i] == w) width = m_notchWidth->itemText(i);
  // Rows of the label's texts: 0 is the line with the notch off and 1 with it on, 2 and 3 are a
  // matched left and right ear, 4 and 5 an unmatched one. Only row 1 has a use for the width.
  auto format = [this](int row) { return FormatText(m_notchLine, row); };
  // Each ear: its frequency, or that its tone was never matched (the new setting's 1000 Hz is
  // no result).
  QString ears[2];
  for (int side = 0; side < 2; ++side) {
    const bool matched = e.tonAbgeglichen(side);
    const double hz = side == 0 ? e.TinnFreqL : e.TinnFreqR;
    // Shown in whole hertz: 4321.6 becomes 4322.
    ears[side] = matched ? format(2 + side).arg(QString::fromStdString(FormatC("%3.0f", hz))) : format(4 + side);
    m_notchFind[side]->setVisible(!matched);
  }
  // The arguments are passed in one call, so a percent sign with a digit inside an ear's text is
  // not taken for another place to fill. Chained calls would search the inserted text again.
  m_notchLine->setText(e.kerbAn() ? format(1).arg(ears[0], ears[1], width) : format(0).arg(ears[0], ears[1]));
}

void PlayExportPage::onShow() {
  showNotch();
  m_programmes->refresh();
}

void PlayExportPage::textsApplied(int) {
  showNotch();
  if (m_ctx.listening) m_ctx.listening->showLevels();
  m_programmes->textsApplied();
  if (m_ctx.playback) showFade(m_ctx.playback->now());
}

void PlayExportPage::showFade(const PlaybackChange& now) {
  // A timed session shows its own fade (a programme's may differ from the choice); otherwise the
  // choice for the sessions to come.
  const bool timed = Sounding(now.state) && now.lengthMs > 0;
  const int seconds = timed ? now.fadeSeconds : m_ctx.playback->fadeOut();
  // A fade the list does not offer is an entry of its own while it is in force, in its place
  // by length among the others.
  for (int i = m_fadeOut->count() - 1; i >= 0; --i)
    if (!OfferedFade(m_fadeOut->itemData(i).toInt())) m_fadeOut->removeItem(i);
  ApplyControlTexts(m_fadeOut, m_ctx.sprache());  // the table names the offered entries by their place
  int index = m_fadeOut->findData(seconds);
  if (index < 0) {
    index = 0;
    while (index < m_fadeOut->count() && m_fadeOut->itemData(index).toInt() < seconds) ++index;
    m_fadeOut->insertItem(index, FormatText(m_fadeOut).arg((seconds + 59) / 60), seconds);
  }
  m_fadeOut->setCurrentIndex(index);
}

void PlayExportPage::follow(PlaybackControl& playback, StatusLine& status) {
  status.follow(playback, m_timeLine);
  playback.setFadeOut(m_fadeOut->currentData().toInt());
  // "15 Min. länger" while a timed session plays.
  auto* more = findChild<QPushButton*>(QStringLiteral("KnopfSeite2Laenger"));
  more->setEnabled(false);
  playback.listen([this, more, &playback](const PlaybackChange& now) {
    more->setEnabled(playback.canExtend());
    showFade(now);
    m_programmes->showPlaying(now.programme);
  });
}

void PlayExportPage::playButtonClicked() {
  // sender() is null when the slot is called directly instead of through a signal, and the call
  // then does nothing.
  const QObject* button = sender();
  PlaybackControl* p = m_ctx.playback;
  if (!button || !p) return;
  // A missing property reads as 0, which is the 15-minute row. Any button connected to this slot
  // therefore has to set "row".
  switch (kButtons[button->property("row").toInt()].action) {
    case Action::Min15:
      p->KnopfSeite2Min15Click();
      break;
    case Action::Min30:
      p->KnopfSeite2Min30Click();
      break;
    case Action::Min60:
      p->KnopfSeite2Min60Click();
      break;
    case Action::Endless:
      p->KnopfSeite2MinEndlosClick();
      break;
    case Action::Stop:
      p->KnopfSeite2StopClick();
      break;
    case Action::More:
      p->extend(PlaybackControl::kFifteenMinutes);
      break;
    case Action::Export:
      SpeedButtonSpeichernClick();
      // Writing goes through this page first, as a file name and a length are needed; the other
      // export actions go straight to the exporter.
      break;
    case Action::StopExport:
      p->exporter().BitBtnStopExportClick();
      break;
    case Action::Listen:
      p->exporter().BitBtnAnhoerenClick();
      break;
    case Action::StopListening:
      p->exporter().BitBtn_StopClick();
      break;
  }
}

void PlayExportPage::addNotchLine(QFileDialog& dialog, const QStringList& filters) {
  // Qt's own dialog has a grid to add a line to; a desktop's native dialog has none.
  const TEinstellung& e = m_ctx.einstellung();
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!e.kerbAn() || !grid) return;
  auto* line = new QLabel(QString::fromUtf8(std::string(text::kHinweisKerbeVerlustbehaftet.in(e.Sprache)).c_str()));
  line->setObjectName("LabelExportKerbHinweis");
  line->setWordWrap(true);
  // Appended as a new last row across all columns, so the dialog's own rows stay where they are.
  grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
  // This name and "fileTypeCombo" belong to the inner widgets of Qt's dialog. If the edit is not
  // found, the typed name counts as empty and the chosen type alone decides.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto update = [&dialog, filters, line, name] {
    // An unknown filter gives -1 and is treated as the first type, WAV. The index fits
    // kExportTypes because the filters were listed in its order.
    const qsizetype type = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    const std::string typed = name ? name->text().toStdString() : std::string();
    // The format is taken from the name the export would end up with, so a typed extension
    // outweighs the list: "a.mp3" with FLAC chosen shows the line, while plain "a" follows the
    // chosen type.
    const ExportFormat f = ExportFormatOfExportName(ExportNameForType(typed, kExportTypes[type].format));
    line->setVisible(f == ExportFormat::Mp3 || f == ExportFormat::Opus);
  };
  // The connections use the line as their context and end with it. One choice may run the update
  // more than once, which is harmless since it only works out the visibility again.
  connect(&dialog, &QFileDialog::filterSelected, line, update);
  if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    connect(types, &QComboBox::currentIndexChanged, line, update);
  if (name) connect(name, &QLineEdit::textChanged, line, update);
  // Sets the state for the type selected when the dialog opens, before any signal has come.
  update();
}

void PlayExportPage::SpeedButtonSpeichernClick() {
  if (!m_ctx.playback) return;
  std::optional<std::string> chosen;
  if (m_ctx.deps.exportFileChooser) {
    chosen = m_ctx.deps.exportFileChooser();
  } else {
    QFileDialog dialog(this);
    dialog.setObjectName("SaveDialogExport");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (const QString folder = m_ctx.dialogFolder(); !folder.isEmpty()) dialog.setDirectory(folder);
    QStringList filters;
    for (const auto& t : kExportTypes) filters << QLatin1String(t.filter);
    dialog.setNameFilters(filters);
    dialog.setWindowTitle(DialogTitle(m_ctx.window, "SaveDialogExport"));
    // A desktop's own dialog has no room for a line of ours: with the notch on, Qt's dialog, which
    // says that MP3 and Opus fill it in partly.
    if (m_ctx.einstellung().kerbAn()) dialog.setOption(QFileDialog::DontUseNativeDialog);
    addNotchLine(dialog, filters);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      // A name without one of the four extensions takes the chosen type's.
      const qsizetype type = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
      chosen = ExportNameForType(dialog.selectedFiles().front().toStdString(), kExportTypes[type].format);
    }
  }
  m_ctx.playback->exporter().SpeedButtonSpeichernClick(
      chosen, DurationFieldBytes(m_richEditSpielzeit->text().toStdU16String()));
}

}  // namespace sv
