#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "playback/QtAudioDevice.h"
#include "playback/QtFilePlayer.h"
#include "sources/SoundLibrary.h"
#include "ui/Artwork.h"
#include "ui/LabelButton.h"

namespace sv {

namespace {

struct PageSheet {
  const char* name;
  const char* caption;
};
// The ten pages in their order; the page index is the position here.
constexpr PageSheet kPages[] = {
    {"PageControlAllgemeines", "Willkommen"},
    {"PageControlStartMenu", "Start"},
    {"PageControlTinnitusFrequenzLinks", "Ti. li."},
    {"PageControlTinnitusFrequenzRechts", "Ti. re."},
    {"PageControlGeraeuscheTinnitusProfil", "Geräusche - Tinnitus Profil"},
    {"PageControlGeraeusche2TinnitusProfil", "weitere Geräusche - Tinnitus Profil"},
    {"PageControlNaturklaenge", "Maskieren mit Naturklängen"},
    {"PageControlMusik", "Umprogrammieren mit Musik"},
    {"PageControlPlayExport", "Wiedergabe + Export"},
    {"PageControlEinstellungen", "Einstellungen"},
};

struct NavButton {
  int page;
  const char* stem;  // Label<stem> over Image<stem>
  int x, y, w, h;
  const char* caption;
  int target;
};
// The navigation buttons of pages 2 to 9.
constexpr NavButton kNavigation[] = {
    {2, "TFLinksZurueckKnopf", 78, 566, 150, 52, "zurück", 1},
    {2, "TFLinksRechtesOhrKnopf", 369, 566, 150, 52, "rechtes Ohr", 3},
    {2, "TFLinksWeiterKnopf", 658, 566, 150, 52, "weiter", 4},
    {3, "TFRechtsZurueckKnopf", 71, 564, 150, 52, "zurück", 2},
    {3, "TFRechtsZusGerKnopf", 363, 566, 150, 52, "zusätzliche Geräusche", 4},
    {3, "TFRechtsWeiterKnopf", 650, 566, 150, 52, "weiter", 4},
    {4, "TFGerauscheZurueckKnopf", 61, 570, 150, 52, "zurück", 3},
    {4, "TFGerauscheZurueckZumAnfangKnopf", 355, 570, 150, 52, "zurück zum Anfang", 1},
    {4, "TFGerauscheWeiterKnopf", 658, 570, 150, 52, "weiter", 5},
    {5, "TFGerausche2ZurueckKnopf", 61, 570, 150, 52, "zurück", 4},
    {5, "TFGerausche2ZurueckZumAnfangKnopf", 355, 570, 150, 52, "zurück zum Anfang", 1},
    {5, "TFGerausche2WeiterKnopf", 658, 570, 150, 52, "weiter", 6},
    {6, "NaturklangZurueckKnopf", 58, 571, 150, 52, "zurück", 5},
    {6, "NaturklangZurueckZumAnfangKnopf", 342, 572, 150, 52, "zurück zum Anfang", 1},
    {6, "NaturklangWeiterKnopf", 658, 572, 150, 52, "weiter", 7},
    {7, "MusikZurueckKnopf", 64, 572, 150, 52, "zurück", 6},
    {7, "MusikZurueckZumAnfangKnopf", 354, 571, 150, 52, "zurück zum Anfang", 1},
    {7, "MusikWeiterKnopf", 630, 571, 143, 52, "weiter", 8},
    {8, "PlayExportZurueckKnopf", 235, 571, 155, 52, "zurück", 7},
    {8, "PlayExportWeiterKnopf", 495, 571, 150, 52, "weiter", 9},
    {9, "EinstellungenZurueckKnopf", 79, 560, 150, 52, "zurück", 8},
    {9, "EinstellungenZurueckZumAnfangKnopf", 346, 560, 159, 52, "zurück zum Anfang", 1},
};

// A page's background picture, behind its controls.
class Backdrop : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_cache.size() != size() * devicePixelRatioF()) m_cache = art::PageBackground(size());
    QPainter(this).drawPixmap(0, 0, m_cache);
  }

 private:
  QPixmap m_cache;
};

QPushButton* playButton(QWidget* parent, const char* name, const QString& caption, art::Glyph glyph,
                        const QString& hint) {
  auto* b = new QPushButton(art::GlyphIcon(glyph, art::kDeepBlue), caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setIconSize(QSize(20, 20));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

TForm1::TForm1(TForm1Deps deps) : m_deps(std::move(deps)) {
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Sonaveil"));
  if (m_deps.programFolder.empty()) m_deps.programFolder = ProgramFolder();
  if (m_deps.meldungen) {
    m_meldungen = m_deps.meldungen;
  } else {
    m_boxes = std::make_unique<MessageBoxMeldungen>(this);
    m_meldungen = m_boxes.get();
  }
  buildFrame();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::buildFrame() {
  // Fixed size: all positions are pixels, as in the window layout.
  setFixedSize(877, 712);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Light));
  setPalette(pal);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  m_pages = new PageControl(this);
  m_pages->setObjectName("PageControl1");
  m_pages->setGeometry(0, 0, 877, 684);
  for (const auto& p : kPages) {
    QWidget* page = m_pages->addPage(p.name, QString::fromUtf8(p.caption));
    if (&p != &kPages[0]) pageBackground(page);
  }

  m_statusLine = new QWidget(this);
  m_statusLine->setObjectName("StatusLine");
  m_statusLine->setGeometry(0, 684, 877, 28);
  m_statusLine->setAutoFillBackground(true);
  QPalette white = m_statusLine->palette();
  white.setColor(QPalette::Window, Qt::white);
  m_statusLine->setPalette(white);

  auto lamp = [this](const char* name, bool red) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setGeometry(841, 655, 22, 22);
    b->setIcon(QIcon(art::Lamp(red, 18)));
    b->setIconSize(QSize(18, 18));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("Clipping!"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  m_roteLampe = lamp("RoteLampe", true);
  m_grueneLampe = lamp("GrueneLampe", false);
  m_grueneLampe->raise();

  m_progressBarStart = new QProgressBar(this);
  m_progressBarStart->setObjectName("ProgressBarStart");
  m_progressBarStart->setGeometry(8, 666, 827, 10);
  m_progressBarStart->setTextVisible(false);
  m_progressBarStart->hide();

  buildNavigation();
  buildPlayExportPage(m_pages->page(8));
}

QWidget* TForm1::pageBackground(QWidget* page) {
  auto* back = new Backdrop(page);
  back->setObjectName(page->objectName() + "Hintergrund");
  back->setGeometry(0, 0, 877, 700);  // the page clips it to its own size
  back->lower();
  return back;
}

void TForm1::buildNavigation() {
  for (const auto& n : kNavigation) {
    const int target = n.target;
    MakeLabelButton(m_pages->page(n.page), QStringLiteral("Label") + n.stem, QStringLiteral("Image") + n.stem,
                    QRect(n.x, n.y, n.w, n.h), QString::fromUtf8(n.caption),
                    [this, target] { m_pages->setCurrentIndex(target); });
  }
}

void TForm1::buildPlayExportPage(QWidget* page) {
  auto* title = new QLabel(QStringLiteral("Wiedergabe und Export"), page);
  title->setObjectName("LabelTitelSeiteWiedergabeExport");
  title->setToolTip(QStringLiteral("Starten und stoppen der Wiedergabe, Export des Mixes"));
  title->setGeometry(40, 22, 600, 40);
  title->setStyleSheet("color: #1c3f60; font: bold 26px 'Tahoma';");

  const QString groupStyle =
      "QGroupBox { background: rgba(255,255,255,215); border: 1px solid #9db4c0; border-radius: 10px;"
      " margin-top: 14px; font: bold 15px 'Tahoma'; color: #1c3f60; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 14px; padding: 0 6px; }"
      "QPushButton { font: 14px 'Tahoma'; padding: 6px 10px; border: 1px solid #7b98a8; border-radius: 6px;"
      " background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #dce8ee); color: #1c3f60; }"
      "QPushButton:hover { background: #eef6fa; } QPushButton:pressed { background: #cfe0e8; }"
      "QLabel, QCheckBox { font: 14px 'Tahoma'; color: #1c3f60; }"
      "QLineEdit { font: 15px 'Tahoma'; padding: 3px 6px; border: 1px solid #7b98a8; border-radius: 4px; }";

  auto group = [&](const char* name, const QString& caption, const QString& hint, int x) {
    auto* box = new QGroupBox(caption, page);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setStyleSheet(groupStyle);
    box->setGeometry(x, 84, 380, 370);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(22, 30, 22, 20);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    return std::pair{box, grid};
  };
  auto [play, pg] = group("GroupBoxPlay", QStringLiteral("Wiedergabe"), QStringLiteral("Mix Anhören"), 40);
  auto* b15 = playButton(play, "KnopfSeite2Min15", "15 min.", art::Glyph::Play,
                         QStringLiteral("Wiedergabe mit aktueller Einstellung für 15 Minuten"));
  auto* b30 = playButton(play, "KnopfSeite2Min30", "30 min.", art::Glyph::Play,
                         QStringLiteral("Wiedergabe mit aktueller Einstellung für 30 Minuten"));
  auto* b60 = playButton(play, "KnopfSeite2Min60", "60 min.", art::Glyph::Play,
                         QStringLiteral("Wiedergabe mit aktueller Einstellung für 60 Minuten"));
  auto* bEnd = playButton(play, "KnopfSeite2MinEndlos", "endl.", art::Glyph::Endless,
                          QStringLiteral("Endlose Wiedergabe mit aktueller Einstellung"));
  auto* bStop = playButton(play, "KnopfSeite2Stop", "Stop", art::Glyph::Stop, QStringLiteral("Beenden der Wiedergabe"));
  for (QPushButton* b : {b15, b30, b60, bEnd, bStop}) b->setMinimumHeight(46);
  pg->addWidget(b15, 0, 0);
  pg->addWidget(b30, 0, 1);
  pg->addWidget(b60, 1, 0);
  pg->addWidget(bEnd, 1, 1);
  pg->addWidget(bStop, 2, 0, 1, 2);
  m_checkBoxShutDownPC = new QCheckBox(QStringLiteral("Schalte PC nach Timerende ab."), play);
  m_checkBoxShutDownPC->setObjectName("CheckBoxShutDownPC");
  m_checkBoxShutDownPC->setToolTip(QStringLiteral("Herunterfahren des PCs nach Ablauf der Timer-Zeit"));
  pg->addWidget(m_checkBoxShutDownPC, 3, 0, 1, 2);

  auto [exp, eg] = group("GroupBoxExport", QStringLiteral("Export und Prüfen"),
                         QStringLiteral("Erzeugt eine WAV-Datei entsprechend den Einstellungen und Probehören."), 450);
  auto* laenge = new QLabel(QStringLiteral("Länge /min:"), exp);
  laenge->setObjectName("LabelLaenge");
  m_richEditSpielzeit = new QLineEdit(QStringLiteral("1"), exp);
  m_richEditSpielzeit->setObjectName("RichEditSpielzeit");
  m_richEditSpielzeit->setMaxLength(100);
  m_richEditSpielzeit->setFixedWidth(90);
  auto* erzeugen = playButton(exp, "SpeedButtonDateiErzeugen", QStringLiteral("WAV-Datei…"), art::Glyph::Export,
                              QStringLiteral("Auswahl eines Dateinamens und Produktion einer WAV-Datei"));
  auto* stopExport =
      playButton(exp, "BitBtnStopExport", "Stop", art::Glyph::Stop, QStringLiteral("Anhalten der Erzeugung"));
  m_progressBarExport = new QProgressBar(exp);
  m_progressBarExport->setObjectName("ProgressBarExport");
  m_progressBarExport->setRange(0, 1000);
  m_progressBarExport->setValue(0);
  m_progressBarExport->setTextVisible(false);
  m_progressBarExport->setFixedHeight(16);
  auto* pruefen = new QLabel(QStringLiteral("Prüfen:"), exp);
  pruefen->setObjectName("LabelPruefen");
  auto* anhoeren =
      playButton(exp, "BitBtnAnhoeren", "Start", art::Glyph::Listen, QStringLiteral("Anhören der WAV-Datei"));
  auto* stopAnhoeren = playButton(exp, "BitBtn_Stop", "Stop", art::Glyph::Stop, QStringLiteral("Wiedergabe abbrechen"));
  for (QPushButton* b : {erzeugen, stopExport, anhoeren, stopAnhoeren}) b->setMinimumHeight(40);
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(laenge);
  lengthRow->addWidget(m_richEditSpielzeit);
  lengthRow->addStretch(1);
  eg->addLayout(lengthRow, 0, 0, 1, 2);
  eg->addWidget(erzeugen, 1, 0);
  eg->addWidget(stopExport, 1, 1);
  eg->addWidget(m_progressBarExport, 2, 0, 1, 2);
  eg->addWidget(pruefen, 3, 0, 1, 2);
  eg->addWidget(anhoeren, 4, 0);
  eg->addWidget(stopAnhoeren, 4, 1);
  eg->setColumnStretch(0, 1);
  eg->setColumnStretch(1, 1);
  eg->setRowMinimumHeight(3, 30);
  eg->setRowStretch(5, 1);

  auto wire = [this](QPushButton* b, void (PlaybackControl::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] {
      if (m_playback) (m_playback.get()->*handler)();
    });
  };
  wire(b15, &PlaybackControl::KnopfSeite2Min15Click);
  wire(b30, &PlaybackControl::KnopfSeite2Min30Click);
  wire(b60, &PlaybackControl::KnopfSeite2Min60Click);
  wire(bEnd, &PlaybackControl::KnopfSeite2MinEndlosClick);
  wire(bStop, &PlaybackControl::KnopfSeite2StopClick);
  wire(stopExport, &PlaybackControl::BitBtnStopExportClick);
  wire(anhoeren, &PlaybackControl::BitBtnAnhoerenClick);
  wire(stopAnhoeren, &PlaybackControl::BitBtn_StopClick);
  connect(erzeugen, &QPushButton::clicked, this, &TForm1::SpeedButtonSpeichernClick);
}

void TForm1::FormCreate() {
  // 1-5: folder, setting, tone parameters, cosine table, empty slots, factors.
  m_state = StartupCore(m_deps.programFolder);
  // 6: the noises, before the window shows.
  LoadProgress none;
  TSoundLibrary(m_state->dataFile(kSoundLibraryName), *m_meldungen, none).GeraeuscheLaden(m_state->slots);
  // 7: nature sound and music once the message loop runs.
  m_loadProgress = std::make_unique<ProgressBarLoadProgress>(
      m_progressBarStart, [this](bool red) { ShowLamp(red ? Lamp::Red : Lamp::Green); });
  m_timerNaturklangladen =
      std::make_unique<QtTimer>(this, "TimerNaturklangladen", 20, [this] { TimerNaturklangladenTimer(); });
  m_timerMusikladen = std::make_unique<QtTimer>(this, "TimerMusikladen", 20, [this] { TimerMusikladenTimer(); });
  m_timerNaturklangladen->setEnabled(true);
  m_timerMusikladen->setEnabled(true);
  // 8: interface texts; applying a language stores 1 or 2.
  m_state->einstellung.Sprache = m_state->einstellung.Sprache == 2 ? 2 : 1;
  // 9: the output buffers, with the stream and timed playback around them.
  m_stopTimer = std::make_unique<QtTimer>(this, "StopTimer", 900000, [this] {
    if (m_playback) m_playback->StopTimerTimer();
  });
  m_einblendTimer = std::make_unique<QtTimer>(this, "EinblendTimer", 20, [this] {
    if (m_playback) m_playback->EinblendTimerTimer();
  });
  m_ausblendTimer = std::make_unique<QtTimer>(this, "AusblendTimer", 20, [this] {
    if (m_playback) m_playback->AusblendTimerTimer();
  });
  m_timerClippingInfo = std::make_unique<QtTimer>(this, "TimerClippingInfo", 500, [this] {
    if (m_playback) m_playback->TimerClippingInfoTimer();
  });
  m_timerExport = std::make_unique<QtTimer>(this, "TimerExport", 1, [this] {
    if (m_playback) m_playback->TimerExportTimer();
  });
  AudioDevice* device = m_deps.device;
  if (!device) {
    m_ownDevice = std::make_unique<QtAudioDevice>();
    device = m_ownDevice.get();
  }
  FilePlayer* player = m_deps.player;
  if (!player) {
    m_ownPlayer = std::make_unique<QtFilePlayer>();
    player = m_ownPlayer.get();
  }
  ShutdownRequest* shutdown = m_deps.shutdown;
  if (!shutdown) {
    m_ownShutdown = std::make_unique<LogindShutdown>();
    shutdown = m_ownShutdown.get();
  }
  try {
    m_playback = std::make_unique<PlaybackControl>(
        m_state->inputs(), *device,
        PlaybackTimers{*m_stopTimer, *m_einblendTimer, *m_ausblendTimer, *m_timerClippingInfo, *m_timerExport},
        static_cast<PlaybackView&>(*this), *shutdown, *player, *m_meldungen);
  } catch (const std::bad_alloc&) {
    m_meldungen->zeigen(text::kOutputBuffers);
    return;  // steps 10 and 11 are skipped; playback stays unavailable
  }
  // 10-11: controls in line with the setting, run state cleared (the pages that hold
  // sliders and switches come with their own pages).
}

void TForm1::FormDestroy() {
  if (!m_state) return;
  SetupDatSchreiben(m_state->programFolder, m_state->einstellung, *m_meldungen);
  // The stream must not render from slots that are being freed.
  if (m_timerExport) m_timerExport->setEnabled(false);
  if (m_playback) m_playback->exportJob().stop();
  if (m_ownDevice) m_ownDevice->close();
  if (m_ownPlayer) m_ownPlayer->stop();
  m_playback.reset();
  m_state->slots.clearAll();
}

void TForm1::TimerNaturklangladenTimer() {
  m_timerNaturklangladen->setEnabled(false);
  ShowLamp(Lamp::Red);
  NaturklangTimerLaden(*m_state, *m_meldungen, *m_loadProgress, m_state->dataFile(kSoundLibraryName));
  ShowLamp(Lamp::Green);
}

void TForm1::TimerMusikladenTimer() {
  m_timerMusikladen->setEnabled(false);
  ShowLamp(Lamp::Red);
  MusicFileChooser choose = m_deps.musicFileChooser;
  if (!choose) {
    choose = [this]() -> std::optional<std::string> {
      const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                        QStringLiteral("Signal (16-Bit) (*.wav);;Sonaveil (*.vas)"));
      if (file.isEmpty()) return std::nullopt;
      return file.toStdString();
    };
  }
  MusikTimerLaden(*m_state, *m_meldungen, *m_loadProgress, m_state->dataFile(kSoundLibraryName), choose);
  ShowLamp(Lamp::Green);
}

void TForm1::SpeedButtonSpeichernClick() {
  if (!m_playback) return;
  std::optional<std::string> chosen;
  if (m_deps.exportFileChooser) {
    chosen = m_deps.exportFileChooser();
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Signal (16-Bit) (*.wav)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  m_playback->SpeedButtonSpeichernClick(chosen, m_richEditSpielzeit->text().toStdString());
}

int TForm1::audioUnderruns() const { return m_ownDevice ? m_ownDevice->underruns() : 0; }

void TForm1::ShowLamp(Lamp lamp) {
  QToolButton* b = lamp == Lamp::Red ? m_roteLampe : m_grueneLampe;
  b->raise();
  b->show();
  b->repaint();
}

void TForm1::setExportProgress(int permille) { m_progressBarExport->setValue(permille); }

bool TForm1::shutdownChecked() const { return m_checkBoxShutDownPC->isChecked(); }

void TForm1::warningBeep() { QApplication::beep(); }

}  // namespace sv
