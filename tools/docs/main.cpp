// sonaveil-docs: renders one of the program's documents from Markdown into a PDF.
//   sonaveil-docs IN.md OUT.pdf TITLE
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Exit status 2 means a wrong argument count, 1 that the Markdown could not be opened.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sonaveil-docs IN.md OUT.pdf TITLE\n");
    return 2;
  }
  // Qt's fonts and text layout need the application object, so it comes before the document.
  QGuiApplication app(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "sonaveil-docs: cannot read %s\n", argv[1]);
    return 1;
  }
  QTextDocument doc;
  doc.setDefaultStyleSheet(
      "body { font-family: 'DejaVu Sans'; font-size: 10.5pt; color: #1c2a33; }"
      "h1 { color: #1c3f60; font-size: 20pt; } h2 { color: #247880; font-size: 14pt; }"
      "h3 { color: #1c3f60; font-size: 11.5pt; }");
  doc.setMarkdown(QString::fromUtf8(in.readAll()));
  QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
  pdf.setTitle(QString::fromUtf8(argv[3]));
  pdf.setCreator(QStringLiteral("Sonaveil"));
  // The margins are in points, QPageLayout's default unit: 20 points are about 7 mm.
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18)));
  pdf.setResolution(300);
  // The document has no page size of its own, so print() paginates by the writer's layout and
  // resolution, which must be set by now.
  doc.print(&pdf);
  return 0;
}
