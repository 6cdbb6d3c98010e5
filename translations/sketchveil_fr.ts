<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>sv::Actions</name>
    <message>
        <source>Cursor (click through)</source>
        <translation>Curseur (clics traversants)</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Stylo</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Surligneur</translation>
    </message>
    <message>
        <source>Eraser (whole stroke)</source>
        <translation>Gomme (trait entier)</translation>
    </message>
    <message>
        <source>Rub out (part of stroke)</source>
        <translation>Gommer (partie de trait)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Ovale</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refaire</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Bigger pen size</source>
        <translation>Taille de stylo plus grande</translation>
    </message>
    <message>
        <source>Smaller pen size</source>
        <translation>Taille de stylo plus petite</translation>
    </message>
    <message>
        <source>Switch between draw and cursor</source>
        <translation>Basculer entre dessin et curseur</translation>
    </message>
    <message>
        <source>Show / hide ink</source>
        <translation>Afficher / masquer les dessins</translation>
    </message>
    <message>
        <source>Tuck / expand toolbar</source>
        <translation>Replier / déplier la barre d’outils</translation>
    </message>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Afficher la barre d’outils et les dessins</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Quitter Sketchveil</translation>
    </message>
    <message>
        <source>Laser pointer (fades)</source>
        <translation>Pointeur laser (s’estompe)</translation>
    </message>
</context>
<context>
    <name>sv::BindingsOffer</name>
    <message>
        <source>Not now</source>
        <translation>Pas maintenant</translation>
    </message>
    <message>
        <source>Sketchveil desktop shortcuts</source>
        <extracomment>Title of the window that offers the desktop&apos;s own key bindings at the first start.</extracomment>
        <translation>Raccourcis du bureau pour Sketchveil</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus, with the same keys.</source>
        <translation>Dans cette session Wayland, les raccourcis de Sketchveil ne fonctionnent que si une fenêtre X a le focus du clavier&#xa0;: quand une fenêtre Wayland native l’a, ils ne font rien. Les raccourcis clavier de GNOME peuvent les lancer quelle que soit la fenêtre qui a le focus, avec les mêmes touches.</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Ajouter aux raccourcis de GNOME</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. sway&apos;s own key bindings can run them whatever has the focus, with the same keys: a few lines for its configuration file do it.</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Dans cette session Wayland, les raccourcis de Sketchveil ne fonctionnent que si une fenêtre X a le focus du clavier&#xa0;: quand une fenêtre Wayland native l’a, ils ne font rien. Les raccourcis propres à sway peuvent les lancer quelle que soit la fenêtre qui a le focus, avec les mêmes touches&#xa0;: quelques lignes dans son fichier de configuration suffisent.</translation>
    </message>
    <message>
        <source>Copy lines for sway</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Copier les lignes pour sway</translation>
    </message>
    <message>
        <source>The shortcut settings window (Shortcuts…) offers this too.</source>
        <translation>La fenêtre de réglage des raccourcis (Raccourcis…) le propose aussi.</translation>
    </message>
    <message>
        <source>Added. The settings window (Shortcuts…) updates them after the keys change, or removes them.</source>
        <translation>Ajoutés. La fenêtre de réglage (Raccourcis…) les met à jour quand les touches changent, ou les retire.</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Écriture des raccourcis de GNOME…</translation>
    </message>
    <message>
        <source>Copied. Paste the lines at the end of sway&apos;s configuration file (~/.config/sway/config), then reload it (swaymsg reload).</source>
        <extracomment>sway is the name of a desktop, swaymsg that of its program: keep them as they are.</extracomment>
        <translation>Copié. Collez les lignes à la fin du fichier de configuration de sway (~/.config/sway/config), puis rechargez-le (swaymsg reload).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
        <translation>Utilisation&#xa0;: sketchveil [--action ID | --list-actions | --selftest |
                     --snapshot DIR | --help | --version]

Dessiner par-dessus tout ce qui est à l’écran.

  (sans option)    démarre sur l’affichage X actuel&#xa0;; relancé sur le même
                   affichage, il montre la barre d’outils et les dessins de
                   celui qui tourne déjà
  --action ID      lance une action (pen, toggleOverlay, undo, show, quit, ...)
                   dans le programme de cet affichage, attend qu’elle soit faite
                   et quitte&#xa0;; ne démarre jamais le programme. Code de sortie&#xa0;:
                   0 fait, 2 action inconnue, 3 ne tourne pas sur cet affichage,
                   4 pas de réponse à temps
  --list-actions   affiche chaque identifiant d’action avec son nom et quitte
  --selftest       vérifie le code du modèle, une ligne par vérification,
                   sortie 0 ou 1
  --snapshot DIR   rend la barre d’outils et un dessin d’exemple en fichiers PNG
                   dans DIR, sans affichage
  --help           affiche cette aide et quitte
  --version        affiche la version et quitte

Paramètres&#xa0;: $XDG_CONFIG_HOME/Sketchveil/settings.json
             (par défaut ~/.config/Sketchveil/settings.json)
Les raccourcis par défaut sont listés dans sketchveil(1).
</translation>
    </message>
</context>
<context>
    <name>sv::DesktopBindingsSection</name>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus: add one per action (with the keys saved here).</source>
        <translation>Dans cette session Wayland, ces raccourcis ne fonctionnent que si une fenêtre X a le focus du clavier. Les raccourcis clavier de GNOME peuvent les lancer quel que soit le focus&#xa0;: ajoutez-en un par action (avec les touches enregistrées ici).</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Ajouter aux raccourcis de GNOME</translation>
    </message>
    <message>
        <source>Remove from GNOME&apos;s shortcuts</source>
        <translation>Retirer des raccourcis de GNOME</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Écriture des raccourcis de GNOME…</translation>
    </message>
    <message>
        <source>Removing them from GNOME&apos;s shortcuts…</source>
        <translation>Retrait des raccourcis de GNOME…</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings n’est pas installé</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. Let the desktop run them instead: paste these lines into its configuration file (sway, i3: ~/.config/sway/config) and reload it.</source>
        <translation>Dans cette session Wayland, ces raccourcis ne fonctionnent que si une fenêtre X a le focus du clavier. Confiez-les plutôt au bureau&#xa0;: collez ces lignes dans son fichier de configuration (sway, i3&#xa0;: ~/.config/sway/config) et rechargez-le.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Copié.</translation>
    </message>
    <message>
        <source>Update GNOME&apos;s shortcuts</source>
        <translation>Mettre à jour les raccourcis de GNOME</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold %1 of these shortcuts; press Update after changing keys.</source>
        <extracomment>%1 is a number of shortcuts; &quot;Update&quot; is the button &quot;Update GNOME&apos;s shortcuts&quot;.</extracomment>
        <translation>Les paramètres de GNOME contiennent %1 de ces raccourcis&#xa0;; cliquez sur Mettre à jour après avoir changé des touches.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold none of these shortcuts.</source>
        <translation>Les paramètres de GNOME ne contiennent aucun de ces raccourcis.</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus, and weston cannot let a key run them. Keep an X window focused, use the toolbar&apos;s buttons, or put a button that shows and hides the ink on weston&apos;s panel: add these lines to ~/.config/weston.ini and restart weston.</source>
        <extracomment>weston is the name of a desktop, weston.ini the name of its file: keep both.</extracomment>
        <translation>Dans cette session Wayland, ces raccourcis ne fonctionnent que si une fenêtre X a le focus du clavier, et weston ne peut pas les confier à une touche. Gardez le focus sur une fenêtre X, utilisez les boutons de la barre d’outils, ou placez sur le panneau de weston un bouton qui affiche et masque les dessins&#xa0;: ajoutez ces lignes à ~/.config/weston.ini et redémarrez weston.</translation>
    </message>
</context>
<context>
    <name>sv::GnomeShortcuts</name>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings n’est pas installé</translation>
    </message>
    <message>
        <source>GNOME&apos;s list of custom shortcuts could not be read</source>
        <translation>Impossible de lire la liste des raccourcis personnalisés de GNOME</translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings a échoué</translation>
    </message>
    <message>
        <source>gsettings could not be started</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>Impossible de lancer gsettings</translation>
    </message>
</context>
<context>
    <name>sv::Main</name>
    <message>
        <source>no X display to draw on (DISPLAY is not set); start it from a desktop session</source>
        <translation>aucun affichage X où dessiner (DISPLAY n’est pas défini)&#xa0;; lancez-le depuis une session de bureau</translation>
    </message>
    <message>
        <source>cannot connect to the X display %1</source>
        <extracomment>%1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>impossible de se connecter à l’affichage X %1</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;; sketchveil --list-actions lists them</source>
        <extracomment>%1 is what the user gave after --action. Keep &quot;sketchveil --list-actions&quot;.</extracomment>
        <translation>action «&#xa0;%1&#xa0;» inconnue&#xa0;; sketchveil --list-actions les liste</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY), so no Sketchveil runs on it</source>
        <translation>aucun affichage n’est défini (DISPLAY), donc aucun Sketchveil n’y tourne</translation>
    </message>
    <message>
        <source>Sketchveil is not running on display %1</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>Sketchveil ne tourne pas sur l’affichage %1</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 did not answer within %2 seconds</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>le Sketchveil de l’affichage %1 n’a pas répondu en %2 secondes</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 has no action &quot;%2&quot;</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 the action&apos;s id.</extracomment>
        <translation>le Sketchveil de l’affichage %1 n’a pas d’action «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>already running on display %1; showing its toolbar and ink</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>tourne déjà sur l’affichage %1&#xa0;; affichage de sa barre d’outils et de ses dessins</translation>
    </message>
    <message>
        <source>cannot reach a Sketchveil on display %1: %2. Remove %3 and start Sketchveil again to fix this</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %3 is a folder&apos;s path.</extracomment>
        <translation>impossible de joindre Sketchveil sur l’écran %1&#xa0;: %2. Supprimez %3 et relancez Sketchveil pour corriger cela</translation>
    </message>
    <message>
        <source>already running on display %1, but it did not answer within %2 seconds; not starting another</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>déjà lancé sur l’écran %1, mais n’a pas répondu en %2 secondes&#xa0;; aucun autre n’est lancé</translation>
    </message>
</context>
<context>
    <name>sv::RecorderField</name>
    <message>
        <source>Use at least one of Ctrl, Alt, Shift or Cmd so it doesn&apos;t fire while you type.</source>
        <extracomment>Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.</extracomment>
        <translation>Utilisez au moins une des touches Ctrl, Alt, Shift ou Cmd pour que le raccourci ne se déclenche pas pendant la saisie.</translation>
    </message>
    <message>
        <source>That key isn&apos;t supported. Try a letter, number, F-key or arrow.</source>
        <translation>Cette touche n’est pas prise en charge. Essayez une lettre, un chiffre, une touche F ou une flèche.</translation>
    </message>
    <message>
        <source>click, then press keys</source>
        <extracomment>Grey text in an empty shortcut field.</extracomment>
        <translation>cliquez, puis tapez les touches</translation>
    </message>
</context>
<context>
    <name>sv::SettingsFile</name>
    <message>
        <source>true or false</source>
        <extracomment>A kind of value in the settings file (JSON true or false).</extracomment>
        <translation>true ou false</translation>
    </message>
    <message>
        <source>a number</source>
        <extracomment>A kind of value in the settings file.</extracomment>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>a text</source>
        <extracomment>A kind of value in the settings file (a JSON string).</extracomment>
        <translation>un texte</translation>
    </message>
    <message>
        <source>a list</source>
        <extracomment>A kind of value in the settings file (a JSON array).</extracomment>
        <translation>une liste</translation>
    </message>
    <message>
        <source>an object</source>
        <extracomment>A kind of value in the settings file (a JSON object).</extracomment>
        <translation>un objet</translation>
    </message>
    <message>
        <source>null</source>
        <extracomment>The JSON value null: keep it as it is.</extracomment>
        <translation>null</translation>
    </message>
    <message>
        <source>%1 is too large a number; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 est un nombre trop grand&#xa0;; valeur par défaut utilisée</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <extracomment>A kind of value in the settings file (a JSON array of strings).</extracomment>
        <translation>une liste de textes</translation>
    </message>
    <message>
        <source>an object of texts</source>
        <extracomment>A kind of value in the settings file (a JSON object of strings).</extracomment>
        <translation>un objet de textes</translation>
    </message>
    <message>
        <source>%1: %2 is %3 that is too long; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 an entry&apos;s name in quotes, %3 a kind of value (&quot;a text&quot;).</extracomment>
        <translation>%1&#xa0;: %2 est %3 trop long&#xa0;; valeur par défaut utilisée</translation>
    </message>
    <message>
        <source>%1: %2 is %3, not a text; using the default</source>
        <translation>%1&#xa0;: %2 est %3, pas un texte&#xa0;; valeur par défaut utilisée</translation>
    </message>
    <message>
        <source>%1 is %2, not %3; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 and %3 kinds of value (&quot;a number&quot;, &quot;a text&quot;).</extracomment>
        <translation>%1 est %2, pas %3&#xa0;; valeur par défaut utilisée</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2); using the defaults</source>
        <extracomment>%1 is a position in the file, %2 the JSON reader&apos;s own message.</extracomment>
        <translation>JSON non valide à l’octet %1 (%2)&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>not a JSON object; using the defaults</source>
        <translation>pas un objet JSON&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>&quot;size&quot; %1 is not an offered pen size; using %2</source>
        <extracomment>&quot;size&quot; is the setting&apos;s name: keep it. %1 and %2 are pen sizes.</extracomment>
        <translation>«&#xa0;size&#xa0;» %1 n’est pas une taille de stylo proposée&#xa0;; %2 utilisé</translation>
    </message>
    <message>
        <source>settings file %1: %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 its problem.</extracomment>
        <translation>fichier de paramètres %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>is a directory; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>est un dossier&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>is a link to nothing; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>est un lien vers rien&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>is not a regular file; using the defaults</source>
        <translation>n’est pas un fichier ordinaire&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>cannot be read (%1); using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %1 is the system&apos;s reason.</extracomment>
        <translation>illisible (%1)&#xa0;; valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>settings file %1: cannot be written; changes last only until the program ends</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path.</extracomment>
        <translation>fichier de paramètres %1&#xa0;: écriture impossible&#xa0;; les changements durent jusqu’à la fin du programme</translation>
    </message>
    <message>
        <source>settings file %1: the program keeps the settings it has; the next change keeps this file as %1.bad</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path. The file was changed while the program runs and cannot be used at all.</extracomment>
        <translation>fichier de paramètres %1&#xa0;: le programme garde ses paramètres actuels&#xa0;; la prochaine modification conserve ce fichier sous %1.bad</translation>
    </message>
    <message numerus="yes">
        <source>%1 is longer than %n characters; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1 dépasse %n caractère&#xa0;; valeur par défaut utilisée</numerusform>
            <numerusform>%1 dépasse %n caractères&#xa0;; valeur par défaut utilisée</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not texts of at most %2 characters</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1&#xa0;: %n entrée ignorée, qui n’est pas un texte d’au plus %2 caractères</numerusform>
            <numerusform>%1&#xa0;: %n entrées ignorées, qui ne sont pas des textes d’au plus %2 caractères</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not colours such as &quot;#FF3B30&quot;</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>
            <numerusform>%1&#xa0;: %n entrée ignorée, qui n’est pas une couleur comme &quot;#FF3B30&quot;</numerusform>
            <numerusform>%1&#xa0;: %n entrées ignorées, qui ne sont pas des couleurs comme &quot;#FF3B30&quot;</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n entries; using the first %2</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1 a %n entrée&#xa0;; les %2 premières sont utilisées</numerusform>
            <numerusform>%1 a %n entrées&#xa0;; les %2 premières sont utilisées</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds no colour; using the default colours</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 ne contient aucune couleur&#xa0;; couleurs par défaut utilisées</translation>
    </message>
    <message>
        <source>%1 %2 is not a colour such as &quot;#FF3B30&quot;; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>%1 %2 n’est pas une couleur comme &quot;#FF3B30&quot;&#xa0;; valeur par défaut utilisée</translation>
    </message>
    <message>
        <source>%1 %2 is not one of &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; or &quot;Float&quot;; using %3</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes, %3 the default side. Keep the side names Left, Right, Top, Bottom and Float as they are: the file holds them.</extracomment>
        <translation>%1 %2 n’est ni &quot;Left&quot;, ni &quot;Right&quot;, ni &quot;Top&quot;, ni &quot;Bottom&quot;, ni &quot;Float&quot;&#xa0;; %3 est utilisé</translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries for no action of this version</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1&#xa0;: %n entrée ignorée, sans action dans cette version</numerusform>
            <numerusform>%1&#xa0;: %n entrées ignorées, sans action dans cette version</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n bytes, more than the %1 a settings file may have; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %n and %1 are numbers of bytes.</extracomment>
        <translation>
            <numerusform>fait %n octet, plus que les %1 permis pour un fichier de paramètres&#xa0;; valeurs par défaut utilisées</numerusform>
            <numerusform>fait %n octets, plus que les %1 permis pour un fichier de paramètres&#xa0;; valeurs par défaut utilisées</numerusform>
        </translation>
    </message>
    <message>
        <source>settings file %1: the unusable file is kept as %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 the path of the copy.</extracomment>
        <translation>fichier de paramètres %1&#xa0;: le fichier inutilisable est conservé sous %2</translation>
    </message>
    <message>
        <source>&quot;laserFadeSeconds&quot; %1 is not between %2 and %3; using %4</source>
        <extracomment>&quot;laserFadeSeconds&quot; is the setting&apos;s name: keep it. %1 to %4 are seconds.</extracomment>
        <translation>&quot;laserFadeSeconds&quot; %1 n’est pas entre %2 et %3 ; utilisation de %4</translation>
    </message>
</context>
<context>
    <name>sv::SettingsView</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>They work from any app, even while the toolbar is tucked away.</source>
        <extracomment>Under the title &quot;Keyboard shortcuts&quot;: the shortcuts are global.</extracomment>
        <translation>Ils fonctionnent partout, même barre d’outils repliée.</translation>
    </message>
    <message>
        <source>Change them in the desktop&apos;s settings…</source>
        <extracomment>Button: opens the desktop&apos;s own dialog for the shortcuts.</extracomment>
        <translation>Les changer dans les paramètres du bureau…</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Tooltip of the x button beside a shortcut: removes that shortcut.</extracomment>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>The desktop uses: %1</source>
        <extracomment>Under an action: the key the desktop runs it with (a key name such as Meta+P).</extracomment>
        <translation>Le bureau utilise&#xa0;: %1</translation>
    </message>
    <message>
        <source>The desktop uses: no key</source>
        <translation>Le bureau utilise&#xa0;: aucune touche</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;. Change or clear that one first.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.</extracomment>
        <translation>%1 est déjà utilisé par «&#xa0;%2&#xa0;». Changez ou effacez d’abord celui-là.</translation>
    </message>
    <message>
        <source>Does not work: %1 %2.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: &quot;is held by another program or has no key on this keyboard&quot; (the rest of a sentence whose subject is the shortcut).</extracomment>
        <translation>Ne fonctionne pas&#xa0;: %1 %2.</translation>
    </message>
    <message>
        <source>In this session the desktop owns these shortcuts. Keys set here are only suggestions: the desktop may keep keys of its own, shown under each action. Its own shortcut settings change them. They work all the time, also in cursor mode.</source>
        <extracomment>A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.</extracomment>
        <translation>Dans cette session, le bureau gère ces raccourcis. Les touches définies ici ne sont que des suggestions&#xa0;: le bureau peut garder ses propres touches, indiquées sous chaque action. Ses propres paramètres de raccourcis les changent. Ils fonctionnent en permanence, même en mode curseur.</translation>
    </message>
    <message>
        <source>Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch and show/hide ink stay taken.</source>
        <extracomment>Under the rows: which keys the program takes when. &quot;Cursor mode&quot; lets clicks through to the apps.</extracomment>
        <translation>Hors dessin (mode curseur, dessins masqués), seules les touches des outils, la bascule dessin / curseur et afficher / masquer les dessins restent prises.</translation>
    </message>
</context>
<context>
    <name>sv::SettingsWindow</name>
    <message>
        <source>Sketchveil shortcuts</source>
        <extracomment>Title of the shortcut settings window.</extracomment>
        <translation>Raccourcis de Sketchveil</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutBindings</name>
    <message>
        <source>does not name one key with a modifier</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>ne désigne pas une touche avec un modificateur</translation>
    </message>
    <message>
        <source>is already the shortcut of %1</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut. %1 is the label of another action (&quot;Undo&quot;).</extracomment>
        <translation>est déjà le raccourci de %1</translation>
    </message>
    <message>
        <source>is held by another program or has no key on this keyboard</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>est pris par un autre programme ou n’a pas de touche sur ce clavier</translation>
    </message>
    <message>
        <source>does not work now: no key gives it</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>ne fonctionne pas pour l’instant&#xa0;: aucune touche ne le produit</translation>
    </message>
    <message>
        <source>shortcut &quot;%1&quot; of %2 %3</source>
        <extracomment>A message on standard error: %1 is a shortcut (&quot;Ctrl+Shift+Z&quot;), %2 the label of its action (&quot;Undo&quot;), %3 why it does not work (&quot;is held by another program…&quot;).</extracomment>
        <translation>le raccourci «&#xa0;%1&#xa0;» de %2 %3</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutSession</name>
    <message>
        <source>Shortcuts work only while an X window has the focus: Shortcuts… shows how to let the desktop run them</source>
        <extracomment>A line of the tray icon&apos;s tooltip. &quot;Shortcuts…&quot; is the tray menu&apos;s entry of that name.</extracomment>
        <translation>Les raccourcis ne fonctionnent que si une fenêtre X a le focus&#xa0;: Raccourcis… montre comment les confier au bureau</translation>
    </message>
</context>
<context>
    <name>sv::SingleInstance</name>
    <message>
        <source>cannot look into %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossible de consulter %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>other users can open %1</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>d’autres utilisateurs peuvent ouvrir %1</translation>
    </message>
    <message>
        <source>%1, so a later start cannot find this Sketchveil and would start another one; running anyway. Remove %2 and start again to fix this</source>
        <extracomment>%1 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %2 is a folder&apos;s path.</extracomment>
        <translation>%1&#xa0;; un lancement ultérieur ne trouvera donc pas ce Sketchveil et en lancerait un autre&#xa0;; il fonctionne quand même. Supprimez %2 et relancez pour corriger cela</translation>
    </message>
    <message>
        <source>cannot make the folder %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossible de créer le dossier %1 (%2)</translation>
    </message>
    <message>
        <source>cannot open %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossible d’ouvrir %1 (%2)</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2)</source>
        <translation>impossible de verrouiller %1 (%2)</translation>
    </message>
    <message>
        <source>cannot remove the leftover %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>impossible de supprimer le résidu %1 (%2)</translation>
    </message>
    <message>
        <source>cannot listen at %1 (%2)</source>
        <extracomment>%1 is the path of a local socket, %2 the system&apos;s reason.</extracomment>
        <translation>impossible d’écouter sur %1 (%2)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarModel</name>
    <message>
        <source>%1  (shortcut unavailable)</source>
        <extracomment>A toolbar tip: %1 is the button&apos;s label (&quot;Undo&quot;), which has a shortcut that does not work.</extracomment>
        <translation>%1  (raccourci indisponible)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarRoot</name>
    <message>
        <source>Dock to the left edge</source>
        <translation>Ancrer au bord gauche</translation>
    </message>
    <message>
        <source>Dock to the right edge</source>
        <translation>Ancrer au bord droit</translation>
    </message>
    <message>
        <source>Dock along the top (one bar)</source>
        <translation>Ancrer en haut (une barre)</translation>
    </message>
    <message>
        <source>Dock along the bottom (one bar)</source>
        <translation>Ancrer en bas (une barre)</translation>
    </message>
    <message>
        <source>Undock: float anywhere</source>
        <translation>Détacher&#xa0;: placer n’importe où</translation>
    </message>
    <message>
        <source>Cursor (click through to the app underneath)</source>
        <translation>Curseur (les clics vont à l’application dessous)</translation>
    </message>
    <message>
        <source>Tuck the toolbar away</source>
        <translation>Replier la barre d’outils</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refaire</translation>
    </message>
    <message>
        <source>Clear all ink</source>
        <translation>Effacer tous les dessins</translation>
    </message>
    <message>
        <source>Hide or show the ink (the toolbar stays)</source>
        <translation>Masquer ou afficher les dessins (la barre reste)</translation>
    </message>
    <message>
        <source>Settings: keyboard shortcuts</source>
        <translation>Paramètres&#xa0;: raccourcis clavier</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Quitter Sketchveil</translation>
    </message>
    <message>
        <source>Drag to move. Drop near an edge to dock, or away from an edge to float.</source>
        <extracomment>Tip of the toolbar&apos;s grip (the dotted handle).</extracomment>
        <translation>Glissez pour déplacer. Déposez près d’un bord pour ancrer, ou loin des bords pour laisser flotter.</translation>
    </message>
    <message>
        <source>Show the toolbar (drag to move)</source>
        <extracomment>Tip of the round button the toolbar becomes when it is tucked away.</extracomment>
        <translation>Afficher la barre d’outils (glisser pour déplacer)</translation>
    </message>
    <message>
        <source>Color %1</source>
        <extracomment>Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).</extracomment>
        <translation>Couleur %1</translation>
    </message>
    <message>
        <source>Pen size %1</source>
        <extracomment>Tip of a pen-size button; %1 is the size in pixels.</extracomment>
        <translation>Taille du stylo %1</translation>
    </message>
</context>
<context>
    <name>sv::TrayIcon</name>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Afficher la barre d’outils et les dessins</translation>
    </message>
    <message>
        <source>Hide / show ink</source>
        <translation>Masquer / afficher les dessins</translation>
    </message>
    <message>
        <source>Draw / cursor</source>
        <extracomment>Switches between drawing and the cursor mode (clicks pass through to the apps).</extracomment>
        <translation>Dessin / curseur</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Removes all ink.</extracomment>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Shortcuts…</source>
        <extracomment>Opens the shortcut settings window.</extracomment>
        <translation>Raccourcis…</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Quitter Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil: shortcut unavailable: %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 lists the labels of the actions whose shortcut does not work (&quot;Undo, Clear all&quot;).</extracomment>
        <translation>Sketchveil&#xa0;: raccourci indisponible&#xa0;: %1</translation>
    </message>
</context>
</TS>
