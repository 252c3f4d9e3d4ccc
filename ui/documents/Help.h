// F1 help: the manual opened at the chapter of the page in view.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>

namespace sv {

// The PDF page on which the manual's chapter for window page `windowPage` starts, from the
// index made beside the manual ("page3 7" a line); 1 (the start) when the index or the
// page is not there.
int ChapterPage(const QString& chaptersFile, int windowPage);
// A document's file name beside the program: "Sonaveil_Manual_de.pdf" in German, the English
// one in any other language.
std::string DocumentFile(std::string_view stem, int sprache, std::string_view extension = ".pdf");
// The whole index: window page -> PDF page, for the lines that hold one.
std::map<int, int> ChapterIndex(const QString& chaptersFile);

// Opens the PDF at `page` in the desktop's PDF viewer where that viewer takes a page on its
// command line (Evince, Okular, Atril, Xreader, Zathura, MuPDF); any other
// viewer opens it at its start. False when nothing could be started.
bool OpenPdfAtPage(const QString& path, int page);
// Whether the desktop names a default application for PDF files (xdg-mime); without one,
// the program shows its documents itself.
bool PdfViewerInstalled();

}  // namespace sv
