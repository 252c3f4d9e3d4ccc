#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/EarFields.h"
#include "engine/MatchTone.h"
#include "engine/PitchMatch.h"
#include "ui/PageContext.h"

namespace sv {

// "Tinnitus finden": the guided match of one ear as a dialog with large buttons, a thin
// view over the match procedure. While it is open, live playback plays only the match's
// tones; afterwards the mix comes back. Made once with the window, shown for an ear.
class MatchDialog : public QDialog {
  Q_OBJECT
 public:
  MatchDialog(QWidget* window, PageContext& ctx);
  ~MatchDialog() override;

  // Starts a new match of `ear` and shows the dialog (modal to the window).
  void present(Ear ear);
  // "Übernehmen": the found pitch and level go to the tone page's routines.
  std::function<void(Ear, float hz, float level, float low, float high)> take;

  PitchMatch* match() { return m_match.get(); }
  MatchTone* tone() { return m_tone.get(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void done(int result) override;

 private:
  void showStep();
  // The buttons the step shows into the grid, in order, without gaps.
  void arrangeButtons();
  void play();
  // The progress line of every step and, in the loudness steps, the level bar with its number.
  void showProgress();
  void showLevel();
  void louder(bool up);
  void answer(MatchAnswer which);
  QString format(int row) const;

  PageContext& m_ctx;
  Ear m_ear = Ear::Left;
  std::unique_ptr<PitchMatch> m_match;
  std::shared_ptr<MatchTone> m_tone;  // shared with the sound's side while it plays
  QLabel* m_heading = nullptr;        // which ear
  QLabel* m_progress = nullptr;
  QProgressBar* m_level = nullptr;  // the tone's level while the loudness is matched
  int m_shownTotal = 0;             // the "about N questions" shown; never shrinks within a run
  QLabel* m_instruction = nullptr;
  QCheckBox* m_advanced = nullptr;
  QPushButton *m_louder = nullptr, *m_quieter = nullptr, *m_next = nullptr, *m_a = nullptr, *m_b = nullptr,
              *m_replay = nullptr, *m_use = nullptr, *m_again = nullptr, *m_cancel = nullptr;
  QGridLayout* m_buttons = nullptr;
};

}  // namespace sv
