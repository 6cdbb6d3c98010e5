<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>sv::Actions</name>
    <message>
        <source>Cursor (click through)</source>
        <translation>Cursore (i clic passano sotto)</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Penna</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Evidenziatore</translation>
    </message>
    <message>
        <source>Eraser (whole stroke)</source>
        <translation>Gomma (tratto intero)</translation>
    </message>
    <message>
        <source>Rub out (part of stroke)</source>
        <translation>Cancella parte (di un tratto)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linea</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Rettangolo</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Ovale</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Freccia</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Bigger pen size</source>
        <translation>Penna più grossa</translation>
    </message>
    <message>
        <source>Smaller pen size</source>
        <translation>Penna più sottile</translation>
    </message>
    <message>
        <source>Switch between draw and cursor</source>
        <translation>Passa tra disegno e cursore</translation>
    </message>
    <message>
        <source>Show / hide ink</source>
        <translation>Mostra / nascondi i disegni</translation>
    </message>
    <message>
        <source>Tuck / expand toolbar</source>
        <translation>Riduci / espandi la barra degli strumenti</translation>
    </message>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostra barra degli strumenti e disegni</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Esci da Sketchveil</translation>
    </message>
    <message>
        <source>Laser pointer (fades)</source>
        <translation>Puntatore laser (svanisce)</translation>
    </message>
</context>
<context>
    <name>sv::BindingsOffer</name>
    <message>
        <source>Not now</source>
        <translation>Non ora</translation>
    </message>
    <message>
        <source>Sketchveil desktop shortcuts</source>
        <extracomment>Title of the window that offers the desktop&apos;s own key bindings at the first start.</extracomment>
        <translation>Scorciatoie del desktop per Sketchveil</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus, with the same keys.</source>
        <translation>In questa sessione Wayland le scorciatoie di Sketchveil funzionano solo mentre una finestra X ha il focus della tastiera: quando ce l’ha una finestra Wayland nativa, non fanno nulla. Le scorciatoie da tastiera di GNOME possono eseguirle qualunque finestra abbia il focus, con gli stessi tasti.</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Aggiungi alle scorciatoie di GNOME</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. sway&apos;s own key bindings can run them whatever has the focus, with the same keys: a few lines for its configuration file do it.</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>In questa sessione Wayland le scorciatoie di Sketchveil funzionano solo mentre una finestra X ha il focus della tastiera: quando ce l’ha una finestra Wayland nativa, non fanno nulla. Le associazioni di tasti di sway possono eseguirle qualunque finestra abbia il focus, con gli stessi tasti: bastano poche righe nel suo file di configurazione.</translation>
    </message>
    <message>
        <source>Copy lines for sway</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Copia le righe per sway</translation>
    </message>
    <message>
        <source>The shortcut settings window (Shortcuts…) offers this too.</source>
        <translation>Anche la finestra delle impostazioni delle scorciatoie (Scorciatoie…) lo offre.</translation>
    </message>
    <message>
        <source>Added. The settings window (Shortcuts…) updates them after the keys change, or removes them.</source>
        <translation>Aggiunte. La finestra delle impostazioni (Scorciatoie…) le aggiorna quando cambiano i tasti, o le rimuove.</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Non riuscito: %1</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Scrittura delle scorciatoie di GNOME…</translation>
    </message>
    <message>
        <source>Copied. Paste the lines at the end of sway&apos;s configuration file (~/.config/sway/config), then reload it (swaymsg reload).</source>
        <extracomment>sway is the name of a desktop, swaymsg that of its program: keep them as they are.</extracomment>
        <translation>Copiato. Incolla le righe alla fine del file di configurazione di sway (~/.config/sway/config), poi ricaricalo (swaymsg reload).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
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
        <translation>Uso: sketchveil [--action ID | --list-actions | --selftest | --snapshot DIR |
                 --help | --version]

Disegnare sopra a tutto ciò che è sullo schermo.

  (senza opzioni)  avvia sul display X attuale; avviato di nuovo sullo stesso
                   display, mostra la barra degli strumenti e i disegni di
                   quello già in esecuzione
  --action ID      esegue un&apos;azione (pen, toggleOverlay, undo, show, quit, ...)
                   nel programma di questo display, attende che sia fatta ed
                   esce; non avvia mai il programma. Stato di uscita: 0 fatto,
                   2 azione sconosciuta, 3 non in esecuzione su questo display,
                   4 nessuna risposta in tempo
  --list-actions   stampa ogni identificativo di azione con il suo nome ed esce
  --selftest       verifica il codice del modello, una riga per verifica, esce
                   con 0 o 1
  --snapshot DIR   disegna la barra degli strumenti e un disegno di esempio in
                   file PNG in DIR, senza display
  --help           stampa questo aiuto ed esce
  --version        stampa la versione ed esce

Impostazioni: $XDG_CONFIG_HOME/Sketchveil/settings.json
              (in modo predefinito ~/.config/Sketchveil/settings.json)
Le scorciatoie predefinite sono elencate in sketchveil(1).
</translation>
    </message>
</context>
<context>
    <name>sv::DesktopBindingsSection</name>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus: add one per action (with the keys saved here).</source>
        <translation>In questa sessione Wayland queste scorciatoie funzionano solo mentre una finestra X ha il focus della tastiera. Le scorciatoie da tastiera di GNOME possono eseguirle qualunque cosa abbia il focus: aggiungine una per azione (con i tasti salvati qui).</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Aggiungi alle scorciatoie di GNOME</translation>
    </message>
    <message>
        <source>Remove from GNOME&apos;s shortcuts</source>
        <translation>Rimuovi dalle scorciatoie di GNOME</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Scrittura delle scorciatoie di GNOME…</translation>
    </message>
    <message>
        <source>Removing them from GNOME&apos;s shortcuts…</source>
        <translation>Rimozione dalle scorciatoie di GNOME…</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Non riuscito: %1</translation>
    </message>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings non è installato</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. Let the desktop run them instead: paste these lines into its configuration file (sway, i3: ~/.config/sway/config) and reload it.</source>
        <translation>In questa sessione Wayland queste scorciatoie funzionano solo mentre una finestra X ha il focus della tastiera. Falle eseguire al desktop: incolla queste righe nel suo file di configurazione (sway, i3: ~/.config/sway/config) e ricaricalo.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Copiato.</translation>
    </message>
    <message>
        <source>Update GNOME&apos;s shortcuts</source>
        <translation>Aggiorna le scorciatoie di GNOME</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold %1 of these shortcuts; press Update after changing keys.</source>
        <extracomment>%1 is a number of shortcuts; &quot;Update&quot; is the button &quot;Update GNOME&apos;s shortcuts&quot;.</extracomment>
        <translation>Le impostazioni di GNOME contengono %1 di queste scorciatoie; premi Aggiorna dopo aver cambiato i tasti.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold none of these shortcuts.</source>
        <translation>Le impostazioni di GNOME non contengono nessuna di queste scorciatoie.</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus, and weston cannot let a key run them. Keep an X window focused, use the toolbar&apos;s buttons, or put a button that shows and hides the ink on weston&apos;s panel: add these lines to ~/.config/weston.ini and restart weston.</source>
        <extracomment>weston is the name of a desktop, weston.ini the name of its file: keep both.</extracomment>
        <translation>In questa sessione Wayland queste scorciatoie funzionano solo mentre una finestra X ha il focus della tastiera, e weston non può farle eseguire da un tasto. Tieni il focus su una finestra X, usa i pulsanti della barra degli strumenti, oppure metti sul pannello di weston un pulsante che mostra e nasconde i disegni: aggiungi queste righe a ~/.config/weston.ini e riavvia weston.</translation>
    </message>
</context>
<context>
    <name>sv::GnomeShortcuts</name>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings non è installato</translation>
    </message>
    <message>
        <source>GNOME&apos;s list of custom shortcuts could not be read</source>
        <translation>Impossibile leggere l’elenco delle scorciatoie personalizzate di GNOME</translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings non è riuscito</translation>
    </message>
    <message>
        <source>gsettings could not be started</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>Impossibile avviare gsettings</translation>
    </message>
</context>
<context>
    <name>sv::Main</name>
    <message>
        <source>no X display to draw on (DISPLAY is not set); start it from a desktop session</source>
        <translation>nessun display X su cui disegnare (DISPLAY non è impostato); avvialo da una sessione desktop</translation>
    </message>
    <message>
        <source>cannot connect to the X display %1</source>
        <extracomment>%1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>impossibile collegarsi al display X %1</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;; sketchveil --list-actions lists them</source>
        <extracomment>%1 is what the user gave after --action. Keep &quot;sketchveil --list-actions&quot;.</extracomment>
        <translation>azione «%1» sconosciuta; sketchveil --list-actions le elenca</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY), so no Sketchveil runs on it</source>
        <translation>nessun display impostato (DISPLAY), quindi non vi gira nessuno Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil is not running on display %1</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>Sketchveil non è in esecuzione sul display %1</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 did not answer within %2 seconds</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>lo Sketchveil del display %1 non ha risposto entro %2 secondi</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 has no action &quot;%2&quot;</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 the action&apos;s id.</extracomment>
        <translation>lo Sketchveil del display %1 non ha l’azione «%2»</translation>
    </message>
    <message>
        <source>already running on display %1; showing its toolbar and ink</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>già in esecuzione sul display %1; ne mostro la barra degli strumenti e i disegni</translation>
    </message>
    <message>
        <source>cannot reach a Sketchveil on display %1: %2. Remove %3 and start Sketchveil again to fix this</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %3 is a folder&apos;s path.</extracomment>
        <translation>impossibile raggiungere Sketchveil sullo schermo %1: %2. Rimuovi %3 e avvia di nuovo Sketchveil per risolvere</translation>
    </message>
    <message>
        <source>already running on display %1, but it did not answer within %2 seconds; not starting another</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>già in esecuzione sullo schermo %1, ma non ha risposto entro %2 secondi; non ne avvio un altro</translation>
    </message>
</context>
<context>
    <name>sv::RecorderField</name>
    <message>
        <source>Use at least one of Ctrl, Alt, Shift or Cmd so it doesn&apos;t fire while you type.</source>
        <extracomment>Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.</extracomment>
        <translation>Usa almeno uno tra Ctrl, Alt, Shift o Cmd, così non scatta mentre scrivi.</translation>
    </message>
    <message>
        <source>That key isn&apos;t supported. Try a letter, number, F-key or arrow.</source>
        <translation>Quel tasto non è supportato. Prova una lettera, un numero, un tasto F o una freccia.</translation>
    </message>
    <message>
        <source>click, then press keys</source>
        <extracomment>Grey text in an empty shortcut field.</extracomment>
        <translation>fai clic, poi premi i tasti</translation>
    </message>
</context>
<context>
    <name>sv::SettingsFile</name>
    <message>
        <source>true or false</source>
        <extracomment>A kind of value in the settings file (JSON true or false).</extracomment>
        <translation>true o false</translation>
    </message>
    <message>
        <source>a number</source>
        <extracomment>A kind of value in the settings file.</extracomment>
        <translation>un numero</translation>
    </message>
    <message>
        <source>a text</source>
        <extracomment>A kind of value in the settings file (a JSON string).</extracomment>
        <translation>un testo</translation>
    </message>
    <message>
        <source>a list</source>
        <extracomment>A kind of value in the settings file (a JSON array).</extracomment>
        <translation>un elenco</translation>
    </message>
    <message>
        <source>an object</source>
        <extracomment>A kind of value in the settings file (a JSON object).</extracomment>
        <translation>un oggetto</translation>
    </message>
    <message>
        <source>null</source>
        <extracomment>The JSON value null: keep it as it is.</extracomment>
        <translation>null</translation>
    </message>
    <message>
        <source>%1 is too large a number; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 è un numero troppo grande; uso il valore predefinito</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <extracomment>A kind of value in the settings file (a JSON array of strings).</extracomment>
        <translation>un elenco di testi</translation>
    </message>
    <message>
        <source>an object of texts</source>
        <extracomment>A kind of value in the settings file (a JSON object of strings).</extracomment>
        <translation>un oggetto di testi</translation>
    </message>
    <message>
        <source>%1: %2 is %3 that is too long; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 an entry&apos;s name in quotes, %3 a kind of value (&quot;a text&quot;).</extracomment>
        <translation>%1: %2 è %3 troppo lungo; uso il valore predefinito</translation>
    </message>
    <message>
        <source>%1: %2 is %3, not a text; using the default</source>
        <translation>%1: %2 è %3, non un testo; uso il valore predefinito</translation>
    </message>
    <message>
        <source>%1 is %2, not %3; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 and %3 kinds of value (&quot;a number&quot;, &quot;a text&quot;).</extracomment>
        <translation>%1 è %2, non %3; uso il valore predefinito</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2); using the defaults</source>
        <extracomment>%1 is a position in the file, %2 the JSON reader&apos;s own message.</extracomment>
        <translation>JSON non valido al byte %1 (%2); uso i valori predefiniti</translation>
    </message>
    <message>
        <source>not a JSON object; using the defaults</source>
        <translation>non è un oggetto JSON; uso i valori predefiniti</translation>
    </message>
    <message>
        <source>&quot;size&quot; %1 is not an offered pen size; using %2</source>
        <extracomment>&quot;size&quot; is the setting&apos;s name: keep it. %1 and %2 are pen sizes.</extracomment>
        <translation>«size» %1 non è uno spessore di penna offerto; uso %2</translation>
    </message>
    <message>
        <source>settings file %1: %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 its problem.</extracomment>
        <translation>file delle impostazioni %1: %2</translation>
    </message>
    <message>
        <source>is a directory; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>è una cartella; uso i valori predefiniti</translation>
    </message>
    <message>
        <source>is a link to nothing; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>è un collegamento a nulla; uso i valori predefiniti</translation>
    </message>
    <message>
        <source>is not a regular file; using the defaults</source>
        <translation>non è un file normale; uso i valori predefiniti</translation>
    </message>
    <message>
        <source>cannot be read (%1); using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %1 is the system&apos;s reason.</extracomment>
        <translation>non si può leggere (%1); uso i valori predefiniti</translation>
    </message>
    <message>
        <source>settings file %1: cannot be written; changes last only until the program ends</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path.</extracomment>
        <translation>file delle impostazioni %1: non si può scrivere; le modifiche durano solo fino alla chiusura del programma</translation>
    </message>
    <message>
        <source>settings file %1: the program keeps the settings it has; the next change keeps this file as %1.bad</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path. The file was changed while the program runs and cannot be used at all.</extracomment>
        <translation>file delle impostazioni %1: il programma mantiene le impostazioni attuali; la prossima modifica conserva questo file come %1.bad</translation>
    </message>
    <message numerus="yes">
        <source>%1 is longer than %n characters; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1 supera %n carattere; uso il valore predefinito</numerusform>
            <numerusform>%1 supera i %n caratteri; uso il valore predefinito</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not texts of at most %2 characters</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1: esclusa %n voce che non è un testo di al massimo %2 caratteri</numerusform>
            <numerusform>%1: escluse %n voci che non sono testi di al massimo %2 caratteri</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not colours such as &quot;#FF3B30&quot;</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>
            <numerusform>%1: esclusa %n voce che non è un colore come &quot;#FF3B30&quot;</numerusform>
            <numerusform>%1: escluse %n voci che non sono colori come &quot;#FF3B30&quot;</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n entries; using the first %2</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1 ha %n voce; uso le prime %2</numerusform>
            <numerusform>%1 ha %n voci; uso le prime %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds no colour; using the default colours</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 non contiene alcun colore; uso i colori predefiniti</translation>
    </message>
    <message>
        <source>%1 %2 is not a colour such as &quot;#FF3B30&quot;; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>%1 %2 non è un colore come &quot;#FF3B30&quot;; uso il valore predefinito</translation>
    </message>
    <message>
        <source>%1 %2 is not one of &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; or &quot;Float&quot;; using %3</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes, %3 the default side. Keep the side names Left, Right, Top, Bottom and Float as they are: the file holds them.</extracomment>
        <translation>%1 %2 non è uno tra &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; e &quot;Float&quot;; uso %3</translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries for no action of this version</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1: esclusa %n voce senza azione in questa versione</numerusform>
            <numerusform>%1: escluse %n voci senza azione in questa versione</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n bytes, more than the %1 a settings file may have; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %n and %1 are numbers of bytes.</extracomment>
        <translation>
            <numerusform>è di %n byte, più dei %1 che un file delle impostazioni può avere; uso i valori predefiniti</numerusform>
            <numerusform>è di %n byte, più dei %1 che un file delle impostazioni può avere; uso i valori predefiniti</numerusform>
        </translation>
    </message>
    <message>
        <source>settings file %1: the unusable file is kept as %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 the path of the copy.</extracomment>
        <translation>file delle impostazioni %1: il file inutilizzabile è conservato come %2</translation>
    </message>
    <message>
        <source>&quot;laserFadeSeconds&quot; %1 is not between %2 and %3; using %4</source>
        <extracomment>&quot;laserFadeSeconds&quot; is the setting&apos;s name: keep it. %1 to %4 are seconds.</extracomment>
        <translation>&quot;laserFadeSeconds&quot; %1 non è tra %2 e %3; uso %4</translation>
    </message>
</context>
<context>
    <name>sv::SettingsView</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Scorciatoie da tastiera</translation>
    </message>
    <message>
        <source>They work from any app, even while the toolbar is tucked away.</source>
        <extracomment>Under the title &quot;Keyboard shortcuts&quot;: the shortcuts are global.</extracomment>
        <translation>Funzionano da qualsiasi applicazione, anche con la barra degli strumenti ridotta.</translation>
    </message>
    <message>
        <source>Change them in the desktop&apos;s settings…</source>
        <extracomment>Button: opens the desktop&apos;s own dialog for the shortcuts.</extracomment>
        <translation>Cambiale nelle impostazioni del desktop…</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Tooltip of the x button beside a shortcut: removes that shortcut.</extracomment>
        <translation>Togli</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Ripristina predefiniti</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>The desktop uses: %1</source>
        <extracomment>Under an action: the key the desktop runs it with (a key name such as Meta+P).</extracomment>
        <translation>Il desktop usa: %1</translation>
    </message>
    <message>
        <source>The desktop uses: no key</source>
        <translation>Il desktop usa: nessun tasto</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;. Change or clear that one first.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.</extracomment>
        <translation>%1 è già usato da «%2». Prima cambia o togli quella scorciatoia.</translation>
    </message>
    <message>
        <source>Does not work: %1 %2.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: &quot;is held by another program or has no key on this keyboard&quot; (the rest of a sentence whose subject is the shortcut).</extracomment>
        <translation>Non funziona: %1 %2.</translation>
    </message>
    <message>
        <source>In this session the desktop owns these shortcuts. Keys set here are only suggestions: the desktop may keep keys of its own, shown under each action. Its own shortcut settings change them. They work all the time, also in cursor mode.</source>
        <extracomment>A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.</extracomment>
        <translation>In questa sessione il desktop gestisce queste scorciatoie. I tasti impostati qui sono solo suggerimenti: il desktop può tenere tasti propri, mostrati sotto ogni azione. Si cambiano nelle sue impostazioni delle scorciatoie. Funzionano sempre, anche in modalità cursore.</translation>
    </message>
    <message>
        <source>Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch and show/hide ink stay taken.</source>
        <extracomment>Under the rows: which keys the program takes when. &quot;Cursor mode&quot; lets clicks through to the apps.</extracomment>
        <translation>Fuori dal disegno (modalità cursore, disegni nascosti) restano presi solo i tasti degli strumenti, il passaggio disegno / cursore e mostra / nascondi i disegni.</translation>
    </message>
</context>
<context>
    <name>sv::SettingsWindow</name>
    <message>
        <source>Sketchveil shortcuts</source>
        <extracomment>Title of the shortcut settings window.</extracomment>
        <translation>Scorciatoie di Sketchveil</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutBindings</name>
    <message>
        <source>does not name one key with a modifier</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>non indica un tasto con un modificatore</translation>
    </message>
    <message>
        <source>is already the shortcut of %1</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut. %1 is the label of another action (&quot;Undo&quot;).</extracomment>
        <translation>è già la scorciatoia di %1</translation>
    </message>
    <message>
        <source>is held by another program or has no key on this keyboard</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>è occupata da un altro programma o non ha un tasto su questa tastiera</translation>
    </message>
    <message>
        <source>does not work now: no key gives it</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>ora non funziona: nessun tasto la produce</translation>
    </message>
    <message>
        <source>shortcut &quot;%1&quot; of %2 %3</source>
        <extracomment>A message on standard error: %1 is a shortcut (&quot;Ctrl+Shift+Z&quot;), %2 the label of its action (&quot;Undo&quot;), %3 why it does not work (&quot;is held by another program…&quot;).</extracomment>
        <translation>la scorciatoia «%1» di %2 %3</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutSession</name>
    <message>
        <source>Shortcuts work only while an X window has the focus: Shortcuts… shows how to let the desktop run them</source>
        <extracomment>A line of the tray icon&apos;s tooltip. &quot;Shortcuts…&quot; is the tray menu&apos;s entry of that name.</extracomment>
        <translation>Le scorciatoie funzionano solo mentre una finestra X ha il focus: Scorciatoie… spiega come farle eseguire al desktop</translation>
    </message>
</context>
<context>
    <name>sv::SingleInstance</name>
    <message>
        <source>cannot look into %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossibile esaminare %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 non è una cartella</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>%1 appartiene a un altro utente</translation>
    </message>
    <message>
        <source>other users can open %1</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>altri utenti possono aprire %1</translation>
    </message>
    <message>
        <source>%1, so a later start cannot find this Sketchveil and would start another one; running anyway. Remove %2 and start again to fix this</source>
        <extracomment>%1 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %2 is a folder&apos;s path.</extracomment>
        <translation>%1, quindi un avvio successivo non troverà questo Sketchveil e ne avvierebbe un altro; in esecuzione comunque. Rimuovi %2 e avvia di nuovo per risolvere</translation>
    </message>
    <message>
        <source>cannot make the folder %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossibile creare la cartella %1 (%2)</translation>
    </message>
    <message>
        <source>cannot open %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossibile aprire %1 (%2)</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2)</source>
        <translation>impossibile bloccare %1 (%2)</translation>
    </message>
    <message>
        <source>cannot remove the leftover %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossibile rimuovere il residuo %1 (%2)</translation>
    </message>
    <message>
        <source>cannot listen at %1 (%2)</source>
        <extracomment>%1 is the path of a local socket, %2 the system&apos;s reason.</extracomment>
        <translation>impossibile restare in ascolto su %1 (%2)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarModel</name>
    <message>
        <source>%1  (shortcut unavailable)</source>
        <extracomment>A toolbar tip: %1 is the button&apos;s label (&quot;Undo&quot;), which has a shortcut that does not work.</extracomment>
        <translation>%1  (scorciatoia non disponibile)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarRoot</name>
    <message>
        <source>Dock to the left edge</source>
        <translation>Aggancia al bordo sinistro</translation>
    </message>
    <message>
        <source>Dock to the right edge</source>
        <translation>Aggancia al bordo destro</translation>
    </message>
    <message>
        <source>Dock along the top (one bar)</source>
        <translation>Aggancia in alto (una barra)</translation>
    </message>
    <message>
        <source>Dock along the bottom (one bar)</source>
        <translation>Aggancia in basso (una barra)</translation>
    </message>
    <message>
        <source>Undock: float anywhere</source>
        <translation>Sgancia: libera ovunque</translation>
    </message>
    <message>
        <source>Cursor (click through to the app underneath)</source>
        <translation>Cursore (i clic vanno all’applicazione sotto)</translation>
    </message>
    <message>
        <source>Tuck the toolbar away</source>
        <translation>Riduci la barra degli strumenti</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Clear all ink</source>
        <translation>Cancella tutti i disegni</translation>
    </message>
    <message>
        <source>Hide or show the ink (the toolbar stays)</source>
        <translation>Nascondi o mostra i disegni (la barra resta)</translation>
    </message>
    <message>
        <source>Settings: keyboard shortcuts</source>
        <translation>Impostazioni: scorciatoie da tastiera</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Esci da Sketchveil</translation>
    </message>
    <message>
        <source>Drag to move. Drop near an edge to dock, or away from an edge to float.</source>
        <extracomment>Tip of the toolbar&apos;s grip (the dotted handle).</extracomment>
        <translation>Trascina per spostare. Rilascia vicino a un bordo per agganciare, o lontano dai bordi per lasciarla libera.</translation>
    </message>
    <message>
        <source>Show the toolbar (drag to move)</source>
        <extracomment>Tip of the round button the toolbar becomes when it is tucked away.</extracomment>
        <translation>Mostra la barra degli strumenti (trascina per spostare)</translation>
    </message>
    <message>
        <source>Color %1</source>
        <extracomment>Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).</extracomment>
        <translation>Colore %1</translation>
    </message>
    <message>
        <source>Pen size %1</source>
        <extracomment>Tip of a pen-size button; %1 is the size in pixels.</extracomment>
        <translation>Spessore penna %1</translation>
    </message>
</context>
<context>
    <name>sv::TrayIcon</name>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostra barra degli strumenti e disegni</translation>
    </message>
    <message>
        <source>Hide / show ink</source>
        <translation>Nascondi / mostra i disegni</translation>
    </message>
    <message>
        <source>Draw / cursor</source>
        <extracomment>Switches between drawing and the cursor mode (clicks pass through to the apps).</extracomment>
        <translation>Disegno / cursore</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Removes all ink.</extracomment>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Shortcuts…</source>
        <extracomment>Opens the shortcut settings window.</extracomment>
        <translation>Scorciatoie…</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Esci da Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil: shortcut unavailable: %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 lists the labels of the actions whose shortcut does not work (&quot;Undo, Clear all&quot;).</extracomment>
        <translation>Sketchveil: scorciatoia non disponibile: %1</translation>
    </message>
</context>
</TS>
