// How the libraries report to the user. The window shows each message in a modal
// box with the application title; command-line tools print it; tests capture it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"

namespace sv {

class Meldungen {
 public:
  virtual ~Meldungen() = default;
  virtual void zeigen(std::string_view text) = 0;
  // A yes/no question before something that cannot be undone; true for yes. Where nobody
  // can answer, the text is shown and the answer is no.
  virtual bool fragen(std::string_view question) {
    zeigen(question);
    return false;
  }
  // The same with answers of their own names: true for `yes`; `no` is the default (Enter and
  // Escape give it).
  virtual bool waehlen(std::string_view question, std::string_view /*yes*/, std::string_view /*no*/) {
    return fragen(question);
  }
};

// Messages kept to be shown later, by the thread that may show them (work done on another
// thread must not open a message box).
class HeldMeldungen : public Meldungen {
 public:
  void zeigen(std::string_view text) override { m_texts.emplace_back(text); }
  // Shows the kept messages in order through `m` and forgets them.
  void showIn(Meldungen& m) {
    for (const std::string& t : m_texts) m.zeigen(t);
    m_texts.clear();
  }

 private:
  std::vector<std::string> m_texts;
};

// Replaces the one %s of a message text, as the fixed texts with a path need.
std::string mitPfad(std::string_view text, std::string_view path);
// Replaces the one %d of a message text with `n`.
std::string mitZahl(std::string_view text, int64_t n);

// "30 Minuten Klangtherapie." / "1 minute of sound therapy.": whole minutes (rounded) from a
// minute on, seconds below.
std::string SitzungLaengeText(int64_t seconds, int sprache);

// The fixed texts of the libraries. Those with two languages are picked by the language
// (LanguageOf: 2 English, anything else German); the others read the same in both.
namespace text {
struct Zweisprachig {
  std::string_view deutsch;
  std::string_view english;
  std::string_view in(Language language) const { return language == Language::English ? english : deutsch; }
  std::string_view in(int sprache) const { return in(LanguageOf(sprache)); }
};
// The setting, the printout or the preferences could not be written.
inline constexpr Zweisprachig kCouldNotWritePath{"Konnte nicht schreiben: %s ", "Could not write: %s "};
inline constexpr std::string_view kCouldNotWriteFile = "Could not write the file!";
inline constexpr std::string_view kCouldNotReadFile = "Could not read the file!";
inline constexpr std::string_view kFileError = "File-Error";
inline constexpr std::string_view kCouldNotOpen = "Could not open: %s ";
inline constexpr std::string_view kSpeicherZuKlein = "Speicher zu klein!";
inline constexpr std::string_view kOutputBuffers =
    "Signal ist zu lang für den Hauptspeicher. Bitte Speicher freigeben und nochmals versuchen!";

// The welcome page's documents and contact address.
inline constexpr Zweisprachig kMeldungBrowser{"Browser oder Datei '%s' konnte nicht gefunden werden !",
                                              "Browser or file '%s' could not be found !"};
inline constexpr Zweisprachig kMeldungEmailClient{"Email-Client konnte nicht gefunden werden !",
                                                  "Email-Client could not be found !"};
// The loudness limit's question and its two answers.
inline constexpr Zweisprachig kFrageLauter{
    "Das wird laut (etwa %d dB(A)). Auf Dauer schadet das dem Gehör und kann den Tinnitus verstärken. Trotzdem "
    "lauter?",
    "This gets loud (about %d dB(A)). In the long run that harms the hearing and can make the tinnitus worse. "
    "Louder anyway?"};
inline constexpr Zweisprachig kLeiserBleiben{"Leiser bleiben", "Stay quieter"};
// The listening log and the week's listening dose.
// The user database (listening log and diary): what opening it found, and why it cannot be
// written now.
inline constexpr Zweisprachig kMeldungDatenbankBeiseite{
    "Die Datei für Hörprotokoll und Tagebuch war keine Datenbank dieses Programms. Sie liegt unverändert unter "
    "'%s'; eine neue wurde begonnen.",
    "The file for the listening log and the diary was no database of this program. It lies unchanged at '%s'; a "
    "new one was started."};
inline constexpr Zweisprachig kMeldungDatenbankRepariert{
    "Die Datei von Hörprotokoll und Tagebuch war beschädigt. Alles, was sich noch lesen ließ, wurde in eine neue "
    "Datei übernommen; die alte liegt unverändert unter '%s'.",
    "The file of the listening log and the diary was damaged. Everything that could still be read was copied into "
    "a new file; the old one lies unchanged at '%s'."};
inline constexpr Zweisprachig kMeldungDatenbankUebernommen{
    " Die neue Datei enthält %d Tagebucheinträge und %d Hörsitzungen.",
    " The new file holds %d diary entries and %d listening sessions."};
inline constexpr Zweisprachig kMeldungDatenbankTeilweise{
    " Einige Seiten der alten Datei ließen sich nicht lesen; Einträge, die darauf standen, fehlen.",
    " Some pages of the old file could not be read; entries that stood on them are missing."};
inline constexpr Zweisprachig kMeldungDatenbankVollstaendig{" Jede Seite mit Einträgen ließ sich lesen.",
                                                            " Every page with entries could be read."};
inline constexpr Zweisprachig kMeldungDatenbankNichtRepariert{
    "Die Datei von Hörprotokoll und Tagebuch ist beschädigt und konnte gerade nicht repariert werden (%s). Angezeigt "
    "wird, was sich lesen ließ: %d Tagebucheinträge und %d Hörsitzungen. Die Datei bleibt, wie sie ist; die "
    "Reparatur wird beim nächsten Schreiben wieder versucht.",
    "The file of the listening log and the diary is damaged and could not be repaired just now (%s). What could be "
    "read is shown: %d diary entries and %d listening sessions. The file stays as it is; the repair is tried again "
    "with the next write."};
inline constexpr Zweisprachig kMeldungDatenbankNichtSchreibbar{
    "Hörprotokoll und Tagebuch können gerade nicht geschrieben werden (%s). Was darin steht, wird angezeigt; das "
    "Hörprotokoll zählt weiter und wird geschrieben, sobald es wieder geht.",
    "The listening log and the diary cannot be written just now (%s). What they hold is shown; the listening log "
    "keeps counting and is written as soon as it can be."};
inline constexpr Zweisprachig kMeldungDatenbankNeuer{
    "Hörprotokoll und Tagebuch stammen von einer neueren Version von Sonaveil. Sie werden angezeigt, aber nicht "
    "verändert; bitte aktualisieren Sie Sonaveil.",
    "The listening log and the diary come from a newer version of Sonaveil. They are shown but not changed; please "
    "update Sonaveil."};
inline constexpr Zweisprachig kGrundGesperrt{"ein anderes Programm hält sie gesperrt",
                                             "another program holds them locked"};
inline constexpr Zweisprachig kGrundKeinPlatz{"kein Platz auf dem Datenträger, oder der Ordner ist schreibgeschützt",
                                              "no room on the disk, or the folder is read-only"};
inline constexpr Zweisprachig kGrundNeuer{"eine neuere Version von Sonaveil hat sie angelegt",
                                          "a newer version of Sonaveil made them"};
inline constexpr Zweisprachig kGrundNichtNutzbar{"an ihrem Ort ist keine Datei, die sich öffnen lässt",
                                                 "there is no file that can be opened in their place"};
inline constexpr Zweisprachig kFrageKopieZurueckholen{
    "Eine frühere Kopie von Hörprotokoll und Tagebuch mit noch lesbaren Einträgen liegt unter '%s'. Sollen ihre "
    "Einträge zurückgeholt werden? (Was schon da ist, wird nicht verdoppelt.)",
    "An earlier copy of the listening log and the diary that still holds entries lies at '%s'. Bring its entries "
    "back? (What is there already is not doubled.)"};
inline constexpr Zweisprachig kZurueckholen{"Zurückholen", "Bring back"};
inline constexpr Zweisprachig kLiegenLassen{"Liegen lassen", "Leave it"};
inline constexpr Zweisprachig kMeldungHoerdosisVoll{
    "Ihre geschätzte Hördosis der letzten sieben Tage hat %d % erreicht: 100 % ist so viel Schall, wie WHO und ITU "
    "für eine Woche als unbedenklich ansehen (%s). Hören Sie leiser oder gönnen Sie Ihren Ohren Pausen. Die "
    "Wiedergabe läuft weiter.",
    "Your estimated listening dose of the last seven days has reached %d %: 100 % is as much sound as WHO and ITU "
    "consider safe for a week (%s). Listen more quietly or give your ears a rest. Playback goes on."};
// The week's dose of each hearing protection mode, in the dose message.
inline constexpr Zweisprachig kDosisErwachsene{"80 dB(A) für 40 Stunden", "80 dB(A) for 40 hours"};
inline constexpr Zweisprachig kDosisEmpfindlich{"75 dB(A) für 40 Stunden, für empfindliche Ohren",
                                                "75 dB(A) for 40 hours, for sensitive ears"};
inline constexpr Zweisprachig kMeldungKalibrierungUnplausibel{
    "Der gemessene Pegel passt nicht zur Systemlautstärke (ist der Ton stumm geschaltet, oder misst das Gerät "
    "etwas anderes?). Der bisherige Wert bleibt. Bitte messen Sie noch einmal.",
    "The level measured does not fit the system volume (is the sound muted, or does the meter measure something "
    "else?). The figure stays as it was. Please measure again."};
inline constexpr Zweisprachig kStatusHoerdosisVoll{
    "Hördosis dieser Woche erreicht (geschätzt) – bitte leiser hören",
    "This week's listening dose reached (estimated) – please listen more quietly"};
// After "Leiser bleiben": a rise of the system volume is given back, a louder sound itself is held.
inline constexpr Zweisprachig kStatusLeiserGeblieben{
    "Leiser geblieben: der Klang bleibt höchstens an der Grenze für Ihr Gehör",
    "Kept quieter: the sound stays at most at the limit for your hearing"};
inline constexpr Zweisprachig kLauter{"Lauter", "Louder"};
inline constexpr Zweisprachig kMeldungZeitdauer{"Bitte eine Zeitdauer ungleich 0 wählen.",
                                                "Please choose a duration not equal to zero."};
inline constexpr Zweisprachig kMeldungErstExport{"Bitte erst eine Wav-Datei erzeugen.",
                                                 "Please export a wav-file first"};
inline constexpr Zweisprachig kMeldungEinfuehrung{
    "Programm startet erst, wenn Sie ein mal die Einführung geöffnet und gelesen haben und danach bestätigen, daß "
    "Sie die Einführung gelesen haben",
    "Program will only start, if you open and read the introduction at least once and the confirm that you have read "
    "it."};
inline constexpr Zweisprachig kMeldungMusikPegel{"Bitte passen Sie die Lautstärke der ausgewählten Musik an!",
                                                 "Please adjust the volume according to the chosen music!"};
inline constexpr Zweisprachig kMeldungWavFormat{
    "Es sind nur 16-Bit-Stereo-WAV-Dateien mit Abtastrate 44.1 kHz möglich.",
    "Only 16-Bit-Stereo-WAV-Files are supported."};
// Ours: a file that is no sound Sonaveil can read (a picture, a kind of sound it does not read),
// with the kinds it reads.
inline constexpr Zweisprachig kMeldungKeineKlangdatei{
    "Diese Datei kann Sonaveil nicht als Musik lesen. Sonaveil liest WAV-Dateien (16 Bit, Stereo, 44,1 kHz), "
    "Sonaveil-Dateien (VAS), MP3, FLAC, Ogg Vorbis und Opus.",
    "Sonaveil cannot read this file as music. Sonaveil reads WAV files (16-bit, stereo, 44.1 kHz), Sonaveil files "
    "(VAS), MP3, FLAC, Ogg Vorbis and Opus."};
// Ours: a music file holding far less than its header claims.
inline constexpr Zweisprachig kMeldungMusikdateiBeschaedigt{
    "Die Musikdatei ist beschädigt oder unvollständig: sie enthält weniger als die Hälfte der angegebenen Daten.",
    "The music file is damaged or incomplete: it holds less than half of the data its header announces."};
// Ours: a compressed music file that would unpack to far more sound than its size can hold.
inline constexpr Zweisprachig kMeldungMusikdateiUnplausibel{
    "Die Musikdatei wird nicht geladen: sie würde beim Entpacken weit mehr Klang ergeben, als eine Musikdatei dieser "
    "Größe enthalten kann. Sie ist beschädigt oder absichtlich so gebaut.",
    "The music file is not loaded: it would unpack to far more sound than a music file of its size can hold. It is "
    "damaged or was made that way."};
// Ours: a music file longer than the slot keeps; its start plays in a loop.
inline constexpr Zweisprachig kMeldungMusikGekuerzt{
    "Die Musikdatei ist länger als 60 Minuten. Gespielt werden ihre ersten 60 Minuten, in einer Schleife.",
    "The music file is longer than 60 minutes. Its first 60 minutes are played, in a loop."};
// Ours: the remembered music file whose last load did not end well is not loaded by itself.
inline constexpr Zweisprachig kMeldungMusikZuletztFehlgeschlagen{
    "Die Musikdatei %s wurde beim letzten Mal nicht fertig geladen und wird deshalb nicht von selbst geladen. Öffnen "
    "Sie sie mit \"Musikdatei öffnen\", wenn Sie sie hören möchten.",
    "The music file %s did not finish loading last time, so it is not loaded by itself. Open it with \"Open music "
    "file\" if you want to hear it."};
// Ours: a music path that the setting record cannot hold.
inline constexpr Zweisprachig kMeldungPfadZuLang{
    "Der Pfad der Musikdatei ist zu lang (höchstens 259 Zeichen). Bitte die Datei in einen Ordner mit kürzerem "
    "Pfad legen.",
    "The path of the music file is too long (259 characters at most). Please move the file to a folder with a "
    "shorter path."};
// Ours: asked before "Neu" replaces the whole setting with the defaults.
inline constexpr Zweisprachig kFrageNeu{"Alle Einstellungen zurücksetzen?", "Reset all settings?"};
// Ours: the guided match is asked for while an export runs.
inline constexpr Zweisprachig kMeldungAbgleichExport{"Bitte warten Sie, bis der Export fertig ist.",
                                                     "Please wait until the export has finished."};
// Ours: the status line after "Speichern" wrote Setup.dat.
inline constexpr Zweisprachig kStatusGespeichert{"Einstellung gespeichert.", "Setting saved."};
// Ours: what the status line says (and screen readers speak) as it happens.
inline constexpr Zweisprachig kStatusWiedergabeLaeuft{"Wiedergabe läuft.", "Playback started."};
inline constexpr Zweisprachig kStatusWiedergabeBeendet{"Wiedergabe beendet.", "Playback stopped."};
inline constexpr Zweisprachig kStatusExportFertig{"Export abgeschlossen.", "Export finished."};
inline constexpr Zweisprachig kStatusUebersteuert{"Übersteuerung! Bitte die Pegel verringern.",
                                                  "Clipping! Please lower the levels."};
inline constexpr Zweisprachig kStatusNaturklangGeladen{"Naturklang geladen.", "Sound of nature loaded."};
inline constexpr Zweisprachig kStatusMusikGeladen{"Musik geladen.", "Music loaded."};
inline constexpr Zweisprachig kStatusMusikWirdGelesen{"Die Musikdatei wird gelesen …", "Reading the music file …"};
inline constexpr Zweisprachig kStatusNichtsZuHoeren{"Alle Pegel stehen auf 0 – nichts zu hören",
                                                    "All levels are at 0 – nothing to hear"};
inline constexpr Zweisprachig kStatusExportPause{
    "Die Wiedergabe ruht während des Exports und läuft danach von selbst weiter.",
    "Playback rests during the export and goes on by itself afterwards."};
inline constexpr Zweisprachig kStatusTonausgabeUnterbrochen{
    "Die Tonausgabe wurde unterbrochen (der Soundserver ist weggefallen). Zum Fortsetzen die Wiedergabe neu starten.",
    "The sound output was interrupted (the sound server went away). Start playback again to continue."};
// The course's reminder: its summary names the exercise and its length; its two actions.
inline constexpr Zweisprachig kReminderSummary{"Zeit für Ihre Übung: %1 (%2)", "Time for your exercise: %1 (%2)"};
inline constexpr Zweisprachig kReminderMinutes{"%1 Min.", "%1 min"};
inline constexpr Zweisprachig kReminderSeconds{"%1 Sek.", "%1 s"};
inline constexpr Zweisprachig kReminderBody{"„Später“ erinnert Sie in einer Stunde noch einmal.",
                                            "“Later” reminds you once more in an hour."};
inline constexpr Zweisprachig kReminderNow{"Jetzt", "Now"};
inline constexpr Zweisprachig kReminderLater{"Später", "Later"};
inline constexpr Zweisprachig kStatusSitzungBeendet{"Sitzung beendet", "Session finished"};
// An ear whose tone was never matched, in the doctor's report.
inline constexpr Zweisprachig kNichtAbgeglichen{"nicht abgeglichen", "not matched"};
// After the nature recording's name in the overview and the printout while "Immer neu" is on.
inline constexpr Zweisprachig kImmerNeuZusatz{" · immer neu", " · ever new"};
// The desktop's notice the first time the window is closed while sound plays.
inline constexpr Zweisprachig kHintergrundTitel{"Sonaveil spielt weiter", "Sonaveil keeps playing"};
inline constexpr Zweisprachig kHintergrundText{
    "Das Fenster ist zu, der Klang läuft weiter. Zurück holen Sie es über die Mediensteuerung des Desktops "
    "oder indem Sie Sonaveil noch einmal starten.",
    "The window is closed and the sound goes on. Bring it back with the desktop's media controls or by "
    "starting Sonaveil again."};
// The same where the desktop shows the program's icon in its tray.
inline constexpr Zweisprachig kHintergrundTextLeiste{
    "Das Fenster ist zu, der Klang läuft weiter. Zurück holen Sie es über das Sonaveil-Symbol in der Leiste, die "
    "Mediensteuerung des Desktops oder indem Sie Sonaveil noch einmal starten.",
    "The window is closed and the sound goes on. Bring it back with the Sonaveil icon in the tray, the desktop's "
    "media controls or by starting Sonaveil again."};
inline constexpr Zweisprachig kStatusEingetragen{"Ins Tagebuch eingetragen", "Entered in the diary"};
// A programme's session is over and the setting the user had before it is in force again.
inline constexpr Zweisprachig kStatusEigeneEinstellung{"Ihre eigene Einstellung gilt wieder.",
                                                       "Your own setting is back."};
// A session's length in the end notice and the exported files' comment tag (%d: the number);
// SitzungLaengeText picks the form.
inline constexpr Zweisprachig kSitzungLaenge{"%d Minuten Klangtherapie.", "%d minutes of sound therapy."};
inline constexpr Zweisprachig kSitzungLaengeEineMinute{"1 Minute Klangtherapie.", "1 minute of sound therapy."};
inline constexpr Zweisprachig kSitzungLaengeSekunden{"%d Sekunden Klangtherapie.", "%d seconds of sound therapy."};
inline constexpr Zweisprachig kSitzungLaengeEineSekunde{"1 Sekunde Klangtherapie.", "1 second of sound therapy."};
inline constexpr Zweisprachig kStatusGroesse{"Die neue Größe gilt ab dem nächsten Start.",
                                             "The new size takes effect at the next start."};
// Ours: the save dialog's line while the notch is on and MP3 or Opus is chosen.
inline constexpr Zweisprachig kHinweisKerbeVerlustbehaftet{
    "Die Kerbe ist an: MP3 und Opus füllen sie teilweise wieder auf. FLAC behält sie genau.",
    "The notch is on: MP3 and Opus partly fill it in again. FLAC keeps it exactly."};
// Ours: how loud a level is set, read by screen readers with its number.
inline constexpr Zweisprachig kPegelAus{"aus", "off"};
inline constexpr Zweisprachig kPegelLeise{"leise", "quiet"};
inline constexpr Zweisprachig kPegelMittel{"mittel", "medium"};
inline constexpr Zweisprachig kPegelLaut{"laut", "loud"};
// Ours: the printer or the PDF file refused the printout.
inline constexpr Zweisprachig kMeldungDruckfehler{"Das Drucken ist fehlgeschlagen.", "Printing failed."};
}  // namespace text

}  // namespace sv
