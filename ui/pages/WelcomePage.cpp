#include "ui/pages/WelcomePage.h"
#include "ui/TextTable.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <tuple>

#include "core/ProgramFolder.h"
#include "core/UserConfig.h"
#include "ui/course/CourseCorner.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/documents/Help.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/PageControl.h"
#include "ui/kit/Style.h"

namespace sv {

namespace {

// The five label buttons: place, caption size and what pressing and releasing do.
struct WelcomeButton {
  const char* label;
  const char* picture;
  int x, y, w, h;
  const char* caption;  // the layout's caption; the text table may replace it
  int pixels;
};
constexpr WelcomeButton kButtons[] = {
    {"LabelStartKnopf", "ImageStartKnopf", 276, 339, 231, 61, "Start", 27},
    {"LabelBedienungKnopf", "ImageBedienungKnopf", 508, 339, 231, 61, "Bedienung", 27},
    {"LabelEinfuhrungKnopf", "ImageEinfuehrungKnopf", 277, 397, 228, 31, "Einführung", 13},
    {"LabelGelesenKnopf", "ImageGelesenKnopf", 508, 397, 228, 31, "Ich habe die Einführung gelesen.", 13},
    {"LabelAktuellesTiProfilKnopf", "ImageAktuellesTiProfilKnopf", 276, 427, 463, 64, "Aktuelles Tinnitusprofil", 27},
};

}  // namespace

void OfferWindowSizes(QComboBox& box, const QWidget& window, const std::string& configFile) {
  // The sizes the screen has room for (100 % always, and the one chosen stays listed).
  const int stored = ReadWindowSize(configFile);
  for (const int percent : kWindowSizes) {
    if (percent != 100 && percent != stored && !style::FitsAtSize(window, style::kWindowContent, percent)) continue;
    box.addItem(QStringLiteral("%1 %").arg(percent), percent);
    if (percent == stored) box.setCurrentIndex(box.count() - 1);
  }
}

WelcomePage::WelcomePage(PageContext& ctx) : Page(ctx, kPageNames[0], false) {
  for (const WelcomeButton& b : kButtons) {
    const std::string name = b.label;
    std::function<void()> onRelease;
    if (name == "LabelStartKnopf") {
      onRelease = [this] {
        if (m_ctx.einstellung().EinfuehrungGelesen != 0)
          m_ctx.showPage(1);
        else
          m_ctx.meldungen.zeigen(text::kMeldungEinfuehrung.in(m_ctx.sprache()));
      };
    } else if (name == "LabelBedienungKnopf") {
      onRelease = [this] { openDocument("Manual"); };
    } else if (name == "LabelEinfuhrungKnopf") {
      onRelease = [this] {
        openDocument("Intro");
        m_ctx.setting().setIntroductionRead();  // opened or not, the gate opens
      };
    } else if (name == "LabelAktuellesTiProfilKnopf") {
      // Acts on release by reading the start-up setting again, with the tone derived from
      // it as restoring does (the generator would otherwise keep the old pitch and speeds);
      // the press shows page 9.
      onRelease = [this] { m_ctx.session.Wiederherstellen(); };
    }
    LabelButton made =
        MakeLabelButton(this, b.label, b.picture, QRect(b.x, b.y, b.w, b.h), QString::fromUtf8(b.caption), onRelease);
    made.label->setProperty("look", "welcome");
    made.label->setStyleSheet(QStringLiteral("font: %1px 'Tahoma';").arg(b.pixels));
    QPalette green = made.label->palette();
    green.setColor(QPalette::WindowText, QColor(22, 132, 35));
    made.label->setPalette(green);
    made.picture->setPixmap(art::ButtonPicture(QSize(b.w, b.h), art::kSand));
    if (name == "LabelAktuellesTiProfilKnopf")
      connect(made.label, &ButtonLabel::pressed, this, [this] { m_ctx.showPage(9); });
    m_buttons.push_back(made);
  }
  // The logo and the landscape.
  for (const auto& [name, rect, art] : {std::tuple{"ImageLogo", QRect(89, 155, 189, 272), &art::Logo},
                                        std::tuple{"ImageLandschaft", QRect(278, 156, 461, 176), &art::Landscape}}) {
    auto* picture = new QLabel(this);
    picture->setObjectName(name);
    picture->setGeometry(rect);
    picture->setPixmap(art(rect.size()));
    picture->lower();
  }
  // The diary: a check-in, and the progress it shows.
  for (const bool progress : {false, true}) {
    auto* button = new QPushButton(this);
    button->setObjectName(progress ? "KnopfVerlauf" : "KnopfTagebuch");
    button->setGeometry(progress ? 510 : 278, 500, 229, 34);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, progress] {
      if (!m_ctx.diary) return;
      if (progress)
        m_ctx.diary->progress();
      else
        m_ctx.diary->checkIn();
    });
  }
  // The course: its lessons and exercises.
  auto* course = new QPushButton(this);
  course->setObjectName("KnopfKurs");
  course->setGeometry(278, 538, 229, 34);
  course->setCursor(Qt::PointingHandCursor);
  connect(course, &QPushButton::clicked, this, [this] {
    if (m_ctx.course) m_ctx.course->open();
  });
  // The first start's assistant, again.
  auto* setup = new QPushButton(this);
  setup->setObjectName("KnopfEinrichten");
  setup->setGeometry(510, 538, 229, 34);
  setup->setCursor(Qt::PointingHandCursor);
  connect(setup, &QPushButton::clicked, this, [this] {
    if (m_ctx.openSetup) m_ctx.openSetup();
  });
  // The language button: a picture of the language it switches to.
  m_language = new QToolButton(this);
  m_language->setObjectName("KnopfSeite1Sprache");
  m_language->setGeometry(803, 3, 57, 49);
  m_language->setIconSize(QSize(44, 36));
  m_language->setCursor(Qt::PointingHandCursor);
  connect(m_language, &QToolButton::clicked, this, &WelcomePage::KnopfSeite1SpracheClick);
  // The window's size, for those who need everything larger.
  auto* sizeLabel = new QLabel(this);
  sizeLabel->setObjectName("LabelGroesse");
  sizeLabel->setGeometry(640, 14, 70, 24);
  sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sizeLabel->setStyleSheet("color: rgb(22,132,35); font: 13px 'Tahoma';");
  m_size = new QComboBox(this);
  m_size->setObjectName("ComboBoxGroesse");
  m_size->setGeometry(716, 14, 80, 24);
  sizeLabel->setBuddy(m_size);
  OfferWindowSizes(*m_size, *this, m_ctx.configFile());
  connect(m_size, &QComboBox::activated, this, [this](int index) { sizeChosen(m_size->itemData(index).toInt()); });
  auto* contact = new ButtonLabel(QStringLiteral("eMail: ") + QString::fromLatin1(KontaktAdresse), this);
  contact->setObjectName("LabelQUORVELDE");
  contact->move(89, 18);
  contact->setStyleSheet("color: rgb(22,132,35); font: underline 13px 'Tahoma';");
  contact->adjustSize();
  contact->setCursor(Qt::PointingHandCursor);
  connect(contact, &ButtonLabel::released, this, &WelcomePage::LabelQUORVELDEClick);
  // Made now so the window's texts reach it; shown only when no PDF viewer can be started.
  m_viewer = new DocumentViewer(this);
}

bool WelcomePage::open(const std::string& url) {
  if (m_ctx.deps.opener) return m_ctx.deps.opener(url);
  const QUrl u(QString::fromStdString(url));
  // Without a PDF viewer the desktop's opener would start and fail unseen.
  if (u.isLocalFile() && u.path().endsWith(QLatin1String(".pdf")) && !PdfViewerInstalled()) return false;
  // A page of a PDF: the desktop's opener knows no pages, so the viewer is asked itself.
  if (u.isLocalFile() && u.fragment().startsWith(QLatin1String("page=")))
    return OpenPdfAtPage(u.toLocalFile(), u.fragment().mid(5).toInt());
  return QDesktopServices::openUrl(u);
}

void WelcomePage::openManualAt(int pageIndex) {
  const std::string chapters = m_ctx.session.dataFile(DocumentFile("Manual", m_ctx.sprache(), ".chapters"));
  openDocument("Manual", ChapterPage(QString::fromStdString(chapters), pageIndex), pageIndex);
}

void WelcomePage::openDocument(const char* stem, int pdfPage, int chapter) {
  const std::string file = DocumentFile(stem, m_ctx.sprache());
  const std::string path = m_ctx.session.dataFile(file);
  // The desktop starts its viewer without waiting, so a missing file is found out here.
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  if (pdfPage > 1) url.setFragment(QStringLiteral("page=%1").arg(pdfPage));
  const bool exists = QFileInfo::exists(QString::fromStdString(path));
  if (exists && open(url.toString().toStdString())) return;
  // No viewer could be started: the program shows the document itself.
  if (exists && showInside(QString::fromStdString(path), pdfPage, chapter)) return;
  m_ctx.meldungen.zeigen(mitPfad(text::kMeldungBrowser.in(LanguageOfOwnTest(m_ctx.sprache())), file));
}

bool WelcomePage::showInside(const QString& pdf, int page, int chapter) {
  QStringList pageNames;
  if (auto* pages = m_ctx.window ? m_ctx.window->findChild<PageControl*>(QStringLiteral("PageControl1")) : nullptr)
    for (int i = 0; i < pages->count(); ++i) pageNames << pages->tab(i)->text();
  QString chapters = pdf;
  chapters.replace(QLatin1String(".pdf"), QLatin1String(".chapters"));
  return m_viewer->present(pdf, page, QFileInfo::exists(chapters) ? chapters : QString(), pageNames, chapter);
}

void WelcomePage::sizeChosen(int percent) {
  if (percent == ReadWindowSize(m_ctx.configFile())) return;
  if (!WriteWindowSize(m_ctx.configFile(), percent)) {
    m_ctx.meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_ctx.sprache()), m_ctx.configFile()));
    return;
  }
  m_ctx.announce(text::kStatusGroesse);
}

void WelcomePage::KnopfSeite1SpracheClick() {
  // The window follows the setting's language.
  const Language now = LanguageOf(m_ctx.sprache());
  m_ctx.setting().setLanguage(now == Language::German ? Language::English : Language::German);
}

void WelcomePage::textsApplied(int) {
  // The button names and shows the other language.
  m_language->setIcon(QIcon(art::LanguagePicture(QSize(44, 36), FormatText(m_language).toLatin1().constData())));
  m_language->setToolTip(m_language->accessibleName());
}

void WelcomePage::LabelQUORVELDEClick() {
  if (open(std::string("mailto:") + KontaktAdresse)) return;
  m_ctx.meldungen.zeigen(text::kMeldungEmailClient.in(LanguageOfOwnTest(m_ctx.sprache())));
}

}  // namespace sv
