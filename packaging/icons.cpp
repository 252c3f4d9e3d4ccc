// sonaveil-icons OUTDIR: the program's icon for the desktop, as SVG and as PNG files of
// the usual sizes (OUTDIR/scalable.svg, OUTDIR/16.png, ...), painted by the same code as
// the window's icon.
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/kit/Artwork.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sonaveil-icons OUTDIR\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QSvgGenerator svg;
  svg.setFileName(out + "/scalable.svg");
  svg.setSize(QSize(256, 256));
  svg.setViewBox(QRect(0, 0, 256, 256));
  svg.setTitle("Sonaveil");
  svg.setDescription("Waves easing into calm");
  {
    QPainter g(&svg);
    sv::art::PaintIcon(g, 256);
  }
  for (const int s : {16, 24, 32, 48, 64, 128, 256}) {
    if (!sv::art::IconImage(s).save(out + QString("/%1.png").arg(s))) {
      std::fprintf(stderr, "sonaveil-icons: cannot write %s/%d.png\n", argv[1], s);
      return 1;
    }
  }
  return 0;
}
