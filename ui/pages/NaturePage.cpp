#include "ui/pages/NaturePage.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "ui/TextTable.h"

#include "engine/ControlTable.h"
#include "engine/Scales.h"
#include "ui/kit/Artwork.h"
#include "ui/pages/LinkBox.h"
#include "ui/pages/NoisePage.h"
#include "ui/pages/PagePieces.h"

namespace sv {

namespace {

// The tiles by recording number; the numbers do not follow the screen order.
struct Tile {
  const char* stem;  // Label<stem> over Image<stem>
  QPoint at;
};
// The position in this table is the recording number handed to the setting, so reordering the
// entries would make tiles choose other recordings. Entry 2, for example, is Ozeanbrandung, drawn
// at the left of the middle row.
constexpr Tile kTiles[15] = {
    {"DelphineUnterWasser", {188, 245}},
    {"DerWaldGehtSchlafen", {677, 365}},
    {"Ozeanbrandung", {25, 245}},
    {"RegenImSommerwald", {674, 123}},
    {"SanfteWellenAmAbend", {516, 245}},
    {"Sommerstimmung", {188, 123}},
    {"VictoriaParkHongkong", {349, 123}},
    {"AnDerFelsenkueste", {514, 123}},
    {"DerWaldErwacht", {26, 123}},
    {"Wasserfall", {188, 365}},
    {"AmSee", {516, 365}},
    {"Waldbach", {352, 365}},
    {"Buckelwal", {25, 365}},
    {"WindImWald", {352, 245}},
    {"AbendInDenBaeumen", {678, 245}},
};
// Leaves a narrow gap between columns: a tile at x = 25 ends at 181, and its neighbour starts at
// 188.
constexpr QSize kTileSize(156, 102);

const QColor kFuchsia(255, 0, 255);

// Index into the per-ear arrays. showLevels and textsApplied rely on the same order, 0 for left
// and 1 for right.
std::size_t side(Ear ear) { return ear == Ear::Left ? 0 : 1; }
// The ear's letter at the end of widget names, as in LabelNaturklangVolDBL.
const char* lr(Ear ear) { return ear == Ear::Left ? "L" : "R"; }

}  // namespace

NaturePage::NaturePage(PageContext& ctx) : Page(ctx, kPageNames[6], true) {
  MakePageHeading(this, "LabelNaturklangUeberschrift", QPoint(123, 10), "LabelZweiAmGruenenPfeil", "2.");
  MakeLinkBox(ctx, this, "CheckBoxLplusRSeite7", QRect(414, 92, 60, 17));
  // "Immer neu", for all the setting's noises and its nature sound; it follows the setting.
  m_everNew = new QCheckBox(this);
  m_everNew->setObjectName("CheckBoxImmerNeu");
  m_everNew->setGeometry(560, 90, 280, 21);
  connect(m_everNew, &QCheckBox::toggled, this, [this](bool on) { m_ctx.setting().setEverNew(on); });
  m_ctx.setting().listen([this](SettingParts parts) {
    if (!(parts & kEverNewSet)) return;
    const QSignalBlocker quiet(m_everNew);
    m_everNew->setChecked(m_ctx.einstellung().immerNeu());
  });
  m_everNew->setChecked(m_ctx.einstellung().immerNeu());
  for (int nr = 0; nr < 15; ++nr) {
    const Tile& t = kTiles[nr];
    LabelButton b = MakeLabelButton(this, QStringLiteral("Label") + t.stem, QStringLiteral("Image") + t.stem,
                                    QRect(t.at, kTileSize), QString::fromLatin1(t.stem), nullptr, "tile");
    b.picture->setPixmap(art::SceneTile(kTileSize, nr));
    b.label->setMargin(6);  // the caption wraps inside the tile's rounded edge, not across it
    SetFontColour(b.label, Qt::white);
    connect(b.label, &ButtonLabel::pressed, this, [this, nr] { chooseRecording(nr); });
    m_tiles[static_cast<std::size_t>(nr)] = b;
  }

  // The level row: one track, a knob, a switch and a decibel label per ear.
  MakeTrackPicture(this, "ImageSliderNaturklang", QRect(66, 493, 775, 57));
  auto* links = MakeLevelLabel(this, "LabelNaturklangLinks", "Links", QPoint(388, 493), 16);
  auto* rechts = MakeLevelLabel(this, "LabelNaturklangRechts", "Rechts", QPoint(388, 523), 16);
  links->resize(73, 25);
  rechts->resize(73, 25);
  // Small plates over the grooves; the knobs pass over them.
  const char* plate = "background: white; border: 1px solid #a9bfc8; border-radius: 6px; font: 16px 'Tahoma'; ";
  links->setStyleSheet(QString::fromLatin1(plate) + "color: rgb(52,101,164);");
  rechts->setStyleSheet(QString::fromLatin1(plate) + "color: rgb(128,60,140);");
  links->setAlignment(Qt::AlignCenter);
  rechts->setAlignment(Qt::AlignCenter);
  MakeLevelLabel(this, {}, "[dB] (0..1)", QPoint(18, 477), 9);
  for (Ear ear : {Ear::Left, Ear::Right}) {
    const std::size_t s = side(ear);
    const bool left = ear == Ear::Left;
    const SettingControl* c =
        FindSettingControl(left ? "ImageSliderNaturklangVolLinks" : "ImageSliderNaturklangVolRechts");
    new KnobTrack(this, c->minimum, c->maximum, left ? 486 : 519);
    m_control[s] = c;
    m_knob[s] = new Knob(this, QString::fromLatin1(c->objectName), c->minimum, c->maximum, left ? 486 : 519);
    connect(m_knob[s], &Knob::moved, this, [this, ear] { knobMoved(ear); });
    m_db[s] =
        MakeLevelLabel(this, QStringLiteral("LabelNaturklangVolDB") + lr(ear), "---", QPoint(74, left ? 474 : 551), 11);
    MakeLoudnessBar(m_db[s], 11);
    std::tie(m_green[s], m_grey[s]) = MakeSwitch(this, "Naturklang", lr(ear), QPoint(19, left ? 494 : 525));
    connect(m_green[s], &SwitchPicture::clicked, this, [this, ear] { switchClicked(ear, false); });
    connect(m_grey[s], &SwitchPicture::clicked, this, [this, ear] { switchClicked(ear, true); });
  }
  links->raise();
  rechts->raise();
  for (Knob* k : m_knob) k->raise();
}

void NaturePage::textsApplied(int) {
  for (std::size_t s = 0; s < 2; ++s) {
    for (QWidget* w :
         {static_cast<QWidget*>(m_knob[s]), static_cast<QWidget*>(m_green[s]), static_cast<QWidget*>(m_grey[s])})
      w->setAccessibleName(FormatText(this, static_cast<int>(s)));
  }
}

void NaturePage::onShow() { showLevels(); }

void NaturePage::showLevels() {
  const TEinstellung& e = m_ctx.einstellung();
  ShowLevel(m_db[0], e.NaturklangVolL);
  ShowLevel(m_db[1], e.NaturklangVolR);
}

// Numbers start at 0 here, unlike the music titles; a number outside 0 to 14 leaves all tiles
// white.
void NaturePage::showLoaded(int nr) {
  for (int k = 0; k < 15; ++k) {
    ButtonLabel* tile = m_tiles[static_cast<std::size_t>(k)].label;
    SetFontColour(tile, k == nr ? kFuchsia : Qt::white);
    tile->setChosen(k == nr);
  }
}

void NaturePage::chooseRecording(int nr) {
  // Another recording is loaded (the window follows the setting); the same one again neither
  // reloads nor restarts it.
  m_ctx.setting().chooseNature(nr);
}

// Moving a knob can also flip a switch, so both ears' switches are noted before the level is set
// and compared afterwards. The second ear counts too, because a linked change can reach it.
void NaturePage::knobMoved(Ear ear) {
  const TEinstellung& e = m_ctx.einstellung();
  const std::size_t s = side(ear);
  const Ear other = OtherEar(ear);
  const float level = ValueAt(*m_control[s], m_knob[s]->left());
  const int32_t before = SwitchOf(e, Switch::Naturklang, ear), otherBefore = SwitchOf(e, Switch::Naturklang, other);
  m_ctx.setting().setNatureLevel(ear, level);
  // Both knobs run in the same direction, so the position is copied as it is; the noise pages have
  // to mirror theirs.
  if (m_ctx.setting().earLink()) m_knob[side(other)]->setLeft(m_knob[s]->left());
  if (SwitchOf(e, Switch::Naturklang, ear) != before || SwitchOf(e, Switch::Naturklang, other) != otherBefore)
    QuellenLampenZeigen(m_ctx.window, e);
  // Refreshes both labels, as a linked move changes the other ear's level as well.
  showLevels();
}

// Brings the picture of the new state to the front, for both ears when linked, and then passes the
// change to the setting.
void NaturePage::switchClicked(Ear ear, bool on) {
  auto flip = [&](Ear which) {
    const std::size_t s = side(which);
    (on ? m_green[s] : m_grey[s])->bringToFront();
  };
  flip(ear);
  if (m_ctx.setting().earLink()) flip(OtherEar(ear));
  m_ctx.setting().setNatureOn(ear, on);
}

}  // namespace sv
