// sonaveil-manual: renders one of the program's documents from Markdown into an A4 PDF.
//   sonaveil-manual IN.md OUT.pdf TITLE [--language de|en] [--pictures DIR]
//   sonaveil-manual --course FOLDER OUT.pdf TITLE --language de|en
// The second form makes the course's booklet from its texts in FOLDER (docs/course): the honest
// words, a chapter a week and the exercises to do without the program.
// A line "@picture NAME [CONTROL...]" becomes a picture of the real window in the document's
// language, taken at twice the pixels: NAME is page0..page9, printout, match-loudness or
// match-question; each CONTROL (an objectName) gets a numbered circle, 1, 2, ... in the
// order given, which the text explains (SONAVEIL_MANUAL_LIST=1 lists the controls each
// picture shows). Beside the PDF, OUT.chapters tells on which PDF page
// the chapter of each window page starts ("page3 7"), for the window's F1 help.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "docs/Showcase.h"
#include "ui/MainWindow.h"
#include "ui/documents/PdfLayout.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/kit/Style.h"
#include "ui/match/MatchDialog.h"
#include "ui/pages/OverviewPage.h"
#include "userdata/Course.h"

namespace {

// Nothing is shown while the pictures are taken: the window runs without a sound library,
// so its loaders' messages are expected (SONAVEIL_MANUAL_LIST=1 prints them).
struct Quiet : sv::Meldungen {
  void zeigen(std::string_view text) override {
    if (qEnvironmentVariableIsSet("SONAVEIL_MANUAL_LIST"))
      std::fprintf(stderr, "sonaveil-manual: %.*s\n", int(text.size()), text.data());
  }
  bool fragen(std::string_view) override { return false; }
};

// A sound output that takes everything and plays nothing: page changes start playback, and
// making the manual must stay silent. The open is never confirmed, so no block is asked for.
struct SilentDevice : sv::AudioDevice {
  bool open(sv::AudioDeviceListener&) override { return true; }
  void write(const sv::OutBlock&) override {}
  void pause() override {}
  void restart() override {}
  void discardQueued() override {}
};

// What a mark must not cover: texts and the other controls (a control's own place is free).
std::vector<QRectF> Obstacles(QWidget& top, const QWidget* except) {
  std::vector<QRectF> rects;
  for (QWidget* w : top.findChildren<QWidget*>()) {
    if (!w->isVisible() || w == except || w->isAncestorOf(except) || except->isAncestorOf(w)) continue;
    const auto* label = qobject_cast<QLabel*>(w);
    const bool text = (label && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) ||
                      qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QGroupBox*>(w);
    const bool control = w->focusPolicy() != Qt::NoFocus || w->inherits("sv::SwitchPicture");
    if (!text && !control) continue;
    QRectF r(w->mapTo(&top, QPoint(0, 0)), w->size());
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
      if (control) continue;  // a group as a whole is no obstacle, only its title
      r = QRectF(r.left() + 8, r.top(), box->fontMetrics().horizontalAdvance(box->title()) + 12, 18);
    }
    if (label) {
      // The text itself, not the label's whole width.
      const QRect used =
          label->fontMetrics().boundingRect(QRect(0, 0, label->width(), label->height()),
                                            static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
      r = QRectF(r.topLeft() + used.topLeft(), used.size());
    }
    rects.push_back(r);
  }
  return rects;
}

// Numbered circles on the picture beside each named control: left of it at the middle of its
// first line where that covers no text, else above, right of or below it.
void PaintMarks(QImage& image, QWidget& top, const QStringList& controls) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(13);
  p.setFont(font);
  const QSizeF size = image.deviceIndependentSize();
  std::vector<QPointF> placed;
  for (int i = 0; i < controls.size(); ++i) {
    QWidget* w = top.findChild<QWidget*>(controls[i]);
    if (!w || !w->isVisible()) {
      std::fprintf(stderr, "sonaveil-manual: no visible control %s for a mark\n", qPrintable(controls[i]));
      continue;
    }
    // Left of the control, at the middle of its first line; inside its corner where the
    // picture ends on the left.
    const QPoint at = w->mapTo(&top, QPoint(0, 0));
    const double r = 11;
    const double mid = at.y() + std::min(w->height(), 28) / 2.0;
    const std::vector<QRectF> texts = Obstacles(top, w);
    const QPointF candidates[] = {{at.x() - r - 2, mid},
                                  {at.x() + r, at.y() - r - 1},
                                  {at.x() + w->width() / 2.0, at.y() - r - 1},
                                  {at.x() + w->width() + r + 2, mid},
                                  {at.x() + r, at.y() + w->height() + r + 1},
                                  {at.x() + w->width() / 2.0, at.y() + w->height() + r + 1},
                                  {at.x() + r + 1, mid}};
    auto inside = [&](QPointF c) {
      return QPointF(std::clamp(c.x(), r + 1, size.width() - r - 1), std::clamp(c.y(), r + 1, size.height() - r - 1));
    };
    auto free = [&](QPointF c) {
      const QRectF circle(c.x() - r - 1, c.y() - r - 1, 2 * r + 2, 2 * r + 2);
      for (const QRectF& t : texts)
        if (t.intersects(circle)) return false;
      for (const QPointF& m : placed)
        if (std::hypot(m.x() - c.x(), m.y() - c.y()) < 2 * r + 2) return false;
      return true;
    };
    QPointF c = inside(candidates[0]);
    for (const QPointF& candidate : candidates)
      if (free(inside(candidate))) {
        c = inside(candidate);
        break;
      }
    placed.push_back(c);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(176, 24, 48));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::white);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(i + 1));
  }
}

// The real window with the showcase setting, in the document's language.
class Pictures {
 public:
  Pictures(int sprache, QString dir) : m_dir(std::move(dir)) {
    QDir().mkpath(m_dir);
    m_deps.programFolder = m_temp.path().toStdString();
    m_deps.meldungen = &m_quiet;
    m_deps.device = &m_silent;
    m_deps.exportFileChooser = [] { return std::optional<std::string>(); };
    m_form = std::make_unique<sv::TForm1>(m_deps);
    m_form->move(0, 0);
    m_form->show();
    sv::TEinstellung& e = m_form->session().einstellung;
    sv::ApplyShowcaseSetting(e);
    e.Sprache = sprache;
    m_form->SpracheAnwenden();
    m_form->EinstellungAnzeigen();
    settle();
  }
  ~Pictures() {
    if (m_form->matchDialog()) m_form->matchDialog()->reject();
    if (m_form->printoutWindow()) m_form->printoutWindow()->close();
  }

  // Takes the picture NAME with its marks; the file's path, or empty when NAME is unknown.
  QString take(const QString& name, const QStringList& marks) {
    QWidget* top = m_form.get();
    if (name.startsWith(QLatin1String("page"))) {
      bool ok = false;
      const int page = name.mid(4).toInt(&ok);
      if (!ok || page < 0 || page >= m_form->PageControl1()->count()) return {};
      m_form->PageControl1()->setCurrentIndex(page);
    } else if (name == QLatin1String("printout")) {
      m_form->overviewPage()->BitBtnEinstellungenDruckenClick();
      top = m_form->printoutWindow();
    } else if (name.startsWith(QLatin1String("match-"))) {
      m_form->PageControl1()->setCurrentIndex(2);
      sv::MatchDialog* d = m_form->matchDialog();
      d->present(sv::Ear::Left);
      if (name == QLatin1String("match-question")) {
        for (int i = 0; i < 30; ++i) d->match()->loudness().louder();
        d->findChild<QPushButton*>(QStringLiteral("ButtonMatchWeiter"))->click();
      }
      top = d;
    } else {
      return {};
    }
    settle();
    if (qEnvironmentVariableIsSet("SONAVEIL_MANUAL_LIST")) {
      // For writing the manual: the controls a mark can point at.
      for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const QPoint at = w->mapTo(top, QPoint(0, 0));
        std::printf("%s %s %d %d %d %d\n", qPrintable(name), qPrintable(w->objectName()), at.x(), at.y(), w->width(),
                    w->height());
      }
    }
    QImage image = top->grab().toImage();
    PaintMarks(image, *top, marks);
    const QString file = m_dir + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(file);
    if (top == m_form->printoutWindow()) m_form->printoutWindow()->close();
    if (top == m_form->matchDialog()) m_form->matchDialog()->reject();
    settle();
    return file;
  }

 private:
  void settle() {
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
  }
  QString m_dir;
  QTemporaryDir m_temp;  // an empty program folder: the window starts without a sound library
  Quiet m_quiet;
  SilentDevice m_silent;
  sv::TForm1Deps m_deps;
  std::unique_ptr<sv::TForm1> m_form;
};

struct Picture {
  QString name, file;
};

struct Options {
  QString in, out, title, pictureDir;
  int sprache = 1;
  bool course = false;  // `in` is the course's folder
};

std::optional<Options> ReadOptions(int argc, char** argv) {
  Options o;
  if (argc > 1 && QString::fromLatin1(argv[1]) == QLatin1String("--course")) {
    o.course = true;
    ++argv, --argc;
  }
  if (argc < 4) return std::nullopt;
  o.in = QString::fromLocal8Bit(argv[1]);
  o.out = QString::fromLocal8Bit(argv[2]);
  o.title = QString::fromUtf8(argv[3]);
  o.pictureDir = o.out + QStringLiteral(".pictures");
  for (int a = 4; a + 1 < argc; a += 2) {
    const QString option = QString::fromLatin1(argv[a]);
    if (option == QLatin1String("--language"))
      o.sprache = QString::fromLatin1(argv[a + 1]) == QLatin1String("en") ? 2 : 1;
    if (option == QLatin1String("--pictures")) o.pictureDir = QString::fromLocal8Bit(argv[a + 1]);
  }
  return o;
}

// Each "@picture NAME MARKS..." line becomes a Markdown image of the picture taken of the real
// window. False when a picture's name is unknown.
bool TakePictures(QStringList& lines, const Options& o, std::vector<Picture>& taken) {
  std::unique_ptr<Pictures> pictures;
  for (QString& line : lines) {
    if (!line.startsWith(QLatin1String("@picture "))) continue;
    QStringList words = line.mid(9).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    if (!pictures) pictures = std::make_unique<Pictures>(o.sprache, o.pictureDir);
    const QString name = words.takeFirst();
    const QString file = pictures->take(name, words);
    if (file.isEmpty()) {
      std::fprintf(stderr, "sonaveil-manual: unknown picture %s\n", qPrintable(name));
      return false;
    }
    taken.push_back({name, file});
    line = QStringLiteral("![%1](%2)").arg(name, QUrl::fromLocalFile(file).toString());
  }
  return true;
}

// Every chapter starts on a new page: no heading is left alone at the foot of a page, and F1
// opens the viewer at the chapter's first page.
void ChaptersOnNewPages(QTextDocument& doc) {
  QTextCursor c(&doc);
  bool first = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 2) continue;
    if (first) {
      first = false;
      continue;
    }
    sv::BreakBefore(c, b);
  }
}

// Pictures twice as sharp as the screen, as wide as the text (the dialogs smaller).
void SizePictures(QTextDocument& doc, const QPdfWriter& pdf) {
  QTextCursor cursor(&doc);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().isImageFormat()) continue;
      QTextImageFormat image = f.charFormat().toImageFormat();
      QImage picture(QUrl(image.name()).toLocalFile());
      picture.setDevicePixelRatio(2);
      doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
      const QSizeF logical = picture.deviceIndependentSize();
      // In the 96-dpi units the layout scales images by to the PDF's resolution.
      const double width = std::min<double>(pdf.width() * 96.0 / pdf.resolution(), logical.width() * 0.75);
      image.setWidth(width);
      image.setHeight(width * logical.height() / logical.width());
      cursor.setPosition(f.position());
      cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
  }
}

// For each window page's picture, the page of the heading before it: that page's chapter.
std::map<QString, int> ChapterPages(const QTextDocument& doc, const std::vector<Picture>& taken, double pageHeight) {
  std::map<QString, QString> nameOfPicture;  // file URL -> picture name
  for (const auto& p : taken) nameOfPicture[QUrl::fromLocalFile(p.file).toString()] = p.name;
  std::map<QString, int> chapters;
  int headingPage = 1;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (const int level = b.blockFormat().headingLevel(); level == 2 || level == 3)
      headingPage = 1 + static_cast<int>(doc.documentLayout()->blockBoundingRect(b).top() / pageHeight);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().isImageFormat()) continue;
      const auto named = nameOfPicture.find(f.charFormat().toImageFormat().name());
      if (named != nameOfPicture.end() && named->second.startsWith(QLatin1String("page")))
        chapters.emplace(named->second, headingPage);
    }
  }
  return chapters;
}

// The same bytes on every build: the writer's creation date becomes SOURCE_DATE_EPOCH (or a
// fixed date), a string of the same length so that no offset moves.
void FixCreationDate(const QString& file) {
  QFile out(file);
  if (!out.open(QIODevice::ReadWrite)) return;
  QByteArray bytes = out.readAll();
  const qint64 epoch = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")
                           ? qgetenv("SOURCE_DATE_EPOCH").toLongLong()
                           : QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  const QByteArray fixed =
      QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
  const qsizetype at = bytes.indexOf("/CreationDate (D:");
  if (at < 0 || fixed.size() != 14) return;
  bytes.replace(at + 17, 14, fixed);
  out.seek(0);
  out.write(bytes);
}

void WriteChapters(const QString& pdfFile, const std::map<QString, int>& chapters) {
  if (chapters.empty()) return;
  QFile index(QString(pdfFile).replace(QLatin1String(".pdf"), QLatin1String(".chapters")));
  if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&index);
  for (const auto& [name, page] : chapters) out << name << ' ' << page << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ReadOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: sonaveil-manual IN.md OUT.pdf TITLE [--language de|en] [--pictures DIR]\n"
                 "       sonaveil-manual --course FOLDER OUT.pdf TITLE --language de|en\n");
    return 2;
  }
  // The pictures at twice the pixels, for a sharp print.
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  sv::style::KeepLightLook();  // the program's own look, as its window has it
  QStringList lines;
  if (options->course) {
    const sv::Language language = sv::LanguageOf(options->sprache);
    const sv::course::Texts texts = sv::course::LoadTexts(options->in.toStdString(), language);
    for (const std::string& p : texts.problems) std::fprintf(stderr, "sonaveil-manual: %s\n", p.c_str());
    if (!texts.problems.empty()) return 1;
    lines = QString::fromStdString(sv::course::BookletMarkdown(texts, language)).split(QLatin1Char('\n'));
  } else {
    QFile in(options->in);
    if (!in.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "sonaveil-manual: cannot read %s\n", argv[1]);
      return 1;
    }
    lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
  }
  std::vector<Picture> taken;
  if (!TakePictures(lines, *options, taken)) return 1;
  std::map<QString, int> chapters;

  {
    sv::A4Document document(options->out, options->title);
    QTextDocument& doc = document.doc();
    document.setMarkdown(lines.join(QLatin1Char('\n')));
    ChaptersOnNewPages(doc);
    SizePictures(doc, document.pdf());
    // Page numbers once the pictures have their sizes, and the headings kept with their text.
    document.write();
    chapters = ChapterPages(doc, taken, document.pageHeight());
  }
  FixCreationDate(options->out);
  WriteChapters(options->out, chapters);
  return 0;
}
