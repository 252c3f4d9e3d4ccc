// How the libraries report to the user. The window shows each message in a modal
// box with the application title; command-line tools print it; tests capture it.
#pragma once

#include <string>
#include <string_view>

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
};

// Replaces the one %s of a message text, as the fixed texts with a path need.
std::string mitPfad(std::string_view text, std::string_view path);

// The fixed texts of the libraries. Those with two languages are picked by Sprache
// (2 English, anything else German); the others read the same in both.
namespace text {
inline constexpr std::string_view kCouldNotWritePath = "Could not write: %s ";
inline constexpr std::string_view kCouldNotWriteFile = "Could not write the file!";
inline constexpr std::string_view kCouldNotReadFile = "Could not read the file!";
inline constexpr std::string_view kFileError = "File-Error";
inline constexpr std::string_view kCouldNotOpen = "Could not open: %s ";
inline constexpr std::string_view kSpeicherZuKlein = "Speicher zu klein!";
inline constexpr std::string_view kOutputBuffers =
    "Signal ist zu lang für den Hauptspeicher. Bitte Speicher freigeben und nochmals versuchen!";

struct Zweisprachig {
  std::string_view deutsch;
  std::string_view english;
  std::string_view in(int sprache) const { return sprache == 2 ? english : deutsch; }
};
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
                                                 "Please adjust the volume according to the choosen music!"};
inline constexpr Zweisprachig kMeldungWavFormat{
    "Es sind nur 16-Bit-Stereo-WAV-Dateien mit Abtastrate 44.1 kHz möglich.",
    "Only 16-Bit-Stereo-WAV-Files are supported."};
// Ours: a music file holding far less than its header claims.
inline constexpr Zweisprachig kMeldungMusikdateiBeschaedigt{
    "Die Musikdatei ist beschädigt oder unvollständig: sie enthält weniger als die Hälfte der angegebenen Daten.",
    "The music file is damaged or incomplete: it holds less than half of the data its header announces."};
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
inline constexpr Zweisprachig kStatusNichtsZuHoeren{"Alle Pegel stehen auf 0 – nichts zu hören",
                                                    "All levels are at 0 – nothing to hear"};
inline constexpr Zweisprachig kStatusExportPause{
    "Die Wiedergabe ruht während des Exports; danach mit einer Wiedergabe-Taste fortsetzen.",
    "Playback rests during the export; press a playback button afterwards to continue."};
inline constexpr Zweisprachig kStatusSitzungBeendet{"Sitzung beendet", "Session finished"};
// The notice's text: the session's length in minutes for %d.
inline constexpr Zweisprachig kSitzungLaenge{"%d Minuten Klangtherapie.", "%d minutes of sound therapy."};
// The comment tag of an exported FLAC, MP3 or Opus file under a minute long.
inline constexpr Zweisprachig kSitzungLaengeSekunden{"%d Sekunden Klangtherapie.", "%d seconds of sound therapy."};
inline constexpr Zweisprachig kStatusGroesse{"Die neue Größe gilt ab dem nächsten Start.",
                                             "The new size takes effect at the next start."};
// Ours: the printer or the PDF file refused the printout.
inline constexpr Zweisprachig kMeldungDruckfehler{"Das Drucken ist fehlgeschlagen.", "Printing failed."};
}  // namespace text

}  // namespace sv
