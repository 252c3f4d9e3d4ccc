// The programmes group on the playback page, driven as a keyboard and screen-reader user does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/SettingFiles.h"
#include "tests/support/Programmes.h"
#include "tests/ui/AccessibilityEvents.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/BackgroundPlay.h"
#include "ui/TrayIcon.h"
#include "ui/programmes/ProgrammeDialog.h"
#include "userdata/Autostart.h"
#include "userdata/Starters.h"

namespace sv {
namespace {

struct ProgrammeWindow : test::FakeWindow {
  std::deque<std::string> chosenFiles;  // what the file dialogs answer, in turn
  explicit ProgrammeWindow(const std::function<void(TEinstellung&)>& setting = {},
                           const std::function<void(const std::string& folder)>& before = {})
      : FakeWindow(setting) {
    form.reset();  // started again below, with the file answers and whatever is there before
    deps.programmeFileChooser = [this](bool) -> std::optional<std::string> {
      if (chosenFiles.empty()) return std::nullopt;
      std::string next = chosenFiles.front();
      chosenFiles.pop_front();
      return next;
    };
    std::filesystem::remove_all(ProgrammeFolder(deps.userDataFolder));  // as before a first start
    if (before) before(ProgrammeFolder(deps.userDataFolder));
    form = std::make_unique<TForm1>(deps);
    form->show();
    form->PageControl1()->setCurrentIndex(8);
  }
  ProgrammeShelf shelf() const { return ProgrammeShelf(ProgrammeFolder(deps.userDataFolder)); }
  QListWidget& list() { return test::Child<QListWidget>(*form, "ListBoxProgramme"); }
  QAccessibleInterface* button(const char* name) {
    QAccessibleInterface* b = test::FindAccessible(*form, QAccessible::Button, QString::fromUtf8(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  QStringList entries() {
    QStringList all;
    for (int i = 0; i < list().count(); ++i) all << list().item(i)->text();
    return all;
  }
  void choose(const QString& entry) {
    const auto found = list().findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry;
    list().setCurrentItem(found.front());
  }
  // Answers the save dialog: name, minutes and the fade entry (by keyboard from the top).
  void answerDialog(const QString& name, int minutes, int fadeDowns) {
    auto& dialog = test::Child<ProgrammeDialog>(*form, "DialogProgrammSpeichern");
    SV_TRY_VERIFY(dialog.isVisible(), 2000);
    dialog.name()->selectAll();
    QTest::keyClicks(dialog.name(), name);
    dialog.length()->setValue(minutes);
    dialog.fade()->setFocus();
    QTest::keyClick(dialog.fade(), Qt::Key_Home);
    for (int i = 0; i < fadeDowns; ++i) QTest::keyClick(dialog.fade(), Qt::Key_Down);
    QAccessibleInterface* save = test::FindAccessible(dialog, QAccessible::Button, QStringLiteral("Speichern"));
    ASSERT_NE(save, nullptr);
    test::Press(save);
    SV_TRY_VERIFY(!dialog.isVisible(), 2000);
  }
};

// The first start brings the three starters, built from the user's own tone; a setting saved
// through the window is listed and, started by Enter on its entry, comes back with its length
// and fade. The list's name is its caption, and moving in it tells the screen reader the entry.
TEST(Programmes, SavedThroughTheWindowAndStartedByEnter) {
  ProgrammeWindow w([](TEinstellung& e) { e.TinnFreqL = 3210.0f; });
  EXPECT_EQ(w.entries(), (QStringList{"Einschlafen", "Kerbe, 1 Stunde", "Ruhe am Tag"}));
  QAccessibleInterface* list = test::FindAccessible(*w.form, QAccessible::List, QStringLiteral("Programme"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->childCount(), 3);
  EXPECT_TRUE(
      w.list().item(1)->data(Qt::AccessibleDescriptionRole).toString().contains("Kerbe um Ihre Tinnitusfrequenz"));
  // "Einschlafen" fades over 10 minutes: its description says so with one full stop, not "Min..".
  const QString asleep = w.list().item(0)->data(Qt::AccessibleDescriptionRole).toString();
  EXPECT_TRUE(asleep.contains(QStringLiteral("Ausklingen über 10 Min. Ein kleiner Wasserfall")))
      << asleep.toStdString();

  test::Press(w.button("Als Programm speichern…"));
  w.answerDialog(QStringLiteral("Abend"), 2, 1);  // "über 1 Minute"
  const auto saved = w.shelf().find("Abend");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->lengthMinutes, 2);
  EXPECT_EQ(saved->fadeSeconds, 60);
  EXPECT_EQ(TEinstellung::fromBytes(saved->setting).TinnFreqL, 3210.0f);
  EXPECT_EQ(w.list().currentItem()->text(), QStringLiteral("Abend"));

  w.form->session().einstellung.TinnFreqL = 500.0f;
  test::AccessibilityRecorder events;
  w.list().setFocus();
  w.choose(QStringLiteral("Einschlafen"));
  QTest::keyClick(&w.list(), Qt::Key_Up);
  EXPECT_EQ(w.list().currentItem()->text(), QStringLiteral("Abend"));
  EXPECT_GE(events.count(QAccessible::Focus, QStringLiteral("ListBoxProgramme")), 1);
  // What the screen reader reads there: the entries as they are after the save, not as they were.
  ASSERT_NE(list->focusChild(), nullptr);
  EXPECT_EQ(list->focusChild()->text(QAccessible::Name), QStringLiteral("Abend"));
  for (int i = 0; i < list->childCount(); ++i) EXPECT_EQ(list->child(i)->text(QAccessible::Name), w.entries()[i]);
  QTest::keyClick(&w.list(), Qt::Key_Return);
  EXPECT_EQ(w.form->session().einstellung.TinnFreqL, 3210.0f);
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->state(), PlayState::Playing);
  EXPECT_EQ(w.form->playback()->timedLength(), 2 * 60000);
  EXPECT_EQ(w.form->playback()->longFadeSeconds(), 60);
}

// A starter takes the tone of the setting it starts from, not the one of the day it was made.
TEST(Programmes, AStarterFollowsTheLatestMatch) {
  ProgrammeWindow w([](TEinstellung& e) { e.TinnFreqL = e.TinnFreqR = 1000.0f; });
  TEinstellung& e = w.form->session().einstellung;
  e.TinnFreqL = 4321.0f;  // a match made after the starters were
  e.TinnFreqR = 5432.0f;
  w.choose(QStringLiteral("Kerbe, 1 Stunde"));
  test::Press(w.button("Starten"));
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  EXPECT_EQ(e.TinnFreqL, 4321.0f);
  EXPECT_EQ(e.TinnFreqR, 5432.0f);
  EXPECT_TRUE(e.kerbAn());
  EXPECT_EQ(e.GeraeuschEin[3][0], 1);  // pink noise: there is no own music
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->timedLength(), 60 * 60000);
}

// Files that cannot be read are listed as damaged and reported once; neither they nor a starter
// come back uninvited; deleting asks first.
TEST(Programmes, DamagedFilesAreListedAndDeletingAsks) {
  ProgrammeWindow w({}, [](const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Kaputt.sonaveil-programme") << "Sonaveil programme 1\nname: Kaputt\nlength: 30\n";
    std::string newer = ProgrammeText(test::MakeProgramme("Neu", 30, 0));
    newer.replace(newer.find("programme 1"), 11, "programme 7");
    std::ofstream(folder + "/Neu.sonaveil-programme") << newer;
  });
  // An existing folder is the user's: no starters are added to it.
  EXPECT_EQ(w.entries(),
            (QStringList{"Kaputt.sonaveil-programme (beschädigt)", "Neu.sonaveil-programme (beschädigt)"}));
  const auto reports = [&] {
    return std::count_if(w.messages.texts.begin(), w.messages.texts.end(),
                         [](const std::string& t) { return t.find("Programmdatei") != std::string::npos; });
  };
  EXPECT_EQ(reports(), 2);
  EXPECT_NE(std::find_if(w.messages.texts.begin(), w.messages.texts.end(),
                         [](const std::string& t) { return t.find("neueren Version") != std::string::npos; }),
            w.messages.texts.end());
  w.form->PageControl1()->setCurrentIndex(0);
  test::Press(test::FindAccessible(*w.form, QAccessible::Button, QStringLiteral("English")));
  EXPECT_EQ(w.form->session().einstellung.Sprache, 2);
  EXPECT_EQ(reports(), 2);  // a new look at the folder reports nothing twice
  w.form->PageControl1()->setCurrentIndex(8);
  EXPECT_TRUE(w.button("Start")->state().disabled);  // a damaged entry cannot start

  w.choose(QStringLiteral("Kaputt.sonaveil-programme (damaged)"));
  w.messages.answer = false;
  test::Press(w.button("Delete"));
  SV_TRY_EQ(w.messages.questions.size(), 1u, 2000);
  EXPECT_EQ(w.messages.questions.back(), "Delete the programme “Kaputt.sonaveil-programme”?");
  EXPECT_EQ(w.list().count(), 2);
  w.messages.answer = true;
  test::Press(w.button("Delete"));
  SV_TRY_EQ(w.list().count(), 1, 2000);
  EXPECT_FALSE(std::filesystem::exists(w.shelf().folder() + "/Kaputt.sonaveil-programme"));
}

// Import takes a programme file, or a setting archive made into a programme with a name the user
// confirms; anything else is refused with a message. Export writes the chosen programme (a
// starter with the setting it would play now); restoring brings a deleted starter back.
TEST(Programmes, ImportExportAndRestoringTheStarters) {
  ProgrammeWindow w([](TEinstellung& e) { e.TinnFreqL = 2500.0f; });
  const Programme shared = test::MakeProgramme("Von Anna", 45, 900, [](TEinstellung& e) { e.TinnFreqL = 6000.0f; });
  ASSERT_TRUE(WriteProgrammeFile(w.dir.file("anna.sonaveil-programme"), shared));
  w.chosenFiles = {w.dir.file("anna.sonaveil-programme")};
  test::Press(w.button("Importieren…"));
  SV_TRY_VERIFY(w.shelf().find("Von Anna").has_value(), 2000);
  EXPECT_EQ(*w.shelf().find("Von Anna"), shared);

  TEinstellung archived = TEinstellung::fromBytes(shared.setting);
  archived.TinnFreqL = 7000.0f;
  ASSERT_TRUE(ArchivSchreiben(w.dir.file("Sommer.sv"), archived, w.messages));
  w.chosenFiles = {w.dir.file("Sommer.sv")};
  test::Press(w.button("Importieren…"));
  auto& dialog = test::Child<ProgrammeDialog>(*w.form, "DialogProgrammSpeichern");
  SV_TRY_VERIFY(dialog.isVisible(), 2000);
  EXPECT_EQ(dialog.name()->text(), QStringLiteral("Sommer"));
  w.answerDialog(QStringLiteral("Sommer am Meer"), 30, 0);
  const auto fromArchive = w.shelf().find("Sommer am Meer");
  ASSERT_TRUE(fromArchive);
  EXPECT_EQ(TEinstellung::fromBytes(fromArchive->setting), archived);
  EXPECT_EQ(fromArchive->fadeSeconds, 0);

  std::ofstream(w.dir.file("notes.txt")) << "nothing of ours";
  w.chosenFiles = {w.dir.file("notes.txt")};
  test::Press(w.button("Importieren…"));
  SV_TRY_EQ(w.messages.texts.empty() ? std::string() : w.messages.texts.back(),
            std::string("„notes.txt“ ist weder ein Programm noch eine Einstellungsdatei."), 2000);

  w.choose(QStringLiteral("Ruhe am Tag"));
  w.chosenFiles = {w.dir.file("out/ruhe")};
  std::filesystem::create_directories(w.dir.file("out"));
  test::Press(w.button("Exportieren…"));
  SV_TRY_VERIFY(std::filesystem::exists(w.dir.file("out/ruhe.sonaveil-programme")), 2000);
  const ProgrammeRead exported = ReadProgrammeFile(w.dir.file("out/ruhe.sonaveil-programme"));
  ASSERT_TRUE(exported.programme);
  EXPECT_EQ(exported.programme->starter, 2);
  EXPECT_EQ(TEinstellung::fromBytes(exported.programme->setting),
            StarterSetting(Starter::RuheAmTag, w.form->session().einstellung));

  w.messages.answer = true;
  test::Press(w.button("Löschen"));
  SV_TRY_VERIFY(!w.shelf().find("Ruhe am Tag"), 2000);
  test::Press(w.button("Standardprogramme…"));
  SV_TRY_VERIFY(w.shelf().find("Ruhe am Tag").has_value(), 2000);
  EXPECT_EQ(w.messages.texts.back(), "Die drei Standardprogramme sind wieder da.");
  EXPECT_EQ(w.list().count(), 5);
}

// "Beim Anmelden starten" writes a valid autostart entry for the chosen programme and removes
// it again; deleting that programme removes it too.
TEST(Programmes, StartAtLoginWritesAndRemovesTheAutostartEntry) {
  ProgrammeWindow w;
  QAccessibleInterface* box =
      test::FindAccessible(*w.form, QAccessible::CheckBox, QStringLiteral("Beim Anmelden starten:"));
  ASSERT_NE(box, nullptr);
  auto& which = test::Child<QComboBox>(*w.form, "ComboBoxAnmeldeProgramm");
  which.setCurrentIndex(which.findText(QStringLiteral("Ruhe am Tag")));
  test::Press(box);
  SV_TRY_VERIFY(std::filesystem::exists(w.deps.autostartFile), 2000);
  EXPECT_EQ(AutostartProgramme(w.deps.autostartFile), "Ruhe am Tag");
  if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
    EXPECT_EQ(std::system(("desktop-file-validate '" + w.deps.autostartFile + "'").c_str()), 0);
  }
  which.setFocus();
  QTest::keyClick(&which, Qt::Key_Home);  // "Einschlafen": the entry follows the choice
  SV_TRY_EQ(AutostartProgramme(w.deps.autostartFile).value_or(""), std::string("Einschlafen"), 2000);
  test::Press(box);
  SV_TRY_VERIFY(!std::filesystem::exists(w.deps.autostartFile), 2000);

  test::Press(box);
  SV_TRY_VERIFY(std::filesystem::exists(w.deps.autostartFile), 2000);
  w.choose(QStringLiteral("Einschlafen"));
  w.messages.answer = true;
  test::Press(w.button("Löschen"));
  SV_TRY_VERIFY(!std::filesystem::exists(w.deps.autostartFile), 2000);
  EXPECT_FALSE(test::Child<QCheckBox>(*w.form, "CheckBoxBeimAnmelden").isChecked());
}

// In an English window the starters are called by their English names until the user renames
// them; the login start still names the programme's file, whatever the window shows.
TEST(Programmes, StartersSpeakTheWindowsLanguage) {
  ProgrammeWindow w;
  w.form->session().setting.setLanguage(Language::English);
  EXPECT_EQ(w.entries(), (QStringList{"Falling asleep", "Notch, 1 hour", "Quiet by day"}));
  auto& which = test::Child<QComboBox>(*w.form, "ComboBoxAnmeldeProgramm");
  which.setCurrentIndex(which.findText(QStringLiteral("Quiet by day")));
  test::Press(test::FindAccessible(*w.form, QAccessible::CheckBox, QStringLiteral("Start at login:")));
  SV_TRY_EQ(AutostartProgramme(w.deps.autostartFile).value_or(""), std::string("Ruhe am Tag"), 2000);
  Programme renamed = *w.shelf().find("Einschlafen");
  renamed.name = "Mein Abend";
  ASSERT_TRUE(w.shelf().save(renamed));
  w.form->session().setting.setLanguage(Language::German);
  EXPECT_TRUE(w.entries().contains(QStringLiteral("Mein Abend")));
  EXPECT_TRUE(w.entries().contains(QStringLiteral("Ruhe am Tag")));
}

// A bedtime a sleeper can trust: the chosen programme's description stands under the list; the
// one playing is marked for the eye and the screen reader; "Ausklingen" shows its fade (ten
// minutes, which the list does not offer) while it plays; the time line and the tray's tool tip
// say when it fades out. A quiet end is chosen in the save dialog and told in the description.
TEST(Programmes, ThePlayingProgrammeIsMarkedItsFadeShownAndItsFadingOutTold) {
  ProgrammeWindow w;
  auto& about = test::Child<QLabel>(*w.form, "LabelProgrammBeschreibung");
  w.choose(QStringLiteral("Ruhe am Tag"));
  EXPECT_TRUE(about.text().contains(QStringLiteral("Rosa Rauschen"))) << about.text();
  w.choose(QStringLiteral("Einschlafen"));
  EXPECT_TRUE(about.text().startsWith(QStringLiteral("Länge 30 Min., Ausklingen über 10 Min. Ein kleiner Wasserfall")))
      << about.text();
  test::Press(w.button("Starten"));
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  w.device.confirmOpen();
  ASSERT_EQ(w.form->playback()->state(), PlayState::Playing);
  QListWidgetItem* asleep = w.list().findItems(QStringLiteral("Einschlafen"), Qt::MatchExactly).front();
  EXPECT_EQ(asleep->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Einschlafen (spielt)"));
  EXPECT_FALSE(w.list().item(1)->data(Qt::AccessibleTextRole).isValid());
  auto& fade = test::Child<QComboBox>(*w.form, "ComboBoxAusklingen");
  EXPECT_EQ(fade.currentText(), QStringLiteral("über 10 Minuten"));
  const auto& line = test::Child<QLabel>(*w.form, "LabelRestzeit");
  EXPECT_TRUE(line.text() == QStringLiteral("Wiedergabe läuft – noch 30:00") ||
              line.text() == QStringLiteral("Wiedergabe läuft – noch 29:59"))
      << line.text();
  const TrayIcon& tray = *w.form->background()->tray();
  EXPECT_TRUE(tray.toolTip().startsWith(QStringLiteral("Sonaveil: "))) << tray.toolTip();
  EXPECT_TRUE(tray.toolTip().contains(line.text())) << tray.toolTip();
  w.form->playback()->StopTimerTimer();  // 20 minutes on: the fade begins
  EXPECT_EQ(line.text(), QStringLiteral("Wiedergabe klingt aus – noch 10:00"));
  EXPECT_TRUE(tray.toolTip().contains(QStringLiteral("klingt aus – noch 10:00"))) << tray.toolTip();
  w.form->playback()->stop();
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  EXPECT_EQ(fade.currentText(), QStringLiteral("kurz"));
  EXPECT_EQ(fade.count(), 5);  // the programme's own entry is gone with it
  EXPECT_FALSE(asleep->data(Qt::AccessibleTextRole).isValid());
  EXPECT_EQ(tray.toolTip(), QStringLiteral("Sonaveil – es spielt nichts"));

  test::Press(w.button("Als Programm speichern…"));
  auto& dialog = test::Child<ProgrammeDialog>(*w.form, "DialogProgrammSpeichern");
  SV_TRY_VERIFY(dialog.isVisible(), 2000);
  QAccessibleInterface* quiet =
      test::FindAccessible(dialog, QAccessible::CheckBox, QStringLiteral("danach leise weiter"));
  ASSERT_NE(quiet, nullptr);
  test::Press(quiet);
  w.answerDialog(QStringLiteral("Nacht"), 45, 3);  // "über 15 Minuten"
  const auto saved = w.shelf().find("Nacht");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->quietAfter);
  EXPECT_EQ(about.text(), QStringLiteral("Länge 45 Min., Ausklingen über 15 Min., danach leise weiter"));
}

// A programme's own fade (ten minutes, which the list does not offer) stands in the list in its
// place by length, also after a change of language; it went after "über 30 Minuten".
TEST(Programmes, AProgrammesOwnFadeStandsInTheFadeListInOrder) {
  ProgrammeWindow w;
  w.choose(QStringLiteral("Einschlafen"));
  test::Press(w.button("Starten"));
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  w.device.confirmOpen();
  ASSERT_EQ(w.form->playback()->state(), PlayState::Playing);
  auto& fade = test::Child<QComboBox>(*w.form, "ComboBoxAusklingen");
  const auto items = [&fade] {
    QStringList all;
    for (int i = 0; i < fade.count(); ++i) all << fade.itemText(i);
    return all;
  };
  EXPECT_EQ(items(), (QStringList{"kurz", QString::fromUtf8("über 1 Minute"), QString::fromUtf8("über 5 Minuten"),
                                  QString::fromUtf8("über 10 Minuten"), QString::fromUtf8("über 15 Minuten"),
                                  QString::fromUtf8("über 30 Minuten")}));
  EXPECT_EQ(fade.currentIndex(), 3);
  w.form->session().setting.setLanguage(Language::English);
  EXPECT_EQ(items(), (QStringList{"quick", "over 1 minute", "over 5 minutes", "over 10 minutes", "over 15 minutes",
                                  "over 30 minutes"}));
  EXPECT_EQ(fade.currentText(), QStringLiteral("over 10 minutes"));
  w.form->playback()->stop();
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  EXPECT_EQ(items(), (QStringList{"quick", "over 1 minute", "over 5 minutes", "over 15 minutes", "over 30 minutes"}));
}

// The tray's tool tip names the programme playing and what is heard: the tinnitus frequencies only
// while a tone sounds (the bedtime programme takes its tones out; a tone switched off while an
// endless session plays leaves the tip at once); its programme list checks the one playing.
TEST(Programmes, TheTraysToolTipNamesTheProgrammeAndOnlyTheTonesHeardItsListTheOnePlaying) {
  ProgrammeWindow w([](TEinstellung& e) {
    e.TinnFreqVolL = e.TinnFreqVolR = 0.05f;
    e.TonAusL = e.TonAusR = 0;
  });
  const TrayIcon& tray = *w.form->background()->tray();
  QMenu& programmes = *w.form->background()->tray()->menu()->actions()[1]->menu();
  const auto checked = [&programmes] {
    Q_EMIT programmes.aboutToShow();
    QStringList out;
    for (const QAction* a : programmes.actions())
      if (a->isChecked()) out << a->text();
    return out;
  };
  Setting& setting = w.form->session().setting;
  w.form->playback()->startIfIdle();  // endless: the time line does not tick
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  w.device.confirmOpen();
  ASSERT_EQ(w.form->playback()->state(), PlayState::Playing);
  EXPECT_TRUE(tray.toolTip().contains(QStringLiteral(" Hz"))) << tray.toolTip();
  EXPECT_EQ(checked(), QStringList{});
  setting.setToneOff(Ear::Left, true);
  setting.setToneOff(Ear::Right, true);
  EXPECT_FALSE(tray.toolTip().contains(QStringLiteral("Hz"))) << tray.toolTip();
  w.form->playback()->stop();
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));

  w.choose(QStringLiteral("Einschlafen"));
  test::Press(w.button("Starten"));
  SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 2000);
  EXPECT_TRUE(tray.toolTip().startsWith(QStringLiteral("Sonaveil: Einschlafen\n"))) << tray.toolTip();
  EXPECT_FALSE(tray.toolTip().contains(QStringLiteral("Hz"))) << tray.toolTip();
  EXPECT_EQ(checked(), QStringList{QStringLiteral("Einschlafen")});
}

// Her own mix is kept: while a programme plays its setting is in force; stopped or ended, the
// setting she had before comes back (and is said), and a quit while it plays writes hers to
// Setup.dat. A change she made while it played is hers and stays (the programme's setting with it).
TEST(Programmes, HerOwnSettingComesBackWhenTheProgrammeIsOverUnlessSheChangedIt) {
  ProgrammeWindow w([](TEinstellung& e) {
    e.GeraeuschVol[3][0] = e.GeraeuschVol[3][1] = 0.2f;
    e.GeraeuschEin[3][0] = e.GeraeuschEin[3][1] = 1;
    e.NaturklangNr = 4;
  });
  const TEinstellung own = w.form->session().einstellung;
  const auto startAsleep = [&] {
    w.choose(QStringLiteral("Einschlafen"));
    test::Press(w.button("Starten"));
    SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
    if (w.form->playback()->state() != PlayState::Playing) w.device.confirmOpen();
    SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 2000);
    ASSERT_EQ(w.form->playback()->now().programme, "Einschlafen");
    EXPECT_NE(w.form->session().einstellung, own);  // the programme's sound plays
  };
  const auto stop = [&] {
    w.form->playback()->stop();
    EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  };
  startAsleep();
  const TEinstellung programme = w.form->session().einstellung;
  stop();
  EXPECT_EQ(w.form->session().einstellung, own);
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelStatus").text(), QStringLiteral("Ihre eigene Einstellung gilt wieder."));

  // The language switched while it plays: her own, in the language now in force.
  startAsleep();
  w.form->session().setting.setLanguage(Language::English);
  stop();
  TEinstellung ownInEnglish = own;
  ownInEnglish.Sprache = 2;
  EXPECT_EQ(w.form->session().einstellung, ownInEnglish);
  w.form->session().setting.setLanguage(Language::German);

  // Quit while it plays: Setup.dat gets hers.
  startAsleep();
  w.device.listener = nullptr;  // the next window's playback opens the device anew
  w.restart();
  EXPECT_EQ(w.form->session().einstellung, own);

  // Changed while it played: the change is hers and stays.
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  w.form->playback()->stop();
  startAsleep();
  w.form->session().setting.setNoiseLevel(0, Ear::Left, 0.3f);
  stop();
  TEinstellung changed = programme;
  changed.GeraeuschVol[0][0] = 0.3f;
  changed.GeraeuschEin[0][0] = 1;
  EXPECT_EQ(w.form->session().einstellung.GeraeuschVol[0][0], 0.3f);
  EXPECT_EQ(w.form->session().einstellung.NaturklangNr, programme.NaturklangNr);
  EXPECT_EQ(w.form->session().einstellung, changed);
}

// The tray's menu: a programme from its list starts, "15 Min. länger" is there while a timed
// session plays, "Fenster zeigen" brings a hidden window back, "Stopp" fades out, and "Beenden"
// fades out what plays before the window closes.
TEST(Programmes, TheTraysMenuStartsStopsBringsTheWindowBackAndQuits) {
  ProgrammeWindow w;
  QMenu& menu = *w.form->background()->tray()->menu();
  const auto row = [](const QMenu& m, const char* text) -> QAction* {
    for (QAction* a : m.actions())
      if (a->text() == QString::fromUtf8(text)) return a;
    ADD_FAILURE() << text;
    return nullptr;
  };
  QMenu& programmes = *row(menu, "Programm starten")->menu();
  Q_EMIT programmes.aboutToShow();
  EXPECT_FALSE(row(menu, "15 Min. länger")->isVisible());
  row(programmes, "Einschlafen")->trigger();
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->now().programme, "Einschlafen");
  ASSERT_TRUE(row(menu, "15 Min. länger")->isVisible());
  row(menu, "15 Min. länger")->trigger();
  EXPECT_EQ(w.form->playback()->timedLength(), 45 * 60000);

  EXPECT_FALSE(w.form->close());  // hidden, the sound goes on
  row(menu, "Fenster zeigen")->trigger();
  EXPECT_TRUE(w.form->isVisible());
  row(menu, "Stopp")->trigger();
  EXPECT_EQ(w.form->playback()->state(), PlayState::FadingOut);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  EXPECT_FALSE(row(menu, "Stopp")->isEnabled());

  w.form->playback()->startIfIdle();
  ASSERT_EQ(w.form->playback()->state(), PlayState::Playing);
  QSignalSpy closed(w.form.get(), &TForm1::closedForGood);
  row(menu, "Beenden")->trigger();
  EXPECT_EQ(w.form->playback()->state(), PlayState::FadingOut);
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  SV_TRY_EQ(closed.count(), 1, 2000);
}

}  // namespace
}  // namespace sv
