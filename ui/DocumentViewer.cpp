/*
 * Shows a PDF as one continuous run of pages beside a chapter list. Each call loads the document,
 * refills the list, brings the window up and goes to the requested page; picking a chapter later
 * takes the page number stored in its item through the same jump. Callers count pages from 1 and
 * Qt's navigator from 0, so the conversion sits in jump and currentPage.
 */
#include "ui/DocumentViewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>

#include "ui/Help.h"

namespace sv {

DocumentViewer::DocumentViewer(QWidget* parent)
    : QDialog(parent),
      m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this)),
      m_chapters(new QListWidget(this)) {
  setObjectName("DocumentViewer");
  resize(980, 720);
  m_view->setObjectName("PdfViewDocument");
  m_view->setDocument(m_document);
  m_view->setPageMode(QPdfView::PageMode::MultiPage);
  m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  m_chapters->setObjectName("ListDocumentChapters");
  m_chapters->setMaximumWidth(240);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_chapters);
  layout->addWidget(m_view, 1);
  connect(m_chapters, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current row; item() then gives null and the view stays put.
    if (QListWidgetItem* item = m_chapters->item(row)) jump(item->data(Qt::UserRole).toInt());
  });
}

bool DocumentViewer::zeigen(const QString& pdf, int page, const QString& chapters, const QStringList& pageNames) {
  // On failure the title, the chapter list and the window's visibility stay as they were. The page
  // count check also guarantees jump a valid range.
  if (m_document->load(pdf) != QPdfDocument::Error::None || m_document->pageCount() < 1) return false;
  setWindowTitle(QFileInfo(pdf).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')));
  // Clearing the list changes its current row, which must not reach the jump handler while the
  // list is half filled.
  m_chapters->blockSignals(true);
  m_chapters->clear();
  // The chapters as the window's pages name them, where the index tells their pages.
  for (int window = 0; window < pageNames.size(); ++window) {
    const int at = ChapterPage(chapters, window);
    if (chapters.isEmpty() || (at <= 1 && window > 0)) continue;
    auto* item = new QListWidgetItem(pageNames[window], m_chapters);
    item->setData(Qt::UserRole, at);
  }
  m_chapters->setVisible(m_chapters->count() > 0);
  m_chapters->setAccessibleName(windowTitle());
  m_chapters->blockSignals(false);
  show();
  raise();
  activateWindow();
  jump(page);
  return true;
}

void DocumentViewer::jump(int page) {
  // Out-of-range pages land on the nearest end: with 12 pages, 0 gives index 0 and 40 gives index
  // 11. Needs a loaded document, since clamp requires the upper bound to be at least 1.
  const int index = std::clamp(page, 1, m_document->pageCount()) - 1;
  m_view->pageNavigator()->jump(index, {}, m_view->pageNavigator()->currentZoom());
}

int DocumentViewer::currentPage() const { return m_view->pageNavigator()->currentPage() + 1; }

int DocumentViewer::pageCount() const { return m_document->pageCount(); }

}  // namespace sv
