<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>sv::Actions</name>
    <message>
        <source>Cursor (click through)</source>
        <translation>Cursor (los clics atraviesan)</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Lápiz</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Resaltador</translation>
    </message>
    <message>
        <source>Eraser (whole stroke)</source>
        <translation>Borrador (trazo entero)</translation>
    </message>
    <message>
        <source>Rub out (part of stroke)</source>
        <translation>Borrar parte (de un trazo)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Óvalo</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Bigger pen size</source>
        <translation>Lápiz más grueso</translation>
    </message>
    <message>
        <source>Smaller pen size</source>
        <translation>Lápiz más fino</translation>
    </message>
    <message>
        <source>Switch between draw and cursor</source>
        <translation>Alternar entre dibujo y cursor</translation>
    </message>
    <message>
        <source>Show / hide ink</source>
        <translation>Mostrar / ocultar dibujos</translation>
    </message>
    <message>
        <source>Tuck / expand toolbar</source>
        <translation>Recoger / desplegar la barra de herramientas</translation>
    </message>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostrar barra de herramientas y dibujos</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Salir de Sketchveil</translation>
    </message>
    <message>
        <source>Laser pointer (fades)</source>
        <translation>Puntero láser (se desvanece)</translation>
    </message>
</context>
<context>
    <name>sv::BindingsOffer</name>
    <message>
        <source>Not now</source>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>Sketchveil desktop shortcuts</source>
        <extracomment>Title of the window that offers the desktop&apos;s own key bindings at the first start.</extracomment>
        <translation>Atajos del escritorio para Sketchveil</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus, with the same keys.</source>
        <translation>En esta sesión Wayland los atajos de Sketchveil solo funcionan mientras una ventana X tiene el foco del teclado: cuando lo tiene una ventana Wayland nativa, no hacen nada. Los atajos de teclado propios de GNOME pueden ejecutarlos tenga quien tenga el foco, con las mismas teclas.</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Añadir a los atajos de GNOME</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. sway&apos;s own key bindings can run them whatever has the focus, with the same keys: a few lines for its configuration file do it.</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>En esta sesión Wayland los atajos de Sketchveil solo funcionan mientras una ventana X tiene el foco del teclado: cuando lo tiene una ventana Wayland nativa, no hacen nada. Los atajos propios de sway pueden ejecutarlos tenga quien tenga el foco, con las mismas teclas: bastan unas líneas en su archivo de configuración.</translation>
    </message>
    <message>
        <source>Copy lines for sway</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Copiar las líneas para sway</translation>
    </message>
    <message>
        <source>The shortcut settings window (Shortcuts…) offers this too.</source>
        <translation>La ventana de ajustes de atajos (Atajos…) también lo ofrece.</translation>
    </message>
    <message>
        <source>Added. The settings window (Shortcuts…) updates them after the keys change, or removes them.</source>
        <translation>Añadidos. La ventana de ajustes (Atajos…) los actualiza cuando cambian las teclas, o los quita.</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>No se hizo: %1</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Escribiendo los atajos de GNOME…</translation>
    </message>
    <message>
        <source>Copied. Paste the lines at the end of sway&apos;s configuration file (~/.config/sway/config), then reload it (swaymsg reload).</source>
        <extracomment>sway is the name of a desktop, swaymsg that of its program: keep them as they are.</extracomment>
        <translation>Copiado. Pegue las líneas al final del archivo de configuración de sway (~/.config/sway/config) y luego recárguelo (swaymsg reload).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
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

Dibujar encima de todo lo que hay en la pantalla.

  (sin opción)     se inicia en la pantalla X actual; iniciado otra vez en la
                   misma pantalla, muestra la barra de herramientas y los
                   dibujos del que ya se ejecuta
  --action ID      lanza una acción (pen, toggleOverlay, undo, show, quit, ...)
                   en el programa de esta pantalla, espera a que se haga y
                   termina; nunca inicia el programa. Estado de salida: 0 hecho,
                   2 acción desconocida, 3 no se ejecuta en esta pantalla,
                   4 sin respuesta a tiempo
  --list-actions   muestra cada identificador de acción con su nombre y termina
  --selftest       comprueba el código del modelo, una línea por comprobación,
                   termina con 0 o 1
  --snapshot DIR   genera la barra de herramientas y un dibujo de ejemplo como
                   archivos PNG en DIR, sin pantalla
  --help           muestra esta ayuda y termina
  --version        muestra la versión y termina

Configuración: $XDG_CONFIG_HOME/Sketchveil/settings.json
               (por omisión ~/.config/Sketchveil/settings.json)
Los atajos predeterminados se listan en sketchveil(1).
</translation>
    </message>
</context>
<context>
    <name>sv::DesktopBindingsSection</name>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus: add one per action (with the keys saved here).</source>
        <translation>En esta sesión Wayland estos atajos solo funcionan mientras una ventana X tiene el foco del teclado. Los atajos de teclado de GNOME pueden ejecutarlos tenga quien tenga el foco: añada uno por acción (con las teclas guardadas aquí).</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Añadir a los atajos de GNOME</translation>
    </message>
    <message>
        <source>Remove from GNOME&apos;s shortcuts</source>
        <translation>Quitar de los atajos de GNOME</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Escribiendo los atajos de GNOME…</translation>
    </message>
    <message>
        <source>Removing them from GNOME&apos;s shortcuts…</source>
        <translation>Quitándolos de los atajos de GNOME…</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>No se hizo: %1</translation>
    </message>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings no está instalado</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. Let the desktop run them instead: paste these lines into its configuration file (sway, i3: ~/.config/sway/config) and reload it.</source>
        <translation>En esta sesión Wayland estos atajos solo funcionan mientras una ventana X tiene el foco del teclado. Deje que el escritorio los ejecute: pegue estas líneas en su archivo de configuración (sway, i3: ~/.config/sway/config) y recárguelo.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Copiado.</translation>
    </message>
    <message>
        <source>Update GNOME&apos;s shortcuts</source>
        <translation>Actualizar los atajos de GNOME</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold %1 of these shortcuts; press Update after changing keys.</source>
        <extracomment>%1 is a number of shortcuts; &quot;Update&quot; is the button &quot;Update GNOME&apos;s shortcuts&quot;.</extracomment>
        <translation>La configuración de GNOME tiene %1 de estos atajos; pulse Actualizar tras cambiar teclas.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold none of these shortcuts.</source>
        <translation>La configuración de GNOME no tiene ninguno de estos atajos.</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus, and weston cannot let a key run them. Keep an X window focused, use the toolbar&apos;s buttons, or put a button that shows and hides the ink on weston&apos;s panel: add these lines to ~/.config/weston.ini and restart weston.</source>
        <extracomment>weston is the name of a desktop, weston.ini the name of its file: keep both.</extracomment>
        <translation>En esta sesión Wayland estos atajos solo funcionan mientras una ventana X tiene el foco del teclado, y weston no puede hacer que una tecla los ejecute. Mantenga el foco en una ventana X, use los botones de la barra de herramientas o ponga en el panel de weston un botón que muestre y oculte los dibujos: añada estas líneas a ~/.config/weston.ini y reinicie weston.</translation>
    </message>
</context>
<context>
    <name>sv::GnomeShortcuts</name>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings no está instalado</translation>
    </message>
    <message>
        <source>GNOME&apos;s list of custom shortcuts could not be read</source>
        <translation>No se pudo leer la lista de atajos personalizados de GNOME</translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings falló</translation>
    </message>
    <message>
        <source>gsettings could not be started</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>No se pudo iniciar gsettings</translation>
    </message>
</context>
<context>
    <name>sv::Main</name>
    <message>
        <source>no X display to draw on (DISPLAY is not set); start it from a desktop session</source>
        <translation>no hay pantalla X donde dibujar (DISPLAY no está definida); inícielo desde una sesión de escritorio</translation>
    </message>
    <message>
        <source>cannot connect to the X display %1</source>
        <extracomment>%1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>no se puede conectar con la pantalla X %1</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;; sketchveil --list-actions lists them</source>
        <extracomment>%1 is what the user gave after --action. Keep &quot;sketchveil --list-actions&quot;.</extracomment>
        <translation>acción «%1» desconocida; sketchveil --list-actions las muestra</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY), so no Sketchveil runs on it</source>
        <translation>no hay pantalla definida (DISPLAY), así que no hay ningún Sketchveil en ella</translation>
    </message>
    <message>
        <source>Sketchveil is not running on display %1</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>Sketchveil no se está ejecutando en la pantalla %1</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 did not answer within %2 seconds</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>el Sketchveil de la pantalla %1 no respondió en %2 segundos</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 has no action &quot;%2&quot;</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 the action&apos;s id.</extracomment>
        <translation>el Sketchveil de la pantalla %1 no tiene la acción «%2»</translation>
    </message>
    <message>
        <source>already running on display %1; showing its toolbar and ink</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>ya se está ejecutando en la pantalla %1; se muestran su barra de herramientas y sus dibujos</translation>
    </message>
    <message>
        <source>cannot reach a Sketchveil on display %1: %2. Remove %3 and start Sketchveil again to fix this</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %3 is a folder&apos;s path.</extracomment>
        <translation>no se puede contactar con Sketchveil en la pantalla %1: %2. Elimine %3 y vuelva a iniciar Sketchveil para solucionarlo</translation>
    </message>
    <message>
        <source>already running on display %1, but it did not answer within %2 seconds; not starting another</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>ya se está ejecutando en la pantalla %1, pero no respondió en %2 segundos; no se inicia otro</translation>
    </message>
</context>
<context>
    <name>sv::RecorderField</name>
    <message>
        <source>Use at least one of Ctrl, Alt, Shift or Cmd so it doesn&apos;t fire while you type.</source>
        <extracomment>Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.</extracomment>
        <translation>Use al menos una de Ctrl, Alt, Shift o Cmd para que no se active mientras escribe.</translation>
    </message>
    <message>
        <source>That key isn&apos;t supported. Try a letter, number, F-key or arrow.</source>
        <translation>Esa tecla no está admitida. Pruebe una letra, un número, una tecla F o una flecha.</translation>
    </message>
    <message>
        <source>click, then press keys</source>
        <extracomment>Grey text in an empty shortcut field.</extracomment>
        <translation>haga clic y pulse las teclas</translation>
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
        <translation>un número</translation>
    </message>
    <message>
        <source>a text</source>
        <extracomment>A kind of value in the settings file (a JSON string).</extracomment>
        <translation>un texto</translation>
    </message>
    <message>
        <source>a list</source>
        <extracomment>A kind of value in the settings file (a JSON array).</extracomment>
        <translation>una lista</translation>
    </message>
    <message>
        <source>an object</source>
        <extracomment>A kind of value in the settings file (a JSON object).</extracomment>
        <translation>un objeto</translation>
    </message>
    <message>
        <source>null</source>
        <extracomment>The JSON value null: keep it as it is.</extracomment>
        <translation>null</translation>
    </message>
    <message>
        <source>%1 is too large a number; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 es un número demasiado grande; se usa el valor predeterminado</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <extracomment>A kind of value in the settings file (a JSON array of strings).</extracomment>
        <translation>una lista de textos</translation>
    </message>
    <message>
        <source>an object of texts</source>
        <extracomment>A kind of value in the settings file (a JSON object of strings).</extracomment>
        <translation>un objeto de textos</translation>
    </message>
    <message>
        <source>%1: %2 is %3 that is too long; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 an entry&apos;s name in quotes, %3 a kind of value (&quot;a text&quot;).</extracomment>
        <translation>%1: %2 es %3 demasiado largo; se usa el valor predeterminado</translation>
    </message>
    <message>
        <source>%1: %2 is %3, not a text; using the default</source>
        <translation>%1: %2 es %3, no un texto; se usa el valor predeterminado</translation>
    </message>
    <message>
        <source>%1 is %2, not %3; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 and %3 kinds of value (&quot;a number&quot;, &quot;a text&quot;).</extracomment>
        <translation>%1 es %2, no %3; se usa el valor predeterminado</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2); using the defaults</source>
        <extracomment>%1 is a position in the file, %2 the JSON reader&apos;s own message.</extracomment>
        <translation>JSON no válido en el byte %1 (%2); se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>not a JSON object; using the defaults</source>
        <translation>no es un objeto JSON; se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>&quot;size&quot; %1 is not an offered pen size; using %2</source>
        <extracomment>&quot;size&quot; is the setting&apos;s name: keep it. %1 and %2 are pen sizes.</extracomment>
        <translation>«size» %1 no es un grosor de lápiz ofrecido; se usa %2</translation>
    </message>
    <message>
        <source>settings file %1: %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 its problem.</extracomment>
        <translation>archivo de configuración %1: %2</translation>
    </message>
    <message>
        <source>is a directory; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>es una carpeta; se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>is a link to nothing; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>es un enlace a nada; se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>is not a regular file; using the defaults</source>
        <translation>no es un archivo normal; se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>cannot be read (%1); using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %1 is the system&apos;s reason.</extracomment>
        <translation>no se puede leer (%1); se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>settings file %1: cannot be written; changes last only until the program ends</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path.</extracomment>
        <translation>archivo de configuración %1: no se puede escribir; los cambios duran solo hasta que termine el programa</translation>
    </message>
    <message>
        <source>settings file %1: the program keeps the settings it has; the next change keeps this file as %1.bad</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path. The file was changed while the program runs and cannot be used at all.</extracomment>
        <translation>archivo de configuración %1: el programa conserva la configuración que tiene; el próximo cambio guarda este archivo como %1.bad</translation>
    </message>
    <message numerus="yes">
        <source>%1 is longer than %n characters; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1 tiene más de %n carácter; se usa el valor predeterminado</numerusform>
            <numerusform>%1 tiene más de %n caracteres; se usa el valor predeterminado</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not texts of at most %2 characters</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1: se omitió %n entrada que no es un texto de %2 caracteres como máximo</numerusform>
            <numerusform>%1: se omitieron %n entradas que no son textos de %2 caracteres como máximo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not colours such as &quot;#FF3B30&quot;</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>
            <numerusform>%1: se omitió %n entrada que no es un color como &quot;#FF3B30&quot;</numerusform>
            <numerusform>%1: se omitieron %n entradas que no son colores como &quot;#FF3B30&quot;</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n entries; using the first %2</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1 tiene %n entrada; se usan las primeras %2</numerusform>
            <numerusform>%1 tiene %n entradas; se usan las primeras %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds no colour; using the default colours</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 no contiene ningún color; se usan los colores predeterminados</translation>
    </message>
    <message>
        <source>%1 %2 is not a colour such as &quot;#FF3B30&quot;; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>%1 %2 no es un color como &quot;#FF3B30&quot;; se usa el valor predeterminado</translation>
    </message>
    <message>
        <source>%1 %2 is not one of &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; or &quot;Float&quot;; using %3</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes, %3 the default side. Keep the side names Left, Right, Top, Bottom and Float as they are: the file holds them.</extracomment>
        <translation>%1 %2 no es ninguno de &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; o &quot;Float&quot;; se usa %3</translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries for no action of this version</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1: se omitió %n entrada sin acción en esta versión</numerusform>
            <numerusform>%1: se omitieron %n entradas sin acción en esta versión</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n bytes, more than the %1 a settings file may have; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %n and %1 are numbers of bytes.</extracomment>
        <translation>
            <numerusform>ocupa %n byte, más de los %1 que puede tener un archivo de configuración; se usan los valores predeterminados</numerusform>
            <numerusform>ocupa %n bytes, más de los %1 que puede tener un archivo de configuración; se usan los valores predeterminados</numerusform>
        </translation>
    </message>
    <message>
        <source>settings file %1: the unusable file is kept as %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 the path of the copy.</extracomment>
        <translation>archivo de configuración %1: el archivo inutilizable se guarda como %2</translation>
    </message>
    <message>
        <source>&quot;laserFadeSeconds&quot; %1 is not between %2 and %3; using %4</source>
        <extracomment>&quot;laserFadeSeconds&quot; is the setting&apos;s name: keep it. %1 to %4 are seconds.</extracomment>
        <translation>&quot;laserFadeSeconds&quot; %1 no está entre %2 y %3; se usa %4</translation>
    </message>
</context>
<context>
    <name>sv::SettingsView</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>They work from any app, even while the toolbar is tucked away.</source>
        <extracomment>Under the title &quot;Keyboard shortcuts&quot;: the shortcuts are global.</extracomment>
        <translation>Funcionan desde cualquier aplicación, incluso con la barra de herramientas recogida.</translation>
    </message>
    <message>
        <source>Change them in the desktop&apos;s settings…</source>
        <extracomment>Button: opens the desktop&apos;s own dialog for the shortcuts.</extracomment>
        <translation>Cambiarlos en la configuración del escritorio…</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Tooltip of the x button beside a shortcut: removes that shortcut.</extracomment>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>The desktop uses: %1</source>
        <extracomment>Under an action: the key the desktop runs it with (a key name such as Meta+P).</extracomment>
        <translation>El escritorio usa: %1</translation>
    </message>
    <message>
        <source>The desktop uses: no key</source>
        <translation>El escritorio usa: ninguna tecla</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;. Change or clear that one first.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.</extracomment>
        <translation>%1 ya lo usa «%2». Cambie o quite ese atajo primero.</translation>
    </message>
    <message>
        <source>Does not work: %1 %2.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: &quot;is held by another program or has no key on this keyboard&quot; (the rest of a sentence whose subject is the shortcut).</extracomment>
        <translation>No funciona: %1 %2.</translation>
    </message>
    <message>
        <source>In this session the desktop owns these shortcuts. Keys set here are only suggestions: the desktop may keep keys of its own, shown under each action. Its own shortcut settings change them. They work all the time, also in cursor mode.</source>
        <extracomment>A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.</extracomment>
        <translation>En esta sesión el escritorio gestiona estos atajos. Las teclas definidas aquí son solo sugerencias: el escritorio puede mantener sus propias teclas, que se muestran bajo cada acción. Se cambian en su propia configuración de atajos. Funcionan siempre, también en modo cursor.</translation>
    </message>
    <message>
        <source>Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch and show/hide ink stay taken.</source>
        <extracomment>Under the rows: which keys the program takes when. &quot;Cursor mode&quot; lets clicks through to the apps.</extracomment>
        <translation>Fuera del dibujo (modo cursor, dibujos ocultos) solo siguen tomadas las teclas de las herramientas, la de alternar dibujo / cursor y la de mostrar / ocultar dibujos.</translation>
    </message>
</context>
<context>
    <name>sv::SettingsWindow</name>
    <message>
        <source>Sketchveil shortcuts</source>
        <extracomment>Title of the shortcut settings window.</extracomment>
        <translation>Atajos de Sketchveil</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutBindings</name>
    <message>
        <source>does not name one key with a modifier</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>no indica una tecla con un modificador</translation>
    </message>
    <message>
        <source>is already the shortcut of %1</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut. %1 is the label of another action (&quot;Undo&quot;).</extracomment>
        <translation>ya es el atajo de %1</translation>
    </message>
    <message>
        <source>is held by another program or has no key on this keyboard</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>lo ocupa otro programa o no tiene tecla en este teclado</translation>
    </message>
    <message>
        <source>does not work now: no key gives it</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>no funciona ahora: ninguna tecla lo produce</translation>
    </message>
    <message>
        <source>shortcut &quot;%1&quot; of %2 %3</source>
        <extracomment>A message on standard error: %1 is a shortcut (&quot;Ctrl+Shift+Z&quot;), %2 the label of its action (&quot;Undo&quot;), %3 why it does not work (&quot;is held by another program…&quot;).</extracomment>
        <translation>el atajo «%1» de %2 %3</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutSession</name>
    <message>
        <source>Shortcuts work only while an X window has the focus: Shortcuts… shows how to let the desktop run them</source>
        <extracomment>A line of the tray icon&apos;s tooltip. &quot;Shortcuts…&quot; is the tray menu&apos;s entry of that name.</extracomment>
        <translation>Los atajos solo funcionan mientras una ventana X tiene el foco: Atajos… explica cómo dejar que el escritorio los ejecute</translation>
    </message>
</context>
<context>
    <name>sv::SingleInstance</name>
    <message>
        <source>cannot look into %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>no se puede consultar %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>%1 pertenece a otro usuario</translation>
    </message>
    <message>
        <source>other users can open %1</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>otros usuarios pueden abrir %1</translation>
    </message>
    <message>
        <source>%1, so a later start cannot find this Sketchveil and would start another one; running anyway. Remove %2 and start again to fix this</source>
        <extracomment>%1 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %2 is a folder&apos;s path.</extracomment>
        <translation>%1, así que un inicio posterior no encontrará este Sketchveil e iniciaría otro; se ejecuta de todos modos. Elimine %2 y vuelva a iniciarlo para solucionarlo</translation>
    </message>
    <message>
        <source>cannot make the folder %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>no se puede crear la carpeta %1 (%2)</translation>
    </message>
    <message>
        <source>cannot open %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>no se puede abrir %1 (%2)</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2)</source>
        <translation>no se puede bloquear %1 (%2)</translation>
    </message>
    <message>
        <source>cannot remove the leftover %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>no se puede eliminar el resto %1 (%2)</translation>
    </message>
    <message>
        <source>cannot listen at %1 (%2)</source>
        <extracomment>%1 is the path of a local socket, %2 the system&apos;s reason.</extracomment>
        <translation>no se puede escuchar en %1 (%2)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarModel</name>
    <message>
        <source>%1  (shortcut unavailable)</source>
        <extracomment>A toolbar tip: %1 is the button&apos;s label (&quot;Undo&quot;), which has a shortcut that does not work.</extracomment>
        <translation>%1  (atajo no disponible)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarRoot</name>
    <message>
        <source>Dock to the left edge</source>
        <translation>Acoplar al borde izquierdo</translation>
    </message>
    <message>
        <source>Dock to the right edge</source>
        <translation>Acoplar al borde derecho</translation>
    </message>
    <message>
        <source>Dock along the top (one bar)</source>
        <translation>Acoplar arriba (una barra)</translation>
    </message>
    <message>
        <source>Dock along the bottom (one bar)</source>
        <translation>Acoplar abajo (una barra)</translation>
    </message>
    <message>
        <source>Undock: float anywhere</source>
        <translation>Desacoplar: flotar en cualquier sitio</translation>
    </message>
    <message>
        <source>Cursor (click through to the app underneath)</source>
        <translation>Cursor (los clics pasan a la aplicación de debajo)</translation>
    </message>
    <message>
        <source>Tuck the toolbar away</source>
        <translation>Recoger la barra de herramientas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Clear all ink</source>
        <translation>Borrar todos los dibujos</translation>
    </message>
    <message>
        <source>Hide or show the ink (the toolbar stays)</source>
        <translation>Ocultar o mostrar los dibujos (la barra se queda)</translation>
    </message>
    <message>
        <source>Settings: keyboard shortcuts</source>
        <translation>Configuración: atajos de teclado</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Salir de Sketchveil</translation>
    </message>
    <message>
        <source>Drag to move. Drop near an edge to dock, or away from an edge to float.</source>
        <extracomment>Tip of the toolbar&apos;s grip (the dotted handle).</extracomment>
        <translation>Arrastre para mover. Suelte cerca de un borde para acoplar, o lejos de los bordes para flotar.</translation>
    </message>
    <message>
        <source>Show the toolbar (drag to move)</source>
        <extracomment>Tip of the round button the toolbar becomes when it is tucked away.</extracomment>
        <translation>Mostrar la barra de herramientas (arrastre para mover)</translation>
    </message>
    <message>
        <source>Color %1</source>
        <extracomment>Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).</extracomment>
        <translation>Color %1</translation>
    </message>
    <message>
        <source>Pen size %1</source>
        <extracomment>Tip of a pen-size button; %1 is the size in pixels.</extracomment>
        <translation>Grosor del lápiz %1</translation>
    </message>
</context>
<context>
    <name>sv::TrayIcon</name>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostrar barra de herramientas y dibujos</translation>
    </message>
    <message>
        <source>Hide / show ink</source>
        <translation>Ocultar / mostrar dibujos</translation>
    </message>
    <message>
        <source>Draw / cursor</source>
        <extracomment>Switches between drawing and the cursor mode (clicks pass through to the apps).</extracomment>
        <translation>Dibujo / cursor</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Removes all ink.</extracomment>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Shortcuts…</source>
        <extracomment>Opens the shortcut settings window.</extracomment>
        <translation>Atajos…</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Salir de Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil: shortcut unavailable: %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 lists the labels of the actions whose shortcut does not work (&quot;Undo, Clear all&quot;).</extracomment>
        <translation>Sketchveil: atajo no disponible: %1</translation>
    </message>
</context>
</TS>
