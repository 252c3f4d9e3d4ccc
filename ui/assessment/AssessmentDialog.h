#pragma once

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/EarFields.h"
#include "engine/Assessment.h"
#include "engine/AssessmentSound.h"
#include "engine/HearingThreshold.h"
#include "ui/PageContext.h"

namespace sv {

class AssessmentResultView;

// "Tinnitus messen…": the tinnitus assessment of one ear in five steps, a thin view over the
// procedures of engine/ (set-up, hearing thresholds, loudness above threshold, masking level
// and mixing point, residual inhibition) and a result page. Its sound plays through the live
// output under the ear's guard; the sink is lowered by a known amount meanwhile (so quiet
// levels keep their resolution) and given back after. Made once with the window.
class AssessmentDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Stage { Setup, Preparing, Thresholds, Loudness, Masking, Inhibition, Result };

  AssessmentDialog(QWidget* window, PageContext& ctx);
  ~AssessmentDialog() override;

  // Starts a new assessment of `ear` and shows the dialog.
  void present(Ear ear);

  // For tests and the result page.
  Stage stage() const { return m_stage; }
  const EarAssessment& result() const { return m_result; }
  AssessmentSound* sound() { return m_sound.get(); }
  const HearingThreshold* thresholds() const { return m_thresholds ? &*m_thresholds : nullptr; }
  // What the noise's threshold plays now (empty before and after it).
  Presentation noisePresentation() const {
    return m_noiseThreshold && !m_noiseThreshold->done() ? m_noiseThreshold->presentation() : Presentation{};
  }
  const MaskingRise* masking() const { return m_rise ? &*m_rise : nullptr; }
  const ResidualInhibition* inhibition() const { return m_ri ? &*m_ri : nullptr; }
  double floorDb() const { return m_floor; }
  double toneCeilingDb() const { return m_toneCeiling; }
  double noiseCeilingDb() const { return m_noiseCeiling; }
  double boostDb() const { return m_boost; }
  double volumeDb() const { return m_volume; }  // the user's system volume, read at the start
  // The clock of the masking rise and of residual inhibition (tests run it faster).
  void setSecondsPerTick(double seconds) { m_tickSeconds = seconds; }
  void setPauseMs(int ms) { m_pauseMs = ms; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void done(int result) override;

 private:
  void showStage();
  void startMeasuring();
  void ready(double boost);
  void nextStage();
  void present();
  void answer(bool heard);
  void tick();
  void finish();
  void louder(bool up);
  void useAsNoiseLevel();
  QString words(int row) const;
  QString progressLine() const;
  void say(const QString& instruction);
  void giveBackVolume();

  PageContext& m_ctx;
  Ear m_ear = Ear::Left;
  Stage m_stage = Stage::Setup;
  std::shared_ptr<AssessmentSound> m_sound;
  EarAssessment m_result;
  std::vector<EarAssessment> m_earlier;
  double m_volume = 0, m_boost = 0, m_floor = -105, m_toneCeiling = -30, m_noiseCeiling = -40;
  double m_tickSeconds = 1.0;
  int m_pauseMs = 700;
  bool m_lowered = false;
  std::optional<HearingThreshold> m_thresholds;
  // The loudness step: at the pitch, then at 1 kHz.
  std::optional<LoudnessAbove> m_loudness;
  bool m_loudnessAt1k = false;
  // The masking step: the noise's own threshold first, then the rise.
  std::optional<HearingThreshold> m_noiseThreshold;
  std::optional<MaskingRise> m_rise;
  std::optional<ResidualInhibition> m_ri;
  QTimer m_clock, m_pause, m_wait, m_restore;
  QElapsedTimer m_since;
  int m_waited = 0;
  double m_riseSeconds = 0;  // of the masking rise, since its last step

  QLabel *m_heading = nullptr, *m_progress = nullptr, *m_instruction = nullptr;
  QComboBox *m_headphones = nullptr, *m_noise = nullptr;
  AssessmentResultView* m_view = nullptr;
  QPushButton *m_start = nullptr, *m_heard = nullptr, *m_notHeard = nullptr, *m_louder = nullptr, *m_quieter = nullptr,
              *m_asLoud = nullptr, *m_blends = nullptr, *m_gone = nullptr, *m_back = nullptr, *m_riGone = nullptr,
              *m_riQuieter = nullptr, *m_riSame = nullptr, *m_riLouder = nullptr, *m_skip = nullptr,
              *m_useNoise = nullptr, *m_close = nullptr;
};

}  // namespace sv
