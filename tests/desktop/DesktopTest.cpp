// Sonaveil on the desktop's services, on buses of its own: two private D-Bus daemons stand
// in for the session and the system bus; the login manager and the notification server are
// python3-dbusmock's fakes, the media controls are driven by playerctl.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/DesktopSession.h"
#include "desktop/MediaControls.h"
#include "tests/support/Programmes.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/course/CourseCorner.h"
#include "ui/course/ExerciseDialog.h"
#include "ui/kit/Controls.h"
#include "ui/pages/PlayExportPage.h"

namespace sv {
namespace {
// A signal to a started program only: the pid of one that never started is 0, and kill(0) would
// reach the whole process group, the test command with it.
void SignalTo(const QProcess& program, int signal) {
  if (program.processId() > 0) ::kill(static_cast<pid_t>(program.processId()), signal);
}

// A command's standard output; the event loop runs meanwhile (the program answers the
// command's own calls).
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(5000)) return QStringLiteral("<not started>");
  (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString playerctl(const QString& what) {
  return run(QStringLiteral("playerctl"), {QStringLiteral("-p"), QStringLiteral("sonaveil"), what});
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A python3-dbusmock fake on the session or the system bus, logging its calls.
struct FakeService {
  QProcess process;
  std::string log;
  FakeService(const char* tmpl, const char* name, bool system, const std::string& logFile) : log(logFile) {
    QStringList args{"-m", "dbusmock"};
    if (system) args << "--system";
    args << "--template" << tmpl << "-l" << QString::fromStdString(logFile);
    // Debian's own interpreter, which has the module (not another python3 on the PATH).
    process.start(QStringLiteral("/usr/bin/python3"), args);
    QDBusConnection bus = system ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
    (void)QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(QString::fromLatin1(name)).value(); },
                          10000);
  }
  ~FakeService() {
    process.terminate();
    process.waitForFinished(3000);
  }
  int calls(const std::string& method) const {
    const std::string text = fileText(log);
    int n = 0;
    for (std::size_t at = text.find(method); at != std::string::npos; at = text.find(method, at + 1)) ++n;
    return n;
  }
};

bool closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The window over a folder with a 997 Hz tone on both ears.
struct ToneWindow : test::FakeWindow {
  explicit ToneWindow(bool fakeDevice = true)
      : FakeWindow(
            [](TEinstellung& e) {
              e.TinnFreqL = e.TinnFreqR = 997.0f;
              e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
            },
            true) {
    // Quiet headphones: the ear's guard leaves the tone alone.
    test::QuietHeadphones(deps.userConfigFile);
    form.reset();
    if (!fakeDevice) deps.device = nullptr;
    form = std::make_unique<TForm1>(deps);
    form->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return test::LoadersDone(*form); }, 5000));
  }
  QString timeLine() { return test::Child<QLabel>(*form, "LabelRestzeit").text(); }
  QString status() { return test::Child<QLabel>(*form, "LabelStatus").text(); }
  // The stop timer runs out in `ms` (as it would after its 15 minutes).
  void stopTimerEndsIn(int ms) { test::Child<QTimer>(*form, "StopTimer").start(ms); }
};

TEST(Desktop, MediaControlsStartAndStopTheSessionAndTellEveryChange) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  QProcess monitor;
  // Line-buffered, so nothing is lost when it is ended.
  monitor.start(QStringLiteral("stdbuf"), {"-oL", "dbus-monitor", "--session",
                                           "type='signal',interface='org.freedesktop.DBus.Properties',member='"
                                           "PropertiesChanged'"});
  ASSERT_TRUE(monitor.waitForStarted(5000));
  ToneWindow w(false);
  test::MonitorRecording rec(w.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  EXPECT_EQ(w.form->mediaControls()->serviceName(), "org.mpris.MediaPlayer2.sonaveil");
  EXPECT_EQ(playerctl("status"), "Stopped");
  playerctl("play");
  SV_TRY_EQ(w.form->playback()->stream().OutOpen, 1, 200 + 1000);
  SV_TRY_EQ(playerctl("status"), QStringLiteral("Playing"), 2000);
  EXPECT_EQ(run("playerctl", {"-p", "sonaveil", "metadata", "xesam:title"}),
            QString::fromUtf8("Tinnitus 997 Hz / 997 Hz"));
  SV_TRY_EQ(w.form->windowTitle(), QString::fromUtf8("▶ Sonaveil"), 1000);
  // A new pitch while playing: a new title.
  test::Child<Knob>(*w.form, "ImageSliderTinnFreqLinks").dragOnceTo(400);
  const QString title =
      QStringLiteral("Tinnitus %1 Hz / 997 Hz").arg(std::lround(w.form->session().einstellung.TinnFreqL));
  SV_TRY_EQ(run("playerctl", {"-p", "sonaveil", "metadata", "xesam:title"}), title, 2000);
  SV_TRY_EQ(w.form->playback()->fadeFactor(), 1.0f, 3000);
  QTest::qWait(1500);
  playerctl("stop");
  SV_TRY_EQ(w.form->playback()->stream().OutPaused, 1, 3000);  // the Stop button's fade-out
  SV_TRY_EQ(playerctl("status"), QStringLiteral("Stopped"), 2000);
  QTest::qWait(500);  // the change goes out at the next look
  w.form.reset();
  const auto [left, right] = rec.stopStereo();
  int peak = 0;
  for (int16_t v : left) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 16000) << "the tone was not heard";
  QTest::qWait(300);
  monitor.terminate();
  monitor.waitForFinished(3000);
  const QString signals = QString::fromUtf8(monitor.readAllStandardOutput());
  EXPECT_GE(signals.count(QStringLiteral("org.mpris.MediaPlayer2.Player")), 2);
  EXPECT_TRUE(signals.contains(QStringLiteral("\"Playing\""))) << signals.toStdString();
  EXPECT_TRUE(signals.contains(QStringLiteral("\"Stopped\"")));
  EXPECT_TRUE(signals.contains(title));
}

// The programmes are the media controls' playlists: listed by name with ids that stay the same
// across runs, counted, and started through ActivatePlaylist (its setting, length and fade);
// "Next" then gives the session 15 minutes more.
TEST(Desktop, TheProgrammesArePlaylistsAMediaWidgetCanStart) {
  ToneWindow w;
  const ProgrammeShelf shelf(ProgrammeFolder(w.deps.userDataFolder));
  const Programme p = test::MakeProgramme("Abendruhe", 30, 300, [](TEinstellung& e) { e.TinnFreqL = 3210.0f; });
  ASSERT_TRUE(shelf.save(p));
  const QString dest = QStringLiteral("--dest=org.mpris.MediaPlayer2.sonaveil");
  auto call = [&](const QStringList& args) {
    return run(QStringLiteral("dbus-send"),
               QStringList{"--session", "--print-reply", dest, "/org/mpris/MediaPlayer2"} + args);
  };
  const QString list = call({"org.mpris.MediaPlayer2.Playlists.GetPlaylists", "uint32:0", "uint32:10",
                             "string:Alphabetical", "boolean:false"});
  EXPECT_TRUE(list.contains(QStringLiteral("string \"Abendruhe\""))) << list.toStdString();
  // The id: the file name's letters, digits and hash.
  const QString id =
      QStringLiteral("/org/example/sonaveil/programme/") +
      QString::fromStdString(ProgrammeFileName(p.name)).section(QLatin1Char('.'), 0, 0).replace('-', '_');
  EXPECT_TRUE(list.contains(id)) << list.toStdString();
  EXPECT_TRUE(
      call({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Playlists", "string:PlaylistCount"})
          .contains(QStringLiteral("uint32 4")));  // with the three starters of a first start
  call({"org.mpris.MediaPlayer2.Playlists.ActivatePlaylist", "objpath:" + id});
  SV_TRY_EQ(w.form->session().einstellung.TinnFreqL, 3210.0f, 2000);
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->state(), PlayState::Playing);
  EXPECT_EQ(w.form->playback()->timedLength(), 30 * 60000);
  EXPECT_EQ(w.form->playback()->fadeOut(), 0);  // the page's choice stays; the programme's fade is its own
  // "Next" is "15 minutes more" while the timed session plays.
  EXPECT_TRUE(call({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player", "string:CanGoNext"})
                  .contains(QStringLiteral("boolean true")));
  call({"org.mpris.MediaPlayer2.Player.Next"});
  SV_TRY_EQ(w.form->playback()->timedLength(), 45 * 60000, 2000);
  const QString active =
      call({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Playlists", "string:ActivePlaylist"});
  EXPECT_TRUE(active.contains(QStringLiteral("boolean true")) && active.contains(QStringLiteral("Abendruhe")))
      << active.toStdString();
}

TEST(Desktop, SleepIsBlockedWhilePlaybackOrAnExportRuns) {
  ToneWindow w;
  SleepInhibitor* lock = w.form->sleepInhibitor();
  // No login manager on the bus: nothing is taken, nothing is said.
  w.messages.texts.clear();
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  w.device.confirmOpen();
  QTest::qWait(600);
  EXPECT_FALSE(lock->held());
  EXPECT_TRUE(w.messages.texts.empty());
  test::Click<QPushButton>(*w.form, "KnopfSeite2Stop");
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));

  FakeService logind("logind", "org.freedesktop.login1", true, w.dir.file("logind.log"));
  // Stop: the lock taken at the start, given back within a second of the fade-out's end.
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  SV_TRY_VERIFY(lock->held(), 1000);
  EXPECT_EQ(logind.calls("Inhibit \"sleep\" \"Sonaveil\" \"Sound therapy session\" \"block\""), 1)
      << fileText(logind.log);
  int fd = lock->descriptor();
  test::Click<QPushButton>(*w.form, "KnopfSeite2Stop");
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));
  SV_TRY_VERIFY(!lock->held(), 1000);
  EXPECT_TRUE(closed(fd));
  // The timer's end, with the shutdown afterwards: the lock goes before the power-off is asked for.
  test::Child<QCheckBox>(*w.form, "CheckBoxShutDownPC").setChecked(true);
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  SV_TRY_VERIFY(lock->held(), 1000);
  fd = lock->descriptor();
  w.stopTimerEndsIn(50);
  SV_TRY_EQ(w.shutdown.requests, 1, 2000);
  EXPECT_FALSE(lock->held());
  EXPECT_TRUE(closed(fd));
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));
  QTest::qWait(400);
  EXPECT_FALSE(lock->held());  // not taken again while the fade-out ends
  // An export.
  w.deps.exportFileChooser = [&] { return std::optional<std::string>(w.dir.file("out")); };
  w.restart();
  w.form->show();
  lock = w.form->sleepInhibitor();
  test::Child<QLineEdit>(*w.form, "RichEditSpielzeit").setText("0,2");
  test::Click<QPushButton>(*w.form, "SpeedButtonDateiErzeugen");
  SV_TRY_VERIFY(lock->held(), 1000);
  fd = lock->descriptor();
  SV_TRY_EQ(w.form->playback()->exporter().ExportRunning(), 0, 20000);
  SV_TRY_VERIFY(!lock->held(), 1000);
  EXPECT_TRUE(closed(fd));
}

TEST(Desktop, TimeLeftCountsDownInTheWindowAndTheStatusLine) {
  ToneWindow w;
  EXPECT_EQ(w.timeLine(), "");
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  w.device.confirmOpen();
  SV_TRY_EQ(w.timeLine(), QString::fromUtf8("Wiedergabe läuft – noch 15:00"), 1000);
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelStatusZeit").text(), w.timeLine());
  SV_TRY_EQ(w.timeLine(), QString::fromUtf8("Wiedergabe läuft – noch 14:59"), 2500);
  w.stopTimerEndsIn(50);
  SV_TRY_EQ(w.timeLine(), QString::fromUtf8("Wiedergabe klingt aus"), 1000);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));
  SV_TRY_EQ(w.timeLine(), QString(), 3000);
  EXPECT_EQ(w.form->windowTitle(), "Sonaveil");
  test::Click<QPushButton>(*w.form, "KnopfSeite2MinEndlos");
  w.form->session().einstellung.Sprache = 2;
  w.form->SpracheAnwenden();
  SV_TRY_EQ(w.timeLine(), QString::fromUtf8("Playing – endless"), 1000);
}

TEST(Desktop, AFinishedTimedSessionIsNotifiedOnceAndAStopNever) {
  ToneWindow w;
  FakeService notices("notification_daemon", "org.freedesktop.Notifications", false, w.dir.file("notify.log"));
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  w.device.confirmOpen();
  QTest::qWait(300);
  w.stopTimerEndsIn(50);
  SV_TRY_VERIFY(w.form->playback()->state() == PlayState::FadingOut, 3000);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));
  SV_TRY_EQ(notices.calls("Notify"), 1, 2000);
  EXPECT_NE(fileText(notices.log).find("Sitzung beendet"), std::string::npos) << fileText(notices.log);
  EXPECT_NE(fileText(notices.log).find("15 Minuten Klangtherapie."), std::string::npos) << fileText(notices.log);
  EXPECT_EQ(w.status(), "Sitzung beendet");
  // The user's own Stop: no notice.
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  QTest::qWait(300);
  test::Click<QPushButton>(*w.form, "KnopfSeite2Stop");
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->stream().OutPaused == 1; }));
  QTest::qWait(500);
  EXPECT_EQ(notices.calls("Notify"), 1);
  EXPECT_EQ(w.status(), QString::fromUtf8("Wiedergabe beendet."));
}

// The program itself in a folder of its own (the portable layout: a link to the built program,
// the test library and Setup.dat beside it), started as a user starts it, offscreen, with runtime,
// configuration and data folders of its own and the test's private session bus.
struct OwnCopy {
  test::TempDir dir;
  std::string bin = dir.file("bin");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

  OwnCopy() {
    std::filesystem::create_directories(bin);
    std::error_code linked;
    std::filesystem::create_hard_link(test::BinDir() + "/sonaveil", bin + "/sonaveil", linked);
    if (linked) std::filesystem::copy_file(test::BinDir() + "/sonaveil", bin + "/sonaveil");
    test::TempDir programFolder;
    EXPECT_TRUE(test::WriteProgramFolder(programFolder, [](TEinstellung& e) { e.TinnFreqL = 4321.0f; }));
    for (const char* f : {"sv.dll", "Setup.dat"}) std::filesystem::copy_file(programFolder.file(f), bin + "/" + f);
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
      std::filesystem::create_directories(dir.file(v));
      env.insert(QString::fromLatin1(v), QString::fromStdString(dir.file(v)));
    }
    ::chmod(dir.file("XDG_RUNTIME_DIR").c_str(), 0700);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  std::string instanceSocket() const { return dir.file("XDG_RUNTIME_DIR") + "/sonaveil/instance"; }
  // Starts the program (through `wrapper` and its arguments when given).
  void start(QProcess& p, const QStringList& wrapper = {}) const {
    p.setProcessEnvironment(env);
    const QString program = QString::fromStdString(bin + "/sonaveil");
    if (wrapper.isEmpty())
      p.start(program, {});
    else
      p.start(wrapper.front(), wrapper.mid(1) << program);
    EXPECT_TRUE(p.waitForStarted(5000));
  }
  // Started, with its window up: its media controls are on the bus.
  static bool up() {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.sonaveil"))
        .value();
  }
  // Ended within `ms`; killed otherwise.
  static bool endsWithin(QProcess& p, int ms) {
    const bool ended = QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, ms);
    if (!ended) {
      p.kill();
      p.waitForFinished(3000);
    }
    return ended;
  }
};

// A logout's SIGTERM while Setup.dat cannot be written (the user made it read-only; a full disk
// fails the same write): the program itself ends within seconds without a dialog, says why on
// stderr and in a desktop notification, and the old Setup.dat stays whole.
TEST(Desktop, ASigtermWhileTheSettingCannotBeWrittenEndsTheProgram) {
  OwnCopy copy;
  const std::string setup = copy.bin + "/Setup.dat";
  const auto before = test::ReadAll(setup);
  ASSERT_EQ(before.size(), 624u);
  std::filesystem::permissions(setup, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  FakeService notices("notification_daemon", "org.freedesktop.Notifications", false, copy.dir.file("notify.log"));
  QProcess program;
  copy.start(program);
  SV_TRY_VERIFY(OwnCopy::up(), 20000);
  SignalTo(program, SIGTERM);
  EXPECT_TRUE(OwnCopy::endsWithin(program, 10000)) << "still running 10 s after SIGTERM";
  const QString err = QString::fromUtf8(program.readAllStandardError());
  EXPECT_TRUE(err.contains(QString::fromStdString("Konnte nicht schreiben: " + setup))) << err.toStdString();
  EXPECT_EQ(test::ReadAll(setup), before);
  SV_TRY_EQ(notices.calls("Notify"), 1, 3000);
  EXPECT_NE(fileText(notices.log).find("Konnte nicht schreiben"), std::string::npos) << fileText(notices.log);
}

// 1,100 clients connect to the first copy's socket and never ask (the first copy may have only
// 256 descriptors, so they run out): each is dropped after a second, the first copy listens again,
// and a later start hands its request over and ends. One copy.
TEST(Desktop, IdleClientsOfTheInstanceSocketLeaveOneCopy) {
  OwnCopy copy;
  QProcess first;
  copy.start(first, {QStringLiteral("prlimit"), QStringLiteral("--nofile=256"), QStringLiteral("--")});
  SV_TRY_VERIFY(OwnCopy::up(), 20000);
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  rlimit more = files;
  more.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &more), 0);
  ASSERT_GE(more.rlim_cur, 1200u);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, copy.instanceSocket().c_str(), sizeof address.sun_path - 1);
  std::vector<int> idle;
  for (int i = 0; i < 1100; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // refused, waiting or taken
    idle.push_back(fd);
    if (i % 100 == 0) QTest::qWait(10);
  }
  QTest::qWait(2500);  // the idle ones dropped, the server listening again
  for (int fd : idle) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &files);
  QTest::qWait(500);
  QProcess second;
  copy.start(second);
  EXPECT_TRUE(OwnCopy::endsWithin(second, 10000)) << "a second copy runs";
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  SignalTo(first, SIGTERM);
  EXPECT_TRUE(OwnCopy::endsWithin(first, 10000));
}

// A first copy that cannot answer (stopped here; a hung one is the same to a later start): the
// later start says so and ends instead of playing beside it. One copy.
TEST(Desktop, AStartBesideAFirstCopyThatCannotAnswerSaysSoAndEnds) {
  OwnCopy copy;
  QProcess first;
  copy.start(first);
  SV_TRY_VERIFY(OwnCopy::up(), 20000);
  SignalTo(first, SIGSTOP);
  QProcess second;
  copy.start(second);
  const bool ended = OwnCopy::endsWithin(second, 10000);
  SignalTo(first, SIGCONT);
  EXPECT_TRUE(ended) << "a second copy runs beside the first";
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardError().contains("does not answer"));
  EXPECT_EQ(first.state(), QProcess::Running);
  SignalTo(first, SIGTERM);
  EXPECT_TRUE(OwnCopy::endsWithin(first, 10000));
}

// Makes the fake notification server say that the user chose `action` on notification `id`.
void ChooseAction(uint id, const QString& action) {
  QDBusMessage emit = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
  emit << QStringLiteral("org.freedesktop.Notifications") << QStringLiteral("ActionInvoked") << QStringLiteral("us")
       << QVariantList{QVariant::fromValue(id), action};
  QDBusConnection::sessionBus().call(emit);
}

// Local time on 2 March 2026 at `hour`:`minute`.
int64_t LocalMarch2(int hour, int minute) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 2;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

// A reminder at its time reaches the notification server with today's exercise; "Später" brings
// it back an hour on, "Jetzt" opens the exercise; at night none comes. The clock is the test's.
TEST(Desktop, ACourseReminderComesAtItsTimeAndLaterBringsItBackAnHourOn) {
  ToneWindow w;
  FakeService notices("notification_daemon", "org.freedesktop.Notifications", false, w.dir.file("notify.log"));
  int64_t now = LocalMarch2(7, 59);
  CourseCorner& course = *w.form->course();
  course.setClock([&now] { return now; }, [&now] { return static_cast<double>(now); });
  for (int week = 1; week <= 3; ++week) course.log().beginWeek(week, now - (4 - week) * 7 * 86400);  // breathing
  ExerciseReminders& r = *course.reminders();
  r.setPlan({true, {8 * 60}, false});
  EXPECT_EQ(r.next(), LocalMarch2(8, 0));
  // The clock at `t` and the reminders looked at: the notices the server has had by then.
  auto noticesAt = [&](int64_t t, int expected) {
    now = t;
    r.check();
    QTest::qWait(200);  // a notice that should not come has had time to come
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.calls("Notify") == expected; }, 3000))
        << "at " << t << ": " << notices.calls("Notify") << " notices, not " << expected;
  };
  noticesAt(LocalMarch2(7, 59), 0);
  noticesAt(LocalMarch2(8, 0), 1);
  const std::string log = fileText(notices.log);
  EXPECT_NE(log.find("Zeit für Ihre Übung: Atmen (5 Min.)"), std::string::npos) << log;
  EXPECT_NE(log.find("Später"), std::string::npos) << log;
  EXPECT_NE(log.find("Jetzt"), std::string::npos) << log;
  SV_TRY_VERIFY(r.shown() != 0, 3000);
  ChooseAction(r.shown(), QStringLiteral("later"));
  SV_TRY_VERIFY(r.next() == LocalMarch2(9, 0), 3000);
  noticesAt(LocalMarch2(8, 59), 1);
  noticesAt(LocalMarch2(9, 0), 2);
  EXPECT_EQ(r.next(), LocalMarch2(8, 0) + 86400);  // tomorrow's
  ChooseAction(r.shown(), QStringLiteral("now"));
  SV_TRY_VERIFY(course.exercise()->isVisible(), 3000);
  EXPECT_EQ(course.exercise()->kind(), course::Kind::Breathing);
  course.exercise()->reject();
  // A time in the night is left out unless the night is chosen.
  r.setPlan({true, {23 * 60}, false});
  EXPECT_EQ(r.next(), std::nullopt);
  r.setPlan({true, {23 * 60}, true});
  EXPECT_EQ(r.next(), LocalMarch2(23, 0));
}

TEST(Desktop, TheStatusLineSaysWhenNothingIsHeardAndWhenAnExportPausesTheSession) {
  test::FakeWindow silent([](TEinstellung&) {}, true);  // every level 0
  silent.form->show();
  SV_TRY_VERIFY(test::LoadersDone(*silent.form), 5000);
  test::Click<QPushButton>(*silent.form, "KnopfSeite2MinEndlos");
  silent.device.confirmOpen();
  auto& status = test::Child<QLabel>(*silent.form, "LabelStatus");
  const QString nothing = QString::fromUtf8("Alle Pegel stehen auf 0 – nichts zu hören");
  EXPECT_EQ(status.text(), nothing);
  // The line follows what is audible: a raised tone takes it away, silence brings it back, and
  // a language switch says it again in the new language.
  silent.form->PageControl1()->setCurrentIndex(2);
  QAccessibleInterface* level = test::FindAccessible(*silent.form, QAccessible::Slider, "Lautstärke, linkes Ohr");
  ASSERT_NE(level->valueInterface(), nullptr);
  level->valueInterface()->setCurrentValue(0.5);
  SV_TRY_EQ(status.text(), QString(), 2000);
  level->valueInterface()->setCurrentValue(0.0);
  SV_TRY_EQ(status.text(), nothing, 2000);
  silent.form->PageControl1()->setCurrentIndex(0);
  test::Click<QToolButton>(*silent.form, "KnopfSeite1Sprache");
  SV_TRY_EQ(status.text(), QString::fromUtf8("All levels are at 0 – nothing to hear"), 2000);
  silent.form.reset();

  ToneWindow w;
  w.deps.exportFileChooser = [&] { return std::optional<std::string>(w.dir.file("out")); };
  w.restart();
  w.form->show();
  test::Click<QPushButton>(*w.form, "KnopfSeite2MinEndlos");
  w.device.confirmOpen();
  EXPECT_EQ(w.status(), QString::fromUtf8("Wiedergabe läuft."));
  test::Child<QLineEdit>(*w.form, "RichEditSpielzeit").setText("0,2");
  test::Click<QPushButton>(*w.form, "SpeedButtonDateiErzeugen");
  EXPECT_EQ(w.status(),
            QString::fromUtf8("Die Wiedergabe ruht während des Exports und läuft danach von selbst weiter."));
  EXPECT_EQ(w.form->playback()->status(), PlaybackStatus::Paused);
  SV_TRY_EQ(w.timeLine(), QString::fromUtf8("Wiedergabe ruht während des Exports"), 1000);
  SV_TRY_EQ(w.form->playback()->exporter().ExportRunning(), 0, 20000);
  // The session comes back by itself, and the line says the export is done.
  EXPECT_EQ(w.form->playback()->status(), PlaybackStatus::Playing);
  EXPECT_EQ(w.status(), QString::fromUtf8("Export abgeschlossen."));
}

// A private D-Bus daemon: its address, and its end with the process.
struct PrivateBus {
  QProcess daemon;
  QString address;
  PrivateBus() {
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (daemon.waitForReadyRead(10000)) address = QString::fromUtf8(daemon.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon.terminate();
    daemon.waitForFinished(3000);
  }
};

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  int result = 1;
  {
    // The buses first: Qt connects to each on its first use, from the environment.
    sv::Application app(argc, argv);
    app.setExceptionDisplay(
        [](const QString& text) { ADD_FAILURE() << "exception escaped an event handler: " << text.toStdString(); });
    sv::PrivateBus session, system;
    if (session.address.isEmpty() || system.address.isEmpty()) {
      std::fprintf(stderr, "could not start the private buses\n");
      return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", session.address.toUtf8().constData(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", system.address.toUtf8().constData(), 1);
    result = RUN_ALL_TESTS();
  }
  return result;
}
