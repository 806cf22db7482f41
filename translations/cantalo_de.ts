<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChannelsDialog</name>
    <message>
        <source> (melody)</source>
        <translation> (Melodie)</translation>
    </message>
    <message>
        <source> (no notes)</source>
        <translation> (keine Noten)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: cantalo [--help | --version | FILE]

Cantalo Player %1, a karaoke player for MIDI karaoke files (.kar).
It opens the song browser on the startup folder chosen in Options (at
first, the folder it was started from). Given a FILE, it opens the
browser on the file&apos;s folder with the song selected, and the player on
it.

  --help     show this text and exit
  --version  show the version and exit

Settings: ~/.config/Cantalo/Cantalo Player 1.5.ini
Sound needs a General MIDI SoundFont (Debian: timgm6mb-soundfont).
</source>
        <translation>Aufruf: cantalo [--help | --version | DATEI]

Cantalo Player %1, ein Karaoke-Player für MIDI-Karaoke-Dateien (.kar).
Er öffnet den Liederbrowser im Startordner, der in den Optionen gewählt
ist (anfangs der Ordner, aus dem er gestartet wurde). Mit einer DATEI
öffnet er den Browser im Ordner der Datei, das Lied gewählt, und den
Player darauf.

  --help     zeigt diesen Text und endet
  --version  zeigt die Version und endet

Einstellungen: ~/.config/Cantalo/Cantalo Player 1.5.ini
Für Ton ist ein General-MIDI-SoundFont nötig (Debian: timgm6mb-soundfont).
</translation>
    </message>
</context>
<context>
    <name>LiveScoring</name>
    <message>
        <source>Line: %1   Song: %2</source>
        <translation>Zeile: %1   Lied: %2</translation>
    </message>
    <message>
        <source>Song score: %1</source>
        <translation>Punkte für das Lied: %1</translation>
    </message>
    <message>
        <source>Scoring off: %1</source>
        <translation>Bewertung aus: %1</translation>
    </message>
    <message>
        <source>the song has no guide melody</source>
        <translation>das Lied hat keine Führungsmelodie</translation>
    </message>
    <message>
        <source>the input stopped (%1)</source>
        <translation>der Eingang hat aufgehört (%1)</translation>
    </message>
    <message>
        <source>the input cannot be opened</source>
        <translation>der Eingang kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Scoring</source>
        <translation>Bewertung</translation>
    </message>
    <message>
        <source>Heard through %1</source>
        <translation>Gehört über %1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>No sound output could be opened; the song plays without sound.</source>
        <translation>Keine Tonausgabe konnte geöffnet werden; das Lied spielt ohne Ton.</translation>
    </message>
    <message>
        <source>Error loading Form2 from Form1.</source>
        <translation>Fehler beim Laden von Form2 aus Form1.</translation>
    </message>
    <message>
        <source>Error loading Form3 from Form1.</source>
        <translation>Fehler beim Laden von Form3 aus Form1.</translation>
    </message>
    <message>
        <source>Error reading Filename.</source>
        <translation>Fehler beim Lesen des Dateinamens.</translation>
    </message>
    <message>
        <source>The options dialog is not available yet.</source>
        <translation>Der Optionsdialog ist noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>The player window is not available yet.</source>
        <translation>Das Player-Fenster ist noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>Error in Form1::Load.</source>
        <translation>Fehler in Form1::Load.</translation>
    </message>
    <message>
        <source>Error in Form3::Load.</source>
        <translation>Fehler in Form3::Load.</translation>
    </message>
    <message>
        <source>Error in Form2::Load.</source>
        <translation>Fehler in Form2::Load.</translation>
    </message>
    <message>
        <source>The MIDI port %1 is not there.</source>
        <translation>Der MIDI-Anschluss %1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>The MIDI port %1 cannot be opened.</source>
        <translation>Der MIDI-Anschluss %1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The MIDI port %1 has gone; the song plays on without sound. Choose another output in the Sound dialog.</source>
        <translation>Der MIDI-Anschluss %1 ist weg; das Lied spielt ohne Ton weiter. Wählen Sie im Dialog Klang eine andere Ausgabe.</translation>
    </message>
    <message>
        <source>%1 The song plays through the synthesizer.</source>
        <translation>%1 Das Lied spielt über den Synthesizer.</translation>
    </message>
    <message>
        <source>This file cannot be used as a SoundFont, so the SoundFont in use is kept:
%1</source>
        <translation>Diese Datei kann nicht als SoundFont verwendet werden, daher bleibt der bisherige SoundFont:
%1</translation>
    </message>
    <message>
        <source>The SoundFont %1 (SoundFont in the section Sound of the settings) could not be loaded, so songs play without sound: no other General MIDI SoundFont was found.</source>
        <translation>Der SoundFont %1 (SoundFont im Abschnitt Sound der Einstellungen) konnte nicht geladen werden, daher spielen die Lieder ohne Ton: Kein anderer General-MIDI-SoundFont wurde gefunden.</translation>
    </message>
    <message>
        <source>The SoundFont %1 (SoundFont in the section Sound of the settings) could not be loaded, so %2 is used instead.</source>
        <translation>Der SoundFont %1 (SoundFont im Abschnitt Sound der Einstellungen) konnte nicht geladen werden, daher wird stattdessen %2 verwendet.</translation>
    </message>
    <message>
        <source>The synthesizer could not be started, so this song cannot be played:
%1</source>
        <translation>Der Synthesizer konnte nicht gestartet werden, daher kann dieses Lied nicht gespielt werden:
%1</translation>
    </message>
    <message>
        <source>The sound output could not be started, so this song cannot be played:
%1</source>
        <translation>Die Tonausgabe konnte nicht gestartet werden, daher kann dieses Lied nicht gespielt werden:
%1</translation>
    </message>
    <message>
        <source>This file cannot be played as a MIDI song:
%1</source>
        <translation>Diese Datei kann nicht als MIDI-Lied gespielt werden:
%1</translation>
    </message>
    <message>
        <source>The player for this song could not be made, so it cannot be played:
%1</source>
        <translation>Der Player für dieses Lied konnte nicht erstellt werden, daher kann es nicht gespielt werden:
%1</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read: %2.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>Die Datei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file %1 could not be read.
%2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden.
%2</translation>
    </message>
    <message>
        <source>The file %1 is damaged after syllable %2 of its lyrics: the song opens with the lyrics before that point.</source>
        <translation>Die Datei %1 ist nach Silbe %2 ihres Liedtextes beschädigt: Das Lied öffnet sich mit dem Text bis zu dieser Stelle.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>File too large to read: %1</source>
        <translation>Datei zu groß zum Lesen: %1</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>The settings could not be read: %1. The default settings are used.</source>
        <translation>Die Einstellungen konnten nicht gelesen werden: %1. Die Standardeinstellungen werden verwendet.</translation>
    </message>
    <message>
        <source>The drive %1 cannot be read.</source>
        <translation>Das Laufwerk %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No General MIDI SoundFont was found, so songs play without sound. To hear them, install one, for example with:

    sudo apt-get install timgm6mb-soundfont

or set the path of a SoundFont (.sf2) as SoundFont in the section Sound of the settings.</source>
        <translation>Es wurde kein General-MIDI-SoundFont gefunden, daher spielen die Lieder ohne Ton. Um sie zu hören, installieren Sie einen, zum Beispiel mit:

    sudo apt-get install timgm6mb-soundfont

oder tragen Sie den Pfad eines SoundFonts (.sf2) als SoundFont im Abschnitt Sound der Einstellungen ein.</translation>
    </message>
    <message>
        <source>The sound server stopped taking the song&apos;s sound, so the song goes on without sound. Open the song again to hear it once the sound server works.</source>
        <translation>Der Tonserver nimmt den Ton des Liedes nicht mehr an, daher läuft das Lied ohne Ton weiter. Öffnen Sie das Lied erneut, um es zu hören, sobald der Tonserver wieder arbeitet.</translation>
    </message>
    <message>
        <source>%1.  It is not a valid KAR file.</source>
        <translation>%1.  Es ist keine gültige KAR-Datei.</translation>
    </message>
    <message>
        <source>%1.  It is not a valid Karaoke file.</source>
        <translation>%1.  Es ist keine gültige Karaoke-Datei.</translation>
    </message>
    <message>
        <source>Missing MIDI Header Track in %1</source>
        <translation>MIDI-Kopfspur fehlt in %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 0 in %1</source>
        <translation>MIDI-Spur 0 fehlt in %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 1 in %1</source>
        <translation>MIDI-Spur 1 fehlt in %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 2 in %1</source>
        <translation>MIDI-Spur 2 fehlt in %1</translation>
    </message>
    <message>
        <source>Unexpected end of file in %1</source>
        <translation>Unerwartetes Dateiende in %1</translation>
    </message>
    <message>
        <source>Unexpected end of track in %1</source>
        <translation>Unerwartetes Spurende in %1</translation>
    </message>
    <message>
        <source>The sound libraries could not be loaded, so no song can be played:
%1</source>
        <translation>Die Tonbibliotheken konnten nicht geladen werden, daher kann kein Lied gespielt werden:
%1</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Next: </source>
        <translation>Als Nächstes: </translation>
    </message>
</context>
<context>
    <name>cantalo::ChannelsDialog</name>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Mute channel %1</source>
        <translation>Kanal %1 stumm</translation>
    </message>
    <message>
        <source>Volume of channel %1</source>
        <translation>Lautstärke von Kanal %1</translation>
    </message>
    <message>
        <source>Melody</source>
        <translation>Melodie</translation>
    </message>
    <message>
        <source>Guide melody on channel %1</source>
        <translation>Führungsmelodie auf Kanal %1</translation>
    </message>
</context>
<context>
    <name>cantalo::Form1</name>
    <message>
        <source>Karaoke Directory</source>
        <translation>Karaoke-Ordner</translation>
    </message>
    <message>
        <source>Song List</source>
        <translation>Liederliste</translation>
    </message>
    <message>
        <source>Song Info</source>
        <translation>Liedinfo</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Dateiinfo</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>PLAY</source>
        <translation>SPIELEN</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>cantalo::Form2</name>
    <message>
        <source>Startup Karaoke Directory</source>
        <translation>Karaoke-Startordner</translation>
    </message>
    <message>
        <source>Sample Output</source>
        <translation>Beispielausgabe</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source># of Lines</source>
        <translation>Zeilenzahl</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>Zeilenzahl</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Ball</source>
        <translation>Ball</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Weiteres</translation>
    </message>
    <message>
        <source>Bouncing Ball</source>
        <translation>Hüpfender Ball</translation>
    </message>
    <message>
        <source>Bitmap</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Load Bitmap</source>
        <translation>Bild laden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Sound...</source>
        <translation>Klang...</translation>
    </message>
    <message>
        <source>Lyrics...</source>
        <translation>Liedtexte...</translation>
    </message>
</context>
<context>
    <name>cantalo::Form3</name>
    <message>
        <source>Lyrics</source>
        <translation>Liedtexte</translation>
    </message>
    <message>
        <source>Position in the song</source>
        <translation>Position im Lied</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Volume: the synthesizer&apos;s gain, kept for the next song</source>
        <translation>Lautstärke: die Verstärkung des Synthesizers, für das nächste Lied behalten</translation>
    </message>
    <message>
        <source>Sound...</source>
        <translation>Klang...</translation>
    </message>
    <message>
        <source>The sound&apos;s settings, changed as the song plays</source>
        <translation>Die Klangeinstellungen, geändert während das Lied spielt</translation>
    </message>
    <message>
        <source>Singers&apos; screen</source>
        <translation>Sängerbildschirm</translation>
    </message>
    <message>
        <source>The lyrics alone, full screen, for the singers</source>
        <translation>Nur der Liedtext, im Vollbild, für die Sänger</translation>
    </message>
    <message>
        <source>Singers&apos; screen on</source>
        <translation>Sängerbildschirm auf</translation>
    </message>
    <message>
        <source>The screen the singers see</source>
        <translation>Der Bildschirm, den die Sänger sehen</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonart</translation>
    </message>
    <message>
        <source>Key </source>
        <translation>Tonart </translation>
    </message>
    <message>
        <source>Key: semitones up or down</source>
        <translation>Tonart: Halbtöne höher oder tiefer</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Tempo </source>
        <translation>Tempo </translation>
    </message>
    <message>
        <source>Tempo: percent of the song&apos;s own</source>
        <translation>Tempo: Prozent des eigenen Tempos des Liedes</translation>
    </message>
    <message>
        <source>Guide melody off</source>
        <translation>Melodie aus</translation>
    </message>
    <message>
        <source>Channels...</source>
        <translation>Kanäle...</translation>
    </message>
</context>
<context>
    <name>cantalo::Form4</name>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
</context>
<context>
    <name>cantalo::LibraryPanel</name>
    <message>
        <source>Add to queue</source>
        <translation>In die Warteschlange</translation>
    </message>
    <message>
        <source>Adds the selected song to the queue (Insert)</source>
        <translation>Fügt das gewählte Lied der Warteschlange hinzu (Einfg)</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Singer</source>
        <translation>Sänger</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source> (damaged)</source>
        <translation> (beschädigt)</translation>
    </message>
    <message>
        <source> (not a karaoke file)</source>
        <translation> (keine Karaoke-Datei)</translation>
    </message>
    <message>
        <source>Skipped “%1”%2: the file %3 is no longer there.</source>
        <translation>„%1“%2 übersprungen: Die Datei %3 ist nicht mehr da.</translation>
    </message>
    <message>
        <source> (file gone)</source>
        <translation> (Datei fehlt)</translation>
    </message>
    <message>
        <source>Rotation: </source>
        <translation>Reihenfolge: </translation>
    </message>
    <message>
        <source>Reading the song folders: %1 of %2</source>
        <translation>Liedordner werden gelesen: %1 von %2</translation>
    </message>
    <message>
        <source>Search (Ctrl+L adds the folder shown to the library)</source>
        <translation>Suchen (Strg+L nimmt den gezeigten Ordner in die Bibliothek auf)</translation>
    </message>
    <message>
        <source>Search %1 songs</source>
        <translation>%1 Lieder durchsuchen</translation>
    </message>
</context>
<context>
    <name>cantalo::LyricsDialog</name>
    <message>
        <source>Lyrics</source>
        <translation>Liedtexte</translation>
    </message>
    <message>
        <source>&amp;Encoding of the songs&apos; texts</source>
        <translation>&amp;Kodierung der Liedtexte</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>The selected song reads</source>
        <translation>Das gewählte Lied lautet</translation>
    </message>
    <message>
        <source>Select a song in the song list to see its lyrics read in each encoding.</source>
        <translation>Wählen Sie ein Lied in der Liederliste, um seinen Text in jeder Kodierung zu sehen.</translation>
    </message>
    <message>
        <source>Choose the encoding in which the selected song reads right. Automatic finds it for each song.</source>
        <translation>Wählen Sie die Kodierung, in der das gewählte Lied richtig zu lesen ist. Automatisch findet sie für jedes Lied.</translation>
    </message>
    <message>
        <source>&amp;List and open other MIDI files with lyrics</source>
        <translation>Andere MIDI-Dateien mit Liedtext &amp;auflisten und öffnen</translation>
    </message>
</context>
<context>
    <name>cantalo::MMControl</name>
    <message>
        <source>Rewind to start</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>cantalo::SingersScreen</name>
    <message>
        <source>Cantalo - Singers</source>
        <translation>Cantalo - Sänger</translation>
    </message>
</context>
<context>
    <name>cantalo::SoundDialog</name>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>The installed General MIDI SoundFont</source>
        <translation>Der installierte General-MIDI-SoundFont</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>System sound server</source>
        <translation>Soundserver des Systems</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>The reset an external instrument gets when a song opens</source>
        <translation>Der Reset, den ein externes Instrument beim Öffnen eines Liedes erhält</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Hall</translation>
    </message>
    <message>
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message>
        <source>Positive shows the lyrics earlier against the sound, negative later</source>
        <translation>Positiv zeigt den Text früher als den Klang, negativ später</translation>
    </message>
    <message>
        <source>The microphone the singer is heard through, to be scored</source>
        <translation>Das Mikrofon, über das der Sänger gehört und bewertet wird</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>MIDI reset</source>
        <translation>MIDI-Reset</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In Gebrauch</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Lyric offset</source>
        <translation>Textversatz</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Known once a song has been opened</source>
        <translation>Bekannt, sobald ein Lied geöffnet wurde</translation>
    </message>
</context>
<context>
    <name>cantalo::SpinButton</name>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
</context>
</TS>
