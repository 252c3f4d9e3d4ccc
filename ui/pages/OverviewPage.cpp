#include "ui/pages/OverviewPage.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/Format.h"
#include "core/Printout.h"
#include "core/SettingFiles.h"
#include "engine/ControlTable.h"
#include "engine/Scales.h"
#include "engine/SettingSummary.h"
#include "ui/TextTable.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/kit/Artwork.h"
#include "ui/pages/NoisePage.h"
#include "ui/pages/PagePieces.h"

namespace sv {

namespace {

// Place and size of one grid. The row count includes the title row and the first width belongs to
// the description column, so values start at row 1, column 1.
struct GridShape {
  const char* name;
  QRect rect;
  int rows;
  std::array<int, 3> widths;
};
// Listed in the order of the grid numbers, which count from 1: grid 2 is kGrids[1], and its 13
// rows are the title row plus the 12 noises.
constexpr GridShape kGrids[4] = {
    {"StringGridEinstellungenTinn", {53, 113, 276, 152}, 7, {120, 76, 68}},
    {"StringGridEinstellungenGer1", {527, 113, 276, 282}, 13, {120, 75, 70}},
    {"StringGridEinstellungenNatur", {53, 282, 445, 72}, 3, {100, 247, 84}},
    {"StringGridEinstellungenMusik", {53, 368, 445, 73}, 3, {100, 247, 84}},
};

// A push button whose caption wraps onto a second line ("Wieder- herstellen").
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The style draws the frame and any icon with the caption taken out of the option, then the
  // caption is drawn on top with word wrap. Leaving the text in the option would draw it twice.
  void paintEvent(QPaintEvent*) override {
    QStylePainter g(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    g.drawControl(QStyle::CE_PushButton, option);
    g.setPen(palette().color(QPalette::ButtonText));
    g.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
};

// Lets the user widen or narrow a grid's columns by dragging a column border, as the grid's
// column headers are hidden (the fixed first row holds the titles).
class ColumnSizer : public QObject {
 public:
  // The table is the parent, so the filter lives exactly as long as the table it watches.
  explicit ColumnSizer(QTableWidget* table) : QObject(table), m_table(table) {
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change when it merely passes over a border.
    table->viewport()->setMouseTracking(true);
    table->viewport()->installEventFilter(this);
  }

 protected:
  // A press on a border starts a drag, moves resize the column and a release ends it. Returning
  // true keeps the event from the table, so dragging a border does not also choose a cell.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress &&
        e->type() != QEvent::MouseButtonRelease)
      return false;
    const auto* mouse = static_cast<QMouseEvent*>(e);
    const int x = static_cast<int>(mouse->position().x());
    if (e->type() == QEvent::MouseMove) {
      if (m_column >= 0) {
        // Both positions are in viewport coordinates, so this also holds when the grid is scrolled
        // sideways. A column starting at 120 with the mouse at 200 becomes 80 wide; with the mouse
        // at 125 it stays at the minimum of 16.
        m_table->setColumnWidth(m_column, std::max(kMinimumWidth, x - m_table->columnViewportPosition(m_column)));
        return true;
      }
      if (borderAt(x) >= 0)
        m_table->viewport()->setCursor(Qt::SplitHCursor);
      else
        m_table->viewport()->unsetCursor();
      return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
      if (mouse->button() != Qt::LeftButton) return false;
      m_column = borderAt(x);
      return m_column >= 0;
    }
    const bool dragging = m_column >= 0;
    m_column = -1;
    return dragging;
  }

 private:
  // The minimum width must stay above twice the grip. At 16 and 3 the grip zones of neighbouring
  // borders cannot overlap, and borderAt finds one column at most.
  static constexpr int kMinimumWidth = 16, kGrip = 3;
  // The column whose right border lies under x, or -1.
  int borderAt(int x) const {
    for (int c = 0; c < m_table->columnCount(); ++c) {
      const int right = m_table->columnViewportPosition(c) + m_table->columnWidth(c);
      if (std::abs(x - right) <= kGrip) return c;
    }
    return -1;
  }

  QTableWidget* m_table;
  int m_column = -1;  // the column being resized
};

QString dB(float level) { return QString::fromStdString(DezibelText(level)); }
Ear earOf(int column) { return column == 1 ? Ear::Left : Ear::Right; }

}  // namespace

OverviewPage::OverviewPage(PageContext& ctx) : Page(ctx, kPageNames[9], true) {
  MakePageHeading(this, "LabelTitelSeiteEinstellung", QPoint(123, 10), "LabelFuenfAmGruenenPfeil", "5.");
  for (int g = 0; g < 4; ++g) {
    const GridShape& shape = kGrids[g];
    auto* t = new QTableWidget(shape.rows, 3, this);
    t->setTabKeyNavigation(false);  // Tab leaves the grid; the arrow keys move within it
    t->setObjectName(shape.name);
    t->setGeometry(shape.rect);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->setMinimumSectionSize(18);
    for (int c = 0; c < 3; ++c) t->setColumnWidth(c, shape.widths[static_cast<std::size_t>(c)]);
    // Only the noise, nature and music grids let the user widen their columns; a name that
    // does not fit (a long music path) is shortened in the middle, whole in its tool tip.
    if (g == 0) {
      t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
      new ColumnSizer(t);
      t->setWordWrap(false);
      t->setTextElideMode(Qt::ElideMiddle);
    }
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setHorizontalScrollBarPolicy(g == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Tahoma 8 point where it is installed, else a narrow face so the values fit their cells.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(11);
    t->setFont(font);
    t->setStyleSheet(
        "QTableWidget { gridline-color: #b8c6cc; background: white; }"
        "QTableWidget::item:selected { background: #2f6f9f; color: white; }");
    for (int r = 0; r < shape.rows; ++r)
      for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem;
        const bool fixed = r == 0 || c == 0;
        // Title cells stay enabled, which keeps their text from being greyed out, but cannot be
        // selected. They can still become the current cell, so the handler below checks row and
        // column itself.
        item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (fixed) item->setBackground(QColor(226, 234, 238));
        t->setItem(r, c, item);
      }
    const int number = g + 1;
    connect(t, &QTableWidget::currentCellChanged, this, [this, number](int row, int column) {
      // Clearing a grid reports -1, -1, which is no choice, and neither is a title cell. The flag
      // also silences the other grids while this handler clears them.
      if (m_clearing || row <= 0 || column <= 0) return;
      // The other grids lose their highlight; this one keeps the new cell.
      m_clearing = true;
      for (int other = 1; other <= 4; ++other)
        if (other != number) {
          grid(other)->setCurrentCell(-1, -1);
          grid(other)->clearSelection();
        }
      m_clearing = false;
      // The column comes before the row here, while setCell and Qt's own calls take the row first.
      UebersichtZelleWaehlen(number, column, row);
    });
    m_grids[static_cast<std::size_t>(g)] = t;
  }

  struct Command {
    const char* name;
    QRect rect;
    std::optional<art::Glyph> picture;  // the archive buttons show a picture only
    std::function<void()> click;
  };
  const Command commands[] = {
      {"BitBtnGrundeinstellungSpeichern", {381, 122, 89, 41}, {}, [this] { BitBtnGrundeinstellungSpeichernClick(); }},
      {"BitBtnGrundeinstellungLaden", {381, 169, 89, 41}, {}, [this] { BitBtnGrundeinstellungLadenClick(); }},
      {"KnopfSeite2EinstellungNeu", {381, 216, 89, 41}, {}, [this] { KnopfSeite2EinstellungNeuClick(); }},
      {"BitBtnEinstellungSpeichernDialog",
       {585, 439, 75, 41},
       art::Glyph::Export,
       [this] { BitBtnEinstellungSpeichernDialogClick(); }},
      {"BitBtnEinstellungLadenDialog",
       {658, 439, 67, 41},
       art::Glyph::Open,
       [this] { BitBtnEinstellungLadenDialogClick(); }},
      {"BitBtnEinstellungenDrucken",
       {731, 439, 67, 41},
       art::Glyph::Print,
       [this] { BitBtnEinstellungenDruckenClick(); }},
  };
  for (const Command& c : commands) {
    auto* b = new WrappingButton(this);
    b->setObjectName(c.name);
    b->setGeometry(c.rect);
    if (c.picture) {
      b->setIcon(art::GlyphIcon(*c.picture, art::kDeepBlue));
      b->setIconSize(QSize(24, 24));
    }
    // The connection keeps its own copy of the function, so the local command table may vanish
    // when the constructor ends.
    connect(b, &QPushButton::clicked, this, c.click);
  }

  // The level row: "<<", the knob over its track, ">>".
  MakeTrackPicture(this, "ImageSliderEinstellungenSpur", QRect(42, 510, 775, 32));
  new KnobTrack(this, scale::kOverviewLeft, scale::kOverviewRight, 509);
  m_knob = new Knob(this, "ImageSliderEinstellungen", scale::kOverviewLeft, scale::kOverviewRight, 509);
  // Placed before the signals are connected, so the starting position cannot reach knobMoved and
  // change a level.
  m_knob->setLeft(600);
  // From press to release the flag stays up, so the refill after each move leaves the highlight on
  // the cell being changed.
  connect(m_knob, &Knob::pressed, this, [this] { m_ctx.UebersichtEditAktiv = 1; });
  connect(m_knob, &Knob::dragEnded, this, [this] { m_ctx.UebersichtEditAktiv = 0; });
  connect(m_knob, &Knob::moved, this, [this] { knobMoved(); });
  for (const bool up : {false, true}) {
    auto* b = new QPushButton(up ? ">>" : "<<", this);
    b->setObjectName(up ? "BitBtnEinstellungenPegelPlus" : "BitBtnEinstellungenPegelMinus");
    b->setGeometry(up ? 811 : 21, 512, 31, 27);
    b->setToolTip(up ? "+ 1 dB" : "- 1 dB");
    b->setAccessibleName(up ? "+ 1 dB" : "- 1 dB");
    connect(b, &QPushButton::clicked, this, [this, up] { PegelSchritt(up); });
  }
  m_fokusTimer = new QTimer(this);
  m_fokusTimer->setObjectName("TimerTabellenFokusLoeschen");
  m_fokusTimer->setInterval(100);
  // Stopping the timer in its own handler makes it fire once per start. It runs from the event
  // loop, so a cell without a level is deselected only after the table has finished handling the
  // click.
  connect(m_fokusTimer, &QTimer::timeout, this, [this] {
    m_fokusTimer->stop();
    TabellenFokusLoeschen();
  });
}

void OverviewPage::textsApplied(int) {
  // The print button shows a picture only; its name is its tool tip too.
  if (auto* b = findChild<QPushButton*>("BitBtnEinstellungenDrucken")) b->setToolTip(b->accessibleName());
}

// The grid number runs from 1 to 4, and row and column must lie inside the grid, where the
// constructor has put an item in each cell. The tool tip carries the full text for cells that
// shorten it.
void OverviewPage::setCell(int g, int row, int column, const QString& text) {
  QTableWidgetItem* item = grid(g)->item(row, column);
  item->setText(text);
  item->setToolTip(text);
}

// Outside an edit the highlight is dropped after the refill. The stored grid, column and row are
// kept, so the knob and the step buttons go on acting on the cell chosen last.
void OverviewPage::PageControlEinstellungenShow() {
  if (auto* pages = m_ctx.control<QWidget>(QStringLiteral("PageControl1"))) pages->setFocus();
  fillGrids();
  if (m_ctx.UebersichtEditAktiv == 0) TabellenFokusLoeschen();
}

void OverviewPage::fillGrids() {
  std::vector<GridTexts> summary =
      SettingSummary(m_ctx.einstellung(), m_ctx.sprache(), m_ctx.session.musikdateiAktuell);
  summary.resize(4);
  // A recording's number out of range names nothing: the description keeps what was shown.
  std::string& description = summary[2][2][1];
  if (description.empty() && !m_shown.empty()) description = m_shown[2][2][1];
  m_shown = std::move(summary);
  for (int g = 1; g <= 4; ++g) {
    const GridTexts& rows = m_shown[static_cast<std::size_t>(g - 1)];
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < 3; ++c)
        setCell(g, static_cast<int>(r), static_cast<int>(c), QString::fromStdString(rows[r][c]));
  }
}

void OverviewPage::TabellenFokusLoeschen() {
  m_clearing = true;
  for (QTableWidget* t : m_grids) {
    // The current cell has to be reset along with the selection. Otherwise a second click on the
    // same cell would change nothing, currentCellChanged would stay silent and the cell could not
    // be chosen again.
    t->setCurrentCell(-1, -1);
    t->clearSelection();
  }
  m_clearing = false;
}

// Stores the choice for the knob and the step buttons, then moves the knob to the cell's level. A
// cell without a level is stored as well, but its highlight goes away after the timer's 100 ms.
void OverviewPage::UebersichtZelleWaehlen(int g, int c, int r) {
  UebersichtTabelle = g;
  UebersichtSpalte = c;
  UebersichtZeile = r;
  const TEinstellung& e = m_ctx.einstellung();
  const Ear ear = earOf(c);
  constexpr int kNoLevel = INT_MIN;  // a NaN level places the knob at 0 (then clamped), not here
  int left = kNoLevel;
  if (g == 1 && r == 2) {
    // The tone level has a conversion of its own because it is stored unsquared; the sources use
    // the other one, which also takes their switch.
    left = OverviewKnobFromToneLevel(FieldOf(e, Field::TinnFreqVol, ear));
  } else if (g == 2 && r >= 1 && r <= 12) {
    left =
        OverviewKnobFromLevel(SwitchOf(e, Switch::Geraeusch, ear, r - 1), FieldOf(e, Field::GeraeuschVol, ear, r - 1));
  } else if (g == 3 && r == 1) {
    left = OverviewKnobFromLevel(SwitchOf(e, Switch::Naturklang, ear), FieldOf(e, Field::NaturklangVol, ear));
  } else if (g == 4 && r == 1) {
    left = OverviewKnobFromLevel(SwitchOf(e, Switch::Musik, ear), FieldOf(e, Field::MusikVol, ear));
  }
  if (left != kNoLevel)
    m_knob->setLeft(left);
  else
    m_fokusTimer->start();
}

// Returns the level as stored, without regard to the switch: squared for noises, nature and music,
// unsquared for the tone. Cells that hold no level give 0.
float OverviewPage::UebersichtPegelLesen(int g, int c, int r) const {
  const TEinstellung& e = m_ctx.session.einstellung;
  if (c != 1 && c != 2) return 0.0f;
  const Ear ear = earOf(c);
  if (g == 1 && r == 2) return FieldOf(e, Field::TinnFreqVol, ear);
  if (g == 2 && r >= 1 && r <= 12) return FieldOf(e, Field::GeraeuschVol, ear, r - 1);
  if (g == 3 && r == 1) return FieldOf(e, Field::NaturklangVol, ear);
  if (g == 4 && r == 1) return FieldOf(e, Field::MusikVol, ear);
  return 0.0f;
}

void OverviewPage::UebersichtPegelSetzen(int g, int c, int r, float v) {
  const TEinstellung& e = m_ctx.einstellung();
  Setting& setting = m_ctx.setting();
  if (c == 1 || c == 2) {
    const Ear ear = earOf(c);
    const float square = v * v;
    if (g == 1 && r == 2) {
      setting.setToneValue(ear, Field::TinnFreqVol, v);
    } else if (g == 2 && r >= 1 && r <= 12) {
      setting.setNoiseLevel(r - 1, ear, square);  // the noise pages follow the setting
    } else if (g == 3) {
      if (r == 1) {
        setting.setNatureLevel(ear, square);
        // The switch follows the level, so pulling the knob to 0 turns this ear off and raising it
        // turns it on again.
        setting.setNatureOn(ear, v > 0.0f);
      }
      // The labels belong to another page and are looked up by name, hence the null check. They
      // are filled after the setters because e refers to the session's record and is not a copy.
      if (auto* l = m_ctx.control<QLabel>("LabelNaturklangVolDBL")) l->setText(dB(e.NaturklangVolL));
      if (auto* l = m_ctx.control<QLabel>("LabelNaturklangVolDBR")) l->setText(dB(e.NaturklangVolR));
    } else if (g == 4) {
      if (r == 1) {
        // The call takes no ear, so the left and the right cell of the music grid lead to the same
        // change.
        setting.setMusicLevel(square);
        setting.setMusicOn(v > 0.0f);
      }
      if (auto* l = m_ctx.control<QLabel>("LabelMusikVolDB")) l->setText(dB(e.MusikVolL));
    }
  }
  if (m_ctx.einstellungAnzeigen) m_ctx.einstellungAnzeigen();
}

void OverviewPage::knobMoved() {
  // A move that does not come from a held mouse button (assistive technology setting the
  // value) counts as one press, move and release.
  const bool single = m_ctx.UebersichtEditAktiv == 0;
  if (single) m_ctx.UebersichtEditAktiv = 1;
  // Unlike PegelSchritt, this does not choose the cell again afterwards: the knob already stands
  // where the user put it.
  const float f = OverviewFraction(m_knob->left());
  UebersichtPegelSetzen(UebersichtTabelle, UebersichtSpalte, UebersichtZeile, f);
  QuellenLampenZeigen(m_ctx.window, m_ctx.einstellung());
  PageControlEinstellungenShow();
  if (single) m_ctx.UebersichtEditAktiv = 0;
}

// Reads the stored level, scales it by one decibel and writes it back. With no cell chosen yet the
// stored grid number is 0, so the read gives 0 and the write changes no level.
void OverviewPage::PegelSchritt(bool up) {
  const float a = UebersichtPegelLesen(UebersichtTabelle, UebersichtSpalte, UebersichtZeile);
  float b;
  if (!up) {
    // The factor is 1 / 1.122, so a step down undoes a step up apart from rounding, unless the
    // upper limit cut the step short. A level of 0 stays 0.
    b = static_cast<float>(static_cast<double>(a) * 0.89126559714795);
  } else {
    // Multiplying cannot lift a level off 0, so the first step up from silence sets a small
    // starting value. Further steps multiply, and 1 is the ceiling: 0.95 * 1.122 = 1.066 becomes
    // 1.
    b = a > 0.0f ? static_cast<float>(static_cast<double>(a) * 1.122) : 0.000316227f;
    if (b > 1.0f) b = 1.0f;
  }
  // UebersichtPegelSetzen squares the value for all grids but the tone's, so the root is passed. A
  // noise at 0.25 goes up to 0.2805, is handed over as about 0.5296 and is stored as 0.2805 again.
  if (UebersichtTabelle != 1) b = std::sqrt(b);
  // Raised before the refill below, which would otherwise take the highlight from the cell, and
  // lowered once the knob has been moved.
  m_ctx.UebersichtEditAktiv = 1;
  UebersichtPegelSetzen(UebersichtTabelle, UebersichtSpalte, UebersichtZeile, b);
  QuellenLampenZeigen(m_ctx.window, m_ctx.einstellung());
  PageControlEinstellungenShow();
  if (m_ctx.einstellungAnzeigen) m_ctx.einstellungAnzeigen();
  // Choosing the same cell again brings the knob to the new level.
  UebersichtZelleWaehlen(UebersichtTabelle, UebersichtSpalte, UebersichtZeile);
  m_ctx.UebersichtEditAktiv = 0;
}

// Gives the chosen path, or no value when the user cancels; callers then do nothing. A chooser
// supplied from outside takes the place of both dialogs.
std::optional<std::string> OverviewPage::chooseFile(bool save) {
  if (m_ctx.deps.settingFileChooser) return m_ctx.deps.settingFileChooser(save);
  const QString filter = QStringLiteral("Sonaveil (*.sv)");
  // The archive dialog replaces an existing archive without asking.
  const QString file =
      save ? QFileDialog::getSaveFileName(window(), DialogTitle(m_ctx.window, "SaveDialogEinstellung"),
                                          m_ctx.dialogFolder(), filter, nullptr, QFileDialog::DontConfirmOverwrite)
           : QFileDialog::getOpenFileName(window(), DialogTitle(m_ctx.window, "OpenDialogEinstellung"),
                                          m_ctx.dialogFolder(), filter);
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

void OverviewPage::BitBtnGrundeinstellungSpeichernClick() {
  m_ctx.session.SetupDatSpeichern(m_ctx.meldungen);  // the status line follows the setting
}

void OverviewPage::refreshAfterRead() {
  // The session has taken the pending music path from the new record; the window has brought
  // its controls, the sources and the texts into line with it.
  PageControlEinstellungenShow();
}

void OverviewPage::BitBtnGrundeinstellungLadenClick() {
  m_ctx.session.Wiederherstellen();
  refreshAfterRead();
}

// The question comes first, so a refusal leaves setting, label and playback as they were.
void OverviewPage::KnopfSeite2EinstellungNeuClick() {
  // One stray click must not lose a matched profile (the exit would then save over it).
  if (!m_ctx.meldungen.fragen(text::kFrageNeu.in(m_ctx.sprache()))) return;
  m_ctx.session.Neu();
  if (auto* l = m_ctx.control<QLabel>("LabelMusikdatei")) l->setText("---");
  PageControlEinstellungenShow();
  if (m_ctx.playback) m_ctx.playback->KnopfSeite2MinEndlosClick();
}

void OverviewPage::BitBtnEinstellungSpeichernDialogClick() {
  if (const auto name = chooseFile(true)) ArchivSchreiben(*name, m_ctx.einstellung(), m_ctx.meldungen);
}

// Prints the cells as they stand, without filling them first; currentPrintoutText is the variant
// that refreshes them.
void OverviewPage::BitBtnEinstellungenDruckenClick() {
  if (m_ctx.printout) m_ctx.printout->present(printoutText(), m_ctx.sprache());
}

std::string OverviewPage::printoutText() const {
  // The grids as the page shows them (as the setting is now before it was ever shown), and the
  // notch's block while the notch is on.
  const std::vector<GridTexts> now =
      SettingSummary(m_ctx.einstellung(), m_ctx.sprache(), m_ctx.session.musikdateiAktuell);
  std::vector<GridTexts> printed = m_shown.empty() ? std::vector<GridTexts>(now.begin(), now.begin() + 4) : m_shown;
  printed.insert(printed.end(), now.begin() + 4, now.end());
  return PrintoutText(printed);
}

void OverviewPage::EinstellungUebernehmen(const TEinstellung::Bytes& record) {
  m_ctx.session.EinstellungUebernehmen(record);
  refreshAfterRead();
}

void OverviewPage::BitBtnEinstellungLadenDialogClick() {
  const auto name = chooseFile(false);
  if (!name) return;
  m_ctx.session.ArchivLaden(*name, m_ctx.meldungen);  // a failure has shown its message; the refresh still runs
  refreshAfterRead();
}

}  // namespace sv
