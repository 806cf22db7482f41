<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ChannelsDialog</name>
    <message>
        <source> (melody)</source>
        <translation> (melodía)</translation>
    </message>
    <message>
        <source> (no notes)</source>
        <translation> (sin notas)</translation>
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
        <translation>Uso: cantalo [--help | --version | ARCHIVO]

Cantalo Player %1, un reproductor de karaoke para archivos MIDI de karaoke (.kar).
Abre el explorador de canciones en la carpeta de inicio elegida en Opciones
(al principio, la carpeta desde la que se inició). Con un ARCHIVO, abre el
explorador en la carpeta del archivo con la canción elegida, y el
reproductor con ella.

  --help     muestra este texto y termina
  --version  muestra la versión y termina

Ajustes: ~/.config/Cantalo/Cantalo Player 1.5.ini
El sonido necesita un SoundFont General MIDI (Debian: timgm6mb-soundfont).
</translation>
    </message>
</context>
<context>
    <name>LiveScoring</name>
    <message>
        <source>Line: %1   Song: %2</source>
        <translation>Línea: %1   Canción: %2</translation>
    </message>
    <message>
        <source>Song score: %1</source>
        <translation>Puntuación de la canción: %1</translation>
    </message>
    <message>
        <source>Scoring off: %1</source>
        <translation>Puntuación desactivada: %1</translation>
    </message>
    <message>
        <source>the song has no guide melody</source>
        <translation>la canción no tiene melodía guía</translation>
    </message>
    <message>
        <source>the input stopped (%1)</source>
        <translation>la entrada se detuvo (%1)</translation>
    </message>
    <message>
        <source>the input cannot be opened</source>
        <translation>no se puede abrir la entrada</translation>
    </message>
    <message>
        <source>Scoring</source>
        <translation>Puntuando</translation>
    </message>
    <message>
        <source>Heard through %1</source>
        <translation>Escuchado a través de %1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>No sound output could be opened; the song plays without sound.</source>
        <translation>No se pudo abrir ninguna salida de sonido; la canción suena sin sonido.</translation>
    </message>
    <message>
        <source>Error loading Form2 from Form1.</source>
        <translation>Error al cargar Form2 desde Form1.</translation>
    </message>
    <message>
        <source>Error loading Form3 from Form1.</source>
        <translation>Error al cargar Form3 desde Form1.</translation>
    </message>
    <message>
        <source>Error reading Filename.</source>
        <translation>Error al leer el nombre de archivo.</translation>
    </message>
    <message>
        <source>The options dialog is not available yet.</source>
        <translation>El diálogo de opciones aún no está disponible.</translation>
    </message>
    <message>
        <source>The player window is not available yet.</source>
        <translation>La ventana del reproductor aún no está disponible.</translation>
    </message>
    <message>
        <source>Error in Form1::Load.</source>
        <translation>Error en Form1::Load.</translation>
    </message>
    <message>
        <source>Error in Form3::Load.</source>
        <translation>Error en Form3::Load.</translation>
    </message>
    <message>
        <source>Error in Form2::Load.</source>
        <translation>Error en Form2::Load.</translation>
    </message>
    <message>
        <source>The MIDI port %1 is not there.</source>
        <translation>El puerto MIDI %1 no existe.</translation>
    </message>
    <message>
        <source>The MIDI port %1 cannot be opened.</source>
        <translation>No se puede abrir el puerto MIDI %1.</translation>
    </message>
    <message>
        <source>The MIDI port %1 has gone; the song plays on without sound. Choose another output in the Sound dialog.</source>
        <translation>El puerto MIDI %1 ha desaparecido; la canción sigue sin sonido. Elija otra salida en el diálogo Sonido.</translation>
    </message>
    <message>
        <source>%1 The song plays through the synthesizer.</source>
        <translation>%1 La canción suena por el sintetizador.</translation>
    </message>
    <message>
        <source>This file cannot be used as a SoundFont, so the SoundFont in use is kept:
%1</source>
        <translation>Este archivo no se puede usar como SoundFont, así que se mantiene el SoundFont en uso:
%1</translation>
    </message>
    <message>
        <source>The SoundFont %1 (SoundFont in the section Sound of the settings) could not be loaded, so songs play without sound: no other General MIDI SoundFont was found.</source>
        <translation>No se pudo cargar el SoundFont %1 (SoundFont en la sección Sound de la configuración), así que las canciones suenan sin sonido: no se encontró ningún otro SoundFont General MIDI.</translation>
    </message>
    <message>
        <source>The SoundFont %1 (SoundFont in the section Sound of the settings) could not be loaded, so %2 is used instead.</source>
        <translation>No se pudo cargar el SoundFont %1 (SoundFont en la sección Sound de la configuración), así que se usa %2 en su lugar.</translation>
    </message>
    <message>
        <source>The synthesizer could not be started, so this song cannot be played:
%1</source>
        <translation>No se pudo iniciar el sintetizador, así que esta canción no se puede reproducir:
%1</translation>
    </message>
    <message>
        <source>The sound output could not be started, so this song cannot be played:
%1</source>
        <translation>No se pudo iniciar la salida de sonido, así que esta canción no se puede reproducir:
%1</translation>
    </message>
    <message>
        <source>This file cannot be played as a MIDI song:
%1</source>
        <translation>Este archivo no se puede reproducir como canción MIDI:
%1</translation>
    </message>
    <message>
        <source>The player for this song could not be made, so it cannot be played:
%1</source>
        <translation>No se pudo crear el reproductor para esta canción, así que no se puede reproducir:
%1</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2.</source>
        <translation>No se puede abrir el archivo %1: %2.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read: %2.</source>
        <translation>No se puede leer la carpeta %1: %2.</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>No se pudo leer el archivo %1.</translation>
    </message>
    <message>
        <source>The file %1 could not be read.
%2</source>
        <translation>No se pudo leer el archivo %1.
%2</translation>
    </message>
    <message>
        <source>The file %1 is damaged after syllable %2 of its lyrics: the song opens with the lyrics before that point.</source>
        <translation>El archivo %1 está dañado después de la sílaba %2 de su letra: la canción se abre con la letra anterior a ese punto.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>File too large to read: %1</source>
        <translation>Archivo demasiado grande para leerlo: %1</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1.</source>
        <translation>No se pudo guardar la configuración: %1.</translation>
    </message>
    <message>
        <source>The settings could not be read: %1. The default settings are used.</source>
        <translation>No se pudo leer la configuración: %1. Se usa la configuración predeterminada.</translation>
    </message>
    <message>
        <source>The drive %1 cannot be read.</source>
        <translation>No se puede leer la unidad %1.</translation>
    </message>
    <message>
        <source>No General MIDI SoundFont was found, so songs play without sound. To hear them, install one, for example with:

    sudo apt-get install timgm6mb-soundfont

or set the path of a SoundFont (.sf2) as SoundFont in the section Sound of the settings.</source>
        <translation>No se encontró ningún SoundFont General MIDI, así que las canciones suenan sin sonido. Para oírlas, instale uno, por ejemplo con:

    sudo apt-get install timgm6mb-soundfont

o ponga la ruta de un SoundFont (.sf2) como SoundFont en la sección Sound de la configuración.</translation>
    </message>
    <message>
        <source>The sound server stopped taking the song&apos;s sound, so the song goes on without sound. Open the song again to hear it once the sound server works.</source>
        <translation>El servidor de sonido dejó de aceptar el sonido de la canción, así que la canción sigue sin sonido. Abra la canción de nuevo para oírla cuando el servidor de sonido funcione.</translation>
    </message>
    <message>
        <source>%1.  It is not a valid KAR file.</source>
        <translation>%1.  No es un archivo KAR válido.</translation>
    </message>
    <message>
        <source>%1.  It is not a valid Karaoke file.</source>
        <translation>%1.  No es un archivo de karaoke válido.</translation>
    </message>
    <message>
        <source>Missing MIDI Header Track in %1</source>
        <translation>Falta la pista de cabecera MIDI en %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 0 in %1</source>
        <translation>Falta la pista MIDI 0 en %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 1 in %1</source>
        <translation>Falta la pista MIDI 1 en %1</translation>
    </message>
    <message>
        <source>Missing MIDI Track 2 in %1</source>
        <translation>Falta la pista MIDI 2 en %1</translation>
    </message>
    <message>
        <source>Unexpected end of file in %1</source>
        <translation>Fin de archivo inesperado en %1</translation>
    </message>
    <message>
        <source>Unexpected end of track in %1</source>
        <translation>Fin de pista inesperado en %1</translation>
    </message>
    <message>
        <source>The sound libraries could not be loaded, so no song can be played:
%1</source>
        <translation>No se pudieron cargar las bibliotecas de sonido, así que no se puede reproducir ninguna canción:
%1</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Next: </source>
        <translation>Siguiente: </translation>
    </message>
</context>
<context>
    <name>cantalo::ChannelsDialog</name>
    <message>
        <source>Channels</source>
        <translation>Canales</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Mute channel %1</source>
        <translation>Silenciar el canal %1</translation>
    </message>
    <message>
        <source>Volume of channel %1</source>
        <translation>Volumen del canal %1</translation>
    </message>
    <message>
        <source>Melody</source>
        <translation>Melodía</translation>
    </message>
    <message>
        <source>Guide melody on channel %1</source>
        <translation>Melodía guía en el canal %1</translation>
    </message>
</context>
<context>
    <name>cantalo::Form1</name>
    <message>
        <source>Karaoke Directory</source>
        <translation>Carpeta de karaoke</translation>
    </message>
    <message>
        <source>Song List</source>
        <translation>Lista de canciones</translation>
    </message>
    <message>
        <source>Song Info</source>
        <translation>Info de la canción</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Info del archivo</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>PLAY</source>
        <translation>REPRODUCIR</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>cantalo::Form2</name>
    <message>
        <source>Startup Karaoke Directory</source>
        <translation>Carpeta de karaoke al inicio</translation>
    </message>
    <message>
        <source>Sample Output</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source># of Lines</source>
        <translation>N.º de líneas</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Propio</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>Número de líneas</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Colores</translation>
    </message>
    <message>
        <source>Ball</source>
        <translation>Pelota</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Resaltado</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Bouncing Ball</source>
        <translation>Pelota saltarina</translation>
    </message>
    <message>
        <source>Bitmap</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Load Bitmap</source>
        <translation>Cargar imagen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Sound...</source>
        <translation>Sonido...</translation>
    </message>
    <message>
        <source>Lyrics...</source>
        <translation>Letras...</translation>
    </message>
</context>
<context>
    <name>cantalo::Form3</name>
    <message>
        <source>Lyrics</source>
        <translation>Letras</translation>
    </message>
    <message>
        <source>Position in the song</source>
        <translation>Posición en la canción</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Volume: the synthesizer&apos;s gain, kept for the next song</source>
        <translation>Volumen: la ganancia del sintetizador, guardada para la próxima canción</translation>
    </message>
    <message>
        <source>Sound...</source>
        <translation>Sonido...</translation>
    </message>
    <message>
        <source>The sound&apos;s settings, changed as the song plays</source>
        <translation>Los ajustes del sonido, cambiados mientras suena la canción</translation>
    </message>
    <message>
        <source>Singers&apos; screen</source>
        <translation>Pantalla de cantantes</translation>
    </message>
    <message>
        <source>The lyrics alone, full screen, for the singers</source>
        <translation>Solo la letra, a pantalla completa, para los cantantes</translation>
    </message>
    <message>
        <source>Singers&apos; screen on</source>
        <translation>Pantalla de cantantes en</translation>
    </message>
    <message>
        <source>The screen the singers see</source>
        <translation>La pantalla que ven los cantantes</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Key </source>
        <translation>Tono </translation>
    </message>
    <message>
        <source>Key: semitones up or down</source>
        <translation>Tono: semitonos arriba o abajo</translation>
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
        <translation>Tempo: porcentaje del propio de la canción</translation>
    </message>
    <message>
        <source>Guide melody off</source>
        <translation>Sin melodía guía</translation>
    </message>
    <message>
        <source>Channels...</source>
        <translation>Canales...</translation>
    </message>
</context>
<context>
    <name>cantalo::Form4</name>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
</context>
<context>
    <name>cantalo::LibraryPanel</name>
    <message>
        <source>Add to queue</source>
        <translation>Añadir a la cola</translation>
    </message>
    <message>
        <source>Adds the selected song to the queue (Insert)</source>
        <translation>Añade la canción elegida a la cola (Insert)</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Cola</translation>
    </message>
    <message>
        <source>Singer</source>
        <translation>Cantante</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source> (damaged)</source>
        <translation> (dañado)</translation>
    </message>
    <message>
        <source> (not a karaoke file)</source>
        <translation> (no es un archivo de karaoke)</translation>
    </message>
    <message>
        <source>Skipped “%1”%2: the file %3 is no longer there.</source>
        <translation>Se omitió «%1»%2: el archivo %3 ya no está.</translation>
    </message>
    <message>
        <source> (file gone)</source>
        <translation> (el archivo ya no está)</translation>
    </message>
    <message>
        <source>Rotation: </source>
        <translation>Turnos: </translation>
    </message>
    <message>
        <source>Reading the song folders: %1 of %2</source>
        <translation>Leyendo las carpetas de canciones: %1 de %2</translation>
    </message>
    <message>
        <source>Search (Ctrl+L adds the folder shown to the library)</source>
        <translation>Buscar (Ctrl+L añade la carpeta mostrada a la biblioteca)</translation>
    </message>
    <message>
        <source>Search %1 songs</source>
        <translation>Buscar en %1 canciones</translation>
    </message>
</context>
<context>
    <name>cantalo::LyricsDialog</name>
    <message>
        <source>Lyrics</source>
        <translation>Letras</translation>
    </message>
    <message>
        <source>&amp;Encoding of the songs&apos; texts</source>
        <translation>&amp;Codificación de los textos</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Codificación</translation>
    </message>
    <message>
        <source>The selected song reads</source>
        <translation>La canción elegida dice</translation>
    </message>
    <message>
        <source>Select a song in the song list to see its lyrics read in each encoding.</source>
        <translation>Elija una canción en la lista para ver su letra en cada codificación.</translation>
    </message>
    <message>
        <source>Choose the encoding in which the selected song reads right. Automatic finds it for each song.</source>
        <translation>Elija la codificación en la que la canción elegida se lee bien. Automática la encuentra para cada canción.</translation>
    </message>
    <message>
        <source>&amp;List and open other MIDI files with lyrics</source>
        <translation>&amp;Listar y abrir otros archivos MIDI con letra</translation>
    </message>
</context>
<context>
    <name>cantalo::MMControl</name>
    <message>
        <source>Rewind to start</source>
        <translation>Volver al inicio</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
</context>
<context>
    <name>cantalo::SingersScreen</name>
    <message>
        <source>Cantalo - Singers</source>
        <translation>Cantalo - Cantantes</translation>
    </message>
</context>
<context>
    <name>cantalo::SoundDialog</name>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>The installed General MIDI SoundFont</source>
        <translation>El SoundFont General MIDI instalado</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Examinar...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>System sound server</source>
        <translation>Servidor de sonido del sistema</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>The reset an external instrument gets when a song opens</source>
        <translation>El reinicio que recibe un instrumento externo al abrir una canción</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Reverberación</translation>
    </message>
    <message>
        <source>Chorus</source>
        <translation>Coro</translation>
    </message>
    <message>
        <source>Positive shows the lyrics earlier against the sound, negative later</source>
        <translation>Positivo muestra la letra antes que el sonido, negativo después</translation>
    </message>
    <message>
        <source>The microphone the singer is heard through, to be scored</source>
        <translation>El micrófono por el que se oye al cantante, para puntuarlo</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>MIDI reset</source>
        <translation>Reinicio MIDI</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efectos</translation>
    </message>
    <message>
        <source>Lyric offset</source>
        <translation>Desfase de la letra</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Known once a song has been opened</source>
        <translation>Se sabe cuando se haya abierto una canción</translation>
    </message>
</context>
<context>
    <name>cantalo::SpinButton</name>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
</context>
</TS>
