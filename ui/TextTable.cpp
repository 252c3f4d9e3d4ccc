/*
 * Puts the interface's German or English texts onto the controls of a window, from one table keyed
 * by object name. ApplyTexts() indexes the window's object tree once, then takes the table's rows
 * in order and hands each to applyRow(), which chooses the place on the control by the row's
 * property; names that are not found go back to the caller. Texts with placeholders are not shown
 * here but kept on their control as dynamic properties, from which FormatText() reads them;
 * FormatTextIn() reads the table itself and needs no control. File dialog titles rest on plain
 * named objects, so MakeDialogTitleHolders() has to run before ApplyTexts(), and DialogTitle()
 * reads them afterwards. Calling ApplyTexts() again with another language replaces the texts in
 * place.
 */
#include "ui/TextTable.h"

#include <QHash>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTableWidget>
#include <cstring>

#include "core/Meldungen.h"
#include "engine/SettingSummary.h"
#include "ui/kit/PageControl.h"

namespace sv {

namespace {

// In the order the window's text routines assign them.
// What the ear level assumes, said where it is shown.
constexpr const char* kHoerpegelHinweisDe =
    "Geschätzt aus dem gespielten Klang (A-bewertet), der Systemlautstärke und der Annahme, dass "
    "Vollaussteuerung am Ohr 110 dB(A) ergibt – das Höchste, was Kopfhörer nach IEC 62368-1 geben dürfen. "
    "Ihr Kopfhörer ist wahrscheinlich leiser. Mit einem Schallpegelmesser können Sie den Wert über "
    "„Pegel kalibrieren…“ durch Ihren eigenen ersetzen.";
// The left and the right level bar share this pair as their hint, so both explain the estimate in
// the same words. The figure of 110 dB(A) stands in both languages and has to be changed in both.
// The quoted “Calibrate level…” is the caption of KnopfPegelKalibrieren; if that caption changes,
// this sentence has to follow, or it sends the reader to a button that does not exist under that
// name.
constexpr const char* kHoerpegelHinweisEn =
    "Estimated from the sound played (A-weighted), the system volume and the assumption that full scale gives "
    "110 dB(A) at the ear – the most headphones may give under IEC 62368-1. Your headphones are probably quieter. "
    "With a sound level meter you can replace this figure with your own through “Calibrate level…”.";
// What the week's dose counts, and what it assumes.
constexpr const char* kHoerdosisHinweisDe =
    "Die Schallmenge der letzten sieben Tage am lauteren Ohr, gemessen an der Wochendosis der WHO und ITU "
    "(H.870: 80 dB(A) für 40 Stunden sind 100 %). Jede Sekunde Wiedergabe zählt mit ihrem geschätzten Pegel; "
    "andere Geräusche des Tages zählen nicht mit. Bei 100 % wird nichts angehalten, aber Ihre Ohren brauchen Ruhe.";
// Stands as the hint of LabelHoerdosis, whose Format row 0 carries the percentage. The hint is
// fixed text without placeholders, so the figures in it are not filled in from the setting. As
// with the pair above, the two languages are separate constants and have to be kept in step by
// hand.
constexpr const char* kHoerdosisHinweisEn =
    "The amount of sound of the last seven days at the louder ear, measured against the weekly dose of WHO and "
    "ITU (H.870: 80 dB(A) for 40 hours is 100 %). Every second of playback counts at its estimated level; other "
    "sounds of your day are not counted. At 100 % nothing is stopped, but your ears need rest.";

// Each row gives the control's object name, the property, the German and the English text and,
// where needed, a row and column. The row picks a combo box item, a grid line or one of several
// formats. Names have to match the object names exactly, and both texts are read as UTF-8 up to
// the terminating zero, which the summary texts passed by data() need too. Order counts: of two
// rows for the same place, the later one stays. The two languages may use different placeholders:
// row 9 of DiagrammVerlauf gives "05.03." in German from %1 and %2, but "Mar 5" in English from %3
// and %4.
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
    {"LabelStartKnopf", TextProperty::Hint, "Zur Einstellung des Tinnitus Profils",
     "Begin setting your tinnitus profile"},
    {"LabelBedienungKnopf", TextProperty::Caption, "Bedienung", "Operation"},
    {"LabelBedienungKnopf", TextProperty::Hint, "Öffnen der Bedienungsanleitung", "Shows the operation manual"},
    {"LabelEinfuhrungKnopf", TextProperty::Caption, "Einführung", "Introduction"},
    {"LabelEinfuhrungKnopf", TextProperty::Hint, "Öffnen des Einführungstextes", "Shows the introduction text"},
    {"LabelGelesenKnopf", TextProperty::Caption, "Ich habe die Einführung gelesen.", "I have read the introduction."},
    {"LabelGelesenKnopf", TextProperty::Hint, "Bestätigung, die Einführung gelesen zu haben.",
     "Confirm that you have read the introduction."},
    {"LabelAktuellesTiProfilKnopf", TextProperty::Caption, "Aktuelles Tinnitusprofil", "Current tinnitus profile"},
    {"LabelAktuellesTiProfilKnopf", TextProperty::Hint, "Ihr aktuelles Tinnitusprofil einstellen.",
     "Use your current tinnitus profile."},
    {"LabelStartmenuTinnProfil", TextProperty::Caption, "Tinnitus Profil ermitteln", "Determine tinnitus profile"},
    {"LabelStartmenuTinnProfil", TextProperty::Hint, "Einstellung der Tinnitusfrequenz und Geräusche",
     "Setting of the tinnitus frequency and noises"},
    {"LabelStartmenuMaskNatur", TextProperty::Caption, "Maskieren mit Naturklängen", "Masking with sounds of nature"},
    {"LabelStartmenuMaskNatur", TextProperty::Hint, "Hinzumischen von Naturklängen", "Adding sounds of nature"},
    {"LabelStartmenuUmprogMusik", TextProperty::Caption, "Umprogrammieren mit Musik", "Reprogramming with music"},
    {"LabelStartmenuUmprogMusik", TextProperty::Hint, "Hinzumischen von Musik", "Adding music"},
    {"LabelStartmenuPruefSpielLad", TextProperty::Caption, "Mischung abspielen und exportieren", "Playback and Export"},
    {"LabelStartmenuPruefSpielLad", TextProperty::Hint, "Starten und stoppen der Wiedergabe, Export des Mixes",
     "Listen to your mix and export it"},
    {"LabelStartmenuSpeichUeberspiel", TextProperty::Caption, "Tinnitus-Einstellung speichern, überspielen",
     "Save and restore the tinnitus setting"},
    {"LabelStartmenuSpeichUeberspiel", TextProperty::Hint, "Prüfen, speichern und laden der Tinnitus-Einstellung",
     "Saves the actual setting to disk and restores it"},
    {"LabelUeberschriftTinnProfErmLinks", TextProperty::Caption, "Tinnitus-Profil ermitteln",
     "Detect tinnitus-profile"},
    {"LabelTFUeberschriftLinkesOhr", TextProperty::Caption, "Linkes Ohr", "Left ear"},
    {"LabelTFUeberschriftLinkesOhr", TextProperty::Hint, "Linkes Ohr", "Left ear"},
    {"LabelTinnFreqL", TextProperty::Caption, "Frequenz", "Frequency"},
    {"LabelTinnFreqVolL", TextProperty::Caption, "Lautstärke", "Volume"},
    {"LabelVibFreqL", TextProperty::Caption, "Vibrato- Frequenz", "Vibrato frequency"},
    {"LabelVibratoStaerkeL", TextProperty::Caption, "Vibrato- Stärke", "Vibrato strength"},
    {"LabelTremFreqL", TextProperty::Caption, "Tremolo- Frequenz", "Tremolo frequency"},
    {"LabelTremoloStaerkeL", TextProperty::Caption, "Tremolo- Stärke", "Tremolo strength"},
    {"ImageSliderTinnFreqLinks", TextProperty::Hint,
     "['Alt' + Pfeil-Taste 'links' bzw. 'rechts'] Einstellung der Tinnitusfrequenz-Tonhöhe für das linke Ohr",
     "['Alt' arrow-key 'left' or 'right'] Setting of the pitch of the tinnitus frequency for the left ear"},
    {"ImageSliderTinnFreqVolumeLinks", TextProperty::Hint,
     "['Alt' + Pfeil-Taste 'auf' bzw. 'ab'] Einstellung der Tinnitusfrequenz-Lautstärke für das linke Ohr",
     "['Alt' + arrow-key 'up' or 'down'] Setting of the tinnitus frequency volume for the left ear"},
    {"ImageSliderTinnVibratoFreqLinks", TextProperty::Hint, "Einstellung der Vibratofrequenz für das linke Ohr",
     "Setting of the vibrato frequency for the left ear"},
    {"ImageSliderTinnVibratoVolLinks", TextProperty::Hint, "Einstellung der Vibratostärke für das linke Ohr",
     "Setting of the vibrato strength for the left ear"},
    {"ImageSliderTinnTremoloFreqLinks", TextProperty::Hint, "Einstellung der Tremolofrequenz für das linke Ohr",
     "Setting of the tremolo frequency for the left ear"},
    {"ImageSliderTinnTremoloVolLinks", TextProperty::Hint, "Einstellung der Tremolostärke für das linke Ohr",
     "Setting of the tremolo strength"},
    {"ImageTinnitusProfilBlau", TextProperty::Hint, "Tinnitusfrequenzprofil für das linke Ohr",
     "Tinnitus frequency profile for the left ear"},
    {"LabelTFLinksZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFLinksZurueckKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "go Back to the start menu"},
    {"LabelTFLinksRechtesOhrKnopf", TextProperty::Caption, "rechtes Ohr", "right ear"},
    {"LabelTFLinksRechtesOhrKnopf", TextProperty::Hint, "Einstellung des Tinnitus Profils für das rechte Ohr",
     "setup the tinnitus profile for the right ear"},
    {"LabelTFLinksWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFLinksWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "switches to the next page"},
    {"LabelUeberschriftTinnProfErmRechts", TextProperty::Caption, "Tinnitus-Profil ermitteln",
     "Detect tinnitus-profile"},
    {"LabelTFUeberschriftRechtesOhr", TextProperty::Caption, "rechtes Ohr", "Right ear"},
    {"LabelTFUeberschriftRechtesOhr", TextProperty::Hint, "rechtes Ohr", "Right ear"},
    {"LabelTinnFreqR", TextProperty::Caption, "Frequenz", "Frequency"},
    {"LabelTinnFreqVolR", TextProperty::Caption, "Lautstärke", "Volume"},
    {"LabelVibFreqR", TextProperty::Caption, "Vibrato- Frequenz", "Vibrato frequency"},
    {"LabelVibratoStaerkeR", TextProperty::Caption, "Vibrato- Stärke", "Vibrato strength"},
    {"LabelTremFreqR", TextProperty::Caption, "Tremolo- Frequenz", "Tremolo frequency"},
    {"LabelTremoloStaerkeR", TextProperty::Caption, "Tremolo- Stärke", "Tremolo strength"},
    {"ImageSliderTinnFreqRechts", TextProperty::Hint,
     "['Alt' + Pfeil-Taste 'links' bzw. 'rechts'] Einstellung der Tinnitusfrequenz-Tonhöhe für das rechte Ohr",
     "['Alt' + arrow-key 'left' or 'right'] Setting of the pitch of the tinnitus frequency for the right ear"},
    {"ImageSliderTinnFreqVolumeRechts", TextProperty::Hint,
     "['Alt' + Pfeil-Taste 'auf' bzw. 'ab'] Einstellung der Tinnitusfrequenz-Lautstärke für das rechte Ohr",
     "['Alt' + arrow-key 'up' or 'down'] Setting of the tinnitus frequency volume for the right ear"},
    {"ImageSliderTinnVibratoFreqRechts", TextProperty::Hint, "Einstellung der Vibratofrequenz für das rechte Ohr",
     "Setting of the vibrato frequency for the right ear"},
    {"ImageSliderTinnVibratoVolRechts", TextProperty::Hint, "Einstellung der Vibratostärke für das rechte Ohr",
     "Setting of the vibrato strength for the right ear"},
    {"ImageSliderTinnTremoloFreqRechts", TextProperty::Hint, "Einstellung der Tremolofrequenz für das rechte Ohr",
     "Setting of the tremolo frequency for the right ear"},
    {"ImageSliderTinnTremoloVolRechts", TextProperty::Hint, "Einstellung der Tremolostärke für das rechte Ohr",
     "Setting of the tremolo strength"},
    {"ImageTinnitusProfilRosa", TextProperty::Hint, "Tinnitusfrequenzprofil für das rechte Ohr",
     "Tinnitus frequency profile for the right ear"},
    {"LabelTFRechtsZurueckKnopf", TextProperty::Caption, "zurück", "back"},
    {"LabelTFRechtsZurueckKnopf", TextProperty::Hint, "Seite Start Menü aufrufen", "go Back to the start menu"},
    {"LabelTFRechtsZusGerKnopf", TextProperty::Caption, "zusätzliche Geräusche", "additional Noise"},
    {"LabelTFRechtsZusGerKnopf", TextProperty::Hint, "Rauschen, Grillen, etc.", "Noise, Crickets etc."},
    {"LabelTFRechtsWeiterKnopf", TextProperty::Caption, "weiter", "next"},
    {"LabelTFRechtsWeiterKnopf", TextProperty::Hint, "Die nächste Seite aufrufen...", "switches to the next page"},
    {"LabelUeberschriftTinnProfErmGerausche", TextProperty::Caption, "Tinnitus-Profil ermitteln",
     "Determine tinnitus profile"},
    {"LabelUeberschriftTinnProfErmGerausche", TextProperty::Hint, "Tinnitus-Profil ermitteln",
     "Setting of the tinnitus frequency and noises"},
    {"LabelTFUeberschriftLinkesOhrGerausche", TextProperty::Caption, "Linkes Ohr", "Left ear"},
    {"LabelTFUeberschriftLinkesOhrGerausche", TextProperty::Hint, "Linkes Ohr", "Left ear"},
    {"LabelTFUeberschriftRechtesOhrGerausche", TextProperty::Caption, "Rechtes Ohr", "Right ear"},
    {"LabelTFUeberschriftRechtesOhrGerausche", TextProperty::Hint, "Rechtes Ohr", "Right ear"},
    {"LabelUeberschriftTinnProfErmGerausche2", TextProperty::Caption, "Tinnitus-Profil ermitteln",
     "Determine tinnitus profile"},
    {"LabelUeberschriftTinnProfErmGerausche2", TextProperty::Hint, "Tinnitus-Profil ermitteln",
     "Setting of the tinnitus frequency and noises"},
    {"LabelTFUeberschriftLinkesOhrGerausche2", TextProperty::Caption, "Linkes Ohr", "Left ear"},
    {"LabelTFUeberschriftLinkesOhrGerausche2", TextProperty::Hint, "Linkes Ohr", "Left ear"},
    {"LabelTFUeberschriftRechtesOhrGerausche2", TextProperty::Caption, "Rechtes Ohr", "Right ear"},
    {"LabelTFUeberschriftRechtesOhrGerausche2", TextProperty::Hint, "Rechtes Ohr", "Right ear"},
    {"GroupBoxZikade", TextProperty::Caption, "Zikade", "cicada"},
    {"GroupBoxZikade", TextProperty::Hint, "Hinzumischen von Zikaden-Geräuschen", "Adding cicada noises"},
    {"GroupBoxGrille1", TextProperty::Caption, "Grille 1", "Cricket 1"},
    {"GroupBoxGrille1", TextProperty::Hint, "Hinzumischen von Grillen-Geräuschen", "Adding cricket noises"},
    {"GroupBoxGrille2", TextProperty::Caption, "Grille 2", "Cricket 2"},
    {"GroupBoxGrille2", TextProperty::Hint, "Hinzumischen von Grillen-Geräuschen", "Adding cricket noises"},
    {"GroupBoxRosa", TextProperty::Caption, "Rosa Rauschen", "pink noise"},
    {"GroupBoxRosa", TextProperty::Hint, "Hinzumischen von rosa Rauschen", "Adding pink noise"},
    {"GroupBoxRotbraun", TextProperty::Caption, "Rotbraunes Rauschen", "Red-brown noise"},
    {"GroupBoxRotbraun", TextProperty::Hint, "Hinzumischen von rotbraunem Rauschen", "Adding red-brown noise"},
    {"GroupBoxWeiss", TextProperty::Caption, "Weisses Rauschen", "white noise"},
    {"GroupBoxWeiss", TextProperty::Hint, "Hinzumischen von weissem Rauschen", "Adding white noise"},
    {"GroupBoxLkw", TextProperty::Caption, "LKW", "Lorry"},
    {"GroupBoxLkw", TextProperty::Hint, "Hinzumischen von LKW-Geräuschen", "Adding lorry noise"},
    {"GroupBoxKuehlschrank", TextProperty::Caption, "Kühlschrank", "Fridge"},
    {"GroupBoxKuehlschrank", TextProperty::Hint, "Hinzumischen von Kühlschrank-Geräuschen", "Adding fridge noise"},
    {"GroupBoxBienenkolonie", TextProperty::Caption, "Bienenkolonie", "Bee colony"},
    {"GroupBoxBienenkolonie", TextProperty::Hint, "Hinzumischen von Bienensummen", "Adding bee colony noise"},
    {"GroupBoxElektrosirren", TextProperty::Caption, "Elektrosirren", "Whizzing"},
    {"GroupBoxElektrosirren", TextProperty::Hint, "Hinzumischen von Elektrosirren", "Adding whizzing noise"},
    {"GroupBoxHohesZwitschern", TextProperty::Caption, "Hohes Zwitschern", "Birds tweeting"},
    {"GroupBoxHohesZwitschern", TextProperty::Hint, "Hinzumischen von hohem Vogelgezwitscher",
     "Adding bird tweeting noise"},
    {"GroupBoxSolarwind", TextProperty::Caption, "Solarwind", "Solar wind"},
    {"GroupBoxSolarwind", TextProperty::Hint, "Hinzumischen von Solarwind-Geräuschen", "Adding solar wind noise"},
    {"LabelNaturklangUeberschrift", TextProperty::Caption, "Maskieren mit Naturklängen",
     "Masking with sounds of nature"},
    {"LabelDelphineUnterWasser", TextProperty::Caption, "Delphine unter Wasser", "Dolphins under water"},
    {"LabelDerWaldGehtSchlafen", TextProperty::Caption, "Der Wald geht schlafen", "The forest goes asleep"},
    {"LabelOzeanbrandung", TextProperty::Caption, "Ozeanbrandung", "Ocean surge"},
    {"LabelRegenImSommerwald", TextProperty::Caption, "Regen im Sommerwald", "Summer rain in the forest"},
    {"LabelSanfteWellenAmAbend", TextProperty::Caption, "Sanfte Wellen am Abend", "Mellow waves in the evening"},
    {"LabelSommerstimmung", TextProperty::Caption, "Sommerstimmung", "Late summer mood"},
    {"LabelVictoriaParkHongkong", TextProperty::Caption, "Victoriapark Hongkong", "Victoriapark Hongkong"},
    {"LabelAnDerFelsenkueste", TextProperty::Caption, "An der Felsenküste", "Rocky Coast"},
    {"LabelDerWaldErwacht", TextProperty::Caption, "Der Wald erwacht", "The forest awakes"},
    {"LabelWasserfall", TextProperty::Caption, "Wasserfall", "Small waterfall"},
    {"LabelAmSee", TextProperty::Caption, "Am See", "At the lake"},
    {"LabelWaldbach", TextProperty::Caption, "Waldbach", "Forest stream"},
    {"LabelBuckelwal", TextProperty::Caption, "Buckelwale bei Plettenberg Bay", "Chanting humpback whales"},
    {"LabelWindImWald", TextProperty::Caption, "Wind im Wald", "Wind in the forest"},
    {"LabelAbendInDenBaeumen", TextProperty::Caption, "Abend in den Bäumen", "Evening in the trees"},
    {"LabelNaturklangLinks", TextProperty::Caption, "Links", "Left"},
    {"LabelNaturklangRechts", TextProperty::Caption, "Rechts", "Right"},
    {"LabelMusikUeberschrift", TextProperty::Caption, "Umprogrammieren mit Musik", "Reprogramming with music"},
    {"LabelMusikSilberklang", TextProperty::Caption, "Silberklang", "Silvery sound"},
    {"LabelMusikMondklang", TextProperty::Caption, "Mondklang", "Moony sound"},
    {"LabelMusikBlauesFliessen", TextProperty::Caption, "blaues Fließen", "blue floating"},
    {"LabelMusikShanti", TextProperty::Caption, "Shanti", "Shanti"},
    {"LabelMusikMagischeFloete", TextProperty::Caption, "magische Flöte", "magic flute"},
    {"LabelMusikVomPC", TextProperty::Caption,
     "Musikdatei von meinem PC dazu mischen:", "Mix a music file from my PC:"},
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
     "Produce a wav-file according to the settings and listen to it"},
    {"LabelLaenge", TextProperty::Caption, "Länge /min:", "Duration /min:"},
    {"LabelPruefen", TextProperty::Caption, "Prüfen:", "Audit:"},
    {"SpeedButtonDateiErzeugen", TextProperty::Caption, "WAV-Datei…", "Sound file…"},
    {"SpeedButtonDateiErzeugen", TextProperty::Hint, "Auswahl eines Dateinamens und Produktion einer WAV-Datei",
     "Selection of a filename and production of a wav-file"},
    {"BitBtnStopExport", TextProperty::Hint, "Anhalten der Erzeugung", "Stops the production"},
    {"BitBtnAnhoeren", TextProperty::Hint, "Anhören der WAV-Datei", "Playback of the wav-file"},
    {"BitBtn_Stop", TextProperty::Hint, "Wiedergabe abbrechen", "Stops playback"},
    {"LabelTitelSeiteEinstellung", TextProperty::Caption, "Tinnitus-Einstellung speichern, überspielen",
     "Save and restore the tinnitus setting"},
    {"LabelTitelSeiteEinstellung", TextProperty::Hint, "Prüfen, speichern und laden der Tinnitus-Einstellung",
     "Saves the actual setting to disk and restores it"},
    {"BitBtnGrundeinstellungSpeichern", TextProperty::Caption, "Speichern", "Save"},
    {"BitBtnGrundeinstellungSpeichern", TextProperty::Hint,
     "Speichert die akt. Einstellung als Programmstart-Einstellung auf die Festplatte.",
     "Saves the act. setting to disk (setting at program start)"},
    {"BitBtnGrundeinstellungLaden", TextProperty::Caption, "Wieder- herstellen", "Restore"},
    {"BitBtnGrundeinstellungLaden", TextProperty::Hint, "Lädt die Programmstart-Einstellung von der Festplatte.",
     "Loads the program start setting from disk."},
    // The button's first texts; the settings page's own pair below replaces them.
    {"KnopfSeite2EinstellungNeu", TextProperty::Caption, "Neu", "New"},
    {"KnopfSeite2EinstellungNeu", TextProperty::Hint, "Löscht die aktuelle Einstellung", "Deletes the actual setting."},
    {"KnopfSeite2Einstellung", TextProperty::Caption, "Einstellung", "Setting"},
    {"KnopfSeite2Einstellung", TextProperty::Hint, "Aufrufen der Einstellungsübersicht", "Shows the settings page."},
    {"KnopfSeite2EinstellungNeu", TextProperty::Caption, "Neu", "New"},
    {"KnopfSeite2EinstellungNeu", TextProperty::Hint, "Setzt alle Einstellungen zurück", "Resets the setting"},
    {"BitBtnEinstellungSpeichernDialog", TextProperty::Hint,
     "Archiviert eine Einstellung mit wählbarem Dateinamen für unterschiedliche Profile auf der Festplatte",
     "Archives a setting on a disk using a file name for saving different profiles"},
    {"BitBtnEinstellungLadenDialog", TextProperty::Hint,
     "Lädt eine archivierte Einstellung nach Auswahl des Dateinamens.",
     "Loads an archived setting from disk after selection of an existing file name"},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[0].deutsch.data(),
     summary::kTone[0].english.data(), 0, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, "L", "L", 0, 1},
    {"StringGridEinstellungenTinn", TextProperty::Cell, "R", "R", 0, 2},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[1].deutsch.data(),
     summary::kTone[1].english.data(), 1, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[2].deutsch.data(),
     summary::kTone[2].english.data(), 2, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[3].deutsch.data(),
     summary::kTone[3].english.data(), 3, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[4].deutsch.data(),
     summary::kTone[4].english.data(), 4, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[5].deutsch.data(),
     summary::kTone[5].english.data(), 5, 0},
    {"StringGridEinstellungenTinn", TextProperty::Cell, summary::kTone[6].deutsch.data(),
     summary::kTone[6].english.data(), 6, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[0].deutsch.data(),
     summary::kNoise[0].english.data(), 0, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, "L", "L", 0, 1},
    {"StringGridEinstellungenGer1", TextProperty::Cell, "R", "R", 0, 2},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[1].deutsch.data(),
     summary::kNoise[1].english.data(), 1, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[2].deutsch.data(),
     summary::kNoise[2].english.data(), 2, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[3].deutsch.data(),
     summary::kNoise[3].english.data(), 3, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[4].deutsch.data(),
     summary::kNoise[4].english.data(), 4, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[5].deutsch.data(),
     summary::kNoise[5].english.data(), 5, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[6].deutsch.data(),
     summary::kNoise[6].english.data(), 6, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[7].deutsch.data(),
     summary::kNoise[7].english.data(), 7, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[8].deutsch.data(),
     summary::kNoise[8].english.data(), 8, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[9].deutsch.data(),
     summary::kNoise[9].english.data(), 9, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[10].deutsch.data(),
     summary::kNoise[10].english.data(), 10, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[11].deutsch.data(),
     summary::kNoise[11].english.data(), 11, 0},
    {"StringGridEinstellungenGer1", TextProperty::Cell, summary::kNoise[12].deutsch.data(),
     summary::kNoise[12].english.data(), 12, 0},
    {"CheckBoxImmerNeu", TextProperty::Caption, "Immer neu (wiederholt sich nicht)", "Ever new (never repeats)"},
    {"CheckBoxImmerNeu", TextProperty::Hint,
     "Die Geräusche und der Naturklang wiederholen sich nie: das Programm macht, während es spielt, laufend neue "
     "Aufnahmen derselben Szene und blendet sie langsam ineinander",
     "The noises and the nature sound never repeat: while it plays, the program keeps making new takes of the same "
     "scene and blends them slowly into each other"},
    {"StringGridEinstellungenNatur", TextProperty::Cell, summary::kNature[0].deutsch.data(),
     summary::kNature[0].english.data(), 0, 0},
    {"StringGridEinstellungenNatur", TextProperty::Cell, "L", "L", 0, 1},
    {"StringGridEinstellungenNatur", TextProperty::Cell, "R", "R", 0, 2},
    {"StringGridEinstellungenNatur", TextProperty::Cell, summary::kNature[1].deutsch.data(),
     summary::kNature[1].english.data(), 1, 0},
    {"StringGridEinstellungenNatur", TextProperty::Cell, summary::kNature[2].deutsch.data(),
     summary::kNature[2].english.data(), 2, 0},
    {"StringGridEinstellungenMusik", TextProperty::Cell, summary::kMusic[0].deutsch.data(),
     summary::kMusic[0].english.data(), 0, 0},
    {"StringGridEinstellungenMusik", TextProperty::Cell, "L", "L", 0, 1},
    {"StringGridEinstellungenMusik", TextProperty::Cell, "R", "R", 0, 2},
    {"StringGridEinstellungenMusik", TextProperty::Cell, summary::kMusic[1].deutsch.data(),
     summary::kMusic[1].english.data(), 1, 0},
    {"StringGridEinstellungenMusik", TextProperty::Cell, summary::kMusic[2].deutsch.data(),
     summary::kMusic[2].english.data(), 2, 0},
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
    // The notch on the playback page (ours).
    {"GroupBoxKerbfilter", TextProperty::Caption, "Kerbe im Klang (Notched Sound)",
     "A notch in the sound (notched sound)"},
    {"GroupBoxKerbfilter", TextProperty::Hint,
     "Entfernt ein Frequenzband um die Tinnitusfrequenz jedes Ohres aus Geräuschen, Naturklang und Musik; der Ton "
     "bleibt.",
     "Removes a band around each ear's tinnitus frequency from the noises, the nature sound and the music; the tone "
     "stays."},
    {"CheckBoxKerbfilter", TextProperty::Caption, "Kerbe bei der Tinnitusfrequenz", "Notch at the tinnitus frequency"},
    {"CheckBoxKerbfilter", TextProperty::Hint,
     "Schaltet die Kerbe ein: erst den Ton abgleichen, dann einschalten. Eine Option, kein Heilmittel.",
     "Switches the notch on: match the tone first, then switch it on. An option, not a cure."},
    {"LabelKerbBreite", TextProperty::Caption, "Breite:", "Width:"},
    {"ComboBoxKerbBreite", TextProperty::Hint, "Breite der Kerbe in Oktaven", "Width of the notch in octaves"},
    {"ComboBoxKerbBreite", TextProperty::Item, "¼ Oktave", "¼ octave", 0},
    {"ComboBoxKerbBreite", TextProperty::Item, "½ Oktave", "½ octave", 1},
    {"ComboBoxKerbBreite", TextProperty::Item, "1 Oktave", "1 octave", 2},
    {"LabelKerbfilterOrt", TextProperty::Format, "Kerbe aus (%1, %2)", "Notch off (%1, %2)", 0},
    {"LabelKerbfilterOrt", TextProperty::Format, "Kerbe an: %1, %2 — %3", "Notch on: %1, %2 — %3", 1},
    {"LabelKerbfilterOrt", TextProperty::Format, "linkes Ohr %1 Hz", "left ear %1 Hz", 2},
    {"LabelKerbfilterOrt", TextProperty::Format, "rechtes Ohr %1 Hz", "right ear %1 Hz", 3},
    {"LabelKerbfilterOrt", TextProperty::Format, "linkes Ohr: Ton noch nicht abgeglichen",
     "left ear: tone not matched yet", 4},
    {"LabelKerbfilterOrt", TextProperty::Format, "rechtes Ohr: Ton noch nicht abgeglichen",
     "right ear: tone not matched yet", 5},
    {"LabelKerbfilterHinweis", TextProperty::Caption,
     "Studien fanden teils eine kleine Abnahme der Lautheit, teils keine: eine Option für einige Monate, kein "
     "Heilmittel.",
     "Studies found a small reduction of loudness in some trials and none in others: an option for some months, not "
     "a cure."},
    {"KnopfKerbeTinnitusFindenLinks", TextProperty::Caption, "Tinnitus finden… (links)", "Find my tinnitus… (left)"},
    {"KnopfKerbeTinnitusFindenLinks", TextProperty::Hint, "Geführter Abgleich für das linke Ohr",
     "Guided match for the left ear"},
    {"KnopfKerbeTinnitusFindenRechts", TextProperty::Caption, "Tinnitus finden… (rechts)", "Find my tinnitus… (right)"},
    {"KnopfKerbeTinnitusFindenRechts", TextProperty::Hint, "Geführter Abgleich für das rechte Ohr",
     "Guided match for the right ear"},
    // The documents inside the program (ours).
    {"KnopfDocumentZurueck", TextProperty::Caption, "◀ Vorige Seite", "◀ Previous page"},
    {"KnopfDocumentZurueck", TextProperty::Hint, "Die vorige Seite (Bild auf)", "The previous page (PgUp)"},
    {"KnopfDocumentWeiter", TextProperty::Caption, "Nächste Seite ▶", "Next page ▶"},
    {"KnopfDocumentWeiter", TextProperty::Hint, "Die nächste Seite (Bild ab)", "The next page (PgDn)"},
    {"LabelDocumentSeite", TextProperty::Format, "Seite %1 von %2", "Page %1 of %2"},
    {"ListDocumentChapters", TextProperty::Name, "Kapitel", "Chapters"},
    // The guided match (ours): the tone pages' button and tone switch, the dialog.
    {"KnopfTinnitusFindenLinks", TextProperty::Caption, "Tinnitus finden…", "Find my tinnitus…"},
    {"KnopfTinnitusFindenLinks", TextProperty::Hint,
     "Geführter Abgleich für das linke Ohr: erst die Lautstärke, dann die Tonhöhe in Zweierwahl",
     "Guided match for the left ear: the loudness first, then the pitch by two choices"},
    {"KnopfTinnitusFindenRechts", TextProperty::Caption, "Tinnitus finden…", "Find my tinnitus…"},
    {"KnopfTinnitusFindenRechts", TextProperty::Hint,
     "Geführter Abgleich für das rechte Ohr: erst die Lautstärke, dann die Tonhöhe in Zweierwahl",
     "Guided match for the right ear: the loudness first, then the pitch by two choices"},
    {"CheckBoxTonAnLinks", TextProperty::Caption, "Ton an", "Tone on"},
    {"CheckBoxTonAnLinks", TextProperty::Hint, "Der Ton des linken Ohres in der Mischung; sein Pegel bleibt erhalten",
     "The left ear's tone in the mix; its level is kept"},
    {"CheckBoxTonAnRechts", TextProperty::Caption, "Ton an", "Tone on"},
    {"CheckBoxTonAnRechts", TextProperty::Hint, "Der Ton des rechten Ohres in der Mischung; sein Pegel bleibt erhalten",
     "The right ear's tone in the mix; its level is kept"},
    {"ButtonMatchLauter", TextProperty::Caption, "Lauter", "Louder"},
    {"ButtonMatchLauter", TextProperty::Hint, "1 dB lauter; gedrückt halten: etwa 6 dB pro Sekunde",
     "1 dB louder; hold it: about 6 dB a second"},
    {"ButtonMatchLeiser", TextProperty::Caption, "Leiser", "Quieter"},
    {"ButtonMatchLeiser", TextProperty::Hint, "1 dB leiser", "1 dB quieter"},
    {"ButtonMatchWeiter", TextProperty::Caption, "Weiter", "Next"},
    {"ButtonMatchWeiter", TextProperty::Hint, "So laut wie mein Tinnitus", "As loud as my tinnitus"},
    {"ButtonMatchA", TextProperty::Caption, "Ton A ist näher", "Tone A is closer"},
    {"ButtonMatchA", TextProperty::Hint, "Taste 1", "Key 1"},
    {"ButtonMatchB", TextProperty::Caption, "Ton B ist näher", "Tone B is closer"},
    {"ButtonMatchB", TextProperty::Hint, "Taste 2", "Key 2"},
    {"ButtonMatchNochmal", TextProperty::Caption, "Nochmal hören", "Replay"},
    {"ButtonMatchNochmal", TextProperty::Hint, "Taste R", "Key R"},
    {"ButtonMatchUebernehmen", TextProperty::Caption, "Übernehmen", "Use this"},
    {"ButtonMatchUebernehmen", TextProperty::Hint, "Tonhöhe und Lautstärke in die Einstellung übernehmen",
     "Put the pitch and loudness into the setting"},
    {"ButtonMatchNochEinDurchgang", TextProperty::Caption, "Noch ein Durchgang", "One more run"},
    {"ButtonMatchNochEinDurchgang", TextProperty::Hint, "Drei Durchgänge geben das sicherste Ergebnis",
     "Three runs give the surest result"},
    {"ButtonMatchAbbrechen", TextProperty::Caption, "Abbrechen", "Cancel"},
    {"ButtonMatchAbbrechen", TextProperty::Hint, "Nichts ändern (Escape)", "Change nothing (Escape)"},
    {"CheckBoxMatchBis16000", TextProperty::Caption, "Bis 16000 Hz suchen", "Search up to 16000 Hz"},
    {"CheckBoxMatchBis16000", TextProperty::Hint, "Für einen sehr hohen Tinnitus; sonst bis 12000 Hz",
     "For a very high tinnitus; otherwise up to 12000 Hz"},
    {"LabelMatchSchritt", TextProperty::Format, "Schritt 1 von 3: die Lautstärke", "Step 1 of 3: the loudness", 0},
    {"LabelMatchSchritt", TextProperty::Format, "Schritt 2 von 3: die Tonhöhe, Frage %1 von etwa %2",
     "Step 2 of 3: the pitch, question %1 of about %2", 1},
    {"LabelMatchSchritt", TextProperty::Format, "Schritt 3 von 3: die Lautstärke bei %1 Hz",
     "Step 3 of 3: the loudness at %1 Hz", 2},
    {"LabelMatchSchritt", TextProperty::Format, "Ergebnis nach Durchgang %1 von höchstens 3",
     "Result after run %1 of at most 3", 3},
    // The level bar's text (a progress bar's own "format" is what it shows).
    {"LabelMatchSchritt", TextProperty::Format, "Lautstärke %1 dB", "Loudness %1 dB", 4},
    {"LabelMatchSchritt", TextProperty::Format, "Lautstärke: noch still", "Loudness: still silent", 5},
    {"ProgressBarMatchPegel", TextProperty::Name, "Lautstärke des Tons", "Loudness of the tone"},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Halten Sie „Lauter“ (oder die Leertaste) gedrückt, bis der Ton so laut klingt wie Ihr Tinnitus. Mit „Lauter“ "
     "und „Leiser“ fein einstellen, dann „Weiter“.",
     "Hold \"Louder\" (or the space bar) until the tone sounds as loud as your tinnitus. Fine-tune with "
     "\"Louder\" and \"Quieter\", then press \"Next\".",
     0},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Sie hören Ton A und dann Ton B. Welcher ist der Tonhöhe Ihres Tinnitus näher? (Tasten 1 und 2, R: nochmal)",
     "You hear tone A, then tone B. Which is closer to the pitch of your tinnitus? (Keys 1 and 2, R: replay)", 1},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Oktavprüfung: Ton A und Ton B liegen eine Oktave auseinander. Welcher ist Ihrem Tinnitus näher?",
     "Octave check: tones A and B are an octave apart. Which is closer to your tinnitus?", 2},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Jetzt noch einmal die Lautstärke, bei der gefundenen Tonhöhe %1 Hz: so laut wie Ihr Tinnitus, dann „Weiter“.",
     "Now the loudness once more, at the pitch found, %1 Hz: as loud as your tinnitus, then press \"Next\".", 3},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Ihr Tinnitus: etwa %1 Hz, so laut wie der Ton bei %2 dB (Durchgänge: %3).",
     "Your tinnitus: about %1 Hz, as loud as the tone at %2 dB (runs: %3).", 4},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Ihre Abgleiche streuen: der Ton ist vielleicht rauschartig; versuchen Sie es an einem anderen Tag noch einmal.",
     "Your matches vary: the tone may be noise-like; try again another day.", 5},
    {"LabelMatchAnleitung", TextProperty::Format, "linkes Ohr", "left ear", 6},
    {"LabelMatchAnleitung", TextProperty::Format, "rechtes Ohr", "right ear", 7},
    {"LabelMatchAnleitung", TextProperty::Format, "Tinnitus finden – %1", "Find my tinnitus – %1", 8},
    {"LabelMatchAnleitung", TextProperty::Format, "Linkes Ohr", "Left ear", 9},
    {"LabelMatchAnleitung", TextProperty::Format, "Rechtes Ohr", "Right ear", 10},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Ihre Antworten waren stimmig: dieselben Töne, nochmals gefragt, bekamen dieselbe Antwort.",
     "Your answers agreed: the same tones, asked again, got the same answer.", 11},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Ihre Antworten haben sich widersprochen: dieselben Töne, nochmals gefragt, bekamen eine andere Antwort. Das "
     "Ergebnis ist unsicher; machen Sie noch einen Durchgang oder versuchen Sie es an einem anderen Tag.",
     "Your answers contradicted each other: the same tones, asked again, got a different answer. The result is "
     "uncertain; do one more run or try again another day.",
     12},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Das Ergebnis liegt am oberen Ende des Suchbereichs. Ist Ihr Tinnitus sehr hoch, beginnen Sie neu und haken Sie "
     "„Bis 16000 Hz suchen“ an.",
     "The result lies at the top of the range searched. If your tinnitus is very high, start again and tick "
     "\"Search up to 16000 Hz\".",
     13},
    {"LabelMatchAnleitung", TextProperty::Format,
     "Ihre Antworten waren weitgehend stimmig: nicht jedes Tonpaar bekam, nochmals gefragt, dieselbe Antwort. "
     "Einzelne Ausrutscher sind häufig; ein weiterer Durchgang macht das Ergebnis sicherer.",
     "Your answers mostly agreed: not every pair of tones got the same answer when asked again. A few slips are "
     "common; one more run makes the result surer.",
     14},
    // The tinnitus assessment (ours): the tone pages' button and the dialog.
    {"KnopfTinnitusMessenLinks", TextProperty::Caption, "Tinnitus messen…", "Measure my tinnitus…"},
    {"KnopfTinnitusMessenLinks", TextProperty::Hint,
     "Hörschwellen, Lautheit, Maskierschwelle und Nachwirkung am linken Ohr, gemessen an Ihrem eigenen Gehör",
     "Thresholds, loudness, masking level and residual inhibition of the left ear, relative to your own hearing"},
    {"KnopfTinnitusMessenRechts", TextProperty::Caption, "Tinnitus messen…", "Measure my tinnitus…"},
    {"KnopfTinnitusMessenRechts", TextProperty::Hint,
     "Hörschwellen, Lautheit, Maskierschwelle und Nachwirkung am rechten Ohr, gemessen an Ihrem eigenen Gehör",
     "Thresholds, loudness, masking level and residual inhibition of the right ear, relative to your own hearing"},
    {"ButtonMessungGehoert", TextProperty::Caption, "Gehört", "Heard"},
    {"ButtonMessungGehoert", TextProperty::Hint, "Taste 1", "Key 1"},
    {"ButtonMessungNichtGehoert", TextProperty::Caption, "Nicht gehört", "Not heard"},
    {"ButtonMessungNichtGehoert", TextProperty::Hint, "Taste 2", "Key 2"},
    {"ButtonMessungLauter", TextProperty::Caption, "Lauter", "Louder"},
    {"ButtonMessungLauter", TextProperty::Hint, "1 dB lauter (Pfeil nach oben)", "1 dB louder (up arrow)"},
    {"ButtonMessungLeiser", TextProperty::Caption, "Leiser", "Quieter"},
    {"ButtonMessungLeiser", TextProperty::Hint, "1 dB leiser (Pfeil nach unten)", "1 dB quieter (down arrow)"},
    {"ButtonMessungSoLaut", TextProperty::Caption, "So laut wie mein Tinnitus", "As loud as my tinnitus"},
    {"ButtonMessungSoLaut", TextProperty::Hint, "Diese Lautstärke festhalten und weiter",
     "Keep this loudness and go on"},
    {"ButtonMessungMischt", TextProperty::Caption, "Er mischt sich mit dem Rauschen", "It blends with the noise"},
    {"ButtonMessungMischt", TextProperty::Hint, "Taste 1: der Tinnitus verschwimmt mit dem Rauschen, ist aber noch da",
     "Key 1: the tinnitus merges with the noise but is still there"},
    {"ButtonMessungWeg", TextProperty::Caption, "Nicht mehr zu hören", "Can't hear it any more"},
    {"ButtonMessungWeg", TextProperty::Hint, "Taste 2: das Rauschen deckt den Tinnitus ganz zu",
     "Key 2: the noise covers the tinnitus completely"},
    {"ButtonMessungWiederDa", TextProperty::Caption, "Er ist wieder da", "It's back"},
    {"ButtonMessungWiederDa", TextProperty::Hint, "Taste 1, sobald der Tinnitus wieder so ist wie vor dem Rauschen",
     "Key 1, as soon as the tinnitus is as it was before the noise"},
    {"ButtonMessungRiWeg", TextProperty::Caption, "ganz weg", "gone"},
    {"ButtonMessungRiWeg", TextProperty::Hint, "In der Stille war der Tinnitus ganz weg",
     "In the silence the tinnitus was gone"},
    {"ButtonMessungRiLeiser", TextProperty::Caption, "leiser", "quieter"},
    {"ButtonMessungRiLeiser", TextProperty::Hint, "In der Stille war der Tinnitus leiser als vorher",
     "In the silence the tinnitus was quieter than before"},
    {"ButtonMessungRiGleich", TextProperty::Caption, "unverändert", "unchanged"},
    {"ButtonMessungRiGleich", TextProperty::Hint, "In der Stille war der Tinnitus wie vorher",
     "In the silence the tinnitus was as before"},
    {"ButtonMessungRiLauter", TextProperty::Caption, "lauter", "louder"},
    {"ButtonMessungRiLauter", TextProperty::Hint, "In der Stille war der Tinnitus lauter als vorher",
     "In the silence the tinnitus was louder than before"},
    {"ButtonMessungWeiter", TextProperty::Caption, "Messung beginnen", "Start measuring"},
    {"ButtonMessungWeiter", TextProperty::Hint, "Die Kopfhörer sind auf, der Raum ist ruhig",
     "The headphones are on, the room is quiet"},
    {"ButtonMessungUeberspringen", TextProperty::Caption, "Schritt überspringen", "Skip this step"},
    {"ButtonMessungUeberspringen", TextProperty::Hint, "Was dieser Schritt schon gemessen hat, bleibt",
     "What this step has measured so far is kept"},
    {"ButtonMessungGeraeuschpegel", TextProperty::Caption, "Als Geräuschpegel übernehmen", "Use as noise level"},
    {"ButtonMessungGeraeuschpegel", TextProperty::Hint,
     "Das gewählte Rauschen an diesem Ohr einschalten, 1 dB unter dem Mischpunkt",
     "Switch the chosen noise on at this ear, 1 dB below the mixing point"},
    {"ComboBoxMessungGeraeusch", TextProperty::Name, "Rauschen für den Geräuschpegel", "Noise for the noise level"},
    {"ComboBoxMessungKopfhoerer", TextProperty::Name, "Name der Kopfhörer", "Name of the headphones"},
    {"ComboBoxMessungKopfhoerer", TextProperty::Hint,
     "Verglichen wird nur mit Messungen auf Kopfhörern desselben Namens",
     "Results are compared only with those on headphones of the same name"},
    {"ButtonMessungSchliessen", TextProperty::Caption, "Schließen", "Close"},
    {"ButtonMessungSchliessen", TextProperty::Hint, "Das Ergebnis ist gespeichert", "The result has been saved"},
    {"ViewMessungAudiogramm", TextProperty::Name, "Hörschwellen dieses Ohres", "This ear's thresholds"},
    {"LabelMessungSchritt", TextProperty::Format, "Schritt 1 von 5: Vorbereitung", "Step 1 of 5: set-up", 0},
    {"LabelMessungSchritt", TextProperty::Format, "Schritt 2 von 5: die Hörschwellen, %1 Hz (Frequenz %2 von %3)",
     "Step 2 of 5: the thresholds, %1 Hz (frequency %2 of %3)", 1},
    {"LabelMessungSchritt", TextProperty::Format, "Schritt 3 von 5: die Lautheit bei %1 Hz",
     "Step 3 of 5: the loudness at %1 Hz", 2},
    {"LabelMessungSchritt", TextProperty::Format, "Schritt 4 von 5: Maskierschwelle und Mischpunkt",
     "Step 4 of 5: masking level and mixing point", 3},
    {"LabelMessungSchritt", TextProperty::Format, "Schritt 5 von 5: die Nachwirkung des Rauschens",
     "Step 5 of 5: residual inhibition", 4},
    {"LabelMessungSchritt", TextProperty::Format, "Ergebnis", "Result", 5},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Hier messen Sie Ihren Tinnitus am %1: etwa zehn Minuten in fünf Schritten, jeder lässt sich überspringen.\n\n"
     "Setzen Sie die Kopfhörer auf, die Sie sonst auch nehmen, und geben Sie ihnen unten einen Namen; verglichen wird "
     "nur mit früheren Messungen auf denselben Kopfhörern. Die Systemlautstärke steht auf %2 dB. Bitte lassen Sie "
     "sie während der Messung so. Für die ganz leisen Töne senkt Sonaveil sie um einen bekannten Betrag und stellt "
     "sie danach zurück. Ein ruhiger Raum hilft.",
     "This measures your tinnitus in the %1: about ten minutes in five steps, each of which you can skip.\n\n"
     "Put on the headphones you usually use and give them a name below; results are compared only with earlier ones "
     "on the same headphones. The system volume is at %2 dB. Please leave it as it is while you measure. For the "
     "very quiet tones Sonaveil lowers it by a known amount and sets it back afterwards. A quiet room helps.",
     0},
    {"LabelMessungAnleitung", TextProperty::Format, "Ihre Tonhöhe aus dem letzten Abgleich: %1 Hz.",
     "Your pitch from the last match: %1 Hz.", 1},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Dieses Ohr ist noch nicht abgeglichen. „Tinnitus finden…“ bestimmt zuerst die Tonhöhe; ohne sie misst "
     "Sonaveil nur die Hörschwellen und die Lautheit bei 1000 Hz.",
     "This ear has not been matched yet. \"Find my tinnitus…\" finds the pitch first; without it Sonaveil measures "
     "only the thresholds and the loudness at 1000 Hz.",
     2},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Sie hören drei kurze Töne hintereinander, manchmal sehr leise, manchmal gar nichts. Haben Sie die Töne gehört, "
     "drücken Sie „Gehört“ (Taste 1), sonst „Nicht gehört“ (Taste 2). Raten Sie nicht: Ihr Tinnitus kann selbst wie "
     "ein Ton klingen.",
     "You will hear three short tones in a row, sometimes very quiet, sometimes nothing at all. If you heard the "
     "tones, press \"Heard\" (key 1), otherwise \"Not heard\" (key 2). Don't guess: your tinnitus itself can sound "
     "like a tone.",
     3},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Stellen Sie den Ton bei %1 Hz mit „Lauter“ und „Leiser“ (Pfeiltasten) so laut ein wie Ihren Tinnitus, dann "
     "„So laut wie mein Tinnitus“.",
     "Set the tone at %1 Hz with \"Louder\" and \"Quieter\" (arrow keys) as loud as your tinnitus, then \"As loud as "
     "my tinnitus\".",
     4},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Jetzt ein Rauschen um Ihre Tonhöhe, wieder in drei kurzen Stößen: „Gehört“ (Taste 1) oder „Nicht gehört“ "
     "(Taste 2).",
     "Now a noise around your pitch, again in three short bursts: \"Heard\" (key 1) or \"Not heard\" (key 2).", 5},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Das Rauschen wird jede Sekunde 1 dB lauter (jetzt %1 dB über seiner Schwelle). Drücken Sie „Er mischt sich mit "
     "dem Rauschen“ (Taste 1), sobald Ihr Tinnitus mit dem Rauschen verschwimmt, aber noch zu hören ist, und „Nicht "
     "mehr zu hören“ (Taste 2), sobald Sie ihn nicht mehr hören.",
     "The noise gets 1 dB louder every second (now %1 dB above its threshold). Press \"It blends with the noise\" "
     "(key 1) as soon as your tinnitus merges with the noise but can still be heard, and \"Can't hear it any more\" "
     "(key 2) as soon as you no longer hear it.",
     6},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Das Rauschen spielt eine Minute lang, %1 dB über seiner Schwelle. Hören Sie einfach zu; danach wird es still. "
     "Noch %2 s.",
     "The noise plays for one minute, %1 dB above its threshold. Just listen; then it goes quiet. %2 s to go.", 7},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Stille (%1 s). Drücken Sie „Er ist wieder da“ (Taste 1), sobald Ihr Tinnitus wieder so ist wie vor dem "
     "Rauschen; nach fünf Minuten endet die Zeit von selbst.",
     "Silence (%1 s). Press \"It's back\" (key 1) as soon as your tinnitus is as it was before the noise; after five "
     "minutes the timing ends by itself.",
     8},
    {"LabelMessungAnleitung", TextProperty::Format, "Wie war Ihr Tinnitus in der Stille?",
     "How was your tinnitus in the silence?", 9},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Lauter geht es hier nicht: die Grenze Ihres Gehörschutzes (oder dessen, was die Ausgabe sauber spielen kann) "
     "ist erreicht. Dieser Schritt endet dort.",
     "It cannot go louder here: the limit of your hearing protection (or of what the output plays cleanly) has been "
     "reached. This step ends there.",
     10},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Die Grenze lässt nur %1 dB über der Maskierschwelle zu statt 10 dB; gemessen wird mit diesem Pegel.",
     "The limit allows only %1 dB above the masking level instead of 10 dB; this level is used.", 11},
    {"LabelMessungAnleitung", TextProperty::Format, "Tinnitus messen – %1", "Measure my tinnitus – %1", 12},
    {"LabelMessungAnleitung", TextProperty::Format, "linken Ohr", "left ear", 13},
    {"LabelMessungAnleitung", TextProperty::Format, "rechten Ohr", "right ear", 14},
    {"LabelMessungAnleitung", TextProperty::Format, "Linkes Ohr", "Left ear", 15},
    {"LabelMessungAnleitung", TextProperty::Format, "Rechtes Ohr", "Right ear", 16},
    {"LabelMessungAnleitung", TextProperty::Format, "Die Lautstärke wird für die leisen Töne gesenkt …",
     "Lowering the volume for the quiet tones …", 17},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Was das heißt: Alle Werte gelten relativ zu Ihrem eigenen Gehör auf diesen Kopfhörern, bei dieser "
     "Systemlautstärke. Das ist kein Hörtest und ersetzt keinen. Ein Unterschied von mehr als 20 dB zwischen Ihren "
     "Ohren oder eine plötzliche Veränderung ist ein Grund, zum Arzt zu gehen.",
     "What this means: every value is relative to your own hearing on these headphones, at this system volume. This "
     "is not a hearing test and does not replace one. A difference of more than 20 dB between your ears, or a sudden "
     "change, is a reason to see a doctor.",
     18},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Unsicher: %1-mal haben Sie „Gehört“ gesagt, als gar nichts spielte. Die Schwellen können daher zu niedrig "
     "sein; Ihr Tinnitus kann selbst wie ein Ton klingen. Messen Sie ein andermal in Ruhe noch einmal.",
     "Uncertain: %1 times you said \"Heard\" when nothing played at all. The thresholds may therefore be too low; "
     "your tinnitus itself can sound like a tone. Measure again another time, calmly.",
     19},
    {"LabelMessungAnleitung", TextProperty::Format, "Tonhöhe: %1 Hz (Bereich %2–%3 Hz)",
     "Pitch: %1 Hz (range %2–%3 Hz)", 20},
    {"LabelMessungAnleitung", TextProperty::Format, "Tonhöhe: %1 Hz", "Pitch: %1 Hz", 21},
    {"LabelMessungAnleitung", TextProperty::Format, "Lautheit: %1 dB über Ihrer Hörschwelle bei %2 Hz",
     "Loudness: %1 dB above your threshold at %2 Hz", 22},
    {"LabelMessungAnleitung", TextProperty::Format, "Mischpunkt: %1 dB über der Schwelle des Rauschens",
     "Mixing point: %1 dB above the noise's threshold", 23},
    {"LabelMessungAnleitung", TextProperty::Format, "Maskierschwelle: %1 dB über der Schwelle des Rauschens",
     "Masking level: %1 dB above the noise's threshold", 24},
    {"LabelMessungAnleitung", TextProperty::Format, "Nach einer Minute Rauschen: %1, nach %2 s wieder wie vorher",
     "After one minute of noise: %1, as before again after %2 s", 25},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Nach einer Minute Rauschen: %1, nach fünf Minuten noch nicht wieder wie vorher",
     "After one minute of noise: %1, not yet as before after five minutes", 26},
    {"LabelMessungAnleitung", TextProperty::Format, "ganz weg", "gone", 27},
    {"LabelMessungAnleitung", TextProperty::Format, "leiser", "quieter", 28},
    {"LabelMessungAnleitung", TextProperty::Format, "unverändert", "unchanged", 29},
    {"LabelMessungAnleitung", TextProperty::Format, "lauter", "louder", 30},
    {"LabelMessungAnleitung", TextProperty::Format, "nicht gesagt", "not said", 31},
    {"LabelMessungAnleitung", TextProperty::Format, "%1 Hz: bis zur Grenze nicht gehört",
     "%1 Hz: not heard up to the limit", 32},
    {"LabelMessungAnleitung", TextProperty::Format, "Tinnitus", "Tinnitus", 33},
    {"LabelMessungAnleitung", TextProperty::Format, "Schwelle (dB, relativ)", "Threshold (dB, relative)", 34},
    {"LabelMessungAnleitung", TextProperty::Format, "Gespeichert.", "Saved.", 35},
    {"LabelMessungAnleitung", TextProperty::Format, "Nicht gespeichert: %1", "Not saved: %1", 36},
    {"LabelMessungAnleitung", TextProperty::Format, "„%1“ spielt jetzt am %2 mit %3 dB, knapp unter dem Mischpunkt.",
     "\"%1\" now plays in the %2 at %3 dB, just below the mixing point.", 37},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Maskierschwelle: bis zur Grenze nicht erreicht (der Tinnitus war noch zu hören)",
     "Masking level: not reached within the limit (the tinnitus could still be heard)", 38},
    {"LabelMessungAnleitung", TextProperty::Format, "%1 Hz: %2 dB", "%1 Hz: %2 dB", 39},
    {"LabelMessungAnleitung", TextProperty::Format, "%1 Hz: %2 dB oder besser (so leise spielt die Ausgabe nicht)",
     "%1 Hz: %2 dB or better (the output plays no quieter)", 40},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Die blasse Linie zeigt %1 frühere Messung(en) dieses Ohres auf denselben Kopfhörern.",
     "The faint line shows %1 earlier result(s) of this ear on the same headphones.", 41},
    {"LabelMessungAnleitung", TextProperty::Format, "unsicher", "uncertain", 42},
    {"LabelMessungAnleitung", TextProperty::Format, "Tinnitus-Messungen (relativ zum eigenen Gehör)",
     "Tinnitus measurements (relative to the patient's own hearing)", 43},
    {"LabelMessungAnleitung", TextProperty::Format,
     "Datum, Ohr|Kopfhörer|Hörschwellen (dB relativ, bei voller Lautstärke)|Tonhöhe|Lautheit (dB SL)|MML / "
     "Misch­punkt (dB SL)|Nach­wirkung",
     "Date, ear|Headphones|Thresholds (dB relative, at full volume)|Pitch|Loudness (dB SL)|MML / mixing point (dB "
     "SL)|Residual inhibition",
     44},
    {"LabelMessungAnleitung", TextProperty::Format, "links", "left", 45},
    {"LabelMessungAnleitung", TextProperty::Format, "rechts", "right", 46},
    {"LabelMessungAnleitung", TextProperty::Format, "%1 bei %2 Hz", "%1 at %2 Hz", 47},
    {"LabelMessungAnleitung", TextProperty::Format, "%1 / %2", "%1 / %2", 48},
    {"LabelMessungAnleitung", TextProperty::Format, "%1, %2 s", "%1, %2 s", 49},
    {"LabelMessungAnleitung", TextProperty::Format, "%1, über 5 min", "%1, over 5 min", 50},
    {"LabelMessungAnleitung", TextProperty::Format, "bis zur Grenze nicht maskiert", "not masked within the limit", 51},
    {"ImageSliderTinnFreqLinks", TextProperty::Name, "Frequenz, linkes Ohr", "Frequency, left ear"},
    {"ImageSliderTinnFreqVolumeLinks", TextProperty::Name, "Lautstärke, linkes Ohr", "Volume, left ear"},
    {"ImageSliderTinnVibratoFreqLinks", TextProperty::Name, "Vibrato-Frequenz, linkes Ohr",
     "Vibrato frequency, left ear"},
    {"ImageSliderTinnVibratoVolLinks", TextProperty::Name, "Vibrato-Stärke, linkes Ohr", "Vibrato strength, left ear"},
    {"ImageSliderTinnTremoloFreqLinks", TextProperty::Name, "Tremolo-Frequenz, linkes Ohr",
     "Tremolo frequency, left ear"},
    {"ImageSliderTinnTremoloVolLinks", TextProperty::Name, "Tremolo-Stärke, linkes Ohr", "Tremolo strength, left ear"},
    {"ImageSliderTinnFreqRechts", TextProperty::Name, "Frequenz, rechtes Ohr", "Frequency, right ear"},
    {"ImageSliderTinnFreqVolumeRechts", TextProperty::Name, "Lautstärke, rechtes Ohr", "Volume, right ear"},
    {"ImageSliderTinnVibratoFreqRechts", TextProperty::Name, "Vibrato-Frequenz, rechtes Ohr",
     "Vibrato frequency, right ear"},
    {"ImageSliderTinnVibratoVolRechts", TextProperty::Name, "Vibrato-Stärke, rechtes Ohr",
     "Vibrato strength, right ear"},
    {"ImageSliderTinnTremoloFreqRechts", TextProperty::Name, "Tremolo-Frequenz, rechtes Ohr",
     "Tremolo frequency, right ear"},
    {"ImageSliderTinnTremoloVolRechts", TextProperty::Name, "Tremolo-Stärke, rechtes Ohr",
     "Tremolo strength, right ear"},
    {"ImageSliderEinstellungen", TextProperty::Name, "Pegel der gewählten Zeile", "Level of the chosen row"},
    {"ImageSliderEinstellungen", TextProperty::Hint, "Stellt den Pegel der gewählten Zeile der Übersicht ein",
     "Sets the level of the row chosen in the overview"},
    {"BitBtnEinstellungSpeichernDialog", TextProperty::Name, "Einstellung archivieren", "Archive the setting"},
    {"BitBtnEinstellungLadenDialog", TextProperty::Name, "Archiv laden", "Load an archive"},
    {"SpeedButtonDateiOeffnen", TextProperty::Name, "Musikdatei öffnen", "Open a music file"},
    {"SpeedButtonDateiOeffnen", TextProperty::Hint, "Öffnen", "Open"},
    {"LabelGroesse", TextProperty::Caption, "Größe:", "Size:"},
    {"ComboBoxGroesse", TextProperty::Name, "Größe", "Size"},
    {"ComboBoxGroesse", TextProperty::Hint, "Größe des Fensters; gilt ab dem nächsten Start",
     "Size of the window; takes effect at the next start"},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe läuft – noch %1", "Playing – %1 left", 0},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe läuft – endlos", "Playing – endless", 1},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe klingt aus", "Fading out", 2},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe ruht während des Exports", "Paused for the export", 3},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe klingt aus – noch %1", "Fading out – %1 left", 4},
    {"LabelRestzeit", TextProperty::Format, "Wiedergabe läuft leise weiter – endlos", "Playing on quietly – endless",
     5},
    {"GroupBoxHoerpegel", TextProperty::Caption, "Hörpegel", "Listening level"},
    {"KnopfSeite2Laenger", TextProperty::Caption, "15 Min. länger", "15 min. more"},
    {"KnopfSeite2Laenger", TextProperty::Name, "15 Minuten länger", "15 minutes more"},
    {"KnopfSeite2Laenger", TextProperty::Hint, "Die laufende Sitzung endet 15 Minuten später",
     "The session playing ends 15 minutes later"},
    {"LabelAusklingen", TextProperty::Caption, "Ausklingen:", "Fade-out:"},
    {"ComboBoxAusklingen", TextProperty::Hint,
     "Wie eine Sitzung mit Zeitvorgabe endet: kurz wie jeder Stopp, oder langsam leiser über ihre letzten Minuten "
     "(auch die laufende)",
     "How a timed session ends: quickly, as every stop does, or fading slowly over its last minutes (the session "
     "playing too)"},
    {"ComboBoxAusklingen", TextProperty::Item, "kurz", "quick", 0},
    {"ComboBoxAusklingen", TextProperty::Item, "über 1 Minute", "over 1 minute", 1},
    {"ComboBoxAusklingen", TextProperty::Item, "über 5 Minuten", "over 5 minutes", 2},
    {"ComboBoxAusklingen", TextProperty::Item, "über 15 Minuten", "over 15 minutes", 3},
    {"ComboBoxAusklingen", TextProperty::Item, "über 30 Minuten", "over 30 minutes", 4},
    {"ComboBoxAusklingen", TextProperty::Format, "über %1 Minuten", "over %1 minutes", 0},
    // The tray's menu and tool tip.
    {"MenuTray", TextProperty::Format, "Fenster zeigen", "Show the window", 0},
    {"MenuTray", TextProperty::Format, "Programm starten", "Start a programme", 1},
    {"MenuTray", TextProperty::Format, "Stopp", "Stop", 2},
    {"MenuTray", TextProperty::Format, "15 Min. länger", "15 min. more", 3},
    {"MenuTray", TextProperty::Format, "Beenden", "Quit", 4},
    {"MenuTray", TextProperty::Format, "Sonaveil – es spielt nichts", "Sonaveil – nothing plays", 5},
    {"MenuTray", TextProperty::Format, "Sonaveil: %1", "Sonaveil: %1", 6},
    {"MenuTray", TextProperty::Format, "Übung von heute: %1", "Today's exercise: %1", 7},
    // The programmes: the group, its list and buttons, the save dialog, messages and descriptions.
    {"GroupBoxProgramme", TextProperty::Caption, "Programme", "Programmes"},
    {"GroupBoxProgramme", TextProperty::Hint, "Fertige Klänge: die ganze Einstellung mit Spieldauer und Ausklingen",
     "Ready sounds: the whole setting with its length and fade-out"},
    {"GroupBoxProgramme", TextProperty::Format, "%1 (beschädigt)", "%1 (damaged)", 0},
    {"GroupBoxProgramme", TextProperty::Format,
     "Die Programmdatei „%1“ ist beschädigt oder kein Programm und wird nicht geladen.",
     "The programme file “%1” is damaged or no programme and is not loaded.", 1},
    {"GroupBoxProgramme", TextProperty::Format,
     "Die Programmdatei „%1“ stammt aus einer neueren Version von Sonaveil und wird nicht geladen.",
     "The programme file “%1” comes from a newer version of Sonaveil and is not loaded.", 2},
    {"GroupBoxProgramme", TextProperty::Format, "Das Programm „%1“ löschen?", "Delete the programme “%1”?", 3},
    {"GroupBoxProgramme", TextProperty::Format, "Ein Programm „%1“ gibt es schon. Ersetzen?",
     "A programme “%1” exists already. Replace it?", 4},
    {"GroupBoxProgramme", TextProperty::Format, "Bitte geben Sie einen Namen mit 1 bis 100 Zeichen ein.",
     "Please enter a name of 1 to 100 characters.", 5},
    {"GroupBoxProgramme", TextProperty::Format, "Das Programm konnte nicht gespeichert werden: %1",
     "The programme could not be saved: %1", 6},
    {"GroupBoxProgramme", TextProperty::Format, "„%1“ ist weder ein Programm noch eine Einstellungsdatei.",
     "“%1” is neither a programme nor a setting file.", 7},
    {"GroupBoxProgramme", TextProperty::Format, "Die drei Standardprogramme sind wieder da.",
     "The three starter programmes are back.", 8},
    {"GroupBoxProgramme", TextProperty::Format, "Der Start beim Anmelden konnte nicht eingerichtet werden.",
     "Starting at login could not be set up.", 9},
    {"GroupBoxProgramme", TextProperty::Format, "%1 Min.", "%1 min.", 10},
    {"GroupBoxProgramme", TextProperty::Format, "endlos", "endless", 11},
    {"GroupBoxProgramme", TextProperty::Format, "Länge %1, Ausklingen %2", "Length %1, fade-out %2", 12},
    {"GroupBoxProgramme", TextProperty::Format, "über %1 Min.", "over %1 min.", 13},
    {"GroupBoxProgramme", TextProperty::Format, "kurz", "brief", 14},
    {"GroupBoxProgramme", TextProperty::Format,
     "Ein kleiner Wasserfall und rotbraunes Rauschen, leise und gleichmäßig, zum Einschlafen; eine Hilfe zum "
     "Entspannen, keine Behandlung.",
     "A small waterfall and red-brown noise, quiet and even, for falling asleep; a help to relax, not a treatment.",
     15},
    {"GroupBoxProgramme", TextProperty::Format,
     "Rosa Rauschen, leise, ohne Ende: deckt einen Teil des Tinnitus zu, solange es spielt.",
     "Pink noise, quiet, without end: covers part of the tinnitus while it plays.", 16},
    {"GroupBoxProgramme", TextProperty::Format,
     "Ihre eigene Musik (ohne sie rosa Rauschen), leise, mit einer Kerbe um Ihre Tinnitusfrequenz. In Studien "
     "wurde der Tinnitus bei manchen etwas leiser, bei anderen nicht: über Monate, keine Heilung.",
     "Your own music (pink noise without it), quiet, with a notch around your tinnitus frequency. In studies the "
     "tinnitus became a little quieter for some and not for others: for months, not a cure.",
     17},
    {"GroupBoxProgramme", TextProperty::Format,
     "Nimmt bei jedem Start Ihren aktuellen Tonabgleich; Ihr Ton selbst spielt nicht mit.",
     "Takes your current tone match at every start; your tone itself does not play.", 18},
    {"GroupBoxProgramme", TextProperty::Format, "Noch ist kein Ton abgeglichen: die Kerbe läge bei 1000 Hz.",
     "No tone is matched yet: the notch would sit at 1000 Hz.", 19},
    {"GroupBoxProgramme", TextProperty::Format, "danach leise weiter", "then keeps playing quietly", 20},
    {"GroupBoxProgramme", TextProperty::Format, "%1 (spielt)", "%1 (playing)", 21},
    {"LabelProgrammBeschreibung", TextProperty::Name, "Beschreibung des Programms", "The programme's description"},
    {"ListBoxProgramme", TextProperty::Name, "Programme", "Programmes"},
    {"ListBoxProgramme", TextProperty::Hint, "Eingabetaste oder Doppelklick startet das gewählte Programm",
     "Enter or a double click starts the chosen programme"},
    {"KnopfProgrammStarten", TextProperty::Caption, "Starten", "Start"},
    {"KnopfProgrammStarten", TextProperty::Hint,
     "Übernimmt die Einstellung des Programms und spielt es mit seiner Länge und seinem Ausklingen",
     "Takes the programme's setting and plays it for its length with its fade-out"},
    {"KnopfProgrammSpeichern", TextProperty::Caption, "Als Programm speichern…", "Save as programme…"},
    {"KnopfProgrammSpeichern", TextProperty::Hint,
     "Speichert die aktuelle Einstellung mit einer Länge und einem Ausklingen unter einem Namen",
     "Saves the current setting with a length and a fade-out under a name"},
    {"KnopfProgrammLoeschen", TextProperty::Caption, "Löschen", "Delete"},
    {"KnopfProgrammLoeschen", TextProperty::Hint, "Löscht das gewählte Programm (fragt vorher)",
     "Deletes the chosen programme (asks first)"},
    {"KnopfProgrammImportieren", TextProperty::Caption, "Import…", "Import…"},
    {"KnopfProgrammImportieren", TextProperty::Name, "Importieren…", "Import…"},
    {"KnopfProgrammImportieren", TextProperty::Hint,
     "Übernimmt eine Programmdatei oder macht aus einer Einstellungsdatei (.sv) ein Programm",
     "Takes a programme file, or makes a setting file (.sv) into a programme"},
    {"KnopfProgrammExportieren", TextProperty::Caption, "Export…", "Export…"},
    {"KnopfProgrammExportieren", TextProperty::Name, "Exportieren…", "Export…"},
    {"KnopfProgrammExportieren", TextProperty::Hint, "Schreibt das gewählte Programm in eine Datei zum Weitergeben",
     "Writes the chosen programme to a file to pass on"},
    {"KnopfStandardprogramme", TextProperty::Caption, "Standardprogramme…", "Starter programmes…"},
    {"KnopfStandardprogramme", TextProperty::Name, "Standardprogramme…", "Starter programmes…"},
    {"KnopfStandardprogramme", TextProperty::Hint,
     "Stellt „Einschlafen“, „Ruhe am Tag“ und „Kerbe, 1 Stunde“ wieder her (gleichnamige Programme werden ersetzt)",
     "Brings back “Falling asleep”, “Quiet by day” and “Notch, 1 hour” (programmes of their names are replaced)"},
    {"CheckBoxBeimAnmelden", TextProperty::Caption, "Beim Anmelden starten:", "Start at login:"},
    {"CheckBoxBeimAnmelden", TextProperty::Hint, "Startet Sonaveil mit dem gewählten Programm, wenn Sie sich anmelden",
     "Starts Sonaveil with the chosen programme when you log in"},
    {"ComboBoxAnmeldeProgramm", TextProperty::Name, "Programm beim Anmelden", "Programme at login"},
    {"ComboBoxAnmeldeProgramm", TextProperty::Hint, "Das Programm, das beim Anmelden startet",
     "The programme that starts at login"},
    {"DialogProgrammSpeichern", TextProperty::Caption, "Als Programm speichern", "Save as programme"},
    {"LabelProgrammName", TextProperty::Caption, "Name:", "Name:"},
    {"LabelProgrammLaenge", TextProperty::Caption, "Länge:", "Length:"},
    {"LabelProgrammAusklingen", TextProperty::Caption, "Ausklingen:", "Fade-out:"},
    {"CheckBoxProgrammLeiseWeiter", TextProperty::Caption, "danach leise weiter", "then keep playing quietly"},
    {"CheckBoxProgrammLeiseWeiter", TextProperty::Hint,
     "Nach dem Ausklingen spielt der Klang 30 dB leiser weiter, ohne Ende, bis Sie ihn anhalten: keine Stille in der "
     "Nacht (der PC wird dann nicht abgeschaltet)",
     "After the fade-out the sound plays on 30 dB quieter, without end, until you stop it: no silence at night (the "
     "computer is then not switched off)"},
    {"SpinBoxProgrammLaenge", TextProperty::Hint, "1 bis 600 Minuten, oder 0 für endlos",
     "1 to 600 minutes, or 0 for endless"},
    {"SpinBoxProgrammLaenge", TextProperty::Format, " Min.", " min.", 0},
    {"SpinBoxProgrammLaenge", TextProperty::Format, "endlos", "endless", 1},
    {"KnopfProgrammSpeichernOk", TextProperty::Caption, "Speichern", "Save"},
    {"KnopfProgrammSpeichernAbbrechen", TextProperty::Caption, "Abbrechen", "Cancel"},
    // The course: its button, its window, the exercise's dialog.
    {"KnopfKurs", TextProperty::Caption, "Kurs…", "Course…"},
    {"KnopfKurs", TextProperty::Hint, "Acht Wochen Selbsthilfe: Lektionen und Übungen mit Klang",
     "Eight weeks of self-help: lessons and exercises with sound"},
    {"DialogKurs", TextProperty::Caption, "Kurs: Mit Tinnitus leben lernen", "Course: learning to live with tinnitus"},
    {"DialogKurs", TextProperty::Format, "Über den Kurs", "About the course", 0},
    {"DialogKurs", TextProperty::Format, "Woche %1: %2", "Week %1: %2", 1},
    {"DialogKurs", TextProperty::Format, "noch nicht begonnen", "not begun yet", 2},
    {"DialogKurs", TextProperty::Format, "gelesen", "read", 3},
    {"DialogKurs", TextProperty::Format, "noch nicht gelesen", "not read yet", 4},
    {"DialogKurs", TextProperty::Format, "Übungen: %1 (%2 Min.)", "exercises: %1 (%2 min)", 5},
    {"DialogKurs", TextProperty::Format, "diese Woche", "this week", 6},
    {"DialogKurs", TextProperty::Format, "Woche %1", "Week %1", 7},
    {"DialogKurs", TextProperty::Format, "Die Texte des Kurses fehlen oder sind unvollständig: %1",
     "The course's texts are missing or incomplete: %1", 8},
    {"DialogKurs", TextProperty::Format, "Der Selbsthilfekurs", "The self-help course", 9},
    {"DialogKurs", TextProperty::Format, "Woche %1, ab %2: %3; Übungen: %4, %5 Min.",
     "Week %1, from %2: %3; exercises: %4, %5 min", 10},
    {"DialogKurs", TextProperty::Format, "Lektion gelesen am %1", "lesson read on %1", 11},
    {"DialogKurs", TextProperty::Format, "Lektion noch nicht gelesen", "lesson not read yet", 12},
    {"ListeKursWochen", TextProperty::Name, "Wochen des Kurses", "The course's weeks"},
    {"ListeKursWochen", TextProperty::Hint, "Wählen Sie eine Woche, um ihre Lektion zu lesen",
     "Choose a week to read its lesson"},
    {"TextKursLektion", TextProperty::Name, "Lektion", "Lesson"},
    {"LabelKursUebung", TextProperty::Caption, "Übung:", "Exercise:"},
    {"ComboBoxKursUebung", TextProperty::Hint, "Die Übungen der Wochen, die Sie begonnen haben",
     "The exercises of the weeks you have begun"},
    {"KnopfUebungStarten", TextProperty::Caption, "Übung starten", "Start exercise"},
    {"KnopfUebungStarten", TextProperty::Hint, "Öffnet die gewählte Übung; sie beginnt mit „Los“",
     "Opens the chosen exercise; it begins with “Begin”"},
    {"KnopfNaechsteWoche", TextProperty::Caption, "Weiter zur nächsten Woche", "On to the next week"},
    {"KnopfNaechsteWoche", TextProperty::Hint,
     "Beginnt die nächste Woche jetzt; sonst beginnt sie sieben Tage nach dieser",
     "Begins the next week now; otherwise it begins seven days after this one"},
    {"GroupBoxErinnerungen", TextProperty::Caption, "Erinnerungen", "Reminders"},
    {"CheckBoxErinnerungen", TextProperty::Caption, "An meine Übung erinnern", "Remind me of my exercise"},
    {"CheckBoxErinnerungen", TextProperty::Hint,
     "Eine Nachricht auf dem Bildschirm zu den gewählten Zeiten, solange Sonaveil läuft",
     "A message on the screen at the times chosen, while Sonaveil runs"},
    {"CheckBoxErinnerung1", TextProperty::Caption, "um", "at"},
    {"CheckBoxErinnerung2", TextProperty::Caption, "um", "at"},
    {"CheckBoxErinnerung3", TextProperty::Caption, "um", "at"},
    {"ZeitErinnerung1", TextProperty::Name, "Erste Erinnerung", "First reminder"},
    {"ZeitErinnerung2", TextProperty::Name, "Zweite Erinnerung", "Second reminder"},
    {"ZeitErinnerung3", TextProperty::Name, "Dritte Erinnerung", "Third reminder"},
    {"CheckBoxErinnerungNachts", TextProperty::Caption, "auch zwischen 22 und 7 Uhr", "also between 22:00 and 07:00"},
    {"CheckBoxErinnerungAnmelden", TextProperty::Caption, "beim Anmelden im Infobereich starten",
     "start in the tray at login"},
    {"CheckBoxErinnerungAnmelden", TextProperty::Hint,
     "Sonaveil startet beim Anmelden still, ohne Fenster, damit die Erinnerungen kommen",
     "Sonaveil starts quietly at login, without its window, so that the reminders come"},
    {"KnopfKursHeft", TextProperty::Caption, "Kursheft (PDF)…", "Course booklet (PDF)…"},
    {"KnopfKursHeft", TextProperty::Hint, "Der ganze Kurs zum Lesen und Ausdrucken, mit den Übungen ohne Programm",
     "The whole course to read and print, with the exercises to do without the program"},
    {"KnopfKursSchliessen", TextProperty::Caption, "Schließen", "Close"},
    {"DialogUebung", TextProperty::Caption, "Übung", "Exercise"},
    {"DialogUebung", TextProperty::Format, "Noch %1", "%1 left", 0},
    {"DialogUebung", TextProperty::Format,
     "Atmen Sie ein, während der Ring wächst und der Klang anschwillt, und aus, während beide kleiner werden: %1 "
     "Atemzüge in der Minute.",
     "Breathe in while the ring grows and the sound swells, and out while both grow smaller: %1 breaths a minute.", 1},
    {"DialogUebung", TextProperty::Format, "Hören Sie auf: %1", "Listen to: %1", 2},
    {"DialogUebung", TextProperty::Format, "Hören Sie nun auf Ihren Tinnitus. Die Klänge treten etwas zurück.",
     "Now listen to your tinnitus. The sounds step back a little.", 3},
    {"DialogUebung", TextProperty::Format,
     "Hören Sie jetzt auf alles zugleich: die Klänge, Ihren Tinnitus, den Raum um Sie herum.",
     "Now listen to everything at once: the sounds, your tinnitus, the room around you.", 4},
    {"DialogUebung", TextProperty::Format, "Die Übung ist zu Ende.", "The exercise is over.", 5},
    {"DialogUebung", TextProperty::Format, "Die Übung wurde beendet.", "The exercise was stopped.", 6},
    {"DialogUebung", TextProperty::Format,
     "Die Übung kann gerade nicht beginnen: Es läuft ein Export, ein Abgleich oder keine Tonausgabe.",
     "The exercise cannot begin just now: an export or a match runs, or there is no sound output.", 7},
    {"DialogUebung", TextProperty::Format, "Gespeichert.", "Saved.", 8},
    {"LabelAtemzuege", TextProperty::Caption, "Atemzüge in der Minute:", "Breaths a minute:"},
    {"SpinAtemzuege", TextProperty::Hint, "4 bis 8; bei 6 sind es 4 Sekunden ein und 6 aus",
     "4 to 8; at 6 it is 4 seconds in and 6 out"},
    {"LabelUebungMinuten", TextProperty::Caption, "Minuten:", "Minutes:"},
    {"CheckBoxLeiserKlang", TextProperty::Caption, "Mit sehr leisem Klang", "With a very quiet sound"},
    {"CheckBoxLeiserKlang", TextProperty::Hint, "Sonst ist es still, bis auf einen leisen Ton bei jedem Schritt",
     "Otherwise it is silent but for a soft chime at each step"},
    {"RingAtem", TextProperty::Name, "Atemring", "Breathing ring"},
    {"RingAtem", TextProperty::Hint, "Wird beim Einatmen größer und beim Ausatmen kleiner",
     "Grows on the in-breath and shrinks on the out-breath"},
    {"EditPlan", TextProperty::Name, "Mein Plan", "My plan"},
    {"EditPlan", TextProperty::Hint, "Ihre Antworten bleiben auf diesem Computer",
     "Your answers stay on this computer"},
    {"KnopfUebungLos", TextProperty::Caption, "Los", "Begin"},
    {"KnopfUebungBeenden", TextProperty::Caption, "Beenden", "Stop"},
    {"KnopfPlanSpeichern", TextProperty::Caption, "Speichern", "Save"},
    {"KnopfUebungSchliessen", TextProperty::Caption, "Schließen", "Close"},
    // The diary: its buttons, the check-in, the progress window, messages and the report.
    {"KnopfTagebuch", TextProperty::Caption, "Tagebuch…", "Diary…"},
    {"KnopfTagebuch", TextProperty::Hint, "Tragen Sie ein, wie es Ihrem Tinnitus heute geht",
     "Enter how your tinnitus is today"},
    {"KnopfVerlauf", TextProperty::Caption, "Verlauf…", "Progress…"},
    {"KnopfVerlauf", TextProperty::Hint, "Zeigt Ihre Einträge, Ihr Hören und Ihre Abgleiche über die Zeit",
     "Shows your entries, your listening and your matches over time"},
    {"KnopfSeite2Tagebuch", TextProperty::Caption, "Tagebuch…", "Diary…"},
    {"KnopfSeite2Tagebuch", TextProperty::Hint, "Tragen Sie ein, wie es Ihrem Tinnitus heute geht",
     "Enter how your tinnitus is today"},
    {"DialogTagebuch", TextProperty::Caption, "Wie geht es Ihrem Tinnitus?", "How is your tinnitus?"},
    {"LabelLautheit", TextProperty::Caption, "Lautheit:", "Loudness:"},
    {"SliderLautheit", TextProperty::Hint, "0 = nicht zu hören, 10 = so laut wie vorstellbar",
     "0 = not audible, 10 = as loud as you can imagine"},
    {"LabelLautheit0", TextProperty::Caption, "0 nicht zu hören", "0 not audible"},
    {"LabelLautheit10", TextProperty::Caption, "so laut wie vorstellbar 10", "as loud as imaginable 10"},
    {"LabelBelastung", TextProperty::Caption, "Belastung:", "Annoyance:"},
    {"SliderBelastung", TextProperty::Hint, "0 = gar nicht, 10 = unerträglich", "0 = not at all, 10 = unbearable"},
    {"LabelBelastung0", TextProperty::Caption, "0 gar nicht", "0 not at all"},
    {"LabelBelastung10", TextProperty::Caption, "unerträglich 10", "unbearable 10"},
    {"GroupBoxFragebogen", TextProperty::Caption, "Einmal die Woche", "Once a week"},
    {"LabelFragebogenEinleitung", TextProperty::Caption,
     "Aus dem Tinnitus and Hearing Survey (Henry u. a. 2015), übersetzt:",
     "From the Tinnitus and Hearing Survey (Henry et al. 2015):"},
    {"LabelFrage1", TextProperty::Caption, "In der letzten Woche hat mich der Tinnitus am Schlafen gehindert.",
     "Over the last week, tinnitus kept me from sleeping."},
    {"LabelFrage2", TextProperty::Caption,
     "In der letzten Woche hat mich der Tinnitus daran gehindert, mich aufs Lesen zu konzentrieren.",
     "Over the last week, tinnitus kept me from concentrating on reading."},
    {"LabelFrage3", TextProperty::Caption,
     "In der letzten Woche hat mich der Tinnitus daran gehindert, mich zu entspannen.",
     "Over the last week, tinnitus kept me from relaxing."},
    {"LabelFrage4", TextProperty::Caption, "In der letzten Woche bekam ich meinen Tinnitus nicht aus dem Kopf.",
     "Over the last week, I couldn't get my mind off of my tinnitus."},
    {"ComboBoxFrage1", TextProperty::Item, "– bitte wählen –", "– please choose –", 0},
    {"ComboBoxFrage1", TextProperty::Item, "Nein, kein Problem", "No, not a problem", 1},
    {"ComboBoxFrage1", TextProperty::Item, "Ja, ein kleines Problem", "Yes, a small problem", 2},
    {"ComboBoxFrage1", TextProperty::Item, "Ja, ein mittleres Problem", "Yes, a moderate problem", 3},
    {"ComboBoxFrage1", TextProperty::Item, "Ja, ein großes Problem", "Yes, a big problem", 4},
    {"ComboBoxFrage1", TextProperty::Item, "Ja, ein sehr großes Problem", "Yes, a very big problem", 5},
    {"ComboBoxFrage2", TextProperty::Item, "– bitte wählen –", "– please choose –", 0},
    {"ComboBoxFrage2", TextProperty::Item, "Nein, kein Problem", "No, not a problem", 1},
    {"ComboBoxFrage2", TextProperty::Item, "Ja, ein kleines Problem", "Yes, a small problem", 2},
    {"ComboBoxFrage2", TextProperty::Item, "Ja, ein mittleres Problem", "Yes, a moderate problem", 3},
    {"ComboBoxFrage2", TextProperty::Item, "Ja, ein großes Problem", "Yes, a big problem", 4},
    {"ComboBoxFrage2", TextProperty::Item, "Ja, ein sehr großes Problem", "Yes, a very big problem", 5},
    {"ComboBoxFrage3", TextProperty::Item, "– bitte wählen –", "– please choose –", 0},
    {"ComboBoxFrage3", TextProperty::Item, "Nein, kein Problem", "No, not a problem", 1},
    {"ComboBoxFrage3", TextProperty::Item, "Ja, ein kleines Problem", "Yes, a small problem", 2},
    {"ComboBoxFrage3", TextProperty::Item, "Ja, ein mittleres Problem", "Yes, a moderate problem", 3},
    {"ComboBoxFrage3", TextProperty::Item, "Ja, ein großes Problem", "Yes, a big problem", 4},
    {"ComboBoxFrage3", TextProperty::Item, "Ja, ein sehr großes Problem", "Yes, a very big problem", 5},
    {"ComboBoxFrage4", TextProperty::Item, "– bitte wählen –", "– please choose –", 0},
    {"ComboBoxFrage4", TextProperty::Item, "Nein, kein Problem", "No, not a problem", 1},
    {"ComboBoxFrage4", TextProperty::Item, "Ja, ein kleines Problem", "Yes, a small problem", 2},
    {"ComboBoxFrage4", TextProperty::Item, "Ja, ein mittleres Problem", "Yes, a moderate problem", 3},
    {"ComboBoxFrage4", TextProperty::Item, "Ja, ein großes Problem", "Yes, a big problem", 4},
    {"ComboBoxFrage4", TextProperty::Item, "Ja, ein sehr großes Problem", "Yes, a very big problem", 5},
    {"LabelNotiz", TextProperty::Caption, "Notiz (bis 500 Zeichen):", "Note (up to 500 characters):"},
    {"KnopfEintragen", TextProperty::Caption, "Eintragen", "Save entry"},
    {"KnopfNichtJetzt", TextProperty::Caption, "Nicht jetzt", "Not now"},
    {"KnopfTagebuchVerlauf", TextProperty::Caption, "Verlauf…", "Progress…"},
    {"DialogVerlauf", TextProperty::Caption, "Verlauf", "Progress"},
    {"LabelZeitraum", TextProperty::Caption, "Zeitraum:", "Range:"},
    {"ComboBoxZeitraum", TextProperty::Item, "4 Wochen", "4 weeks", 0},
    {"ComboBoxZeitraum", TextProperty::Item, "3 Monate", "3 months", 1},
    {"ComboBoxZeitraum", TextProperty::Item, "alles", "all", 2},
    {"LabelSeitBeginn", TextProperty::Caption, "seit Beginn", "since the start"},
    {"DiagrammVerlauf", TextProperty::Name, "Verlauf als Diagramm", "Progress as a chart"},
    {"DiagrammVerlauf", TextProperty::Hint, "Dieselben Zahlen stehen in der Tabelle daneben",
     "The same numbers are in the table beside it"},
    {"DiagrammVerlauf", TextProperty::Format, "Lautheit und Belastung (0–10)", "Loudness and annoyance (0–10)", 0},
    {"DiagrammVerlauf", TextProperty::Format, "Minuten gehört", "Minutes listened", 1},
    {"DiagrammVerlauf", TextProperty::Format, "Fragebogen (0–16)", "Survey (0–16)", 2},
    {"DiagrammVerlauf", TextProperty::Format, "Lautheit", "Loudness", 3},
    {"DiagrammVerlauf", TextProperty::Format, "Belastung", "Annoyance", 4},
    {"DiagrammVerlauf", TextProperty::Format, "dick: 7-Tage-Mittel", "thick: 7-day average", 5},
    {"DiagrammVerlauf", TextProperty::Format, "Kerbe an", "notch on", 6},
    {"DiagrammVerlauf", TextProperty::Format, "Abgleich", "match", 7},
    {"DiagrammVerlauf", TextProperty::Format, "Noch keine Einträge", "No entries yet", 8},
    // A day under the chart: %1 and %2 the day of the month and its month as two digits, %3 the
    // month's name (row 10), %4 the day without a leading zero.
    {"DiagrammVerlauf", TextProperty::Format, "%1.%2.", "%3 %4", 9},
    {"DiagrammVerlauf", TextProperty::Format, "Jan.|Feb.|März|Apr.|Mai|Juni|Juli|Aug.|Sep.|Okt.|Nov.|Dez.",
     "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec", 10},
    {"TabelleVerlauf", TextProperty::Name, "Verlauf als Tabelle", "Progress as a table"},
    {"TabelleVerlauf", TextProperty::Format, "Datum", "Date", 0},
    {"TabelleVerlauf", TextProperty::Format, "Lautheit", "Loudness", 1},
    {"TabelleVerlauf", TextProperty::Format, "Belastung", "Annoyance", 2},
    {"TabelleVerlauf", TextProperty::Format, "Lautheit, 7 Tage", "Loudness, 7 days", 3},
    {"TabelleVerlauf", TextProperty::Format, "Belastung, 7 Tage", "Annoyance, 7 days", 4},
    {"TabelleVerlauf", TextProperty::Format, "Minuten", "Minutes", 5},
    {"TabelleVerlauf", TextProperty::Format, "Fragebogen", "Survey", 6},
    {"TabelleVerlauf", TextProperty::Format, "Kerbe, Abgleich", "Notch, match", 7},
    {"TabelleVerlauf", TextProperty::Format, "Kerbe", "notch", 8},
    {"TabelleVerlauf", TextProperty::Format, "Abgleich L", "match L", 9},
    {"TabelleVerlauf", TextProperty::Format, "Abgleich R", "match R", 10},
    {"TabelleKursWochen", TextProperty::Name, "Der Kurs nach Wochen", "The course by weeks"},
    {"TabelleKursWochen", TextProperty::Format, "Kurswoche", "Course week", 0},
    {"TabelleKursWochen", TextProperty::Format, "Lektion gelesen", "Lesson read", 1},
    {"TabelleKursWochen", TextProperty::Format, "Übungen", "Exercises", 2},
    {"TabelleKursWochen", TextProperty::Format, "Minuten", "Minutes", 3},
    {"TabelleKursWochen", TextProperty::Format, "%1 (ab %2)", "%1 (from %2)", 4},
    {"TabelleEintraege", TextProperty::Name, "Einträge", "Entries"},
    {"TabelleEintraege", TextProperty::Format, "Datum", "Date", 0},
    {"TabelleEintraege", TextProperty::Format, "Zeit", "Time", 1},
    {"TabelleEintraege", TextProperty::Format, "Lautheit", "Loudness", 2},
    {"TabelleEintraege", TextProperty::Format, "Belastung", "Annoyance", 3},
    {"TabelleEintraege", TextProperty::Format, "Fragebogen", "Survey", 4},
    {"TabelleEintraege", TextProperty::Format, "Notiz", "Note", 5},
    {"KnopfEintragBearbeiten", TextProperty::Caption, "Bearbeiten…", "Edit…"},
    {"KnopfEintragLoeschen", TextProperty::Caption, "Eintrag löschen", "Delete entry"},
    {"KnopfBerichtErstellen", TextProperty::Caption, "Bericht erstellen…", "Create report…"},
    {"KnopfBerichtErstellen", TextProperty::Hint, "Schreibt zwei, drei Seiten für Ihren Arzt als PDF",
     "Writes two or three pages for your doctor as a PDF"},
    {"KnopfTagebuchLoeschen", TextProperty::Caption, "Tagebuch löschen", "Delete diary"},
    {"KnopfTagebuchLoeschen", TextProperty::Hint, "Löscht alle Einträge und Abgleiche (fragt zweimal)",
     "Deletes every entry and match (asks twice)"},
    {"KnopfVerlaufSchliessen", TextProperty::Caption, "Schließen", "Close"},
    {"DialogVerlauf", TextProperty::Format, "Das Tagebuch kann gerade nichts löschen: %1.",
     "The diary cannot delete anything just now: %1.", 0},
    {"DialogVerlauf", TextProperty::Format,
     "Der Eintrag kann gerade nicht gespeichert werden: %1. Was Sie eingegeben haben, bleibt stehen; versuchen Sie "
     "es gleich noch einmal.",
     "The entry cannot be saved just now: %1. What you typed stays; please try again in a moment.", 1},
    {"DialogVerlauf", TextProperty::Format, "Den Eintrag vom %1 ändern?", "Change the entry of %1?", 2},
    {"DialogVerlauf", TextProperty::Format, "Den Eintrag vom %1 löschen?", "Delete the entry of %1?", 3},
    {"DialogVerlauf", TextProperty::Format, "Das ganze Tagebuch löschen (alle Einträge und Abgleiche)?",
     "Delete the whole diary (every entry and match)?", 4},
    {"DialogVerlauf", TextProperty::Format, "Wirklich? Gelöschte Einträge lassen sich nicht zurückholen.",
     "Really? Deleted entries cannot be brought back.", 5},
    {"DialogVerlauf", TextProperty::Format, "Der Bericht konnte nicht geschrieben werden: %1",
     "The report could not be written: %1", 6},
    {"DialogVerlauf", TextProperty::Format, "Bitte beantworten Sie alle vier Fragen – oder keine.",
     "Please answer all four questions – or none.", 7},
    {"DialogVerlauf", TextProperty::Format, "Tinnitus-Tagebuch – Bericht", "Tinnitus diary – report", 8},
    {"DialogVerlauf", TextProperty::Format, "Zeitraum: %1 bis %2", "Period: %1 to %2", 9},
    {"DialogVerlauf", TextProperty::Format, "Verlauf", "Progress", 10},
    {"DialogVerlauf", TextProperty::Format, "Die aktuelle Einstellung", "The current setting", 11},
    {"DialogVerlauf", TextProperty::Format, "Abgleiche", "Matches", 12},
    {"DialogVerlauf", TextProperty::Format, "| Datum | Ohr | Frequenz | Bereich der Durchgänge |",
     "| Date | Ear | Frequency | Range of the runs |", 13},
    {"DialogVerlauf", TextProperty::Format,
     "Hördosis|Diese Woche: %1 % der Wochendosis (WHO-ITU H.870, geschätzt aus dem, was Sonaveil gespielt hat).",
     "Listening dose|This week: %1 % of the weekly dose (WHO-ITU H.870, estimated from what Sonaveil played).", 14},
    {"DialogVerlauf", TextProperty::Format, "Einträge", "Entries", 15},
    {"DialogVerlauf", TextProperty::Format, "| Datum | Zeit | Lautheit | Belastung | Fragebogen | Notiz |",
     "| Date | Time | Loudness | Annoyance | Survey | Note |", 16},
    {"DialogVerlauf", TextProperty::Format,
     "Aus den eigenen Einträgen im Tagebuch; alles bleibt auf diesem Computer. Lautheit und Belastung: 0–10; "
     "Fragebogen: die "
     "vier Tinnitus-Fragen des Tinnitus and Hearing Survey, 0–16.",
     "From the patient's own diary entries; everything stays on this computer. Loudness and annoyance: 0–10; survey: "
     "the four "
     "tinnitus items of the Tinnitus and Hearing Survey, 0–16.",
     17},
    {"DialogVerlauf", TextProperty::Format, "links", "left", 18},
    {"DialogVerlauf", TextProperty::Format, "rechts", "right", 19},
    {"DialogVerlauf", TextProperty::Format, "keine", "none", 20},
    {"DialogVerlauf", TextProperty::Format, "Name: %1", "Name: %1", 21},
    {"DialogVerlauf", TextProperty::Format, "Erstellt am %1", "Written on %1", 22},
    {"DialogVerlauf", TextProperty::Format, "Hören pro Tag", "Listening per day", 23},
    {"DialogVerlauf", TextProperty::Format, "| Datum | Minuten | Was gespielt wurde |",
     "| Date | Minutes | What played |", 24},
    {"DialogVerlauf", TextProperty::Format,
     "Diese Woche: nicht gemessen – Sonaveil hat in den letzten sieben Tagen nichts gespielt, dessen Pegel es schätzen "
     "konnte.",
     "This week: not measured – in the last seven days Sonaveil played nothing whose level it could estimate.", 25},
    {"DialogVerlauf", TextProperty::Format, "unter 1", "under 1", 26},
    {"DialogVerlauf", TextProperty::Format,
     "Achtung: Ein Teil des Tagebuchs konnte nicht gelesen werden (die Datei ist beschädigt). Dieser Bericht zeigt "
     "nur, "
     "was noch lesbar war; es können Einträge fehlen.",
     "Please note: part of the diary could not be read (its file is damaged). This report shows only what could still "
     "be read; entries may be missing.",
     27},
    {"DialogVerlauf", TextProperty::Format, "%1 Uhr: %2 (%3 Min.)", "%1: %2 (%3 min)", 28},
    {"DialogVerlauf", TextProperty::Format, "Zeitraum: %1 bis %2 (seit dem ersten Tag des Tagebuchs)",
     "Period: %1 to %2 (since the diary's first day)", 29},
    {"DialogVerlauf", TextProperty::Format, " · mit Kerbe", " · notched", 30},
    {"LabelBerichtName", TextProperty::Caption, "Name im Bericht:", "Name in the report:"},
    {"EditBerichtName", TextProperty::Name, "Name im Bericht", "Name in the report"},
    {"EditBerichtName", TextProperty::Hint,
     "Steht oben im Bericht für Ihren Arzt (freiwillig); bleibt für den nächsten Bericht gespeichert",
     "Stands at the top of the report for your doctor (optional); kept for the next report"},
    {"SaveDialogProgramm", TextProperty::DialogTitle, "Programm exportieren", "Export programme"},
    {"OpenDialogProgramm", TextProperty::DialogTitle, "Programm importieren", "Import programme"},
    {"LabelHoerpegel", TextProperty::Caption, "Am Ohr geschätzt:", "Estimated at the ear:"},
    {"LabelHoerpegel", TextProperty::Format, "links etwa %1 dB(A)", "left about %1 dB(A)", 0},
    {"LabelHoerpegel", TextProperty::Format, "rechts etwa %1 dB(A)", "right about %1 dB(A)", 1},
    {"LabelHoerpegel", TextProperty::Format, "links –", "left –", 2},
    {"LabelHoerpegel", TextProperty::Format, "rechts –", "right –", 3},
    {"ProgressBarArbeit", TextProperty::Name, "Fortschritt", "Progress"},
    {"ProgressBarArbeit", TextProperty::Hint, "Wie weit die Musikdatei gelesen ist",
     "How much of the music file has been read"},
    {"KnopfArbeitAbbrechen", TextProperty::Caption, "Abbrechen", "Cancel"},
    {"KnopfArbeitAbbrechen", TextProperty::Hint, "Hört auf, die Musikdatei zu lesen; die bisherige Musik bleibt",
     "Stops reading the music file; the music so far stays"},
    {"ProgressBarHoerpegelL", TextProperty::Name, "Hörpegel linkes Ohr", "Listening level, left ear"},
    {"ProgressBarHoerpegelR", TextProperty::Name, "Hörpegel rechtes Ohr", "Listening level, right ear"},
    {"ProgressBarHoerpegelL", TextProperty::Hint, kHoerpegelHinweisDe, kHoerpegelHinweisEn},
    {"ProgressBarHoerpegelR", TextProperty::Hint, kHoerpegelHinweisDe, kHoerpegelHinweisEn},
    {"LabelHoerdosis", TextProperty::Format, "Hördosis diese Woche: %1 % (geschätzt)",
     "Listening dose this week: %1 % (estimated)", 0},
    {"LabelHoerdosis", TextProperty::Hint, kHoerdosisHinweisDe, kHoerdosisHinweisEn},
    {"ComboBoxHoerschutz", TextProperty::Item, "Hörschutz: Erwachsene (80 dB(A), 40 h)",
     "Hearing protection: adults (80 dB(A), 40 h)", 0},
    {"ComboBoxHoerschutz", TextProperty::Item, "Hörschutz: empfindliche Ohren (75 dB(A), 40 h)",
     "Hearing protection: sensitive ears (75 dB(A), 40 h)", 1},
    {"ComboBoxHoerschutz", TextProperty::Hint,
     "Welche Wochendosis gilt (WHO-ITU H.870): für Erwachsene 80 dB(A) 40 Stunden lang; für empfindliche Ohren "
     "75 dB(A) 40 Stunden lang und eine Grenze von 80 dB(A) – wählen Sie das bei Geräuschempfindlichkeit "
     "(Hyperakusis), für Kinder, oder wenn Sie unsicher sind",
     "Which weekly dose applies (WHO-ITU H.870): for adults 80 dB(A) for 40 hours; for sensitive ears 75 dB(A) for "
     "40 hours and a limit of 80 dB(A) – choose this with sound sensitivity (hyperacusis), for children, or when "
     "you are unsure"},
    {"KnopfPegelKalibrieren", TextProperty::Caption, "Pegel kalibrieren…", "Calibrate level…"},
    {"DialogPegelKalibrieren", TextProperty::Caption, "Pegel kalibrieren", "Calibrate level"},
    {"LabelKalibrierenAnleitung", TextProperty::Caption,
     "Jetzt spielt Rosa Rauschen auf beiden Ohren. Setzen Sie den Kopfhörer auf Ihren Schallpegelmesser oder "
     "Kunstkopf (A-Bewertung, Zeitbewertung „langsam“), lassen Sie die Systemlautstärke so, wie Sie sonst hören, "
     "und tragen Sie den gemessenen Pegel ein. Danach schätzt das Programm den Hörpegel aus Ihrer Messung statt "
     "aus dem ungünstigsten Fall.",
     "Pink noise is playing on both ears now. Put the headphones on your sound level meter or artificial ear "
     "(A-weighting, time weighting “slow”), leave the system volume where you usually listen, and enter the "
     "level measured. The program then estimates the listening level from your measurement instead of the "
     "worst case."},
    {"LabelKalibrierenGemessen", TextProperty::Caption, "Gemessen:", "Measured:"},
    {"SpinBoxKalibrierenGemessen", TextProperty::Hint, "Der Pegel, den der Schallpegelmesser zeigt (40 bis 120 dB(A))",
     "The level the sound level meter shows (40 to 120 dB(A))"},
    {"KnopfKalibrierenUebernehmen", TextProperty::Caption, "Übernehmen", "Apply"},
    {"KnopfKalibrierenAbbrechen", TextProperty::Caption, "Abbrechen", "Cancel"},
    {"KnopfPegelKalibrieren", TextProperty::Hint,
     "Spielt Rosa Rauschen und übernimmt den Pegel, den Ihr Schallpegelmesser am Kopfhörer zeigt",
     "Plays pink noise and takes the level your sound level meter shows at the headphones"},
    // The abbreviated tabs say in full what they hold.
    {"TabPageControlTinnitusFrequenzLinks", TextProperty::Hint, "Tinnitusprofil, linkes Ohr",
     "Tinnitus profile, left ear"},
    {"TabPageControlTinnitusFrequenzRechts", TextProperty::Hint, "Tinnitusprofil, rechtes Ohr",
     "Tinnitus profile, right ear"},
    // The first start's assistant.
    {"KnopfEinrichten", TextProperty::Caption, "Einrichten…", "Set up…"},
    {"KnopfEinrichten", TextProperty::Hint, "Führt in fünf Schritten zu einem Klang, der zu Ihrem Tinnitus passt",
     "Leads you in five steps to a sound that suits your tinnitus"},
    {"SetupAssistant", TextProperty::Name, "Einrichten", "Set up"},
    {"LabelSetupSchritt", TextProperty::Format, "Einrichten – Schritt %1 von %2", "Set up – step %1 of %2"},
    {"KnopfSetupWeiter", TextProperty::Caption, "Weiter", "Next"},
    {"KnopfSetupWeiter", TextProperty::Hint, "Zum nächsten Schritt", "On to the next step"},
    {"KnopfSetupZurueck", TextProperty::Caption, "Zurück", "Back"},
    {"KnopfSetupZurueck", TextProperty::Hint, "Zum vorigen Schritt", "Back to the previous step"},
    {"KnopfSetupSpaeter", TextProperty::Caption, "Später", "Later"},
    {"KnopfSetupSpaeter", TextProperty::Hint,
     "Beendet den Assistenten; die Seiten des Programms sind da wie immer, „Einrichten…“ auf der Willkommensseite "
     "öffnet ihn wieder",
     "Ends the assistant; the program's pages are there as always, “Set up…” on the welcome page opens it again"},
    {"KnopfSetupFertig", TextProperty::Caption, "Fertig", "Done"},
    {"KnopfSetupFertig", TextProperty::Hint, "Beendet den Assistenten", "Ends the assistant"},
    {"LabelSetupTitel1", TextProperty::Caption, "Sprache und Größe", "Language and size"},
    {"LabelSetupSprache", TextProperty::Caption,
     "In welcher Sprache soll das Programm mit Ihnen sprechen? Alles Weitere kommt in dieser Sprache.",
     "Which language should the program speak? Everything that follows comes in it."},
    {"RadioSetupDeutsch", TextProperty::Caption, "Deutsch", "Deutsch"},
    {"RadioSetupEnglish", TextProperty::Caption, "English", "English"},
    {"LabelSetupGroesse", TextProperty::Caption,
     "Größe des Fensters (gilt ab dem nächsten Start):", "Window size (from the next start on):"},
    {"ComboSetupGroesse", TextProperty::Name, "Größe des Fensters", "Window size"},
    {"ComboSetupGroesse", TextProperty::Hint, "Nur die Größen, für die Ihr Bildschirm Platz hat",
     "Only the sizes your screen has room for"},
    {"LabelSetupTitel2", TextProperty::Caption, "Wie Sie hören", "How you listen"},
    {"LabelSetupHoeren", TextProperty::Caption, "Womit hören Sie?", "What do you listen with?"},
    {"RadioSetupKopfhoerer", TextProperty::Caption, "Kopfhörer (empfohlen)", "Headphones (recommended)"},
    {"RadioSetupLautsprecher", TextProperty::Caption, "Lautsprecher", "Speakers"},
    {"LabelSetupKopfhoererWarum", TextProperty::Caption,
     "Mit Kopfhörern bekommt jedes Ohr seinen eigenen Klang, und ein Ton trifft genau die Höhe Ihres Tinnitus. "
     "Lautsprecher gehen auch; dann hören beide Ohren dasselbe.",
     "With headphones each ear gets its own sound, and a tone meets the pitch of your tinnitus exactly. Speakers "
     "work too; then both ears hear the same."},
    {"LabelSetupPegel", TextProperty::Caption,
     "Spielen Sie den Probeklang und stellen Sie die Lautstärke Ihres Computers ein: so laut, dass Sie es gut "
     "hören, aber nicht laut. Die Startprogramme spielen leiser als dieser Probeklang. Wer den Wert seines "
     "Kopfhörers kennt, trägt ihn später unter „Pegel kalibrieren…“ ein; sonst rechnet das Programm vorsichtig.",
     "Play the test sound and set your computer's volume: loud enough to hear well, not loud. The starter "
     "programmes play quieter than this test sound. If you know your headphones' figure, enter it later under "
     "“Calibrate level…”; otherwise the program estimates on the safe side."},
    {"KnopfSetupProbeklang", TextProperty::Caption, "Probeklang spielen", "Play the test sound"},
    {"KnopfSetupProbeklang", TextProperty::Hint, "Ein gleichmäßiges Rauschen auf beiden Ohren, bis Sie es anhalten",
     "An even noise on both ears until you stop it"},
    {"LabelSetupTitel3", TextProperty::Caption, "Ihr Tinnitus", "Your tinnitus"},
    {"LabelSetupWo", TextProperty::Caption, "Wo hören Sie Ihren Tinnitus?", "Where do you hear your tinnitus?"},
    {"RadioSetupLinks", TextProperty::Caption, "links", "left"},
    {"RadioSetupRechts", TextProperty::Caption, "rechts", "right"},
    {"RadioSetupBeide", TextProperty::Caption, "beide", "both"},
    {"RadioSetupImKopf", TextProperty::Caption, "im Kopf", "inside my head"},
    {"KnopfSetupAbgleich", TextProperty::Caption, "Ton abgleichen…", "Match the tone…"},
    {"KnopfSetupAbgleich", TextProperty::Hint,
     "Sie vergleichen Paare von Tönen mit Ihrem Tinnitus, für jedes genannte Ohr; etwa zwei Minuten je Ohr",
     "You compare pairs of tones with your tinnitus, for each ear named; about two minutes an ear"},
    {"KnopfSetupUeberspringen", TextProperty::Caption, "Überspringen", "Skip"},
    {"KnopfSetupUeberspringen", TextProperty::Hint, "Ohne Abgleich weiter; der Ton bleibt aus",
     "On without a match; the tone stays off"},
    {"LabelSetupAbgleich", TextProperty::Format, "Abgeglichen: %1", "Matched: %1", 0},
    {"LabelSetupAbgleich", TextProperty::Format, "Übersprungen: der Ton bleibt aus.", "Skipped: the tone stays off.",
     1},
    {"LabelSetupAbgleich", TextProperty::Format, "links %1 Hz", "left %1 Hz", 2},
    {"LabelSetupAbgleich", TextProperty::Format, "rechts %1 Hz", "right %1 Hz", 3},
    {"LabelSetupEinfuehrung", TextProperty::Caption,
     "Das Wichtigste der Einführung in Kürze:\n"
     "• Klang kann den Tinnitus in den Hintergrund rücken und beim Entspannen helfen. Er heilt ihn nicht, und "
     "niemand kann versprechen, dass Ihr Tinnitus leiser wird.\n"
     "• Leise genügt: der Klang soll den Tinnitus nicht übertönen. Hören Sie nicht lauter als ein ruhiges "
     "Gespräch, und gönnen Sie Ihren Ohren Pausen. Das Programm schätzt Ihren Hörpegel und warnt.\n"
     "• Gehen Sie zum Arzt, wenn der Tinnitus neu ist oder plötzlich kam, nur auf einem Ohr ist, im Takt des "
     "Pulses pocht, mit Hörverlust, Schwindel oder Schmerzen kommt, oder wenn er Sie nicht schlafen lässt oder "
     "sehr belastet.",
     "The introduction's main points in short:\n"
     "• Sound can move tinnitus into the background and help you relax. It does not cure it, and nobody can "
     "promise that your tinnitus will become quieter.\n"
     "• Quiet is enough: the sound need not cover the tinnitus. Listen no louder than a calm conversation, and "
     "give your ears breaks. The program estimates your listening level and warns you.\n"
     "• See a doctor if the tinnitus is new or came suddenly, is in one ear only, beats with your pulse, comes "
     "with hearing loss, dizziness or pain, or if it keeps you from sleeping or weighs on you heavily."},
    {"CheckSetupGelesen", TextProperty::Caption,
     "Ich habe gelesen, dass Klang den Tinnitus erträglicher machen, aber nicht heilen kann,\n"
     "dass leise genügt und wann ich zum Arzt gehe.",
     "I have read that sound can make tinnitus easier to bear but cannot cure it,\n"
     "that quiet is enough, and when to see a doctor."},
    {"CheckSetupGelesen", TextProperty::Name, "Ich habe gelesen, dass …", "I have read that …"},
    {"CheckSetupGelesen", TextProperty::Hint,
     "… Klang den Tinnitus erträglicher machen, aber nicht heilen kann, dass leise genügt und wann ich zum Arzt "
     "gehe. Ohne diese Bestätigung bleiben die Seiten des Programms zu.",
     "… sound can make tinnitus easier to bear but cannot cure it, that quiet is enough, and when to see a "
     "doctor. Without this confirmation the program's pages stay closed."},
    {"KnopfSetupEinfuehrungPdf", TextProperty::Caption, "Die ganze Einführung (PDF)…", "The full introduction (PDF)…"},
    {"KnopfSetupEinfuehrungPdf", TextProperty::Hint, "Öffnet den Einführungstext", "Shows the introduction text"},
    {"LabelSetupTitel4", TextProperty::Caption, "Was Sie jetzt möchten", "What you want now"},
    {"LabelSetupZiel", TextProperty::Caption, "Wobei soll der Klang Ihnen jetzt helfen?",
     "What should the sound help you with now?"},
    {"RadioSetupEinschlafen", TextProperty::Caption, "Einschlafen", "Fall asleep"},
    {"RadioSetupEinschlafen", TextProperty::Hint,
     "Ein kleiner Wasserfall mit leisem Rauschen, 30 Minuten, am Ende sanft ausgeblendet",
     "A small waterfall with soft noise, 30 minutes, gently faded out at the end"},
    {"RadioSetupRuhe", TextProperty::Caption, "Ruhe am Tag", "Calm by day"},
    {"RadioSetupRuhe", TextProperty::Hint, "Leises rosa Rauschen, bis Sie es anhalten",
     "Soft pink noise until you stop it"},
    {"RadioSetupUeben", TextProperty::Caption, "Üben", "Practise"},
    {"RadioSetupUeben", TextProperty::Hint, "Öffnet den Kurs: acht Wochen Lektionen und Übungen mit Klang",
     "Opens the course: eight weeks of lessons and exercises with sound"},
    {"RadioSetupSelbst", TextProperty::Caption, "Alles selbst einstellen", "Set everything myself"},
    {"RadioSetupSelbst", TextProperty::Hint, "Die Seiten des Programms, wie sie sind",
     "The program's pages as they are"},
    {"CheckSetupKerbe", TextProperty::Caption, "Mit Kerbe bei Ihrer Tinnitusfrequenz",
     "With a notch at your tinnitus frequency"},
    {"CheckSetupKerbe", TextProperty::Hint,
     "Nimmt dem Klang ein schmales Band um den abgeglichenen Ton; nur nach einem Abgleich",
     "Takes a narrow band around the matched tone out of the sound; only after a match"},
    {"LabelSetupTitel5", TextProperty::Caption, "Wo Sie was finden", "Where things are"},
    {"LabelSetupOrte", TextProperty::Caption,
     "• Schließen Sie das Fenster, läuft der Klang weiter. Das Symbol in der Leiste Ihres Desktops und die "
     "Medientasten Ihrer Tastatur halten ihn an, setzen ihn fort oder beenden das Programm.\n"
     "• Jeden Morgen ein kurzer Eintrag im Tagebuch („Tagebuch…“ auf der Willkommensseite): mit der Zeit sehen "
     "Sie, was Ihnen hilft.\n"
     "• F1 öffnet die Bedienungsanleitung bei der Seite, auf der Sie gerade sind.\n"
     "• „Einrichten…“ auf der Willkommensseite öffnet diesen Assistenten wieder.",
     "• Close the window and the sound plays on. The icon in your desktop's panel and your keyboard's media keys "
     "pause it, resume it or quit the program.\n"
     "• Each morning a short diary entry (“Diary…” on the welcome page): in time you see what helps you.\n"
     "• F1 opens the manual at the page you are on.\n"
     "• “Set up…” on the welcome page opens this assistant again."},
    {"SaveDialogEinstellung", TextProperty::DialogTitle, "Speichern unter", "Save as"},
    {"OpenDialogEinstellung", TextProperty::DialogTitle, "Öffnen", "Open"},
    {"SaveDialogExport", TextProperty::DialogTitle, "Speichern unter", "Save as"},
    // Accessible names made of a source and an ear, the overview's print button, the notch's
    // block in the printout and the language button.
    {"PageControlGeraeuscheTinnitusProfil", TextProperty::Format, "%1, linkes Ohr", "%1, left ear", 0},
    {"PageControlGeraeuscheTinnitusProfil", TextProperty::Format, "%1, rechtes Ohr", "%1, right ear", 1},
    {"PageControlGeraeusche2TinnitusProfil", TextProperty::Format, "%1, linkes Ohr", "%1, left ear", 0},
    {"PageControlGeraeusche2TinnitusProfil", TextProperty::Format, "%1, rechtes Ohr", "%1, right ear", 1},
    {"PageControlNaturklaenge", TextProperty::Format, "Naturklänge, linkes Ohr", "Sounds of nature, left ear", 0},
    {"PageControlNaturklaenge", TextProperty::Format, "Naturklänge, rechtes Ohr", "Sounds of nature, right ear", 1},
    {"PageControlMusik", TextProperty::Format, "Musik, beide Ohren", "Music, both ears", 0},
    {"BitBtnEinstellungenDrucken", TextProperty::Name, "Einstellung drucken", "Print the setting"},
    {"KnopfSeite1Sprache", TextProperty::Name, "English", "Deutsch"},
    {"KnopfSeite1Sprache", TextProperty::Format, "EN", "DE", 0},
};

// Finds where a widget keeps its visible caption by trying its type, from the common controls to a
// page and at last a window. The widget must not be null, as the last test calls into it. A widget
// that fits none of the branches keeps what it shows, and the caller is not told, so a new kind of
// control with a Caption row needs its own branch here.
void setCaption(QWidget* w, const QString& text) {
  // A label may hold line breaks: the newlines in LabelSetupEinfuehrung split its points into
  // lines. QLabel by default also guesses whether a text is rich text, so a caption that contains
  // something like an HTML tag would be rendered as markup.
  if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // QAbstractButton is the common base of push buttons, tool buttons, check boxes and radio
    // buttons, so this one branch serves them all. Qt reads a single ampersand in such a text as
    // the mark of a shortcut key; a caption that should show the sign has to double it.
    button->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
    // A group box is no QAbstractButton even when it can be checked, and calls its caption a
    // title; hence a branch of its own.
    box->setTitle(text);
  } else if (PageControl* pages = PageControl::of(w)) {
    // The caption of a page is shown on its tab, not on the page. It goes through the page control
    // and not straight to the tab, because the tab's width depends on the text and the tabs have
    // to be laid out again: a longer word in the other language can push a tab into the next row.
    // PageControl::of() gives a control only if the widget is one of its pages, so the index
    // passed on is not negative.
    pages->setTabText(pages->indexOf(w), text);
  } else if (w->isWindow()) {
    // For dialogs such as DialogKurs, whose Caption row is the title in the window's frame. It
    // comes last because the more specific types above have their own text even when they stand
    // alone as a window.
    w->setWindowTitle(text);
  }
}

}  // namespace

// A view of the table itself, not a copy. The table is a constant with static storage, so the span
// and the pointers in its rows stay valid for the whole run, and the rows come in the order in
// which ApplyTexts() applies them.
std::span<const InterfaceText> InterfaceTexts() { return kTexts; }

namespace {

// Where Format row `row` is kept on its control: "format", "format1", "format2", ...
QByteArray formatProperty(int row) { return row ? "format" + QByteArray::number(row) : QByteArray("format"); }

}  // namespace

// Reads what applyRow() stored, so the language is that of the last ApplyTexts() or
// ApplyControlTexts() and not one given here. The placeholders are still in the text and the
// caller fills them with arg(). If no text was stored for the row, the property is invalid and the
// result is an empty string. For example row 4 reads "format4", and row 0 reads "format" without a
// number. The rows of LabelRestzeit stand in the order of TimeRow in the status line, so neither
// list can be reordered alone.
QString FormatText(const QWidget* control, int row) { return control->property(formatProperty(row)).toString(); }

// Gives a format without a control, in a language chosen by the caller, which may differ from the
// one the window shows. It walks the table from the start and returns the first match, whereas
// applying the rows leaves the last one; two Format rows with the same name and number would
// therefore give different results here and in FormatText(). The name must be a valid C string, as
// strcmp reads it.
QString FormatTextIn(const char* control, int row, int sprache) {
  // Only a value that LanguageOf() maps to English selects the English column; every other one
  // gets German. ApplyControlTexts() and ApplyTexts() decide in the same way, so the three agree
  // on any value of sprache.
  const bool english = LanguageOf(sprache) == Language::English;
  // The property has to be tested along with the row, because the same name and number occur for
  // different properties: ComboBoxAusklingen has an Item row 0, "quick", and a Format row 0, "over
  // %1 minutes". The two cheap comparisons come first, so names are compared only for rows that
  // could fit.
  for (const InterfaceText& t : kTexts)
    if (t.property == TextProperty::Format && t.row == row && std::strcmp(t.control, control) == 0)
      return QString::fromUtf8(english ? t.english : t.deutsch);
  // An unknown name or number ends here with an empty string and no message, so a misspelt name
  // shows up only as an empty text on the screen.
  return {};
}

namespace {

// Every named object below `parent`, the first of each name as findChild finds it: the direct
// children first, then each child's own in turn. One walk instead of one search per row.
struct Named {
  // Holds objects of any kind, which the dialog titles need: their holders are plain QObjects and
  // do not appear among the widgets. The pointers are borrowed from the tree and are good only
  // while its objects live; ApplyTexts() keeps the index for one call only.
  QHash<QString, QObject*> objects;
  // Kept apart from the objects so that a layout, an action or another object without a face, if
  // it comes first under some name, does not hide the widget of the same name. In that case
  // objects holds the first and widgets the second.
  QHash<QString, QWidget*> widgets;
  // Takes the children in two passes: first it records all the direct ones, then it goes down into
  // each. With a single pass, a control deep inside the first child would win over a direct child
  // of the same name that comes later. The object passed in is not recorded itself, so a window's
  // own name is not found when that window is searched; ApplyControlTexts() reaches such a control
  // by comparing its own name.
  void collect(const QObject* parent) {
    // children() also returns timers, layouts, button groups and dialogs that have this object as
    // their parent. Dialogs owned by the window therefore get their texts in the same walk, as
    // long as they exist when it is made.
    for (QObject* c : parent->children()) {
      // objectName() returns a value; binding it to a const reference keeps that value alive until
      // the end of this pass of the loop.
      const QString& name = c->objectName();
      // This skips only the recording. The second loop still goes down into objects without a
      // name, so a named button inside an unnamed frame is found.
      if (name.isEmpty()) continue;
      // insert() would replace an entry already there, so without the test the last object of a
      // name would win and the result would no longer agree with findChild().
      if (!objects.contains(name)) objects.insert(name, c);
      // The test asks the widget map and not the object map: a name already taken by an object
      // that is no widget must still be free for the first widget.
      if (auto* w = qobject_cast<QWidget*>(c); w && !widgets.contains(name)) widgets.insert(name, w);
    }
    // Only now, with all direct children recorded, does the search go deeper. The entries made at
    // the upper levels are kept, because the tests above refuse a name that is already there. The
    // depth of the recursion is the nesting depth of the window.
    for (const QObject* c : parent->children()) collect(c);
  }
};

}  // namespace

namespace {
// One row of the table on its control (any but a dialog's title).
void applyRow(QWidget* w, const InterfaceText& t, const QString& text) {
  // Each property has one place on the widget, and a property that is not named in a test falls to
  // the last branch and becomes a hint. A DialogTitle row must therefore not get here, or the
  // title would appear as a tool tip; both callers sort those rows out first. The widget must not
  // be null.
  if (t.property == TextProperty::Caption) {
    // The only property whose place depends on the type of the widget; setCaption() makes that
    // choice.
    setCaption(w, text);
  } else if (t.property == TextProperty::Item) {
    // Renames entries that exist and adds none, so the combo box has to be filled before its texts
    // are applied. Rows beyond its end are passed over: a box with three entries takes rows 0 to 2
    // and leaves 3 and 4 alone. Since an entry is renamed in place, its data and the current
    // choice stay as they were when the language changes.
    if (auto* list = qobject_cast<QComboBox*>(w); list && t.row < list->count()) list->setItemText(t.row, text);
  } else if (t.property == TextProperty::Name) {
    // The name a screen reader speaks, for controls that show no text of their own or only a
    // shortened one. KnopfSeite2Laenger shows "15 min. more" but is read as "15 minutes more". It
    // is set apart from the caption, so a changed caption needs a look at the Name row too.
    w->setAccessibleName(text);
  } else if (t.property == TextProperty::Format) {
    // Storing a format changes nothing on the screen. Whatever was composed from the previous
    // language's format stays visible until its owner builds the text again, as
    // StatusLine::textsApplied() does for the time left.
    w->setProperty(formatProperty(t.row), text);
  } else if (t.property == TextProperty::Cell) {
    // The grid must already have enough rows and columns, because setting an item does not enlarge
    // it. StringGridEinstellungenGer1, for example, has texts for rows 0 to 12 in column 0 and for
    // columns 1 and 2 in row 0, which takes at least 13 rows and 3 columns.
    if (auto* grid = qobject_cast<QTableWidget*>(w)) {
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);  // no cell is ever edited
      // Null for a cell that has not been given an item yet, which is how the cells of a new grid
      // start.
      QTableWidgetItem* item = grid->item(t.row, t.column);
      // The item is made once and belongs to the grid from then on. A later change of language
      // finds it again, so its font, colour and alignment are kept and no second item is made.
      if (!item) grid->setItem(t.row, t.column, item = new QTableWidgetItem);
      // Touches just the cells listed in the table, the headings and the names of the lines.
      // Values that the program writes into other cells are not disturbed by a change of language.
      item->setText(text);
    }
  } else {
    // The branch for Hint rows. The text replaces any tool tip set before, so a control whose tool
    // tip is made at run time has to set it again after the texts have been applied.
    w->setToolTip(text);
    // The same words reach screen reader users here, who do not see the tool tip. The description
    // is spoken in addition to the name; ImageSliderTinnFreqLinks, for example, has a Name row
    // that says what it is and a Hint row that explains it and its keys.
    w->setAccessibleDescription(text);
  }
}
}  // namespace

// Applies the rows of one control, found by its own object name; the children are not searched. It
// fits a control that is made after the window got its texts, or the window itself, whose name
// ApplyTexts() does not find in its own tree. The name has to be set beforehand, and the items of
// a combo box or the cells' rows and columns have to exist. A name without rows changes nothing
// and is not reported.
void ApplyControlTexts(QWidget* control, int sprache) {
  // The language is worked out once before the walk, so all rows of the control come from the same
  // column.
  const bool english = LanguageOf(sprache) == Language::English;
  // The walk goes on after a match, because a control can have several rows: KnopfKurs gets a
  // caption and then a hint. Of two rows for the same place the later one stays, just as in
  // ApplyTexts(). Rows for dialog titles are left out because their names belong to holder objects
  // and not to widgets.
  for (const InterfaceText& t : kTexts)
    if (t.property != TextProperty::DialogTitle && control->objectName() == QLatin1String(t.control))
      applyRow(control, t, QString::fromUtf8(english ? t.english : t.deutsch));
}

// Gives a whole window its texts and returns the names for which no target was found. It can be
// called as often as the language changes, since each text is replaced where it stands. Texts
// composed from formats are not renewed by it; their owners have to do that afterwards. The
// messages are optional and may be null. The window itself must not be null and is not a target of
// the rows, only what lies below it.
QStringList ApplyTexts(QWidget* window, int sprache, Meldungstexte* meldungen) {
  const bool english = LanguageOf(sprache) == Language::English;
  // Gets one entry for each row without a target, not one for each control. A window without
  // KnopfKurs reports that name twice, for its caption and for its hint. A caller that wants
  // distinct names has to remove the repeats.
  QStringList missing;
  // One walk over the tree serves all the rows; a findChild() for each of the many hundred rows
  // would search the window anew every time.
  Named named;
  // The index is a picture of the tree at this moment. Controls, pages and title holders created
  // later are not in it, so they have to exist before the call or be given their texts on their
  // own.
  named.collect(window);
  // Table order is part of the result. KnopfSeite2EinstellungNeu first gets the hint "Deletes the
  // actual setting." and a few rows later "Resets the setting", which is the one that stays.
  // Sorting the table by name or leaving the loop early would change what the user reads.
  for (const InterfaceText& t : kTexts) {
    // The table's strings hold umlauts, quotation marks and arrows as UTF-8, so they need this
    // conversion, while the object names are plain enough for Latin-1.
    const QString text = QString::fromUtf8(english ? t.english : t.deutsch);
    // Dealt with before the widgets, because the holder of a title is a plain QObject and a lookup
    // among the widgets would not find it.
    if (t.property == TextProperty::DialogTitle) {
      // value() gives a null pointer for a name that is not in the index. That is the case for all
      // five title rows if MakeDialogTitleHolders() has not run for this window, and their names
      // then go into the list.
      if (QObject* holder = named.objects.value(QString::fromLatin1(t.control)))
        holder->setProperty("title", text);
      else
        missing << QString::fromLatin1(t.control);
      // Leaves the row here in both cases. Going on would look for a widget of the same name and
      // enter the title in the list of missing names although its holder was found.
      continue;
    }
    // Null if no widget of this name exists below the window; the cases that follow decide what
    // that means for the row.
    QWidget* w = named.widgets.value(QString::fromLatin1(t.control));
    // Only the caption can be placed without the page, because it is shown on the tab. The name
    // searched for is "Tab" and the page's name, as the page control names its tabs:
    // PageControlMusik is looked up as TabPageControlMusik. The page's other rows, such as its
    // formats, find no target yet and are reported.
    if (!w && t.property == TextProperty::Caption) {
      // A page still being built: its tab is there already.
      QWidget* tab = named.widgets.value(QStringLiteral("Tab") + QLatin1String(t.control));
      // Asks for the page control from the side of the tab, since there is no page widget yet from
      // which PageControl::of() could start.
      if (PageControl* pages = PageControl::ofTab(tab)) {
        // Goes through the page control for the same reason as in setCaption(): a new text changes
        // the width of the tab and so the places of those after it.
        pages->setTabText(pages->tabIndexOf(tab), text);
        // The caption is in place, so the row counts as done and the page's name does not enter
        // the list on its account.
        continue;
      }
    }
    // Reached with a null widget by rows of any property, and by a caption for which no tab was
    // found either.
    if (!w) {
      // The name is added in table order, so the list can be compared with the table from top to
      // bottom.
      missing << QString::fromLatin1(t.control);
      // Has to skip the rest, because applyRow() uses the widget without testing it.
      continue;
    }
    // A control that is found counts as served, whether or not its type can take the property. An
    // Item row for a widget that is no combo box changes nothing and does not appear in the result
    // either, so an empty list proves the names and not the types.
    applyRow(w, t, text);
  }
  // With null only the controls get their texts, which suits a caller that has a single dialog to
  // fill and no messages to renew.
  if (meldungen) {
    // Built from the decision made at the top and not from sprache itself, so that the messages
    // follow the same column as the controls even for a value that is neither of the two numbers
    // used here. 1 stands for German and 2 for English.
    const int s = english ? 2 : 1;
    // These messages belong to no control and have no rows in the table; they are copied out of
    // the shared message texts, field by field. A further message in the structure needs its own
    // line here, or it keeps the language it had before.
    meldungen->MeldungZeitdauer = text::kMeldungZeitdauer.in(s);
    meldungen->MeldungErstExport = text::kMeldungErstExport.in(s);
    meldungen->MeldungEinfuehrung = text::kMeldungEinfuehrung.in(s);
    meldungen->MeldungMusikPegel = text::kMeldungMusikPegel.in(s);
    meldungen->MeldungWavFormat = text::kMeldungWavFormat.in(s);
  }
  // Empty when every row found a target. While some pages are not built yet, their names are
  // expected in it, so entries are not by themselves an error; it is for the caller to judge them.
  return missing;
}

// Makes the objects on which the file dialogs' titles rest between two calls of ApplyTexts(). A
// title can so be set with the window's other texts, without a dialog being there. Run it once for
// each window, before the texts are applied. Each name used in a DialogTitle row needs its entry
// in kFileDialogs; a row without one goes into the list of missing names each time.
void MakeDialogTitleHolders(QWidget* window) {
  // The window is the parent, so it deletes the holders along with itself and nobody has to keep
  // the pointers. The name is the only way to find a holder again, both for ApplyTexts() and for
  // DialogTitle().
  for (const char* name : kFileDialogs) (new QObject(window))->setObjectName(QString::fromLatin1(name));
}

// Returns the title in the language last applied, to be asked for when the dialog is opened; a
// title kept from earlier would still be in the old language after a switch. The name is the one
// from the table, such as "SaveDialogExport", which gives "Speichern unter" or "Save as".
QString DialogTitle(const QObject* window, const char* dialog) {
  // findChild() searches the whole tree below the window and meets the direct children first, in
  // the same order as the index in ApplyTexts(). Both therefore reach the same holder, which is a
  // direct child of the window.
  const QObject* holder = window->findChild<QObject*>(QString::fromLatin1(dialog));
  // No holder and a holder without a title both give an empty string, so the result does not tell
  // whether MakeDialogTitleHolders() or ApplyTexts() has yet to run.
  return holder ? holder->property("title").toString() : QString();
}

}  // namespace sv
