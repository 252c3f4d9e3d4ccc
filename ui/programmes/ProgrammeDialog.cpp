/*
 * Builds one form and reuses it for each question: present() fills the fields and shows the
 * dialog, and confirming hands the answers to the `chosen` callback. The length steers the quiet
 * end, whose box is disabled at 0 minutes and then counts as unticked. Cancelling only closes the
 * dialog, without calling the callback.
 */
#include "ui/programmes/ProgrammeDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/Keyboard.h"

namespace sv {

ProgrammeDialog::ProgrammeDialog(QWidget* window) : QDialog(window) {
  setObjectName("DialogProgrammSpeichern");
  setWindowModality(Qt::WindowModal);
  new FocusRing(this);
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(14);
  auto* form = new QFormLayout;
  auto row = [this, form](const char* caption, QWidget* field) {
    auto* label = new QLabel(this);
    label->setObjectName(caption);
    label->setBuddy(field);  // the field's accessible name is its caption
    form->addRow(label, field);
  };
  m_name = new QLineEdit(this);
  m_name->setObjectName("EditProgrammName");
  m_name->setMaxLength(static_cast<int>(kProgrammeNameMax));
  row("LabelProgrammName", m_name);
  m_length = new QSpinBox(this);
  m_length->setObjectName("SpinBoxProgrammLaenge");
  m_length->setRange(0, kProgrammeLongestMinutes);
  m_length->setSingleStep(15);
  row("LabelProgrammLaenge", m_length);
  m_fade = new QComboBox(this);
  m_fade->setObjectName("ComboBoxProgrammAusklingen");
  row("LabelProgrammAusklingen", m_fade);
  m_quiet = new QCheckBox(this);
  m_quiet->setObjectName("CheckBoxProgrammLeiseWeiter");
  form->addRow(QString(), m_quiet);
  // An endless programme has no end to play on quietly after.
  connect(m_length, &QSpinBox::valueChanged, this, [this](int minutes) { m_quiet->setEnabled(minutes > 0); });
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  ok->setObjectName("KnopfProgrammSpeichernOk");
  ok->setDefault(true);
  buttons->addButton(QString(), QDialogButtonBox::RejectRole)->setObjectName("KnopfProgrammSpeichernAbbrechen");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    accept();
    // accept() has already hidden the dialog here, so a callback that calls present() again does
    // not have its new question closed. A tick left on the disabled box is not passed on: ticked
    // at 30 minutes, then the length set to 0, gives false.
    if (chosen)
      chosen(m_name->text(), m_length->value(), m_fade->currentData().toInt(),
             m_quiet->isEnabled() && m_quiet->isChecked());
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  hide();
}

void ProgrammeDialog::present(const QString& name, int lengthMinutes, int fadeSeconds,
                              const QList<QPair<int, QString>>& fadeChoices) {
  m_name->setText(name);
  m_length->setValue(lengthMinutes);
  m_quiet->setChecked(false);
  // Set here as well because setValue() emits valueChanged only on a change: a new spin box stands
  // at 0, so a first call with 0 minutes would leave the box enabled.
  m_quiet->setEnabled(lengthMinutes > 0);
  m_fade->clear();
  for (const auto& [seconds, text] : fadeChoices) {
    m_fade->addItem(text, seconds);
    // If no entry equals `fadeSeconds`, the first stays chosen, since an emptied combo box selects
    // the first item added.
    if (seconds == fadeSeconds) m_fade->setCurrentIndex(m_fade->count() - 1);
  }
  show();
  raise();
  activateWindow();
  m_name->setFocus();
  m_name->selectAll();
}

}  // namespace sv
