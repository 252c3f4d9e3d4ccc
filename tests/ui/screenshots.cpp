// Writes a PNG of every page of the window, for looking at the program as a user would:
//   sonaveil-screenshots OUTDIR [PROGRAMFOLDER]
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "tests/support/TestSupport.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: sonaveil-screenshots OUTDIR [PROGRAMFOLDER]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  sv::test::TempDir temp;
  sv::test::CapturedMeldungen messages;
  sv::TForm1Deps deps;
  deps.programFolder = argc > 2 ? argv[2] : temp.path();
  deps.meldungen = &messages;
  sv::TForm1 form(deps);
  form.move(0, 0);
  form.show();
  for (int i = 0; i < 20; ++i) app.processEvents();
  for (int page = 0; page < form.PageControl1()->count(); ++page) {
    form.PageControl1()->setCurrentIndex(page);
    app.processEvents();
    form.grab().save(out + QStringLiteral("/page%1.png").arg(page));
  }
  for (const auto& m : messages.texts) std::fprintf(stderr, "message: %s\n", m.c_str());
  return 0;
}
