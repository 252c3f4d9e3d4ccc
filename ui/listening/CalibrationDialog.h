#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <optional>

#include "engine/CalibrationNoise.h"
#include "ui/PageContext.h"

namespace sv {

// "Pegel kalibrieren…": plays pink noise at -30 dBFS on both ears while the user measures it at
// the headphones with a sound level meter (A-weighted), and takes the level he read (40-120
// dB(A)). Made once with the window, shown when asked for.
class CalibrationDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kLowestDbA = 40, kHighestDbA = 120;
  CalibrationDialog(QWidget* window, PageContext& ctx);
  ~CalibrationDialog() override;
  // Starts the noise and shows the dialog; false when the output is taken (an export runs).
  bool present();
  QSpinBox* measured() const { return m_measured; }

 protected:
  void done(int result) override;

 private:
  PageContext& m_ctx;
  std::shared_ptr<CalibrationNoise> m_noise;  // shared with the sound's side while it plays
  QSpinBox* m_measured = nullptr;
};

// The calibration figure from a measurement: dB(A) at the ear for a full-scale signal at full
// volume, given the level measured, the noise's dB(A)FS and the system volume in dB; nullopt
// when it falls outside the figure's plausible range (60-150) or the volume is unknown.
std::optional<int> CalibrationFigure(int measuredDbA, double noiseDbAFS, double volumeDb);

}  // namespace sv
