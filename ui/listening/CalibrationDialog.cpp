#include "ui/listening/CalibrationDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/UserConfig.h"
#include "ui/kit/Keyboard.h"
#include "ui/listening/ListeningLevel.h"

namespace sv {

std::optional<int> CalibrationFigure(int measuredDbA, double noiseDbAFS, double volumeDb) {
  if (!std::isfinite(volumeDb) || !std::isfinite(noiseDbAFS)) return std::nullopt;
  const long figure = std::lround(measuredDbA - noiseDbAFS - volumeDb);
  if (figure < kLowestCalibrationDbA || figure > kHighestCalibrationDbA) return std::nullopt;
  return static_cast<int>(figure);
}

CalibrationDialog::CalibrationDialog(QWidget* window, PageContext& ctx) : QDialog(window), m_ctx(ctx) {
  setObjectName("DialogPegelKalibrieren");
  setWindowModality(Qt::WindowModal);
  new FocusRing(this);
  setMinimumWidth(520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(14);
  auto* instruction = new QLabel(this);
  instruction->setObjectName("LabelKalibrierenAnleitung");
  instruction->setWordWrap(true);
  layout->addWidget(instruction);
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(this);
  caption->setObjectName("LabelKalibrierenGemessen");
  m_measured = new QSpinBox(this);
  m_measured->setObjectName("SpinBoxKalibrierenGemessen");
  m_measured->setRange(kLowestDbA, kHighestDbA);
  m_measured->setValue(80);
  m_measured->setSuffix(QStringLiteral(" dB(A)"));
  caption->setBuddy(m_measured);  // the box's accessible name is its caption
  row->addWidget(caption);
  row->addWidget(m_measured);
  row->addStretch(1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  ok->setObjectName("KnopfKalibrierenUebernehmen");
  ok->setDefault(true);
  auto* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  cancel->setObjectName("KnopfKalibrierenAbbrechen");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The level measured at the ear and the noise's own A-weighted level make the figure.
    if (m_ctx.listening && m_noise) m_ctx.listening->calibrated(m_measured->value(), m_noise->aWeightedDbFS());
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  hide();
}

// The window ends the session (and with it the mixer's pointer) before its dialogs go.
CalibrationDialog::~CalibrationDialog() = default;

bool CalibrationDialog::present() {
  if (isVisible()) return true;
  // Refused before the noise is made anew: the last one may still be fading out in the mixer.
  PlaybackControl* playback = m_ctx.playback;
  if (!playback) return false;
  if (playback->exporting()) {
    m_ctx.meldungen.zeigen(text::kMeldungAbgleichExport.in(m_ctx.sprache()));
    return false;
  }
  m_noise = std::make_shared<CalibrationNoise>();
  playback->beginMatch(m_noise);
  show();
  raise();
  activateWindow();
  m_measured->setFocus();
  m_measured->selectAll();
  return true;
}

void CalibrationDialog::done(int result) {
  if (m_ctx.playback) m_ctx.playback->endMatch();
  QDialog::done(result);
}

}  // namespace sv
