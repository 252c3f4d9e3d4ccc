#include "ui/documents/Help.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "core/FileIo.h"
#include "core/Language.h"

namespace sv {

std::map<int, int> ChapterIndex(const QString& chaptersFile) {
  std::map<int, int> index;
  // An index is a few hundred bytes; a FIFO or a device at its place is not read at all.
  const auto bytes = ReadFileHead(chaptersFile.toLocal8Bit().toStdString(), 16 * 1024);
  if (!bytes) return index;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2 || !parts[0].startsWith(QLatin1String("page"))) continue;
    bool windowOk = false, pageOk = false;
    const int window = parts[0].mid(4).toInt(&windowOk), page = parts[1].toInt(&pageOk);
    if (windowOk && pageOk && page >= 1 && page < 10000) index.emplace(window, page);  // the first line counts
  }
  return index;
}

int ChapterPage(const QString& chaptersFile, int windowPage) {
  const auto index = ChapterIndex(chaptersFile);
  const auto at = index.find(windowPage);
  return at == index.end() ? 1 : at->second;
}

namespace {

// How each viewer is told the page: its launcher name as the desktop knows it, the program,
// and the arguments before the file.
struct Viewer {
  const char* desktopId;
  const char* program;
  const char* pageArgument;  // %1: the page, counted from 1
};
constexpr Viewer kViewers[] = {
    {"evince", "evince", "--page-index=%1"}, {"okular", "okular", "--page=%1"},
    {"atril", "atril", "--page-index=%1"},   {"xreader", "xreader", "--page-index=%1"},
    {"zathura", "zathura", "--page=%1"},     {"mupdf", "mupdf-gl", ""},
};

QString DefaultPdfViewer() {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
  if (!query.waitForFinished(2000)) return {};
  return QString::fromUtf8(query.readAllStandardOutput()).trimmed().toLower();
}

}  // namespace

bool PdfViewerInstalled() { return !DefaultPdfViewer().isEmpty(); }

bool OpenPdfAtPage(const QString& path, int page) {
  const QString viewer = DefaultPdfViewer();
  for (const Viewer& v : kViewers) {
    if (!viewer.contains(QLatin1String(v.desktopId))) continue;
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(v.program));
    if (program.isEmpty()) break;
    QStringList args;
    if (*v.pageArgument) args << QString::fromLatin1(v.pageArgument).arg(page);
    args << path;
    if (!*v.pageArgument) args << QString::number(page);  // MuPDF: the page after the file
    if (QProcess::startDetached(program, args)) return true;
    break;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::string DocumentFile(std::string_view stem, int sprache, std::string_view extension) {
  const char* suffix = LanguageOfOwnTest(sprache) == Language::German ? "_de" : "_en";
  return "Sonaveil_" + std::string(stem) + suffix + std::string(extension);
}

}  // namespace sv
