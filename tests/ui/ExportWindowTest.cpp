// The window's export against sonaveil-render, and listening to the exported file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/SettingFiles.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"

namespace sv {
namespace {

struct Folder {
  test::TempDir dir;
  explicit Folder(const std::function<void(TEinstellung&)>& change = {}) {
    EXPECT_TRUE(test::WriteProgramFolder(dir, [&change](TEinstellung& e) {
      e.TinnFreqL = e.TinnFreqR = 997;
      e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
      e.GeraeuschEin[1] = {1, 0};
      e.GeraeuschVol[1] = {0.05f, 0.0f};
      e.NaturklangNr = 3;
      e.NaturklangEinR = 1;
      e.NaturklangVolR = 0.04f;
      e.MusikNr = 4;
      e.MusikEinL = e.MusikEinR = 1;
      e.MusikVolL = e.MusikVolR = 0.03f;
      if (change) change(e);
    }));
  }
  // sonaveil-render of `setting` with this folder's library, 0.05 minutes into `out`.
  int render(const std::string& setting, const std::string& out) const {
    return test::RunCommand(test::BinDir() + "/sonaveil-render --library " + dir.file("sv.dll") + " --setting " +
                            setting + " --duration 0,05 -o " + out);
  }
};

// The program started on the folder, its export going to `name` there ("window" becomes
// "window.wav").
struct Window {
  test::CapturedMeldungen messages;
  TForm1Deps deps;
  std::unique_ptr<TForm1> form;
  explicit Window(const Folder& f, const std::string& name = "window") {
    deps.programFolder = f.dir.path();
    deps.meldungen = &messages;
    deps.exportFileChooser = [&f, name] { return std::optional<std::string>(f.dir.file(name)); };
    form = std::make_unique<TForm1>(deps);
    form->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return test::LoadersDone(*form); }, 5000));
  }
};

// What libsndfile reads of a file's format and length; format 0 when it cannot read it.
SF_INFO SoundFileInfo(const std::string& path) {
  SF_INFO info{};
  if (SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info)) sf_close(sf);
  return info;
}

// "Prüfen": two seconds of the exported file are heard on the sound server's monitor, then
// Stop, after which the last half second is silent.
void ListenAndStop(TForm1& form, const Folder& f) {
  test::MonitorRecording rec(f.dir.file("capture.wav"));
  if (!rec.running()) GTEST_SKIP() << "no sound server for listening";
  test::Click<QPushButton>(form, "BitBtnAnhoeren");
  QTest::qWait(2000);
  test::Click<QPushButton>(form, "BitBtn_Stop");
  QTest::qWait(1000);
  const auto x = rec.stopLeft();
  ASSERT_GT(x.size(), 44100u * 2);
  int loud = 0;
  for (int16_t v : x) loud = std::max(loud, std::abs(static_cast<int>(v)));
  EXPECT_GT(loud, 3000) << "the exported file was not heard";
  for (std::size_t n = x.size() - 22050; n < x.size(); ++n) ASSERT_EQ(x[n], 0) << n;
}

TEST(ExportWindow, ExportIsByteIdenticalToSonaveilRenderAndCanBeHeard) {
  Folder f;
  // sonaveil-render from the same start state (the setting file read as start-up reads it).
  ASSERT_EQ(f.render(f.dir.file("Setup.dat"), f.dir.file("cli.wav")), 0);
  Window w(f);
  TForm1& form = *w.form;
  test::CapturedMeldungen& messages = w.messages;
  test::Child<QLineEdit>(form, "RichEditSpielzeit").setText("0,05");
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  EXPECT_EQ(form.playback()->exporter().ExportRunning(), 1);
  SV_TRY_EQ(form.playback()->exporter().ExportRunning(), 0, 10000);
  EXPECT_TRUE(messages.texts.empty());
  const auto window = test::ReadAll(f.dir.file("window.wav"));
  ASSERT_EQ(window.size(), 44u + 4 * 132300);
  EXPECT_TRUE(window == test::ReadAll(f.dir.file("cli.wav")));

  ListenAndStop(form, f);
}

// A name ending in .mp3 (as the dialog's MP3 type makes it) gives an MP3 file of the same
// length, which "Prüfen" plays.
TEST(ExportWindow, Mp3NameGivesAnMp3FileThatCanBeHeard) {
  Folder f;
  Window w(f, "window.mp3");
  TForm1& form = *w.form;
  test::Child<QLineEdit>(form, "RichEditSpielzeit").setText("0,05");
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  SV_TRY_EQ(form.playback()->exporter().ExportRunning(), 0, 10000);
  EXPECT_TRUE(w.messages.texts.empty());
  EXPECT_EQ(form.playback()->exporter().ExportFileName(), f.dir.file("window.mp3"));
  const SF_INFO info = SoundFileInfo(f.dir.file("window.mp3"));
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
  EXPECT_NEAR(static_cast<double>(info.frames), 132300, 1152);
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("window.mp3.wav")));

  ListenAndStop(form, f);
}

// The save dialog itself: its four types with WAV first, and a name typed without an
// extension under the MP3 type becomes an MP3 file.
TEST(ExportWindow, DialogTypeGivesTheFormatOfANameWithoutExtension) {
  Folder f;
  test::CapturedMeldungen messages;
  TForm1Deps deps;
  deps.programFolder = f.dir.path();
  deps.meldungen = &messages;
  TForm1 form(deps);  // no chooser: the program's own dialog
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&form] { return test::LoadersDone(form); }, 5000));
  form.session().einstellung.KerbModus = 1;  // the notch on: MP3 and Opus get the dialog's line
  QStringList filters;
  std::vector<bool> lineShown;
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = form.findChild<QFileDialog*>("SaveDialogExport");
    if (!dialog) return;
    filters = dialog->nameFilters();
    auto* line = dialog->findChild<QLabel*>("LabelExportKerbHinweis");
    auto shown = [&] { lineShown.push_back(line && line->isVisibleTo(dialog)); };
    dialog->setDirectory(QString::fromStdString(f.dir.path()));
    shown();  // WAV
    dialog->selectFile(QStringLiteral("mix.opus"));
    shown();  // a typed Opus name
    dialog->selectFile(QStringLiteral("mix"));
    shown();
    dialog->selectNameFilter(QStringLiteral("MP3 (*.mp3)"));
    dialog->selectFile(QStringLiteral("mix"));
    shown();  // the MP3 type
    static_cast<QDialog*>(dialog)->accept();
    answered = true;
  });
  test::Child<QLineEdit>(form, "RichEditSpielzeit").setText("0,05");
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  ASSERT_TRUE(answered) << "the save dialog was not found";
  EXPECT_EQ(filters, (QStringList{"Signal (16-Bit) (*.wav)", "FLAC (*.flac)", "MP3 (*.mp3)", "Opus (*.opus)"}));
  EXPECT_EQ(lineShown, (std::vector<bool>{false, true, false, true}));
  SV_TRY_EQ(form.playback()->exporter().ExportRunning(), 0, 10000);
  EXPECT_EQ(form.playback()->exporter().ExportFileName(), f.dir.file("mix.mp3"));
  EXPECT_EQ(SoundFileInfo(f.dir.file("mix.mp3")).format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
}

// The notch group says whether the notch is on and, for an ear whose tone was never matched,
// says so instead of showing the new setting's 1000 Hz, and offers the guided match there.
TEST(ExportWindow, TheNotchLineTellsItsStateAndAnEarNotMatchedYet) {
  Folder f([](TEinstellung& e) {
    e.TinnFreqL = 4058.0f;
    e.TinnFreqR = 1000.0f;
  });
  Window w(f);
  TForm1& form = *w.form;
  form.PageControl1()->setCurrentIndex(8);
  auto& line = test::Child<QLabel>(form, "LabelKerbfilterOrt");
  auto& findLeft = test::Child<QPushButton>(form, "KnopfKerbeTinnitusFindenLinks");
  auto& findRight = test::Child<QPushButton>(form, "KnopfKerbeTinnitusFindenRechts");
  EXPECT_EQ(line.text(), QString::fromUtf8("Kerbe aus (linkes Ohr 4058 Hz, rechtes Ohr: Ton noch nicht abgeglichen)"));
  EXPECT_FALSE(findLeft.isVisibleTo(&form));
  EXPECT_TRUE(findRight.isVisibleTo(&form));
  EXPECT_EQ(findRight.text(), QString::fromUtf8("Tinnitus finden… (rechts)"));
  test::Click<QCheckBox>(form, "CheckBoxKerbfilter");
  EXPECT_EQ(line.text(),
            QString::fromUtf8("Kerbe an: linkes Ohr 4058 Hz, rechtes Ohr: Ton noch nicht abgeglichen — 1 Oktave"));
  // A match range stored counts as matched, even at 1000 Hz.
  form.session().einstellung.AbgleichVonR = 950.0f;
  form.session().einstellung.AbgleichBisR = 1050.0f;
  form.PageControl1()->setCurrentIndex(7);
  form.PageControl1()->setCurrentIndex(8);
  EXPECT_EQ(line.text(), QString::fromUtf8("Kerbe an: linkes Ohr 4058 Hz, rechtes Ohr 1000 Hz — 1 Oktave"));
  EXPECT_FALSE(findRight.isVisibleTo(&form));
  EXPECT_NE(test::Child<QLabel>(form, "LabelKerbfilterHinweis").text().indexOf(QString::fromUtf8("kein Heilmittel")),
            -1);
}

// The notch switched on and narrowed on the playback page: the window's export equals what
// sonaveil-render makes of the same setting, and differs from the export without it.
TEST(ExportWindow, NotchedExportIsByteIdenticalToSonaveilRender) {
  Folder f;
  Folder notchedSetting([](TEinstellung& e) {
    e.KerbModus = 1;
    e.KerbBreite = 0.5f;
  });
  ASSERT_EQ(f.render(notchedSetting.dir.file("Setup.dat"), f.dir.file("cli.wav")), 0);
  ASSERT_EQ(f.render(f.dir.file("Setup.dat"), f.dir.file("plain.wav")), 0);
  Window w(f);
  TForm1& form = *w.form;
  form.PageControl1()->setCurrentIndex(8);
  QAccessibleInterface* notch = test::FindAccessible(form, QAccessible::CheckBox, "Kerbe bei der Tinnitusfrequenz");
  ASSERT_NE(notch, nullptr);
  notch->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  auto& width = test::Child<QComboBox>(form, "ComboBoxKerbBreite");
  width.setFocus();
  QTest::keyClick(&width, Qt::Key_Up);  // from "1 Oktave" to "½ Oktave"
  EXPECT_EQ(form.session().einstellung.KerbModus, 1);
  EXPECT_EQ(form.session().einstellung.KerbBreite, 0.5f);
  EXPECT_EQ(test::Child<QLabel>(form, "LabelKerbfilterOrt").text(),
            QString::fromUtf8("Kerbe an: linkes Ohr 997 Hz, rechtes Ohr 997 Hz — ½ Oktave"));
  test::Child<QLineEdit>(form, "RichEditSpielzeit").setText("0,05");
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  SV_TRY_EQ(form.playback()->exporter().ExportRunning(), 0, 10000);
  const auto window = test::ReadAll(f.dir.file("window.wav"));
  ASSERT_EQ(window.size(), 44u + 4 * 132300);
  EXPECT_TRUE(window == test::ReadAll(f.dir.file("cli.wav")));
  EXPECT_FALSE(window == test::ReadAll(f.dir.file("plain.wav")));
  // Switched off again: the record says so.
  notch->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(form.session().einstellung.KerbModus, 0);
}

}  // namespace
}  // namespace sv
