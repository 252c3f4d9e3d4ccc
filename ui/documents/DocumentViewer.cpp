#include "ui/documents/DocumentViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/TextTable.h"
#include "ui/documents/Help.h"
#include "ui/kit/Style.h"

namespace sv {

DocumentViewer::DocumentViewer(QWidget* parent)
    : QDialog(parent),
      m_document(new QPdfDocument(this)),
      m_chapters(new QListWidget(this)),
      m_scroll(new QScrollArea(this)),
      m_picture(new QLabel),
      m_where(new QLabel(this)),
      m_back(new QPushButton(this)),
      m_next(new QPushButton(this)) {
  setObjectName("DocumentViewer");
  resize(style::FittingSize(*this, QSize(980, 720)));
  m_chapters->setObjectName("ListDocumentChapters");
  m_chapters->setMaximumWidth(240);
  m_picture->setObjectName("LabelDocumentPage");
  m_picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_scroll->setWidget(m_picture);
  m_scroll->setWidgetResizable(true);
  m_scroll->setFocusPolicy(Qt::NoFocus);  // the keys turn the pages (the dialog takes them)
  m_where->setObjectName("LabelDocumentSeite");
  m_back->setObjectName("KnopfDocumentZurueck");
  m_next->setObjectName("KnopfDocumentWeiter");
  auto* turn = new QHBoxLayout;
  turn->addWidget(m_back);
  turn->addWidget(m_where, 1, Qt::AlignCenter);
  turn->addWidget(m_next);
  auto* pages = new QVBoxLayout;
  pages->addWidget(m_scroll, 1);
  pages->addLayout(turn);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_chapters);
  layout->addLayout(pages, 1);
  connect(m_chapters, &QListWidget::currentRowChanged, this, [this](int row) {
    if (QListWidgetItem* item = m_chapters->item(row)) jump(item->data(Qt::UserRole).toInt());
  });
  connect(m_back, &QPushButton::clicked, this, [this] { jump(m_current - 1); });
  connect(m_next, &QPushButton::clicked, this, [this] { jump(m_current + 1); });
}

namespace {

// A PDF file begins with "%PDF-" and ends with "%%EOF": anything else is not given to the
// PDF library at all (which keeps some memory of a file it fails to read).
bool LooksLikePdf(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-")) return false;
  f.seek(std::max<qint64>(0, f.size() - 1024));
  return f.readAll().contains("%%EOF");
}

}  // namespace

bool DocumentViewer::present(const QString& pdf, int page, const QString& chapters, const QStringList& pageNames,
                             int chapter) {
  if (!LooksLikePdf(pdf) || m_document->load(pdf) != QPdfDocument::Error::None || m_document->pageCount() < 1)
    return false;
  setWindowTitle(QFileInfo(pdf).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')));
  m_picture->setAccessibleName(windowTitle());
  m_chapters->blockSignals(true);
  m_chapters->clear();
  // The chapters as the window's pages name them, where the index tells their pages.
  const auto index = chapters.isEmpty() ? std::map<int, int>{} : ChapterIndex(chapters);
  for (const auto& [window, at] : index) {
    if (window < 0 || window >= pageNames.size()) continue;
    auto* item = new QListWidgetItem(pageNames[window], m_chapters);
    item->setData(Qt::UserRole, at);
    item->setData(Qt::UserRole + 1, window);
  }
  m_chapters->setVisible(m_chapters->count() > 0);
  // The chapter the page lies in is the list's current entry (a list taking the focus would
  // otherwise make its first entry current and turn to it).
  // Two chapters may begin on one page ("Ti. li." and "Ti. re."): the one asked for is chosen.
  int inside = -1;
  for (int row = 0; row < m_chapters->count(); ++row) {
    const QListWidgetItem* item = m_chapters->item(row);
    if (item->data(Qt::UserRole).toInt() > page) continue;
    if (inside >= 0 && item->data(Qt::UserRole) == m_chapters->item(inside)->data(Qt::UserRole) &&
        m_chapters->item(inside)->data(Qt::UserRole + 1).toInt() == chapter)
      continue;
    inside = row;
  }
  m_chapters->setCurrentRow(inside);
  m_chapters->blockSignals(false);
  show();
  raise();
  activateWindow();
  jump(page);
  return true;
}

int DocumentViewer::pageCount() const { return m_document->pageCount(); }

void DocumentViewer::jump(int page) {
  m_current = std::clamp(page, 1, std::max(1, m_document->pageCount()));
  render();
  m_scroll->verticalScrollBar()->setValue(0);
}

void DocumentViewer::render() {
  // The page as wide as the view, at the screen's pixel ratio, so its text stays sharp.
  const int index = m_current - 1;
  const QSizeF points = m_document->pagePointSize(index);
  // Room for the vertical scroll bar a page taller than the view brings.
  const int width = std::max(200, m_scroll->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8);
  if (points.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(width * ratio),
                     static_cast<int>(width * ratio * points.height() / points.width()));
  QImage image = m_document->render(index, pixels);
  image.setDevicePixelRatio(ratio);
  m_picture->setPixmap(QPixmap::fromImage(image));
  m_where->setText(FormatText(m_where).arg(m_current).arg(m_document->pageCount()));
  m_back->setEnabled(m_current > 1);
  m_next->setEnabled(m_current < m_document->pageCount());
}

void DocumentViewer::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageDown:
      return jump(m_current + 1);
    case Qt::Key_PageUp:
      return jump(m_current - 1);
    case Qt::Key_Home:
      return jump(1);
    case Qt::Key_End:
      return jump(m_document->pageCount());
    default:
      QDialog::keyPressEvent(e);  // Escape closes
  }
}

void DocumentViewer::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (m_document->pageCount() > 0) render();
}

}  // namespace sv
