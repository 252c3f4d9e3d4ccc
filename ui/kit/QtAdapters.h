// Small adapters from the libraries' interfaces onto Qt.
#pragma once

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/Meldungen.h"
#include "core/SoundSlots.h"
#include "playback/PlaybackControl.h"
#include "ui/kit/Style.h"

namespace sv {

// A QTimer with the form library's timer semantics: enabling an enabled timer, or setting
// the interval it already has, leaves the running countdown alone.
class QtTimer : public Timer {
 public:
  QtTimer(QObject* owner, const QString& name, int ms, std::function<void()> onTimeout) : m_timer(owner) {
    m_timer.setObjectName(name);
    m_timer.setInterval(ms);
    m_timer.setTimerType(ms < 50 ? Qt::PreciseTimer : Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, owner, std::move(onTimeout));
  }
  void setEnabled(bool on) override {
    if (on && !m_timer.isActive()) m_timer.start();
    if (!on) m_timer.stop();
  }
  bool isEnabled() const override { return m_timer.isActive(); }
  void setInterval(int ms) override {
    if (ms != m_timer.interval()) m_timer.setInterval(ms);  // restarts an active timer
  }
  int interval() const override { return m_timer.interval(); }
  void restart() override { m_timer.start(); }
  int remaining() const override { return m_timer.remainingTime(); }
  QTimer& qtimer() { return m_timer; }

 private:
  QTimer m_timer;
};

// Makes Qt timers owned by `owner`'s object tree (found there by their names).
class QtTimerFactory : public TimerFactory {
 public:
  explicit QtTimerFactory(QObject* owner) : m_owner(owner) {}
  std::unique_ptr<Timer> make(const char* name, int ms, std::function<void()> onTick) override {
    return std::make_unique<QtTimer>(m_owner, QString::fromLatin1(name), ms, std::move(onTick));
  }

 private:
  QObject* m_owner;
};

// Messages as modal boxes with the application title.
class MessageBoxMeldungen : public Meldungen {
 public:
  explicit MessageBoxMeldungen(QWidget* parent) : m_parent(parent) {}
  void zeigen(std::string_view text) override {
    QMessageBox::information(m_parent, style::Title(),
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  bool fragen(std::string_view question) override {
    // "No" is the default button: Enter or Escape leaves everything as it is.
    return QMessageBox::question(m_parent, style::Title(),
                                 QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  }
  bool waehlen(std::string_view question, std::string_view yes, std::string_view no) override {
    auto qt = [](std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); };
    QMessageBox box(QMessageBox::Warning, style::Title(), qt(question), QMessageBox::NoButton, m_parent);
    QPushButton* stay = box.addButton(qt(no), QMessageBox::RejectRole);
    box.addButton(qt(yes), QMessageBox::AcceptRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() != stay;
  }

 private:
  QWidget* m_parent;
};

// The start progress bar and the busy lamp while a sound loads.
class ProgressBarLoadProgress : public LoadProgress {
 public:
  ProgressBarLoadProgress(QProgressBar* bar, std::function<void(bool)> lamp) : m_bar(bar), m_lamp(std::move(lamp)) {}
  void show() override {
    m_bar->show();
    m_bar->repaint();
  }
  void hide() override { m_bar->hide(); }
  void setMinimum(int v) override { m_bar->setMinimum(v); }
  void setMaximum(int v) override { m_bar->setMaximum(v); }
  void setPosition(int v) override {
    m_bar->setValue(v);
    m_bar->repaint();  // the window is blocked while loading: paint now
  }
  void busyLamp(bool red) override { m_lamp(red); }

 private:
  QProgressBar* m_bar;
  std::function<void(bool)> m_lamp;
};

}  // namespace sv
