// The manual or the introduction inside the program, for a desktop without a PDF viewer:
// the PDF's pages as they print, with a list of its chapters to jump to.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QPdfDocument;
class QPdfView;

namespace sv {

class DocumentViewer : public QDialog {
  Q_OBJECT
 public:
  explicit DocumentViewer(QWidget* parent);

  // Shows `pdf` from `page` (counted from 1). `chapters`: the chapter index beside it
  // ("pageN P" lines), named by `pageNames` (the window's page captions); may be missing.
  bool zeigen(const QString& pdf, int page, const QString& chapters, const QStringList& pageNames);
  int currentPage() const;  // counted from 1
  int pageCount() const;

 private:
  void jump(int page);

  QPdfDocument* m_document;
  QPdfView* m_view;
  QListWidget* m_chapters;
};

}  // namespace sv
