#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QSlider>
#include <array>
#include <functional>

#include "userdata/Diary.h"

namespace sv {

// "Wie geht es Ihrem Tinnitus?": a check-in of the diary — loudness and annoyance 0-10, once a
// week the four tinnitus items of the Tinnitus and Hearing Survey, a note. Shown without
// blocking; `entered` gets the entry when the user presses "Eintragen".
class DiaryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DiaryDialog(QWidget* window);
  // A new entry (the survey asked when `withSurvey`), or `editing` one already kept.
  void present(bool withSurvey, const std::optional<DiaryEntry>& editing = std::nullopt);

  // Gets the entry; returns false to keep the dialog open (the user did not confirm an edit).
  std::function<bool(const DiaryEntry&)> entered;
  std::function<void()> progress;    // "Verlauf…"
  std::function<void()> incomplete;  // some of the survey's items answered, not all

  QSlider* loudness() const { return m_sliders[0]; }
  QSlider* annoyance() const { return m_sliders[1]; }
  QComboBox* item(int i) const { return m_items[static_cast<std::size_t>(i)]; }
  QPlainTextEdit* note() const { return m_note; }
  bool surveyShown() const;

  // Closed without entering ("Nicht jetzt", Esc or the title bar's close button): what was typed
  // into a new entry is kept and shown again at the next check-in, until it is entered.
  void reject() override;

 private:
  // Whether anything was typed or chosen into the fields of a new entry.
  bool anythingTyped() const;
  void enter();
  std::array<QSlider*, 2> m_sliders{};
  std::array<QComboBox*, kSurveyItems> m_items{};
  QWidget* m_survey = nullptr;
  QPlainTextEdit* m_note = nullptr;
  std::optional<DiaryEntry> m_editing;
  // A new entry closed unentered: its fields, the survey's answers as chosen (-1: none).
  struct Draft {
    Draft() { answers.fill(-1); }
    int loudness = 0, annoyance = 0;
    std::array<int, kSurveyItems> answers{};
    QString note;
  };
  std::optional<Draft> m_draft;
};

}  // namespace sv
