// The manual or the introduction inside the program, for a desktop without a PDF viewer:
// the PDF's pages as they print, one at a time, with a list of its chapters to jump to.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>

class QPdfDocument;

namespace sv {

class DocumentViewer : public QDialog {
  Q_OBJECT
 public:
  explicit DocumentViewer(QWidget* parent);

  // Shows `pdf` from `page` (counted from 1). `chapters`: the chapter index beside it
  // ("pageN P" lines), named by `pageNames` (the window's page captions); may be missing.
  // `chapter`: the window's page whose chapter is asked for (-1: none), chosen in the list among
  // chapters that begin on the same page.
  bool present(const QString& pdf, int page, const QString& chapters, const QStringList& pageNames, int chapter = -1);
  int currentPage() const { return m_current; }  // counted from 1
  int pageCount() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void jump(int page);
  void render();

  QPdfDocument* m_document;
  QListWidget* m_chapters;
  QScrollArea* m_scroll;
  QLabel* m_picture;
  QLabel* m_where;
  QPushButton* m_back;
  QPushButton* m_next;
  int m_current = 1;
};

}  // namespace sv
