// Writes a PNG of every page of the window, for looking at the program as a user would:
//   sonaveil-screenshots OUTDIR [PROGRAMFOLDER [--lively] [--english]]
// --lively first sets a setting in use: levels on every page, a recording and a title
// chosen and loaded. --focus adds focus-pageN.png: the keyboard focus ring on a control of
// each page (run with QT_SCALE_FACTOR=2 for the ring at twice the pixels).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "docs/Showcase.h"
#include "tests/support/TestSupport.h"
#include "ui/MainWindow.h"
#include "ui/SourceLoader.h"
#include "ui/StatusLine.h"
#include "ui/TextTable.h"
#include "ui/course/CourseCorner.h"
#include "ui/course/CourseWindow.h"
#include "ui/course/ExerciseDialog.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/diary/DiaryDialog.h"
#include "ui/diary/ProgressWindow.h"
#include "ui/documents/DocumentViewer.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/kit/PageControl.h"
#include "ui/kit/QtAdapters.h"
#include "ui/kit/Style.h"
#include "ui/listening/CalibrationDialog.h"
#include "ui/match/MatchDialog.h"
#include "ui/pages/OverviewPage.h"
#include "ui/setup/SetupAssistant.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  sv::style::KeepLightLook();  // the program's own look, as its window has it
  if (argc < 2) {
    std::fprintf(stderr, "usage: sonaveil-screenshots OUTDIR [PROGRAMFOLDER]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  sv::test::TempDir temp;
  sv::test::CapturedMeldungen messages;
  sv::TForm1Deps deps;
  deps.programFolder = argc > 2 ? argv[2] : temp.path();
  deps.meldungen = &messages;
  // The user's files stay out of it: a data folder of its own, with a diary of 90 days.
  deps.userDataFolder = temp.file("data");
  deps.userConfigFile = temp.file("config/sonaveil.conf");
  deps.autostartFile = temp.file("config/autostart/sonaveil.desktop");
  {
    auto diary = std::move(sv::Diary::open(sv::ListeningLogFile(deps.userDataFolder)).diary);
    const int64_t today = sv::LocalDay(std::time(nullptr));
    for (int i = 0; diary && i < 90; ++i) {
      const double drift = 7.0 - 3.0 * i / 89.0 + 1.2 * std::sin(i * 0.9);  // slowly quieter, day to day unsteady
      sv::DiaryEntry e{0,
                       sv::LocalNoon(today - 89 + i),
                       static_cast<int>(std::lround(drift)),
                       static_cast<int>(std::lround(drift - 1.5 + std::cos(i * 1.3))),
                       std::nullopt,
                       ""};
      if (i % 7 == 3) e.survey = std::array<int, 4>{3 - i / 40, 2, 2 - i / 60, 3 - i / 30};
      if (i % 11 != 5) diary->add(e);
      if (i == 20 || i == 61) diary->addMatch({e.at, i == 20 ? 0 : 1, 4000.0 + i, 3900, 4150});
    }
    auto log = std::move(sv::ListeningLog::open(sv::ListeningLogFile(deps.userDataFolder)).log);
    for (int i = 0; log && i < 90; i += (i % 3 == 0 ? 1 : 2)) {
      const int64_t start = sv::LocalNoon(today - 89 + i) + 8 * 3600;
      log->beginSession(start, "Abend", i > 45);
      for (int s = 0; s < 60 * (20 + (i * 7) % 40); ++s) log->addSecond(start + s, 60.0);
      log->endSession(start + 3600, sv::SessionEnd::Finished);
    }
  }
  {
    // The course in its third week: two weeks read, a few exercises done; its texts beside the program.
    std::error_code ec;
    std::filesystem::copy(sv::test::BinDir() + "/course", deps.programFolder + "/course",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
    std::string error;
    sv::CourseLog course(sv::UserDatabase::openAlone(sv::ListeningLogFile(deps.userDataFolder), error));
    const int64_t now = std::time(nullptr);
    for (int w = 1; w <= 3; ++w) course.beginWeek(w, now - (3 - w) * 7 * 86400 - 86400);
    course.markRead(1, now - 15 * 86400);
    course.markRead(2, now - 8 * 86400);
    for (int i = 0; i < 9; ++i) course.addExercise({now - 8 * 86400 + i * 40000, sv::course::Kind::Deep, 740, i != 4});
    course.addExercise({now - 3600, sv::course::Kind::Breathing, 300, true});
  }
  sv::TForm1 form(deps);
  form.move(0, 0);
  form.show();
  if (argc > 3 && QString::fromLatin1(argv[3]) == QLatin1String("--lively")) {
    sv::ApplyShowcaseSetting(form.session().einstellung);
    form.EinstellungAnzeigen();
    form.sourceLoader()->TimerNaturklangladenTimer();
    form.sourceLoader()->TimerMusikladenTimer();
  }
  for (int a = 3; a < argc; ++a)
    if (QString::fromLatin1(argv[a]) == QLatin1String("--english")) {
      form.session().einstellung.Sprache = 2;
      form.SpracheAnwenden();
    }
  for (int i = 0; i < 20; ++i) app.processEvents();
  bool focus = false;
  for (int a = 2; a < argc; ++a) focus = focus || QString::fromLatin1(argv[a]) == QLatin1String("--focus");
  // A control of each page on its hardest background: pictures, colours, the plain page.
  const char* focused[] = {"LabelEinfuhrungKnopf",      "LabelStartmenuTinnProfil", "ImageSliderTinnFreqLinks",
                           "KnopfTinnitusFindenRechts", "ScrollBarRosaR",           "ImageBienenkolonieGrauL",
                           "LabelWasserfall",           "LabelMusikMondklang",      "KnopfSeite2Min15",
                           "ImageSliderEinstellungen"};
  for (int page = 0; page < form.PageControl1()->count(); ++page) {
    form.PageControl1()->setCurrentIndex(page);
    app.processEvents();
    form.grab().save(out + QStringLiteral("/page%1.png").arg(page));
    if (!focus) continue;
    QWidget* target = form.findChild<QWidget*>(QString::fromLatin1(focused[page]));
    if (!target) continue;
    // The ring shows once the keyboard is in use: a key press first, then the focus.
    QApplication::setActiveWindow(&form);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&form, &shift);
    target->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5; ++i) app.processEvents();
    form.grab().save(out + QStringLiteral("/focus-page%1.png").arg(page));
  }
  // The printout window over the overview page, as its print button shows it.
  form.overviewPage()->BitBtnEinstellungenDruckenClick();
  for (int i = 0; i < 20; ++i) app.processEvents();
  {
    // The music page while an own file is decoded in the background: the status line's bar
    // and cancel button.
    auto* line = form.findChild<sv::StatusLine*>(QStringLiteral("StatusLine"));
    if (line) {
      form.PageControl1()->setCurrentIndex(7);
      line->showWork(sv::text::kStatusMusikWirdGelesen, 0.42, [] {});
      app.processEvents();
      form.grab().save(out + QStringLiteral("/music-decoding.png"));
      line->endWork();
      line->clear();
    }
  }
  form.printoutWindow()->grab().save(out + QStringLiteral("/printout.png"));
  form.printoutWindow()->resize(731, 900);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.printoutWindow()->grab().save(out + QStringLiteral("/printout-tall.png"));
  form.printoutWindow()->close();
  // The first start's assistant, each of its five steps over the window.
  form.openSetup();
  for (int step = 0; step < sv::SetupAssistant::kSteps; ++step) {
    for (int i = 0; i < 20; ++i) app.processEvents();
    form.grab().save(out + QStringLiteral("/setup-step%1.png").arg(step + 1));
    if (step == 2) form.setupAssistant()->findChild<QCheckBox*>("CheckSetupGelesen")->setChecked(true);
    if (step == 3) form.setupAssistant()->findChild<QRadioButton*>("RadioSetupSelbst")->setChecked(true);
    if (step < 4) form.setupAssistant()->findChild<QPushButton*>("KnopfSetupWeiter")->click();
  }
  form.setupAssistant()->end();
  // The guided match: its first step, a question, and a result.
  form.PageControl1()->setCurrentIndex(2);
  form.matchDialog()->present(sv::Ear::Left);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.matchDialog()->grab().save(out + QStringLiteral("/match-loudness.png"));
  for (int i = 0; i < 30; ++i) form.matchDialog()->match()->loudness().louder();
  form.matchDialog()->findChild<QPushButton*>("ButtonMatchWeiter")->click();
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.matchDialog()->grab().save(out + QStringLiteral("/match-question.png"));
  sv::PitchMatch& m = *form.matchDialog()->match();
  for (int guard = 0; guard < 60 && m.step() != sv::MatchStep::Result; ++guard) {
    if (m.step() == sv::MatchStep::Loudness) {
      form.matchDialog()->findChild<QPushButton*>("ButtonMatchWeiter")->click();
      continue;
    }
    const bool aNearer = std::fabs(std::log2(m.question().a / 4200)) < std::fabs(std::log2(m.question().b / 4200));
    form.matchDialog()->findChild<QPushButton*>(aNearer ? "ButtonMatchA" : "ButtonMatchB")->click();
  }
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.matchDialog()->grab().save(out + QStringLiteral("/match-result.png"));
  form.matchDialog()->reject();
  // The level calibration while its noise plays.
  form.PageControl1()->setCurrentIndex(8);
  form.findChild<QPushButton*>("KnopfPegelKalibrieren")->click();
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.calibrationDialog()->grab().save(out + QStringLiteral("/calibration.png"));
  form.calibrationDialog()->reject();
  // The diary's check-in (this week's survey due) and its progress over the 90 days.
  form.diary()->dialog()->present(true);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.diary()->dialog()->grab().save(out + QStringLiteral("/diary.png"));
  form.diary()->dialog()->reject();
  form.diary()->progress();
  form.diary()->progressWindow()->findChild<QComboBox*>("ComboBoxZeitraum")->setCurrentIndex(1);
  form.diary()->progress();
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.diary()->progressWindow()->grab().save(out + QStringLiteral("/progress.png"));
  form.diary()->progressWindow()->reject();
  // The course's window at the third week's lesson, and its breathing exercise under way.
  form.course()->open();
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.course()->window()->grab().save(out + QStringLiteral("/course.png"));
  form.course()->window()->choose(0);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.course()->window()->grab().save(out + QStringLiteral("/course-about.png"));
  form.course()->window()->close();
  form.course()->startExercise(sv::course::Kind::Breathing);
  form.course()->exercise()->ring()->setBreath(0.7);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.course()->exercise()->grab().save(out + QStringLiteral("/exercise-breathing.png"));
  form.course()->exercise()->reject();
  form.course()->startExercise(sv::course::Kind::Deep);
  for (int i = 0; i < 20; ++i) app.processEvents();
  form.course()->exercise()->grab().save(out + QStringLiteral("/exercise-deep.png"));
  form.course()->exercise()->reject();
  // The manual inside the program, as a desktop without a PDF viewer gets it.
  sv::DocumentViewer viewer(&form);
  sv::ApplyTexts(&viewer, form.session().einstellung.Sprache);
  const QString manual = QString::fromStdString(form.session().dataFile(
      form.session().einstellung.Sprache == 2 ? "Sonaveil_Manual_en.pdf" : "Sonaveil_Manual_de.pdf"));
  QString chapters = manual;
  chapters.replace(QLatin1String(".pdf"), QLatin1String(".chapters"));
  QStringList names;
  for (int i = 0; i < form.PageControl1()->count(); ++i) names << form.PageControl1()->tab(i)->text();
  if (viewer.present(manual, 4, chapters, names)) {
    for (int i = 0; i < 20; ++i) app.processEvents();
    viewer.grab().save(out + QStringLiteral("/document-viewer.png"));
  }
  // The loudness limit's question, as the window asks it.
  sv::MessageBoxMeldungen boxes(&form);
  QTimer::singleShot(500, &form, [&out] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->grab().save(out + QStringLiteral("/question-louder.png"));
      box->close();
    }
  });
  const int s = form.session().einstellung.Sprache;
  boxes.waehlen(sv::mitZahl(sv::text::kFrageLauter.in(s), 91), sv::text::kLauter.in(s), sv::text::kLeiserBleiben.in(s));
  for (const auto& m : messages.texts) std::fprintf(stderr, "message: %s\n", m.c_str());
  return 0;
}
