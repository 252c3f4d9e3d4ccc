#include "ui/TextTable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "core/Meldungen.h"
#include "ui/PageControl.h"

namespace sv {

namespace {

// In the order the window's text routines assign them.
constexpr InterfaceText kTexts[] = {
    {"PageControlAllgemeines", TextProperty::Caption, "Willkommen", "Welcome"},
    {"PageControlStartMenu", TextProperty::Caption, "Start", "Start"},
    {"PageControlTinnitusFrequenzLinks", TextProperty::Caption, "Ti. li.", "Ti. le."},
    {"PageControlTinnitusFrequenzRechts", TextProperty::Caption, "Ti. re.", "Ti. ri."},
    {"PageControlGeraeuscheTinnitusProfil", TextProperty::Caption, "Geräusche - Tinnitus Profil",
     "Noise - tinnitus profile"},
    {"PageControlGeraeusche2TinnitusProfil", TextProperty::Caption, "weitere Geräusche - Tinnitus Profil",
     "More noise - tinnitus profile"},
    {"PageControlNaturklaenge", TextProperty::Caption, "Maskieren mit Naturklängen", "Masking with sounds of nature"},
    {"PageControlMusik", TextProperty::Caption, "Umprogrammieren mit Musik", "Reprogramming with music"},
    {"PageControlPlayExport", TextProperty::Caption, "Wiedergabe + Export", "Playback + Export"},
    {"PageControlEinstellungen", TextProperty::Caption, "Einstellungen", "Settings"},
    {"LabelTFLinksZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFLinksZurueckKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "go Back to the start menu"},
    {"LabelTFLinksRechtesOhrKnopf", TextProperty::Caption, "rechtes Ohr", "right ear"},
    {"LabelTFLinksRechtesOhrKnopf", TextProperty::Hint, "Einstellung des Tinnitus Profils für das rechte Ohr",
     "setup the tinnitus profile for the right ear"},
    {"LabelTFLinksWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFLinksWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "switches to the next page"},
    {"LabelTFRechtsZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFRechtsZurueckKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "go Back to the start menu"},
    {"LabelTFRechtsZusGerKnopf", TextProperty::Caption, "zusätzliche Geräusche", "additional Noise"},
    {"LabelTFRechtsZusGerKnopf", TextProperty::Hint, "Rauschen, Grillen, etc.", "Noise, Crickets etc."},
    {"LabelTFRechtsWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFRechtsWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "switches to the next page"},
    {"LabelTitelSeiteWiedergabeExport", TextProperty::Caption, "Wiedergabe und Export", "Playback and Export"},
    {"LabelTitelSeiteWiedergabeExport", TextProperty::Hint, "Starten und stoppen der Wiedergabe, Export des Mixes",
     "Listen to your mix and export it"},
    {"KnopfSeite2Min15", TextProperty::Hint, "Wiedergabe mit aktueller Einstellung für 15 Minuten",
     "Playback with act. setting for 15 minutes"},
    {"KnopfSeite2Min30", TextProperty::Hint, "Wiedergabe mit aktueller Einstellung für 30 Minuten",
     "Playback with act. setting for 30 minutes"},
    {"KnopfSeite2Min60", TextProperty::Hint, "Wiedergabe mit aktueller Einstellung für 60 Minuten",
     "Playback with act. setting for 60 minutes"},
    {"KnopfSeite2MinEndlos", TextProperty::Hint, "Endlose Wiedergabe mit aktueller Einstellung",
     "Endless playback with act. setting"},
    {"KnopfSeite2Stop", TextProperty::Hint, "Beenden der Wiedergabe", "Stops playback"},
    {"CheckBoxShutDownPC", TextProperty::Caption, "Schalte PC nach Timerende ab.",
     "Switch off the PC after timer ends."},
    {"CheckBoxShutDownPC", TextProperty::Hint, "Herunterfahren des PCs nach Ablauf der Timer-Zeit",
     "The PC will shut down when the timed duration is over."},
    {"GroupBoxPlay", TextProperty::Caption, "Wiedergabe", "Playback"},
    {"GroupBoxPlay", TextProperty::Hint, "Mix Anhören", "Plays back the mix"},
    {"GroupBoxExport", TextProperty::Caption, "Export und Prüfen", "File-export and audit"},
    {"GroupBoxExport", TextProperty::Hint, "Erzeugt eine WAV-Datei entsprechend den Einstellungen und Probehören.",
     "Produce a wav-file according to the settings and proove it"},
    {"LabelLaenge", TextProperty::Caption, "Länge /min:", "Duration /min:"},
    {"LabelPruefen", TextProperty::Caption, "Prüfen:", "Audit:"},
    {"SpeedButtonDateiErzeugen", TextProperty::Hint, "Auswahl eines Dateinamens und Produktion einer WAV-Datei",
     "Selection of a filename and production of a wav-file"},
    {"BitBtnStopExport", TextProperty::Hint, "Anhalten der Erzeugung", "Stops the production"},
    {"BitBtnAnhoeren", TextProperty::Hint, "Anhören der WAV-Datei", "Playback of the wav-file"},
    {"BitBtn_Stop", TextProperty::Hint, "Wiedergabe abbrechen", "Stops playback"},
    {"LabelTFGerauscheZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFGerauscheZurueckKnopf", TextProperty::Hint, "zurück", "back"},
    {"LabelTFGerauscheZurueckZumAnfangKnopf", TextProperty::Caption, "zurück zum Anfang", "back to the beginning"},
    {"LabelTFGerauscheZurueckZumAnfangKnopf", TextProperty::Hint, "zurück zum Anfang", "back to the beginning"},
    {"LabelTFGerauscheWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFGerauscheWeiterKnopf", TextProperty::Hint, "weiter", "next"},
    {"LabelTFGerausche2ZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFGerausche2ZurueckKnopf", TextProperty::Hint, "zurück", "back"},
    {"LabelTFGerausche2ZurueckZumAnfangKnopf", TextProperty::Caption, "zurück zum Anfang", "back to the beginning"},
    {"LabelTFGerausche2ZurueckZumAnfangKnopf", TextProperty::Hint, "zurück zum Anfang", "back to the beginning"},
    {"LabelTFGerausche2WeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFGerausche2WeiterKnopf", TextProperty::Hint, "weiter", "next"},
    {"LabelNaturklangZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelNaturklangZurueckKnopf", TextProperty::Hint, "Seite Geräusche aufrufen", "back"},
    {"LabelNaturklangZurueckZumAnfangKnopf", TextProperty::Caption, "zurück zum Anfang", "back to the beginning"},
    {"LabelNaturklangZurueckZumAnfangKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "back to the beginning"},
    {"LabelNaturklangWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelNaturklangWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "next"},
    {"LabelMusikZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelMusikZurueckKnopf", TextProperty::Hint, "Seite Geräusche aufrufen", "back"},
    {"LabelMusikZurueckZumAnfangKnopf", TextProperty::Caption, "zurück zum Anfang", "back to the beginning"},
    {"LabelMusikZurueckZumAnfangKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "back to the beginning"},
    {"LabelMusikWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelMusikWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "next"},
    {"LabelPlayExportZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelPlayExportZurueckKnopf", TextProperty::Hint, "Seite Geräusche aufrufen", "back"},
    {"LabelPlayExportWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelPlayExportWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "next"},
    {"LabelEinstellungenZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelEinstellungenZurueckKnopf", TextProperty::Hint, "Seite Geräusche aufrufen", "back"},
    {"LabelEinstellungenZurueckZumAnfangKnopf", TextProperty::Caption, "zurück zum Anfang", "back to the beginning"},
    {"LabelEinstellungenZurueckZumAnfangKnopf", TextProperty::Hint, "Seite Start Menü aufrufen",
     "back to the beginning"},
};

void setCaption(QWidget* w, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
    box->setTitle(text);
  } else if (PageControl* pages = PageControl::of(w)) {
    pages->setTabText(pages->indexOf(w), text);
  }
}

}  // namespace

std::span<const InterfaceText> InterfaceTexts() { return kTexts; }

QStringList ApplyTexts(QWidget* window, int sprache, Meldungstexte* meldungen) {
  const bool english = sprache == 2;
  QStringList missing;
  for (const InterfaceText& t : kTexts) {
    auto* w = window->findChild<QWidget*>(QString::fromLatin1(t.control));
    if (!w) {
      missing << QString::fromLatin1(t.control);
      continue;
    }
    const QString text = QString::fromUtf8(english ? t.english : t.deutsch);
    if (t.property == TextProperty::Caption) {
      setCaption(w, text);
    } else {
      w->setToolTip(text);
      w->setAccessibleDescription(text);
    }
  }
  if (meldungen) {
    const int s = english ? 2 : 1;
    meldungen->MeldungZeitdauer = text::kMeldungZeitdauer.in(s);
    meldungen->MeldungErstExport = text::kMeldungErstExport.in(s);
    meldungen->MeldungEinfuehrung = text::kMeldungEinfuehrung.in(s);
    meldungen->MeldungMusikPegel = text::kMeldungMusikPegel.in(s);
    meldungen->MeldungWavFormat = text::kMeldungWavFormat.in(s);
  }
  return missing;
}

}  // namespace sv
