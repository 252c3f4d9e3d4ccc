#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/EarFields.h"
#include "ui/PageContext.h"

namespace sv {

class CalibrationNoise;

// The first start's assistant: five steps over the pages, in the window's own look, that lead a
// newcomer from the language to a sound that suits his tinnitus. Each step has "Weiter", "Zurück"
// and "Später" (which ends it; the pages are there as always). It only calls on what the window
// has: the setting's owner, the calibration noise, the guided match, the starters, the course.
class SetupAssistant : public QFrame {
  Q_OBJECT
 public:
  // What of the window it opens.
  struct Hooks {
    std::function<void()> openIntroduction;  // the full introduction's PDF
    std::function<void(int percent)> sizeChosen;
  };
  static constexpr int kSteps = 5;
  // What the user wants now (step 4).
  enum class Goal { FallAsleep, CalmByDay, Practise, Myself };

  SetupAssistant(QWidget* window, PageContext& ctx, Hooks hooks);
  ~SetupAssistant() override;

  // Shows the first step over the pages; `desktopLanguage` chooses the desktop's language first.
  void begin(bool desktopLanguage);
  // "Später" or "Fertig": the assistant goes, anything it plays for the level check stops.
  void end();
  int step() const;  // 0-based
  bool matched(Ear ear) const { return m_matched[static_cast<std::size_t>(ear)].has_value(); }

 Q_SIGNALS:
  // Shown (true) or ended (false): the window hides its pages beneath, so a screen reader finds
  // only the assistant, and shows them again.
  void shownChanged(bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void fitWindow();
  QWidget* makeStep(int index);
  void buildLanguage(QWidget* page);
  void buildListening(QWidget* page);
  void buildTinnitus(QWidget* page);
  void buildGoal(QWidget* page);
  void buildPlaces(QWidget* page);
  void showStep(int index);
  void next();
  void back();
  // The level check's noise on or off.
  void testSound(bool on);
  // The guided match of every ear named, one after the other.
  void matchEars();
  void matchNext();
  void showMatched();
  // Leaving step 4: the chosen starter plays, with the matched frequencies.
  void startGoal();
  Goal goal() const;
  // The buttons of the shown step and the row below, in reading order.
  std::vector<QWidget*> focusChain() const;

  PageContext& m_ctx;
  Hooks m_hooks;
  QStackedWidget* m_stack = nullptr;
  QLabel* m_stepLine = nullptr;
  QPushButton *m_back = nullptr, *m_next = nullptr, *m_done = nullptr, *m_later = nullptr;
  // Step 1
  QRadioButton *m_german = nullptr, *m_english = nullptr;
  QComboBox* m_size = nullptr;
  // Step 2
  QRadioButton *m_headphones = nullptr, *m_speakers = nullptr;
  QPushButton* m_testSound = nullptr;
  std::shared_ptr<CalibrationNoise> m_noise;
  // Step 3
  std::array<QRadioButton*, 4> m_where{};  // left, right, both, inside the head
  QPushButton *m_match = nullptr, *m_skip = nullptr, *m_fullIntro = nullptr;
  QLabel* m_matchLine = nullptr;
  QCheckBox* m_read = nullptr;
  std::vector<Ear> m_toMatch;
  bool m_insideHead = false;
  bool m_skipped = false;
  std::array<std::optional<float>, 2> m_matched;
  // Step 4
  std::array<QRadioButton*, 4> m_goals{};
  QCheckBox* m_notch = nullptr;
  bool m_goalStarted = false;
};

}  // namespace sv
