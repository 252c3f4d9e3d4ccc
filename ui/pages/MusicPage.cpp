/*
 * Lets the user pick one of five music pieces or open a file of their own, and set its level and
 * on/off state. Title presses, knob moves and switch clicks are written to the shared setting
 * through m_ctx, and the level label is read back from there. Opening a file takes two session
 * steps, beginMusicOpen and then finishMusicOpen; for a compressed file a background decode runs
 * between them, and decoded() picks up when it ends. Both routes finish in showOpened, which
 * updates the path label and the title colours.
 */
#include "ui/pages/MusicPage.h"

#include "ui/TextTable.h"

#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "engine/ControlTable.h"
#include "engine/Scales.h"
#include "sources/AudioDecoder.h"
#include "ui/StatusLine.h"
#include "ui/kit/Artwork.h"
#include "ui/pages/NoisePage.h"
#include "ui/pages/PagePieces.h"

namespace sv {

namespace {

struct Title {
  // Also the source of the visible text: the constructor cuts off the first ten characters, so
  // "LabelMusikShanti" is shown as "Shanti". A new entry needs the same ten-character prefix.
  const char* name;
  QPoint at;
  // The colour while the title is not the loaded one; showLoaded goes back to it.
  QColor rest;
};
// By MusikNr 1 to 5.
const Title kTitles[5] = {
    {"LabelMusikSilberklang", {96, 125}, Qt::blue},      {"LabelMusikMondklang", {438, 199}, Qt::blue},
    {"LabelMusikBlauesFliessen", {86, 190}, Qt::white},  {"LabelMusikShanti", {438, 125}, Qt::white},
    {"LabelMusikMagischeFloete", {278, 273}, Qt::white},
};
const QColor kFuchsia(255, 0, 255);

// The file label: its text is the whole path; too long a path is shown shortened in the
// middle, with the whole path as its tooltip.
class PathLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Replaces QLabel's own painting, so text() can keep the full path while a shortened one is
  // drawn. With 6 pixels free on either side, the 470 pixel wide label leaves 458 for the text.
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.fillRect(rect(), palette().color(QPalette::Window));
    g.setPen(palette().color(QPalette::WindowText));
    const QRect inner = rect().adjusted(6, 0, -6, 0);
    g.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideMiddle, inner.width()));
  }
};

}  // namespace

MusicPage::MusicPage(PageContext& ctx) : Page(ctx, kPageNames[7], true) {
  MakePageHeading(this, "LabelMusikUeberschrift", QPoint(123, 10), "LabelDreiAmGruenenPfeil", "3.");
  // Made before the titles, because later siblings are stacked above earlier ones and the titles
  // must lie on the bar.
  m_bar = new QLabel(this);
  m_bar->setObjectName("ImageMusikFarbbalken");
  m_bar->setGeometry(45, 109, 758, 223);
  m_bar->setPixmap(art::ColourBar(m_bar->size()));
  for (int k = 0; k < 5; ++k) {
    const Title& t = kTitles[k];
    auto* title = new ButtonLabel(QString::fromLatin1(t.name).mid(10), this);
    title->setObjectName(t.name);
    title->setGeometry(t.at.x(), t.at.y(), 312, 47);
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("look", "tile");
    title->setCursor(Qt::PointingHandCursor);
    SetFontColour(title, t.rest);
    // Titles count from 1 in the setting but from 0 in the arrays: the first title has k = 0 and
    // nr = 1.
    const int nr = k + 1;
    // The title and the bar under it move together; the other titles stay.
    connect(title, &ButtonLabel::pressed, this, [this, title, nr] {
      KnopfDruecken(title, m_bar);
      chooseTitle(nr);
    });
    connect(title, &ButtonLabel::released, this, [this, title] { KnopfLoslassen(title, m_bar); });
    m_titles[static_cast<std::size_t>(k)] = title;
  }

  auto* fromPc = new QLabel(this);
  fromPc->setObjectName("LabelMusikVomPC");
  fromPc->setGeometry(28, 449, 224, 46);
  fromPc->setWordWrap(true);
  fromPc->setStyleSheet("color: rgb(80,80,80); font: 15px 'Tahoma'; background: transparent;");
  auto* open = new QToolButton(this);
  open->setObjectName("SpeedButtonDateiOeffnen");
  open->setGeometry(255, 455, 42, 43);
  open->setIcon(art::GlyphIcon(art::Glyph::Open, art::kDeepBlue));
  open->setIconSize(QSize(26, 26));
  connect(open, &QToolButton::clicked, this, [this] { SpeedButtonDateiOeffnenClick(); });
  m_file = new PathLabel(QStringLiteral("---"), this);
  m_file->setObjectName("LabelMusikdatei");
  m_file->setGeometry(303, 460, 470, 30);
  m_file->setStyleSheet("font: 14px 'Tahoma';");
  // paintEvent takes its two colours from this palette, so they are set here and the style sheet
  // carries just the font.
  QPalette pal = m_file->palette();
  pal.setColor(QPalette::Window, QColor(234, 238, 242));  // the menu-bar colour
  pal.setColor(QPalette::WindowText, kFuchsia.darker(115));
  m_file->setPalette(pal);

  MakeTrackPicture(this, "ImageMusikVolSlider", QRect(66, 520, 775, 32));
  MakeLevelLabel(this, {}, "[dB] (0..1)", QPoint(18, 502), 9);
  m_db = MakeLevelLabel(this, "LabelMusikVolDB", "---", QPoint(74, 500), 11);
  MakeLoudnessBar(m_db, 11);
  // The row supplies the knob's range and name here and turns its position into a level in
  // knobMoved. It is used at once, so the control table must contain this name.
  const SettingControl* c = m_control = FindSettingControl("ImageSliderMusikVol");
  // The track comes first so that the knob, made next with the same range and height, lies above
  // it.
  new KnobTrack(this, c->minimum, c->maximum, 521);
  m_knob = new Knob(this, QString::fromLatin1(c->objectName), c->minimum, c->maximum, 521);
  connect(m_knob, &Knob::moved, this, [this] { knobMoved(); });
  std::tie(m_green, m_grey) = MakeSwitch(this, "Musik", "L", QPoint(19, 522));
  // The green picture stands for "on", so clicking it asks for off, and clicking the grey one asks
  // for on.
  connect(m_green, &SwitchPicture::clicked, this, [this] { switchClicked(false); });
  connect(m_grey, &SwitchPicture::clicked, this, [this] { switchClicked(true); });
}

void MusicPage::textsApplied(int) {
  const QString what = FormatText(this);
  for (QWidget* w : {static_cast<QWidget*>(m_knob), static_cast<QWidget*>(m_green), static_cast<QWidget*>(m_grey)})
    w->setAccessibleName(what);
}

// The left ear's level stands for both ears, as there is one knob and one label.
void MusicPage::onShow() { ShowLevel(m_db, m_ctx.einstellung().MusikVolL); }

// A value outside 1 to 5 matches no title. showOpened uses this: with nr = 0 all five comparisons
// k + 1 == nr fail and every title returns to its rest colour.
void MusicPage::showLoaded(int nr) {
  for (int k = 0; k < 5; ++k) {
    ButtonLabel* title = m_titles[static_cast<std::size_t>(k)];
    const bool loaded = k + 1 == nr;
    SetFontColour(title, loaded ? kFuchsia : kTitles[k].rest);
    title->setChosen(loaded);
    // A dark halo keeps fuchsia readable on the bar's light fields too.
    if (loaded) {
      // The title owns its effect, and setting another one or null deletes the old one. That is
      // why a new halo is made on each call instead of one being kept and shared.
      auto* halo = new QGraphicsDropShadowEffect(title);
      halo->setColor(QColor(20, 10, 40, 230));
      halo->setBlurRadius(8);
      halo->setOffset(0, 0);
      title->setGraphicsEffect(halo);
    } else {
      title->setGraphicsEffect(nullptr);
    }
  }
}

void MusicPage::chooseTitle(int nr) {
  m_ctx.setting().chooseMusic(nr);  // another title is loaded: the window follows the setting
  m_file->setText(QStringLiteral("---"));
  m_file->setToolTip({});
}

// False covers both a finished import and one that had nothing to read; the result itself shows in
// the labels.
bool MusicPage::SpeedButtonDateiOeffnenClick() {
  MusicFileChooser choose = m_ctx.deps.musicFileChooser;
  if (!choose) {
    // The desktop's own open dialog where the platform offers one.
    choose = [this]() -> std::optional<std::string> {
      const QString file =
          QFileDialog::getOpenFileName(window(), QString(), m_ctx.dialogFolder(),
                                       QStringLiteral("Signal (16-Bit) (*.wav *.WAV);;Sonaveil (*.vas *.VAS);;"
                                                      "MP3, FLAC, Ogg, Opus (*.mp3 *.MP3 *.flac *.FLAC *.ogg *.OGG "
                                                      "*.oga *.opus *.OPUS)"));
      // A cancelled dialog returns an empty name, which becomes "no file" here.
      if (file.isEmpty()) return std::nullopt;
      return file.toStdString();
    };
  }
  // A file still being decoded gives way to a new file, but not to a dialog the user cancels.
  Session& s = m_ctx.session;
  // A path already noted in the session counts as the new file, so the running decode stops right
  // away. Without one, the stop waits until the chooser has really returned a file.
  if (!s.musikdateiVorgemerkt.empty()) stopDecoding();
  // Holds references to local variables, so it may be called only while this method is running.
  const MusicFileChooser chooseThenStop = [&]() {
    std::optional<std::string> file = choose();
    if (file) stopDecoding();
    return file;
  };
  if (s.beginMusicOpen(m_ctx.meldungen, chooseThenStop)) return false;  // nothing to read
  if (IsCompressedMusicName(s.musikdateiAktuell)) {
    if (!m_decoding) {
      // Made at the first compressed file and kept for later ones; the page is its parent and
      // deletes it.
      m_decoding = new MusicDecoding(this);
      connect(m_decoding, &MusicDecoding::progressed, this, &MusicPage::showDecoding);
    }
    if (m_ctx.loadProgress) m_ctx.loadProgress->busyLamp(true);
    // Puts the bar up at zero before the decoder has reported any progress.
    showDecoding(0.0);
    m_decoding->start(s.musikdateiAktuell, s.einstellung.Sprache, [this](DecodedMusic d) { decoded(std::move(d)); });
    return true;
  }
  // finishMusicOpen needs a progress object even when the context has none; this one fills in.
  LoadProgress none;
  showOpened(s.finishMusicOpen(m_ctx.meldungen, m_ctx.loadProgress ? *m_ctx.loadProgress : none));
  return false;
}

// Does nothing if no compressed file has been opened yet, since the decoder does not exist until
// then.
void MusicPage::stopDecoding() {
  if (m_decoding) m_decoding->stop();
}

void MusicPage::showDecoding(double part) {
  if (m_ctx.statusLine) m_ctx.statusLine->showWork(text::kStatusMusikWirdGelesen, part, [this] { stopDecoding(); });
}

// The bar, its message and the busy lamp are cleared before the result is looked at, so they go
// away for a failed decode as well as a good one. The result is moved into the session and must
// not be read afterwards.
void MusicPage::decoded(DecodedMusic result) {
  if (m_ctx.statusLine) {
    m_ctx.statusLine->endWork();
    m_ctx.statusLine->withdraw(text::kStatusMusikWirdGelesen);
  }
  if (m_ctx.loadProgress) m_ctx.loadProgress->busyLamp(false);
  Session& s = m_ctx.session;
  const MusikImport r = s.finishMusicOpen(std::move(result), m_ctx.meldungen);
  showOpened(r);
  if (r == MusikImport::Loaded) m_ctx.announce(text::kStatusMusikGeladen);
}

// An import that was not accepted leaves the path and the title colours as they were.
void MusicPage::showOpened(MusikImport r) {
  if (!Accepted(r)) return;
  const QString path = QString::fromStdString(m_ctx.session.musikdateiAktuell);
  m_file->setText(path);
  m_file->setToolTip(path);
  showLoaded(0);
}

void MusicPage::knobMoved() {
  const TEinstellung& e = m_ctx.einstellung();
  // Copied before the level is set, because setting a level can also change the switch; the
  // comparison below needs the old value.
  const int32_t before = e.MusikEinR;
  // One knob for both ears; the right ear's switch decides.
  m_ctx.setting().setMusicLevel(ValueAt(*m_control, m_knob->left()));
  if (e.MusikEinR != before) QuellenLampenZeigen(m_ctx.window, e);
  onShow();
}

void MusicPage::switchClicked(bool on) {
  (on ? m_green : m_grey)->bringToFront();
  m_ctx.setting().setMusicOn(on);
}

}  // namespace sv
