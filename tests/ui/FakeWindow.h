// The real window on fake sound output, shutdown and file player, over a fresh folder whose
// Setup.dat has the introduction gate open; `setting` may change that setting first.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/SettingFiles.h"
#include "tests/playback/PlaybackFakes.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "ui/MainWindow.h"

namespace sv::test {

struct FakeWindow {
  TempDir dir;
  CapturedMeldungen messages;
  FakeDevice device;
  FakePlayer player;
  FakeShutdown shutdown;
  std::unique_ptr<TForm1> form;

  // `library`: the folder gets the small test sound library, so loads have something to load.
  explicit FakeWindow(const std::function<void(TEinstellung&)>& setting = {}, bool library = false,
                      MusicFileChooser chooser = {}) {
    EXPECT_TRUE(WriteProgramFolder(dir, setting, library));
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    deps.device = &device;
    deps.player = &player;
    deps.shutdown = &shutdown;
    deps.musicFileChooser = std::move(chooser);
    deps.userDataFolder = dir.file("data");
    deps.userConfigFile = dir.file("config/sonaveil.conf");
    deps.autostartFile = dir.file("config/autostart/org.example.sonaveil.Sonaveil.desktop");
    std::filesystem::create_directories(dir.file("config"));
    form = std::make_unique<TForm1>(deps);
    // The window's timer takes the live side's news a moment later; the tests take them at once.
    device.after = [this] {
      if (form && form->playback()) form->playback()->takeNews();
    };
  }

  // Quits the program (writing Setup.dat) and starts it again on the same folder.
  void restart() {
    form.reset();
    form = std::make_unique<TForm1>(deps);
  }

  TForm1Deps deps;
};

}  // namespace sv::test
