// A4 documents laid out as the manual is: a Markdown text on A4 pages at 300 dpi, the program's
// fonts and colours, headings kept with their text, page numbers in the footer.
#pragma once

#include <QPdfWriter>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace sv {

class A4Document {
 public:
  A4Document(const QString& file, const QString& title);
  QPdfWriter& pdf() { return m_pdf; }
  QTextDocument& doc() { return m_doc; }
  double pageHeight() const { return m_pageHeight; }
  // The text; pictures it names must be added as resources first.
  void setMarkdown(const QString& markdown) { m_doc.setMarkdown(markdown); }
  // Moves third-level headings that would stand alone at a page's foot (or whose picture would
  // not fit) to the next page, then paints every page.
  void write();

 private:
  QPdfWriter m_pdf;
  QTextDocument m_doc;
  double m_footer = 0, m_pageHeight = 0;
};

// Starts block `b` on a new page.
void BreakBefore(QTextCursor& cursor, const QTextBlock& b);

}  // namespace sv
