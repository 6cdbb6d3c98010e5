<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>sv::Actions</name>
    <message>
        <source>Cursor (click through)</source>
        <translation>Mauszeiger (durchklicken)</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Textmarker</translation>
    </message>
    <message>
        <source>Eraser (whole stroke)</source>
        <translation>Radierer (ganzer Strich)</translation>
    </message>
    <message>
        <source>Rub out (part of stroke)</source>
        <translation>Wegradieren (Teil eines Strichs)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Bigger pen size</source>
        <translation>Größere Stiftbreite</translation>
    </message>
    <message>
        <source>Smaller pen size</source>
        <translation>Kleinere Stiftbreite</translation>
    </message>
    <message>
        <source>Switch between draw and cursor</source>
        <translation>Zwischen Zeichnen und Mauszeiger wechseln</translation>
    </message>
    <message>
        <source>Show / hide ink</source>
        <translation>Zeichnung anzeigen / ausblenden</translation>
    </message>
    <message>
        <source>Tuck / expand toolbar</source>
        <translation>Werkzeugleiste einklappen / ausklappen</translation>
    </message>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Werkzeugleiste und Zeichnung anzeigen</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sketchveil beenden</translation>
    </message>
    <message>
        <source>Laser pointer (fades)</source>
        <translation>Laserpointer (verblasst)</translation>
    </message>
</context>
<context>
    <name>sv::BindingsOffer</name>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Sketchveil desktop shortcuts</source>
        <extracomment>Title of the window that offers the desktop&apos;s own key bindings at the first start.</extracomment>
        <translation>Sketchveil-Tastenkürzel der Arbeitsumgebung</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus, with the same keys.</source>
        <translation>In dieser Wayland-Sitzung wirken die Tastenkürzel von Sketchveil nur, solange ein X-Fenster den Tastaturfokus hat: Hat ihn ein natives Wayland-Fenster, bewirken sie nichts. GNOMEs eigene Tastenkürzel können sie ausführen, egal was den Fokus hat – mit denselben Tasten.</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Zu GNOMEs Tastenkürzeln hinzufügen</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. sway&apos;s own key bindings can run them whatever has the focus, with the same keys: a few lines for its configuration file do it.</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>In dieser Wayland-Sitzung wirken die Tastenkürzel von Sketchveil nur, solange ein X-Fenster den Tastaturfokus hat: Hat ihn ein natives Wayland-Fenster, bewirken sie nichts. sways eigene Tastenbelegungen können sie ausführen, egal was den Fokus hat – mit denselben Tasten; dafür genügen ein paar Zeilen in seiner Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Copy lines for sway</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Zeilen für sway kopieren</translation>
    </message>
    <message>
        <source>The shortcut settings window (Shortcuts…) offers this too.</source>
        <translation>Das Fenster der Tastenkürzel-Einstellungen (Tastenkürzel …) bietet das ebenfalls an.</translation>
    </message>
    <message>
        <source>Added. The settings window (Shortcuts…) updates them after the keys change, or removes them.</source>
        <translation>Hinzugefügt. Das Einstellungsfenster (Tastenkürzel …) aktualisiert sie, wenn sich die Tasten ändern, oder entfernt sie wieder.</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Nicht erledigt: %1</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>GNOMEs Tastenkürzel werden geschrieben …</translation>
    </message>
    <message>
        <source>Copied. Paste the lines at the end of sway&apos;s configuration file (~/.config/sway/config), then reload it (swaymsg reload).</source>
        <extracomment>sway is the name of a desktop, swaymsg that of its program: keep them as they are.</extracomment>
        <translation>Kopiert. Fügen Sie die Zeilen am Ende von sways Konfigurationsdatei (~/.config/sway/config) ein und laden Sie sie dann neu (swaymsg reload).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>sv::CommandLine</name>
    <message>
        <source>Usage: sketchveil [--action ID | --list-actions | --selftest | --snapshot DIR |
                  --help | --version]

Draw on top of everything on the screen.

  (no switch)      start on the current X display; started again on the same
                   display, it shows the running one&apos;s toolbar and ink instead
  --action ID      run one action (pen, toggleOverlay, undo, show, quit, ...) in
                   the program running on this display, wait until it ran, exit;
                   it never starts the program. Exit status: 0 done, 2 unknown
                   action, 3 not running on this display, 4 no answer in time
  --list-actions   print every action id with its label and exit
  --selftest       check the model code, print one line per check, exit 0 or 1
  --snapshot DIR   render the toolbar and a sample canvas to PNG files in DIR,
                   without a display
  --help           print this help and exit
  --version        print the version and exit

Settings: $XDG_CONFIG_HOME/Sketchveil/settings.json
          (by default ~/.config/Sketchveil/settings.json)
The default shortcuts are listed in sketchveil(1).
</source>
        <extracomment>The --help text. Keep the switches, ID, DIR, the paths and sketchveil(1) as they are, the columns aligned and every line under 80 characters.</extracomment>
        <translation>Aufruf: sketchveil [--action ID | --list-actions | --selftest |
                   --snapshot DIR | --help | --version]

Zeichnen über allem auf dem Bildschirm.

  (kein Schalter)  auf der aktuellen X-Anzeige starten; erneut auf derselben
                   Anzeige gestartet, zeigt es stattdessen Werkzeugleiste und
                   Zeichnung des laufenden
  --action ID      eine Aktion (pen, toggleOverlay, undo, show, quit, ...) im
                   Programm auf dieser Anzeige ausführen, warten, bis sie lief,
                   beenden; startet das Programm nie. Rückgabewert: 0 erledigt,
                   2 unbekannte Aktion, 3 läuft nicht auf dieser Anzeige,
                   4 keine Antwort in der Zeit
  --list-actions   jede Aktions-ID mit ihrer Bezeichnung ausgeben und beenden
  --selftest       den Modellcode prüfen, eine Zeile je Prüfung ausgeben,
                   mit 0 oder 1 beenden
  --snapshot DIR   Werkzeugleiste und eine Beispielzeichnung als PNG-Dateien in
                   DIR erzeugen, ohne Anzeige
  --help           diese Hilfe ausgeben und beenden
  --version        die Version ausgeben und beenden

Einstellungen: $XDG_CONFIG_HOME/Sketchveil/settings.json
               (standardmäßig ~/.config/Sketchveil/settings.json)
Die Standard-Tastenkürzel stehen in sketchveil(1).
</translation>
    </message>
</context>
<context>
    <name>sv::DesktopBindingsSection</name>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus: add one per action (with the keys saved here).</source>
        <translation>In dieser Wayland-Sitzung wirken diese Tastenkürzel nur, solange ein X-Fenster den Tastaturfokus hat. GNOMEs eigene Tastenkürzel führen sie aus, egal was den Fokus hat: Fügen Sie eines je Aktion hinzu (mit den hier gespeicherten Tasten).</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Zu GNOMEs Tastenkürzeln hinzufügen</translation>
    </message>
    <message>
        <source>Remove from GNOME&apos;s shortcuts</source>
        <translation>Aus GNOMEs Tastenkürzeln entfernen</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>GNOMEs Tastenkürzel werden geschrieben …</translation>
    </message>
    <message>
        <source>Removing them from GNOME&apos;s shortcuts…</source>
        <translation>Sie werden aus GNOMEs Tastenkürzeln entfernt …</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Nicht erledigt: %1</translation>
    </message>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings ist nicht installiert</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. Let the desktop run them instead: paste these lines into its configuration file (sway, i3: ~/.config/sway/config) and reload it.</source>
        <translation>In dieser Wayland-Sitzung wirken diese Tastenkürzel nur, solange ein X-Fenster den Tastaturfokus hat. Lassen Sie stattdessen die Arbeitsumgebung sie ausführen: Fügen Sie diese Zeilen in ihre Konfigurationsdatei ein (sway, i3: ~/.config/sway/config) und laden Sie sie neu.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Kopiert.</translation>
    </message>
    <message>
        <source>Update GNOME&apos;s shortcuts</source>
        <translation>GNOMEs Tastenkürzel aktualisieren</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold %1 of these shortcuts; press Update after changing keys.</source>
        <extracomment>%1 is a number of shortcuts; &quot;Update&quot; is the button &quot;Update GNOME&apos;s shortcuts&quot;.</extracomment>
        <translation>GNOMEs Einstellungen enthalten %1 dieser Tastenkürzel; nach dem Ändern von Tasten auf Aktualisieren drücken.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold none of these shortcuts.</source>
        <translation>GNOMEs Einstellungen enthalten keines dieser Tastenkürzel.</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus, and weston cannot let a key run them. Keep an X window focused, use the toolbar&apos;s buttons, or put a button that shows and hides the ink on weston&apos;s panel: add these lines to ~/.config/weston.ini and restart weston.</source>
        <extracomment>weston is the name of a desktop, weston.ini the name of its file: keep both.</extracomment>
        <translation>In dieser Wayland-Sitzung wirken diese Tastenkürzel nur, solange ein X-Fenster den Tastaturfokus hat, und weston kann sie nicht per Taste ausführen lassen. Lassen Sie ein X-Fenster im Fokus, nutzen Sie die Knöpfe der Werkzeugleiste, oder legen Sie auf westons Leiste einen Knopf ab, der die Zeichnung anzeigt und ausblendet: Fügen Sie diese Zeilen in ~/.config/weston.ini ein und starten Sie weston neu.</translation>
    </message>
</context>
<context>
    <name>sv::GnomeShortcuts</name>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings ist nicht installiert</translation>
    </message>
    <message>
        <source>GNOME&apos;s list of custom shortcuts could not be read</source>
        <translation>GNOMEs Liste eigener Tastenkürzel konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>gsettings could not be started</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>sv::Main</name>
    <message>
        <source>no X display to draw on (DISPLAY is not set); start it from a desktop session</source>
        <translation>keine X-Anzeige zum Zeichnen (DISPLAY ist nicht gesetzt); starten Sie es aus einer Desktop-Sitzung</translation>
    </message>
    <message>
        <source>cannot connect to the X display %1</source>
        <extracomment>%1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>keine Verbindung zur X-Anzeige %1 möglich</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;; sketchveil --list-actions lists them</source>
        <extracomment>%1 is what the user gave after --action. Keep &quot;sketchveil --list-actions&quot;.</extracomment>
        <translation>unbekannte Aktion „%1“; sketchveil --list-actions listet sie auf</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY), so no Sketchveil runs on it</source>
        <translation>keine Anzeige gesetzt (DISPLAY), also läuft dort kein Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil is not running on display %1</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>Sketchveil läuft nicht auf Anzeige %1</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 did not answer within %2 seconds</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>das Sketchveil auf Anzeige %1 hat nicht innerhalb von %2 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 has no action &quot;%2&quot;</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 the action&apos;s id.</extracomment>
        <translation>das Sketchveil auf Anzeige %1 kennt keine Aktion „%2“</translation>
    </message>
    <message>
        <source>already running on display %1; showing its toolbar and ink</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>läuft bereits auf Anzeige %1; seine Werkzeugleiste und Zeichnung werden angezeigt</translation>
    </message>
    <message>
        <source>cannot reach a Sketchveil on display %1: %2. Remove %3 and start Sketchveil again to fix this</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %3 is a folder&apos;s path.</extracomment>
        <translation>Sketchveil auf Bildschirm %1 ist nicht erreichbar: %2. Entfernen Sie %3 und starten Sie Sketchveil neu, um das zu beheben</translation>
    </message>
    <message>
        <source>already running on display %1, but it did not answer within %2 seconds; not starting another</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>läuft bereits auf Bildschirm %1, hat aber nicht innerhalb von %2 Sekunden geantwortet; es wird kein zweites gestartet</translation>
    </message>
</context>
<context>
    <name>sv::RecorderField</name>
    <message>
        <source>Use at least one of Ctrl, Alt, Shift or Cmd so it doesn&apos;t fire while you type.</source>
        <extracomment>Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.</extracomment>
        <translation>Nehmen Sie mindestens eine der Tasten Ctrl, Alt, Shift oder Cmd dazu, damit das Kürzel beim Tippen nicht auslöst.</translation>
    </message>
    <message>
        <source>That key isn&apos;t supported. Try a letter, number, F-key or arrow.</source>
        <translation>Diese Taste wird nicht unterstützt. Nehmen Sie einen Buchstaben, eine Ziffer, eine F-Taste oder einen Pfeil.</translation>
    </message>
    <message>
        <source>click, then press keys</source>
        <extracomment>Grey text in an empty shortcut field.</extracomment>
        <translation>klicken, dann Tasten drücken</translation>
    </message>
</context>
<context>
    <name>sv::SettingsFile</name>
    <message>
        <source>true or false</source>
        <extracomment>A kind of value in the settings file (JSON true or false).</extracomment>
        <translation>true oder false</translation>
    </message>
    <message>
        <source>a number</source>
        <extracomment>A kind of value in the settings file.</extracomment>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>a text</source>
        <extracomment>A kind of value in the settings file (a JSON string).</extracomment>
        <translation>ein Text</translation>
    </message>
    <message>
        <source>a list</source>
        <extracomment>A kind of value in the settings file (a JSON array).</extracomment>
        <translation>eine Liste</translation>
    </message>
    <message>
        <source>an object</source>
        <extracomment>A kind of value in the settings file (a JSON object).</extracomment>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>null</source>
        <extracomment>The JSON value null: keep it as it is.</extracomment>
        <translation>null</translation>
    </message>
    <message>
        <source>%1 is too large a number; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 ist eine zu große Zahl; der Standardwert gilt</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <extracomment>A kind of value in the settings file (a JSON array of strings).</extracomment>
        <translation>eine Liste von Texten</translation>
    </message>
    <message>
        <source>an object of texts</source>
        <extracomment>A kind of value in the settings file (a JSON object of strings).</extracomment>
        <translation>ein Objekt aus Texten</translation>
    </message>
    <message>
        <source>%1: %2 is %3 that is too long; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 an entry&apos;s name in quotes, %3 a kind of value (&quot;a text&quot;).</extracomment>
        <translation>%1: %2 ist %3, der zu lang ist; der Standardwert gilt</translation>
    </message>
    <message>
        <source>%1: %2 is %3, not a text; using the default</source>
        <translation>%1: %2 ist %3, kein Text; der Standardwert gilt</translation>
    </message>
    <message>
        <source>%1 is %2, not %3; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 and %3 kinds of value (&quot;a number&quot;, &quot;a text&quot;).</extracomment>
        <translation>%1 ist %2, nicht %3; der Standardwert gilt</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2); using the defaults</source>
        <extracomment>%1 is a position in the file, %2 the JSON reader&apos;s own message.</extracomment>
        <translation>kein gültiges JSON bei Byte %1 (%2); die Standardwerte gelten</translation>
    </message>
    <message>
        <source>not a JSON object; using the defaults</source>
        <translation>kein JSON-Objekt; die Standardwerte gelten</translation>
    </message>
    <message>
        <source>&quot;size&quot; %1 is not an offered pen size; using %2</source>
        <extracomment>&quot;size&quot; is the setting&apos;s name: keep it. %1 and %2 are pen sizes.</extracomment>
        <translation>„size“ %1 ist keine angebotene Stiftbreite; %2 gilt</translation>
    </message>
    <message>
        <source>settings file %1: %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 its problem.</extracomment>
        <translation>Einstellungsdatei %1: %2</translation>
    </message>
    <message>
        <source>is a directory; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>ist ein Ordner; die Standardwerte gelten</translation>
    </message>
    <message>
        <source>is a link to nothing; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>ist eine Verknüpfung ins Leere; die Standardwerte gelten</translation>
    </message>
    <message>
        <source>is not a regular file; using the defaults</source>
        <translation>ist keine normale Datei; die Standardwerte gelten</translation>
    </message>
    <message>
        <source>cannot be read (%1); using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %1 is the system&apos;s reason.</extracomment>
        <translation>kann nicht gelesen werden (%1); die Standardwerte gelten</translation>
    </message>
    <message>
        <source>settings file %1: cannot be written; changes last only until the program ends</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path.</extracomment>
        <translation>Einstellungsdatei %1: kann nicht geschrieben werden; Änderungen gelten nur, bis das Programm endet</translation>
    </message>
    <message>
        <source>settings file %1: the program keeps the settings it has; the next change keeps this file as %1.bad</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path. The file was changed while the program runs and cannot be used at all.</extracomment>
        <translation>Einstellungsdatei %1: das Programm behält seine bisherigen Einstellungen; die nächste Änderung bewahrt diese Datei als %1.bad auf</translation>
    </message>
    <message numerus="yes">
        <source>%1 is longer than %n characters; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1 ist länger als %n Zeichen; der Standardwert gilt</numerusform>
            <numerusform>%1 ist länger als %n Zeichen; der Standardwert gilt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not texts of at most %2 characters</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1: %n Eintrag ausgelassen, der kein Text mit höchstens %2 Zeichen ist</numerusform>
            <numerusform>%1: %n Einträge ausgelassen, die keine Texte mit höchstens %2 Zeichen sind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not colours such as &quot;#FF3B30&quot;</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>
            <numerusform>%1: %n Eintrag ausgelassen, der keine Farbe wie &quot;#FF3B30&quot; ist</numerusform>
            <numerusform>%1: %n Einträge ausgelassen, die keine Farben wie &quot;#FF3B30&quot; sind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n entries; using the first %2</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1 hat %n Eintrag; die ersten %2 gelten</numerusform>
            <numerusform>%1 hat %n Einträge; die ersten %2 gelten</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds no colour; using the default colours</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 enthält keine Farbe; die Standardfarben gelten</translation>
    </message>
    <message>
        <source>%1 %2 is not a colour such as &quot;#FF3B30&quot;; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>%1 %2 ist keine Farbe wie &quot;#FF3B30&quot;; der Standardwert gilt</translation>
    </message>
    <message>
        <source>%1 %2 is not one of &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; or &quot;Float&quot;; using %3</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes, %3 the default side. Keep the side names Left, Right, Top, Bottom and Float as they are: the file holds them.</extracomment>
        <translation>%1 %2 ist keiner der Werte &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; oder &quot;Float&quot;; %3 gilt</translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries for no action of this version</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1: %n Eintrag ohne Aktion in dieser Version ausgelassen</numerusform>
            <numerusform>%1: %n Einträge ohne Aktion in dieser Version ausgelassen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n bytes, more than the %1 a settings file may have; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %n and %1 are numbers of bytes.</extracomment>
        <translation>
            <numerusform>ist %n Byte groß, mehr als die %1, die eine Einstellungsdatei haben darf; die Standardwerte gelten</numerusform>
            <numerusform>ist %n Byte groß, mehr als die %1, die eine Einstellungsdatei haben darf; die Standardwerte gelten</numerusform>
        </translation>
    </message>
    <message>
        <source>settings file %1: the unusable file is kept as %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 the path of the copy.</extracomment>
        <translation>Einstellungsdatei %1: die unbrauchbare Datei ist als %2 aufbewahrt</translation>
    </message>
    <message>
        <source>&quot;laserFadeSeconds&quot; %1 is not between %2 and %3; using %4</source>
        <extracomment>&quot;laserFadeSeconds&quot; is the setting&apos;s name: keep it. %1 to %4 are seconds.</extracomment>
        <translation>&quot;laserFadeSeconds&quot; %1 liegt nicht zwischen %2 und %3; verwende %4</translation>
    </message>
</context>
<context>
    <name>sv::SettingsView</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>They work from any app, even while the toolbar is tucked away.</source>
        <extracomment>Under the title &quot;Keyboard shortcuts&quot;: the shortcuts are global.</extracomment>
        <translation>Sie wirken in jeder Anwendung, auch wenn die Werkzeugleiste eingeklappt ist.</translation>
    </message>
    <message>
        <source>Change them in the desktop&apos;s settings…</source>
        <extracomment>Button: opens the desktop&apos;s own dialog for the shortcuts.</extracomment>
        <translation>In den Einstellungen der Arbeitsumgebung ändern …</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Tooltip of the x button beside a shortcut: removes that shortcut.</extracomment>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>The desktop uses: %1</source>
        <extracomment>Under an action: the key the desktop runs it with (a key name such as Meta+P).</extracomment>
        <translation>Die Arbeitsumgebung nutzt: %1</translation>
    </message>
    <message>
        <source>The desktop uses: no key</source>
        <translation>Die Arbeitsumgebung nutzt: keine Taste</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;. Change or clear that one first.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.</extracomment>
        <translation>%1 wird schon von „%2“ genutzt. Ändern oder entfernen Sie es dort zuerst.</translation>
    </message>
    <message>
        <source>Does not work: %1 %2.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: &quot;is held by another program or has no key on this keyboard&quot; (the rest of a sentence whose subject is the shortcut).</extracomment>
        <translation>Funktioniert nicht: %1 %2.</translation>
    </message>
    <message>
        <source>In this session the desktop owns these shortcuts. Keys set here are only suggestions: the desktop may keep keys of its own, shown under each action. Its own shortcut settings change them. They work all the time, also in cursor mode.</source>
        <extracomment>A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.</extracomment>
        <translation>In dieser Sitzung verwaltet die Arbeitsumgebung diese Tastenkürzel. Hier gesetzte Tasten sind nur Vorschläge: Die Arbeitsumgebung kann eigene Tasten behalten, die unter jeder Aktion stehen. Ihre eigenen Kürzel-Einstellungen ändern sie. Sie wirken immer, auch im Mauszeiger-Modus.</translation>
    </message>
    <message>
        <source>Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch and show/hide ink stay taken.</source>
        <extracomment>Under the rows: which keys the program takes when. &quot;Cursor mode&quot; lets clicks through to the apps.</extracomment>
        <translation>Außerhalb des Zeichnens (Mauszeiger-Modus, Zeichnung ausgeblendet) bleiben nur die Werkzeugtasten, der Wechsel Zeichnen / Mauszeiger und Zeichnung anzeigen / ausblenden belegt.</translation>
    </message>
</context>
<context>
    <name>sv::SettingsWindow</name>
    <message>
        <source>Sketchveil shortcuts</source>
        <extracomment>Title of the shortcut settings window.</extracomment>
        <translation>Sketchveil-Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutBindings</name>
    <message>
        <source>does not name one key with a modifier</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>besteht nicht aus einer Taste mit Zusatztaste</translation>
    </message>
    <message>
        <source>is already the shortcut of %1</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut. %1 is the label of another action (&quot;Undo&quot;).</extracomment>
        <translation>ist bereits das Tastenkürzel von %1</translation>
    </message>
    <message>
        <source>is held by another program or has no key on this keyboard</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>ist von einem anderen Programm belegt oder hat keine Taste auf dieser Tastatur</translation>
    </message>
    <message>
        <source>does not work now: no key gives it</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>funktioniert gerade nicht: keine Taste erzeugt es</translation>
    </message>
    <message>
        <source>shortcut &quot;%1&quot; of %2 %3</source>
        <extracomment>A message on standard error: %1 is a shortcut (&quot;Ctrl+Shift+Z&quot;), %2 the label of its action (&quot;Undo&quot;), %3 why it does not work (&quot;is held by another program…&quot;).</extracomment>
        <translation>Tastenkürzel „%1“ von %2 %3</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutSession</name>
    <message>
        <source>Shortcuts work only while an X window has the focus: Shortcuts… shows how to let the desktop run them</source>
        <extracomment>A line of the tray icon&apos;s tooltip. &quot;Shortcuts…&quot; is the tray menu&apos;s entry of that name.</extracomment>
        <translation>Tastenkürzel wirken nur, solange ein X-Fenster den Fokus hat: Tastenkürzel… zeigt, wie die Arbeitsumgebung sie ausführen kann</translation>
    </message>
</context>
<context>
    <name>sv::SingleInstance</name>
    <message>
        <source>cannot look into %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>%1 kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>other users can open %1</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>andere Benutzer können %1 öffnen</translation>
    </message>
    <message>
        <source>%1, so a later start cannot find this Sketchveil and would start another one; running anyway. Remove %2 and start again to fix this</source>
        <extracomment>%1 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %2 is a folder&apos;s path.</extracomment>
        <translation>%1, daher findet ein späterer Start dieses Sketchveil nicht und würde ein weiteres starten; es läuft trotzdem. Entfernen Sie %2 und starten Sie neu, um das zu beheben</translation>
    </message>
    <message>
        <source>cannot make the folder %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>der Ordner %1 kann nicht angelegt werden (%2)</translation>
    </message>
    <message>
        <source>cannot open %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>%1 kann nicht geöffnet werden (%2)</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2)</source>
        <translation>%1 kann nicht gesperrt werden (%2)</translation>
    </message>
    <message>
        <source>cannot remove the leftover %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>die zurückgebliebene Datei %1 kann nicht entfernt werden (%2)</translation>
    </message>
    <message>
        <source>cannot listen at %1 (%2)</source>
        <extracomment>%1 is the path of a local socket, %2 the system&apos;s reason.</extracomment>
        <translation>an %1 kann nicht gelauscht werden (%2)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarModel</name>
    <message>
        <source>%1  (shortcut unavailable)</source>
        <extracomment>A toolbar tip: %1 is the button&apos;s label (&quot;Undo&quot;), which has a shortcut that does not work.</extracomment>
        <translation>%1  (Tastenkürzel nicht verfügbar)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarRoot</name>
    <message>
        <source>Dock to the left edge</source>
        <translation>Am linken Rand andocken</translation>
    </message>
    <message>
        <source>Dock to the right edge</source>
        <translation>Am rechten Rand andocken</translation>
    </message>
    <message>
        <source>Dock along the top (one bar)</source>
        <translation>Oben andocken (eine Leiste)</translation>
    </message>
    <message>
        <source>Dock along the bottom (one bar)</source>
        <translation>Unten andocken (eine Leiste)</translation>
    </message>
    <message>
        <source>Undock: float anywhere</source>
        <translation>Abdocken: frei platzieren</translation>
    </message>
    <message>
        <source>Cursor (click through to the app underneath)</source>
        <translation>Mauszeiger (Klicks gehen an die Anwendung darunter)</translation>
    </message>
    <message>
        <source>Tuck the toolbar away</source>
        <translation>Werkzeugleiste einklappen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Clear all ink</source>
        <translation>Ganze Zeichnung löschen</translation>
    </message>
    <message>
        <source>Hide or show the ink (the toolbar stays)</source>
        <translation>Zeichnung ausblenden oder anzeigen (die Werkzeugleiste bleibt)</translation>
    </message>
    <message>
        <source>Settings: keyboard shortcuts</source>
        <translation>Einstellungen: Tastenkürzel</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sketchveil beenden</translation>
    </message>
    <message>
        <source>Drag to move. Drop near an edge to dock, or away from an edge to float.</source>
        <extracomment>Tip of the toolbar&apos;s grip (the dotted handle).</extracomment>
        <translation>Zum Verschieben ziehen. Nahe einem Rand loslassen zum Andocken, abseits davon zum freien Platzieren.</translation>
    </message>
    <message>
        <source>Show the toolbar (drag to move)</source>
        <extracomment>Tip of the round button the toolbar becomes when it is tucked away.</extracomment>
        <translation>Werkzeugleiste anzeigen (zum Verschieben ziehen)</translation>
    </message>
    <message>
        <source>Color %1</source>
        <extracomment>Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).</extracomment>
        <translation>Farbe %1</translation>
    </message>
    <message>
        <source>Pen size %1</source>
        <extracomment>Tip of a pen-size button; %1 is the size in pixels.</extracomment>
        <translation>Stiftbreite %1</translation>
    </message>
</context>
<context>
    <name>sv::TrayIcon</name>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Werkzeugleiste und Zeichnung anzeigen</translation>
    </message>
    <message>
        <source>Hide / show ink</source>
        <translation>Zeichnung ausblenden / anzeigen</translation>
    </message>
    <message>
        <source>Draw / cursor</source>
        <extracomment>Switches between drawing and the cursor mode (clicks pass through to the apps).</extracomment>
        <translation>Zeichnen / Mauszeiger</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Removes all ink.</extracomment>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Shortcuts…</source>
        <extracomment>Opens the shortcut settings window.</extracomment>
        <translation>Tastenkürzel …</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sketchveil beenden</translation>
    </message>
    <message>
        <source>Sketchveil: shortcut unavailable: %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 lists the labels of the actions whose shortcut does not work (&quot;Undo, Clear all&quot;).</extracomment>
        <translation>Sketchveil: Tastenkürzel nicht verfügbar: %1</translation>
    </message>
</context>
</TS>
