#include "ui/documents/PdfLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace sv {

namespace {

// A section heading moves to the next page when it stands in the last sixth of its page, or
// when the picture after it does not end on its page (the picture moves on anyway).
void KeepHeadingsWithText(QTextDocument& doc, double pageHeight) {
  QTextCursor cursor(&doc);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 3 || !b.next().isValid()) continue;
    const QRectF heading = doc.documentLayout()->blockBoundingRect(b);
    const QRectF next = doc.documentLayout()->blockBoundingRect(b.next());
    const int page = static_cast<int>(heading.top() / pageHeight);
    const bool low = heading.top() - page * pageHeight > pageHeight * 5 / 6;
    const bool picture = b.next().begin() != b.next().end() && b.next().begin().fragment().charFormat().isImageFormat();
    if (!low && !(picture && static_cast<int>(next.bottom() / pageHeight) != page)) continue;
    BreakBefore(cursor, b);
  }
}

// Page by page, exactly as laid out (printing would lay the document out anew), with the page
// number in the footer.
void PaintPages(QPdfWriter& pdf, QTextDocument& doc, double pageHeight, double footer) {
  QPainter painter(&pdf);
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPointSizeF(8);
  const int pages = doc.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) pdf.newPage();
    painter.save();
    painter.setClipRect(QRectF(0, 0, pdf.width(), pageHeight));
    painter.translate(0, -i * pageHeight);
    doc.drawContents(&painter, QRectF(0, i * pageHeight, pdf.width(), pageHeight));
    painter.restore();
    painter.setFont(small);
    painter.setPen(QColor(0x1c, 0x2a, 0x33));
    painter.drawText(QRectF(0, pageHeight, pdf.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                     QString::number(i + 1));
  }
  painter.end();
}

}  // namespace

void BreakBefore(QTextCursor& cursor, const QTextBlock& b) {
  QTextBlockFormat f = b.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cursor.setPosition(b.position());
  cursor.setBlockFormat(f);
}

A4Document::A4Document(const QString& file, const QString& title) : m_pdf(file) {
  m_pdf.setTitle(title);
  m_pdf.setCreator(QStringLiteral("Sonaveil"));
  m_pdf.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter));
  m_pdf.setResolution(300);
  m_doc.setDefaultStyleSheet(
      "body { font-family: 'DejaVu Sans'; font-size: 10.5pt; color: #1c2a33; }"
      "h1 { color: #1c3f60; font-size: 20pt; } h2 { color: #247880; font-size: 14pt; }"
      "h3 { color: #1c3f60; font-size: 11.5pt; }");
  // Laid out on the PDF's own pages, so that page numbers are those printed.
  m_doc.documentLayout()->setPaintDevice(&m_pdf);
  // The page's text area, less a line at the foot for the page number.
  m_footer = 0.04 * m_pdf.height();
  m_pageHeight = m_pdf.height() - m_footer;
  m_doc.setPageSize(QSizeF(m_pdf.width(), m_pageHeight));
  m_doc.setDocumentMargin(0);
}

void A4Document::write() {
  KeepHeadingsWithText(m_doc, m_pageHeight);
  PaintPages(m_pdf, m_doc, m_pageHeight, m_footer);
}

}  // namespace sv
