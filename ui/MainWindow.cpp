#include "ui/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "core/UserConfig.h"
#include "desktop/DesktopPresence.h"
#include "desktop/DesktopSession.h"
#include "playback/AudioThread.h"
#include "playback/QtFilePlayer.h"
#include "ui/BackgroundPlay.h"
#include "ui/Navigation.h"
#include "ui/SourceLoader.h"
#include "ui/StatusLine.h"
#include "ui/assessment/AssessmentDialog.h"
#include "ui/course/CourseCorner.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/kit/Accessibility.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Keyboard.h"
#include "ui/kit/Style.h"
#include "ui/listening/CalibrationDialog.h"
#include "ui/listening/ListeningLevel.h"
#include "ui/match/MatchDialog.h"
#include "ui/pages/MusicPage.h"
#include "ui/pages/NaturePage.h"
#include "ui/pages/NoisePage.h"
#include "ui/pages/OverviewPage.h"
#include "ui/pages/PagePieces.h"
#include "ui/pages/PlayExportPage.h"
#include "ui/pages/StartMenuPage.h"
#include "ui/pages/TonePage.h"
#include "ui/pages/WelcomePage.h"
#include "ui/setup/SetupAssistant.h"
#include "userdata/Starters.h"

namespace sv {

namespace {

// What goes wrong at exit (Setup.dat that cannot be written) is told on stderr and, where the
// desktop has a notification server, as a notification: a logout's SIGTERM or a timed power-off
// waits for the program to end, and a modal box nobody sees would hold it for good.
class ExitMeldungen : public Meldungen {
 public:
  void zeigen(std::string_view text) override {
    std::fprintf(stderr, "sonaveil: %.*s\n", static_cast<int>(text.size()), text.data());
    NotifyDesktop(style::Title(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), 2000);
  }
};

}  // namespace

TForm1::TForm1(TForm1Deps deps) : m_deps(std::move(deps)) {
  InstallAccessibility();
  setObjectName("Form1");
  setWindowTitle(style::Title());
  if (m_deps.programFolder.empty()) m_deps.programFolder = ProgramFolder();
  if (m_deps.meldungen) {
    m_meldungen = m_deps.meldungen;
  } else {
    m_boxes = std::make_unique<MessageBoxMeldungen>(this);
    m_meldungen = m_boxes.get();
  }
  try {
    FormCreate();
  } catch (...) {
    FormDestroy();  // a start-up cut short still ends the normal way: Setup.dat is written
    throw;
  }
}

TForm1::~TForm1() { FormDestroy(); }

std::unique_ptr<TForm1> TForm1::Start(TForm1Deps deps, const Programme* programme, bool inTray) {
  deps.welcomeFirst = true;  // on the screen first, the other pages built right after
  auto form = std::make_unique<TForm1>(std::move(deps));
  form->move(0, 0);
  if (inTray && QSystemTrayIcon::isSystemTrayAvailable())
    form->finishCreate();  // hidden: the tray's icon and the reminders are there, the window when asked for
  else
    form->show();
  if (programme) form->startProgramme(*programme);
  return form;
}

void TForm1::buildFrame() {
  // All positions are pixels, as in the window layout; a screen too small for them scrolls them.
  QWidget* frame = style::ScrollingContent(this, style::kScrolledContent);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Light));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setPalette(pal);
  setFont(font);
  setStyleSheet(style::WindowStyleSheet());
  MakeDialogTitleHolders(this);

  m_pages = new PageControl(frame);
  m_pages->setObjectName("PageControl1");
  m_pages->setGeometry(0, 0, 877, 684);
  connect(m_pages, &PageControl::currentChanged, this, [this] { PageControl1Change(); });
  connect(m_pages, &PageControl::pageShown, this, &TForm1::pageShown);

  // Along the window's bottom edge, in view however the pages scroll.
  m_status = new StatusLine(this, m_session->setting);
  style::PinFooter(this, m_status);

  m_roteLampe = MakeLamp(frame, "RoteLampe", true);
  m_grueneLampe = MakeLamp(frame, "GrueneLampe", false);
  m_grueneLampe->raise();

  m_progressBarStart = new QProgressBar(frame);
  m_progressBarStart->setObjectName("ProgressBarStart");
  m_progressBarStart->setGeometry(8, 666, 827, 10);
  m_progressBarStart->setTextVisible(false);
  m_progressBarStart->hide();

  buildContext();
  // Every tab now, so the strip keeps its rows when the other pages come; captions come from
  // the text table, the object name stands until it has run.
  for (const char* name : kPageNames) m_pages->addTab(QString::fromLatin1(name));
  m_page.welcome = new WelcomePage(*m_ctx);
  m_pageList = {m_page.welcome};
  m_pages->addPage(m_page.welcome, m_page.welcome->objectName());
  m_focusRing = new FocusRing(this);
}

void TForm1::buildContext() {
  m_ctx = std::make_unique<PageContext>(*m_session, *m_meldungen, m_deps);
  m_ctx->window = this;
  m_ctx->pageHost = m_pages->pageHost();
  m_ctx->showPage = [this](int index) { showPage(index); };
  m_ctx->einstellungAnzeigen = [this] { EinstellungAnzeigen(); };
  m_ctx->pageControl1Change = [this] { PageControl1Change(); };
  m_ctx->statusLine = m_status;
  m_ctx->startProgramme = [this](const Programme& p) { startProgramme(p); };
  m_ctx->programmesChanged = [this] {
    if (m_desktop) m_desktop->programmesChanged();
  };
  m_session->setting.listen([this](SettingParts parts) { followSetting(parts); });
}

void TForm1::followSetting(SettingParts parts) {
  const bool whole = (parts & kWholeSetting) == kWholeSetting;
  if (whole) EinstellungAnzeigen();
  // Another nature recording or music title is loaded once the message loop runs again.
  if (m_sources) {
    if (parts & kNatureChosen) m_sources->loadNature();
    if (parts & kMusicChosen) m_sources->loadMusic();
  }
  if (parts & kLanguageSet) SpracheAnwenden();
  if (m_desktop) m_desktop->settingChanged();  // the title the media controls show
  if (m_background) m_background->tray()->settingChanged();
}

void TForm1::buildOtherPages() {
  // The printout window lives as long as the main window and is only shown and hidden.
  m_printout = new TEinstellungenForm(this, *m_meldungen, m_deps.printout);
  m_printout->startFolder = m_ctx->dialogFolder();
  m_ctx->printout = m_printout;
  m_match = new MatchDialog(this, *m_ctx);
  m_calibration = new CalibrationDialog(this, *m_ctx);
  m_ctx->match = m_match;
  m_ctx->assessment = new AssessmentDialog(this, *m_ctx);
  m_ctx->calibration = m_calibration;
  m_diary = new DiaryCorner(this, *m_ctx);
  m_ctx->diary = m_diary;
  m_course = new CourseCorner(this, *m_ctx);
  m_ctx->course = m_course;
  m_course->openBooklet = [this] {
    m_page.welcome->openDocument(LanguageOf(m_session->einstellung.Sprache) == Language::English ? "Course" : "Kurs");
  };
  m_match->take = [this](Ear ear, float hz, float level, float low, float high) {
    tonePage(ear)->matched(hz, level, low, high);
    m_diary->matched(ear, hz, low, high);
  };
  m_page.startMenu = new StartMenuPage(*m_ctx);
  m_page.toneLeft = new TonePage(*m_ctx, Ear::Left);
  m_page.toneRight = new TonePage(*m_ctx, Ear::Right);
  m_page.noiseLeft = new NoisePage(*m_ctx, 4);
  m_page.noiseRight = new NoisePage(*m_ctx, 5);
  m_page.nature = new NaturePage(*m_ctx);
  m_page.music = new MusicPage(*m_ctx);
  m_page.playExport = new PlayExportPage(*m_ctx);
  m_page.overview = new OverviewPage(*m_ctx);
  m_pageList = {m_page.welcome,    m_page.startMenu, m_page.toneLeft, m_page.toneRight,  m_page.noiseLeft,
                m_page.noiseRight, m_page.nature,    m_page.music,    m_page.playExport, m_page.overview};
  for (std::size_t i = 1; i < m_pageList.size(); ++i) m_pages->addPage(m_pageList[i], m_pageList[i]->objectName());
  for (int i = 2; i < m_pages->count(); ++i) {
    auto made = BuildNavigation(m_pages->page(i), i, m_ctx->showPage);
    m_navigation.insert(m_navigation.end(), made.begin(), made.end());
  }
  WireLeftEarHeadings(this, m_ctx->showPage);
  ChainPageFocus(*m_pages);
  SetupAssistant::Hooks setup;
  setup.openIntroduction = [this] { m_page.welcome->openDocument("Intro"); };
  setup.sizeChosen = [this](int percent) { m_page.welcome->sizeChosen(percent); };
  m_setup = new SetupAssistant(this, *m_ctx, std::move(setup));
  connect(m_setup, &SetupAssistant::shownChanged, this, [this](bool shown) { m_pages->setVisible(!shown); });
  m_ctx->openSetup = [this] { openSetup(); };
}

void TForm1::openSetup(bool firstStart) {
  finishCreate();
  // Offered once: a later start leaves it to "Einrichten…" and --setup.
  if (const std::string config = m_ctx->configFile(); !config.empty() && !ReadConfigNumber(config, kSetupOfferedKey))
    WriteConfigNumber(config, kSetupOfferedKey, 1);
  m_setup->begin(firstStart);
}

void TForm1::FormCreate() {
  // The program folder, the setting, its tone parameters, the cosine table, empty slots.
  m_session = Session::Start(m_deps.programFolder);
  // The noises, read on a second thread while the window is built (that touches no sound),
  // their messages shown once both are done.
  m_noiseLoader = std::jthread([this] { m_session->LoadNoises(m_noiseMessages); });
  buildFrame();
  // A first start: nothing of the user yet, and the assistant never offered.
  {
    const std::string config = m_ctx->configFile();
    m_firstStart = !std::filesystem::exists(m_session->paths.settingFolder + "/" + kSetupDatName) &&
                   !std::filesystem::exists(m_ctx->listeningLogFile()) &&
                   !(config.empty() ? std::nullopt : ReadConfigNumber(config, kSetupOfferedKey));
  }
  if (!m_deps.welcomeFirst) {
    finishCreate();
    return;
  }
  SpracheAnwenden();
}

void TForm1::finishCreate() {
  if (m_built) return;
  m_built = true;
  buildOtherPages();
  m_noiseLoader.join();
  m_noiseMessages.showIn(*m_meldungen);
  if (const std::string config = m_ctx->configFile(); !config.empty())
    m_session->musicGuardFile = FolderOfPath(config) + "/music-loading";
  // The nature sound and the music once the message loop runs.
  m_loadProgress = std::make_unique<ProgressBarLoadProgress>(
      m_progressBarStart, [this](bool red) { ShowLamp(red ? Lamp::Red : Lamp::Green); });
  m_ctx->loadProgress = m_loadProgress.get();
  m_sources = std::make_unique<SourceLoader>(this, *m_ctx, *m_page.nature, *m_page.music,
                                             [this](Lamp lamp) { ShowLamp(lamp); });
  m_sources->loadNature();
  m_sources->loadMusic();
  // The interface texts; applying a language stores 1 or 2.
  SpracheAnwenden();
  // The key preview serves the tone pages whether or not playback can be had.
  qApp->installEventFilter(this);
  // The output buffers, with the stream and timed playback around them.
  try {
    buildPlayback();
  } catch (const std::bad_alloc&) {
    m_meldungen->zeigen(text::kOutputBuffers);
    return;  // playback stays unavailable; the controls stay as built
  }
  // The ear link off, every control in line with the setting, the run state cleared.
  m_session->setting.setEarLink(false);
  EinstellungAnzeigen();
  m_ctx->TastaturAenderung = 0;
  m_ctx->UebersichtEditAktiv = 0;
  using Setup = TForm1Deps::Setup;
  if (m_deps.setup == Setup::Now || (m_deps.setup == Setup::FirstStart && m_firstStart)) openSetup(m_firstStart);
}

void TForm1::buildPlayback() {
  m_output = std::make_unique<SoundOutput>(m_deps.device);
  FilePlayer* player = m_deps.player;
  if (!player) player = (m_ownPlayer = std::make_unique<QtFilePlayer>()).get();
  ShutdownRequest* shutdown = m_deps.shutdown;
  if (!shutdown) shutdown = (m_ownShutdown = std::make_unique<LogindShutdown>()).get();
  // The desktop lets the sleep lock go before the computer is asked to power off.
  m_desktop = std::make_unique<DesktopPresence>(*shutdown);
  QtTimerFactory timers(this);
  m_playback = std::make_unique<PlaybackControl>(m_session->inputs(), *m_output->device, *m_output->runner, timers,
                                                 static_cast<PlaybackView&>(*this), m_desktop->shutdown(), *player,
                                                 *m_meldungen);
  m_ctx->playback = m_playback.get();
  m_playback->follow(*m_session);
  // A programme's session over (ended or stopped, no export reading the setting): the setting the
  // user had before it comes back, unless she changed the programme's meanwhile.
  m_playback->listen([this](const PlaybackChange& now) {
    if (now.state != PlayState::Stopped || now.exporting) return;
    if (const auto own = m_session->programmeSettingReturned()) {
      m_page.overview->EinstellungUebernehmen(*own);
      m_status->say(text::kStatusEigeneEinstellung);
    }
  });
  ListeningLevel::Hooks ear{m_ctx->configFile(), m_ctx->userDatabase};
  ear.showSetting = [this] {
    EinstellungAnzeigen();
    for (TonePage* tone : {m_page.toneLeft, m_page.toneRight}) tone->showToneValue(Field::TinnFreqVol);
  };
  ear.warn = [this](const text::Zweisprachig& w) { m_status->keepSaying(w); };
  m_volume = std::make_unique<OutputVolume>();
  m_listening =
      std::make_unique<ListeningLevel>(*m_playback, m_session->setting, *m_meldungen, std::move(ear), *m_volume);
  m_ctx->listening = m_listening.get();
  const PlayExportPage& play = *m_page.playExport;
  m_listening->show({play.levelHeading(), {play.levelBar(0), play.levelBar(1)}, play.doseLine(), play.doseMode()});
  m_diary->follow(*m_playback);
  m_course->follow(*m_playback);
  m_page.playExport->follow(*m_playback, *m_status);
  DesktopPresence::Hooks hooks;
  hooks.title = [this] { return QString::fromStdString(m_session->title()); };
  hooks.sprache = [this] { return m_session->einstellung.Sprache; };
  hooks.raise = [this] { bringToFront(); };
  hooks.quit = [this] { quitGently(); };
  hooks.dataFolder = m_ctx->dataFolder();
  hooks.startProgramme = [this](const Programme& p) { startProgramme(p); };
  hooks.exercise = [this] {
    const auto k = m_course->todaysExercise();
    if (!k) return QString();
    const std::string_view name = course::Info(*k).shortName.in(m_session->einstellung.Sprache);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + " (" + m_course->exerciseLine(*k) +
           ")";
  };
  hooks.startExercise = [this] {
    bringToFront();
    if (const auto k = m_course->todaysExercise()) m_course->startExercise(*k);
  };
  m_background = new BackgroundPlay(this, *m_playback, *m_status, m_ctx->configFile(), hooks);
  m_desktop->follow(*m_playback, std::move(hooks));
}

void TForm1::quitGently() {
  if (!m_background) close();  // no playback: nothing to fade
  if (m_background) m_background->quit();
}

MediaControls* TForm1::mediaControls() { return m_desktop ? m_desktop->mediaControls() : nullptr; }

SleepInhibitor* TForm1::sleepInhibitor() { return m_desktop ? m_desktop->sleepInhibitor() : nullptr; }

void TForm1::startProgramme(const Programme& programme) {
  finishCreate();
  // Its setting comes in the silence between what plays and the programme, its sounds loaded then
  // (from a copy: the caller's may live in a list that taking the setting refreshes).
  // The user's own setting is lent to the programme and comes back when its session is over.
  auto take = [this, p = programme] {
    const TEinstellung::Bytes own = m_session->einstellung.toBytes();
    m_page.overview->EinstellungUebernehmen(ProgrammeSetting(p, m_session->einstellung));
    m_session->programmeSettingTaken(own);
    m_sources->loadPendingNow();
  };
  m_playback ? m_playback->playProgramme(programme, take) : take();
}

void TForm1::FormDestroy() {
  if (!m_session) return;
  if (m_noiseLoader.joinable()) m_noiseLoader.join();  // closed before the other pages were built
  // A file still being decoded is given up; the music so far stays in the setting.
  if (m_page.music) m_page.music->stopDecoding();
  // The stream must not render from slots that are being freed.
  if (m_playback) m_playback->exporter().abandon();
  if (m_ownPlayer) m_ownPlayer->stop();
  if (m_ctx) m_ctx->playback = nullptr;
  m_listening.reset();
  m_playback.reset();  // the sound's thread stops serving it first
  m_output.reset();
  m_volume.reset();   // read by the live side until its thread stopped serving it
  m_desktop.reset();  // lets the sleep lock go
  // No dialog at exit; a window whose messages go elsewhere (a test's) keeps them there.
  ExitMeldungen atExit;
  m_session->Shutdown(m_boxes ? atExit : *m_meldungen);
  m_session.reset();
}

void TForm1::SpracheAnwenden() {
  const TEinstellung& e = m_session->einstellung;
  // Applying a language stores 1 or 2; the setting's owner then tells the window to apply it.
  const Language language = LanguageOf(e.Sprache);
  if (e.Sprache != SpracheOf(language)) {
    m_session->setting.setLanguage(language);
    return;
  }
  // Qt's own dialogs (files, printing, fonts, questions) speak the window's language.
  QCoreApplication::removeTranslator(&m_qtTexts);
  if (language == Language::German &&
      m_qtTexts.load(QLocale(QLocale::German), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&m_qtTexts);
  ApplyTexts(this, e.Sprache, &m_meldungstexte);
  SetSpokenLanguage(e.Sprache);
  for (Page* page : m_pageList) page->textsApplied(e.Sprache);
  m_status->textsApplied();
}

void TForm1::EinstellungAnzeigen() { ControlsInLine(this, m_session->setting); }

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  // A press seen before goes on to the focused control as usual.
  QKeyEvent* key = m_keyPreview.firstSight(this, watched, e);
  if (!key) return false;
  // Over the assistant the pages' keys rest (its own Tab, Enter and Escape), only F1 helps.
  if (m_setup && m_setup->isVisible() && m_setup->isAncestorOf(QApplication::focusWidget())) {
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    helpForPage();
    return true;
  }
  if (WindowKey(key, *m_pages, [this] { helpForPage(); })) return true;
  // An Alt + arrow that adjusted a tone value is used up: Qt's buttons would otherwise take
  // it as a plain arrow and move the focus or click the next page tab.
  return FormKeyDown(key);
}

void TForm1::helpForPage() { m_page.welcome->openManualAt(m_pages->currentIndex()); }

bool TForm1::FormKeyDown(QKeyEvent* e) {
  if (e->key() == Qt::Key_Alt || !(e->modifiers() & Qt::AltModifier)) return false;
  m_ctx->TastaturAenderung = 1;
  bool adjusted = false;
  for (TonePage* tone : {m_page.toneLeft, m_page.toneRight})
    if (m_pages->currentPage() == tone) adjusted = tone->keyAdjust(e->key());
  m_ctx->TastaturAenderung = 0;
  return adjusted;
}

bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  const bool done = QWidget::event(e);
  // Built welcome page first: the other pages follow as soon as it has been painted (a click
  // on a tab whose page is not there yet does nothing). A window that is never painted
  // builds them shortly after it was shown.
  if (!m_built && (e->type() == QEvent::Paint || e->type() == QEvent::Show)) {
    QTimer::singleShot(e->type() == QEvent::Paint ? 0 : 250, this, [this] { finishCreate(); });
  }
  return done;
}

void TForm1::FormActivate() {
  // The label buttons: the welcome page's, then the navigation rows of pages 2 to 9.
  for (const LabelButton& b : m_page.welcome->labelButtons()) KnopfAusrichten(b.label, b.picture);
  for (const LabelButton& b : m_navigation) KnopfAusrichten(b.label, b.picture);
  if (m_page.nature)
    for (const LabelButton& b : m_page.nature->tiles()) KnopfAusrichten(b.label, b.picture);
}

TonePage* TForm1::tonePage(Ear ear) const { return ear == Ear::Left ? m_page.toneLeft : m_page.toneRight; }

void TForm1::showPage(int index) { m_pages->setCurrentIndex(index); }

void TForm1::pageShown(int index) {
  Page* page = m_pageList[static_cast<std::size_t>(index)];
  if (!page->hasShowHandler()) return;
  m_pages->setFocus();  // the focus step every show handler begins with
  page->onShow();
}

void TForm1::PageControl1Change() {
  FormActivate();
  // The introduction gate: no page but the welcome page until the introduction was opened.
  if (m_session->einstellung.EinfuehrungGelesen == 0) {
    m_meldungen->zeigen(m_meldungstexte.MeldungEinfuehrung);
    m_pages->setCurrentIndex(0);
    return;
  }
  // A page change starts endless playback while nothing plays, except on the overview.
  if (m_playback && m_pages->currentIndex() != 9) m_playback->startIfIdle();
}

void TForm1::askLouder(double predictedDbA) { m_listening->ask(predictedDbA); }

void TForm1::announce(Announcement what) { m_status->say(what); }

int TForm1::audioUnderruns() const { return m_output && m_output->thread ? m_output->thread->underruns() : 0; }

void TForm1::ShowLamp(Lamp lamp) {
  QToolButton* b = lamp == Lamp::Red ? m_roteLampe : m_grueneLampe;
  b->raise();
  b->show();
  b->repaint();
}

void TForm1::setExportProgress(int permille) { m_page.playExport->setExportProgress(permille); }

bool TForm1::shutdownChecked() const { return m_page.playExport->shutdownChecked(); }

void TForm1::warningBeep() { QApplication::beep(); }

void TForm1::showOutputLost(bool lost) {
  m_status->showOutputLost(lost);
  if (lost)
    ShowLamp(Lamp::Red);
  else if (m_playback && !m_playback->clippingShown() && !m_playback->exporting())
    ShowLamp(Lamp::Green);
}

}  // namespace sv
