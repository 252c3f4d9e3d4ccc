/*
 * Shows the menu from one table that gives each entry its name, height, caption and target page.
 * The table is used three times: to paint a band behind each entry, to create the labels, and to
 * find them again when the texts change. A press goes through the label's signal to the page
 * context, while hovering is handled by an event filter that only recolours the label.
 */
#include "ui/pages/StartMenuPage.h"

#include <QEvent>
#include <QPainter>

#include "ui/kit/Artwork.h"
#include "ui/kit/LabelButton.h"

namespace sv {

namespace {

struct MenuEntry {
  const char* name;
  int top;
  const char* caption;
  int page;
};
constexpr MenuEntry kEntries[] = {
    {"LabelStartmenuTinnProfil", 65, "Tinnitus Profil ermitteln", 2},
    {"LabelStartmenuMaskNatur", 172, "Maskieren mit Naturklängen", 6},
    {"LabelStartmenuUmprogMusik", 276, "Umprogrammieren mit Musik", 7},
    {"LabelStartmenuPruefSpielLad", 384, "Mischung abspielen und exportieren", 8},
    {"LabelStartmenuSpeichUeberspiel", 490, "Tinnitus-Einstellung speichern, überspielen", 9},
};

// The menu's picture: a soft band behind each entry.
class MenuPicture : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    for (const MenuEntry& e : kEntries) {
      QColor band = art::kTeal;
      band.setAlpha(28);
      g.setPen(Qt::NoPen);
      g.setBrush(band);
      // Entry heights are page coordinates and the picture starts at y 32, hence the subtraction;
      // the further 10 puts the band's edge above the text. For top 65 the band runs from 23 to
      // 69, and the dot at 46 is its middle.
      g.drawRoundedRect(QRectF(100, e.top - 32 - 10, width() - 200, 46), 12, 12);
      g.setBrush(art::kTeal);
      g.drawEllipse(QPointF(112, e.top - 32 + 13), 5, 5);
    }
  }
};

}  // namespace

StartMenuPage::StartMenuPage(PageContext& ctx) : Page(ctx, kPageNames[1], true) {
  auto* picture = new MenuPicture(this);
  picture->setObjectName("ImageStartmenu");
  picture->setGeometry(-3, 32, 869, 559);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (const MenuEntry& e : kEntries) {
    auto* entry = new ButtonLabel(QString::fromUtf8(e.caption), this);
    entry->setObjectName(e.name);
    entry->move(124, e.top);
    entry->setStyleSheet("font: 17px 'Tahoma';");
    SetFontColour(entry, Qt::black);
    entry->adjustSize();
    // Without tracking, move events arrive only while a mouse button is held, and hovering would
    // not change the colour.
    entry->setMouseTracking(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->installEventFilter(this);
    const int page = e.page;
    // A press (any button) shows the page and counts as the user's page change.
    connect(entry, &ButtonLabel::pressed, this, [this, page] {
      m_ctx.showPage(page);
      if (m_ctx.pageControl1Change) m_ctx.pageControl1Change();
    });
  }
}

bool StartMenuPage::eventFilter(QObject* watched, QEvent* e) {
  auto* entry = qobject_cast<QWidget*>(watched);
  if (entry && e->type() == QEvent::MouseMove) {
    // The colour is read from the welcome page's "Start" each time.
    if (auto* start = m_ctx.control<QWidget>(QStringLiteral("LabelStartKnopf")))
      SetFontColour(entry, FontColour(start));
  } else if (entry && e->type() == QEvent::Leave) {
    SetFontColour(entry, Qt::black);
  }
  // The event is never consumed, so the label still gets it and can report its presses.
  return false;
}

void StartMenuPage::textsApplied(int) {
  // Only the size follows the new caption; the position set in the constructor stays.
  for (const MenuEntry& e : kEntries)
    if (auto* entry = findChild<QWidget*>(QString::fromLatin1(e.name))) entry->adjustSize();
}

}  // namespace sv
