#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>

#include "userdata/Programme.h"

namespace sv {

// "Als Programm speichern…": asks for the programme's name, its length (whole minutes, or
// endless), its fade-out and whether it then plays on quietly. Shown without blocking; `chosen` gets the answer when
// the user confirms.
class ProgrammeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProgrammeDialog(QWidget* window);
  // `fadeChoices` are the page's fade-out choices (seconds and their texts); `fadeSeconds` is
  // preselected.
  void present(const QString& name, int lengthMinutes, int fadeSeconds, const QList<QPair<int, QString>>& fadeChoices);

  // Name (as typed), length in minutes (0 endless), fade in seconds and the quiet end.
  std::function<void(const QString& name, int lengthMinutes, int fadeSeconds, bool quietAfter)> chosen;

  QLineEdit* name() const { return m_name; }
  QSpinBox* length() const { return m_length; }
  QComboBox* fade() const { return m_fade; }
  QCheckBox* quietAfter() const { return m_quiet; }

 private:
  QLineEdit* m_name = nullptr;
  QSpinBox* m_length = nullptr;
  QComboBox* m_fade = nullptr;
  QCheckBox* m_quiet = nullptr;
};

}  // namespace sv
