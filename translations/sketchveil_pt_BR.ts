<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>sv::Actions</name>
    <message>
        <source>Cursor (click through)</source>
        <translation>Cursor (cliques atravessam)</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Caneta</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Marca-texto</translation>
    </message>
    <message>
        <source>Eraser (whole stroke)</source>
        <translation>Borracha (traço inteiro)</translation>
    </message>
    <message>
        <source>Rub out (part of stroke)</source>
        <translation>Apagar parte (de um traço)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Retângulo</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Elipse</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Seta</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Bigger pen size</source>
        <translation>Caneta mais grossa</translation>
    </message>
    <message>
        <source>Smaller pen size</source>
        <translation>Caneta mais fina</translation>
    </message>
    <message>
        <source>Switch between draw and cursor</source>
        <translation>Alternar entre desenho e cursor</translation>
    </message>
    <message>
        <source>Show / hide ink</source>
        <translation>Mostrar / ocultar desenhos</translation>
    </message>
    <message>
        <source>Tuck / expand toolbar</source>
        <translation>Recolher / expandir a barra de ferramentas</translation>
    </message>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostrar barra de ferramentas e desenhos</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sair do Sketchveil</translation>
    </message>
    <message>
        <source>Laser pointer (fades)</source>
        <translation>Ponteiro laser (esmaece)</translation>
    </message>
</context>
<context>
    <name>sv::BindingsOffer</name>
    <message>
        <source>Not now</source>
        <translation>Agora não</translation>
    </message>
    <message>
        <source>Sketchveil desktop shortcuts</source>
        <extracomment>Title of the window that offers the desktop&apos;s own key bindings at the first start.</extracomment>
        <translation>Atalhos do ambiente de trabalho para o Sketchveil</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus, with the same keys.</source>
        <translation>Nesta sessão Wayland os atalhos do Sketchveil só funcionam enquanto uma janela X tem o foco do teclado: quando uma janela Wayland nativa o tem, eles não fazem nada. Os atalhos de teclado do próprio GNOME podem executá-los não importa quem tenha o foco, com as mesmas teclas.</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Adicionar aos atalhos do GNOME</translation>
    </message>
    <message>
        <source>In this Wayland session Sketchveil&apos;s shortcuts work only while an X window has the keyboard focus: while a native Wayland window has it, they do nothing. sway&apos;s own key bindings can run them whatever has the focus, with the same keys: a few lines for its configuration file do it.</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Nesta sessão Wayland os atalhos do Sketchveil só funcionam enquanto uma janela X tem o foco do teclado: quando uma janela Wayland nativa o tem, eles não fazem nada. Os atalhos do próprio sway podem executá-los não importa quem tenha o foco, com as mesmas teclas: bastam algumas linhas no arquivo de configuração dele.</translation>
    </message>
    <message>
        <source>Copy lines for sway</source>
        <extracomment>sway is the name of a desktop: keep it as it is.</extracomment>
        <translation>Copiar as linhas para o sway</translation>
    </message>
    <message>
        <source>The shortcut settings window (Shortcuts…) offers this too.</source>
        <translation>A janela de configuração dos atalhos (Atalhos…) também oferece isso.</translation>
    </message>
    <message>
        <source>Added. The settings window (Shortcuts…) updates them after the keys change, or removes them.</source>
        <translation>Adicionados. A janela de configuração (Atalhos…) os atualiza quando as teclas mudam, ou os remove.</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Não foi feito: %1</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Gravando os atalhos do GNOME…</translation>
    </message>
    <message>
        <source>Copied. Paste the lines at the end of sway&apos;s configuration file (~/.config/sway/config), then reload it (swaymsg reload).</source>
        <extracomment>sway is the name of a desktop, swaymsg that of its program: keep them as they are.</extracomment>
        <translation>Copiado. Cole as linhas no fim do arquivo de configuração do sway (~/.config/sway/config) e depois recarregue-o (swaymsg reload).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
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

Desenhar por cima de tudo na tela.

  (sem opção)      inicia na tela X atual; iniciado de novo na mesma tela,
                   mostra a barra de ferramentas e os desenhos do que já roda
  --action ID      executa uma ação (pen, toggleOverlay, undo, show, quit, ...)
                   no programa desta tela, espera até ela rodar e sai; nunca
                   inicia o programa. Status de saída: 0 feito, 2 ação
                   desconhecida, 3 não roda nesta tela, 4 sem resposta a tempo
  --list-actions   mostra cada identificador de ação com o nome dela e sai
  --selftest       verifica o código do modelo, uma linha por verificação,
                   sai com 0 ou 1
  --snapshot DIR   gera a barra de ferramentas e um desenho de exemplo como
                   arquivos PNG em DIR, sem tela
  --help           mostra esta ajuda e sai
  --version        mostra a versão e sai

Configurações: $XDG_CONFIG_HOME/Sketchveil/settings.json
               (por padrão ~/.config/Sketchveil/settings.json)
Os atalhos padrão estão listados em sketchveil(1).
</translation>
    </message>
</context>
<context>
    <name>sv::DesktopBindingsSection</name>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. GNOME&apos;s own keyboard shortcuts can run them whatever has the focus: add one per action (with the keys saved here).</source>
        <translation>Nesta sessão Wayland estes atalhos só funcionam enquanto uma janela X tem o foco do teclado. Os atalhos de teclado do GNOME podem executá-los qualquer que seja o foco: adicione um por ação (com as teclas salvas aqui).</translation>
    </message>
    <message>
        <source>Add to GNOME&apos;s shortcuts</source>
        <translation>Adicionar aos atalhos do GNOME</translation>
    </message>
    <message>
        <source>Remove from GNOME&apos;s shortcuts</source>
        <translation>Remover dos atalhos do GNOME</translation>
    </message>
    <message>
        <source>Writing GNOME&apos;s shortcuts…</source>
        <translation>Gravando os atalhos do GNOME…</translation>
    </message>
    <message>
        <source>Removing them from GNOME&apos;s shortcuts…</source>
        <translation>Removendo-os dos atalhos do GNOME…</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>%1 says why GNOME&apos;s shortcuts could not be changed.</extracomment>
        <translation>Não foi feito: %1</translation>
    </message>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings não está instalado</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus. Let the desktop run them instead: paste these lines into its configuration file (sway, i3: ~/.config/sway/config) and reload it.</source>
        <translation>Nesta sessão Wayland estes atalhos só funcionam enquanto uma janela X tem o foco do teclado. Deixe o ambiente de trabalho executá-los: cole estas linhas no arquivo de configuração dele (sway, i3: ~/.config/sway/config) e recarregue-o.</translation>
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
        <translation>Atualizar os atalhos do GNOME</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold %1 of these shortcuts; press Update after changing keys.</source>
        <extracomment>%1 is a number of shortcuts; &quot;Update&quot; is the button &quot;Update GNOME&apos;s shortcuts&quot;.</extracomment>
        <translation>As configurações do GNOME têm %1 destes atalhos; clique em Atualizar depois de mudar teclas.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings hold none of these shortcuts.</source>
        <translation>As configurações do GNOME não têm nenhum destes atalhos.</translation>
    </message>
    <message>
        <source>In this Wayland session these shortcuts work only while an X window has the keyboard focus, and weston cannot let a key run them. Keep an X window focused, use the toolbar&apos;s buttons, or put a button that shows and hides the ink on weston&apos;s panel: add these lines to ~/.config/weston.ini and restart weston.</source>
        <extracomment>weston is the name of a desktop, weston.ini the name of its file: keep both.</extracomment>
        <translation>Nesta sessão Wayland estes atalhos só funcionam enquanto uma janela X tem o foco do teclado, e o weston não consegue fazer uma tecla executá-los. Mantenha o foco numa janela X, use os botões da barra de ferramentas ou coloque no painel do weston um botão que mostra e oculta os desenhos: adicione estas linhas a ~/.config/weston.ini e reinicie o weston.</translation>
    </message>
</context>
<context>
    <name>sv::GnomeShortcuts</name>
    <message>
        <source>gsettings is not installed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings não está instalado</translation>
    </message>
    <message>
        <source>GNOME&apos;s list of custom shortcuts could not be read</source>
        <translation>Não foi possível ler a lista de atalhos personalizados do GNOME</translation>
    </message>
    <message>
        <source>gsettings failed</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>gsettings falhou</translation>
    </message>
    <message>
        <source>gsettings could not be started</source>
        <extracomment>gsettings is the name of a program: keep it as it is.</extracomment>
        <translation>Não foi possível iniciar o gsettings</translation>
    </message>
</context>
<context>
    <name>sv::Main</name>
    <message>
        <source>no X display to draw on (DISPLAY is not set); start it from a desktop session</source>
        <translation>nenhuma tela X onde desenhar (DISPLAY não está definida); inicie-o a partir de uma sessão gráfica</translation>
    </message>
    <message>
        <source>cannot connect to the X display %1</source>
        <extracomment>%1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>não foi possível conectar à tela X %1</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;; sketchveil --list-actions lists them</source>
        <extracomment>%1 is what the user gave after --action. Keep &quot;sketchveil --list-actions&quot;.</extracomment>
        <translation>ação desconhecida “%1”; sketchveil --list-actions lista as ações</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY), so no Sketchveil runs on it</source>
        <translation>nenhuma tela definida (DISPLAY), então nenhum Sketchveil roda nela</translation>
    </message>
    <message>
        <source>Sketchveil is not running on display %1</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>O Sketchveil não está rodando na tela %1</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 did not answer within %2 seconds</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>o Sketchveil da tela %1 não respondeu em %2 segundos</translation>
    </message>
    <message>
        <source>the Sketchveil on display %1 has no action &quot;%2&quot;</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 the action&apos;s id.</extracomment>
        <translation>o Sketchveil da tela %1 não tem a ação “%2”</translation>
    </message>
    <message>
        <source>already running on display %1; showing its toolbar and ink</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>já está rodando na tela %1; mostrando a barra de ferramentas e os desenhos dele</translation>
    </message>
    <message>
        <source>cannot reach a Sketchveil on display %1: %2. Remove %3 and start Sketchveil again to fix this</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %3 is a folder&apos;s path.</extracomment>
        <translation>não é possível contatar o Sketchveil na tela %1: %2. Remova %3 e inicie o Sketchveil de novo para corrigir isso</translation>
    </message>
    <message>
        <source>already running on display %1, but it did not answer within %2 seconds; not starting another</source>
        <extracomment>%1 is the display&apos;s name (&quot;:0&quot;), %2 a number of seconds.</extracomment>
        <translation>já está em execução na tela %1, mas não respondeu em %2 segundos; outro não será iniciado</translation>
    </message>
</context>
<context>
    <name>sv::RecorderField</name>
    <message>
        <source>Use at least one of Ctrl, Alt, Shift or Cmd so it doesn&apos;t fire while you type.</source>
        <extracomment>Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.</extracomment>
        <translation>Use pelo menos uma entre Ctrl, Alt, Shift ou Cmd para que não dispare enquanto você digita.</translation>
    </message>
    <message>
        <source>That key isn&apos;t supported. Try a letter, number, F-key or arrow.</source>
        <translation>Essa tecla não é suportada. Tente uma letra, um número, uma tecla F ou uma seta.</translation>
    </message>
    <message>
        <source>click, then press keys</source>
        <extracomment>Grey text in an empty shortcut field.</extracomment>
        <translation>clique e pressione as teclas</translation>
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
        <translation>um número</translation>
    </message>
    <message>
        <source>a text</source>
        <extracomment>A kind of value in the settings file (a JSON string).</extracomment>
        <translation>um texto</translation>
    </message>
    <message>
        <source>a list</source>
        <extracomment>A kind of value in the settings file (a JSON array).</extracomment>
        <translation>uma lista</translation>
    </message>
    <message>
        <source>an object</source>
        <extracomment>A kind of value in the settings file (a JSON object).</extracomment>
        <translation>um objeto</translation>
    </message>
    <message>
        <source>null</source>
        <extracomment>The JSON value null: keep it as it is.</extracomment>
        <translation>null</translation>
    </message>
    <message>
        <source>%1 is too large a number; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 é um número grande demais; usando o padrão</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <extracomment>A kind of value in the settings file (a JSON array of strings).</extracomment>
        <translation>uma lista de textos</translation>
    </message>
    <message>
        <source>an object of texts</source>
        <extracomment>A kind of value in the settings file (a JSON object of strings).</extracomment>
        <translation>um objeto de textos</translation>
    </message>
    <message>
        <source>%1: %2 is %3 that is too long; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 an entry&apos;s name in quotes, %3 a kind of value (&quot;a text&quot;).</extracomment>
        <translation>%1: %2 é %3 longo demais; usando o padrão</translation>
    </message>
    <message>
        <source>%1: %2 is %3, not a text; using the default</source>
        <translation>%1: %2 é %3, não um texto; usando o padrão</translation>
    </message>
    <message>
        <source>%1 is %2, not %3; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 and %3 kinds of value (&quot;a number&quot;, &quot;a text&quot;).</extracomment>
        <translation>%1 é %2, não %3; usando o padrão</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2); using the defaults</source>
        <extracomment>%1 is a position in the file, %2 the JSON reader&apos;s own message.</extracomment>
        <translation>JSON inválido no byte %1 (%2); usando os padrões</translation>
    </message>
    <message>
        <source>not a JSON object; using the defaults</source>
        <translation>não é um objeto JSON; usando os padrões</translation>
    </message>
    <message>
        <source>&quot;size&quot; %1 is not an offered pen size; using %2</source>
        <extracomment>&quot;size&quot; is the setting&apos;s name: keep it. %1 and %2 are pen sizes.</extracomment>
        <translation>“size” %1 não é uma espessura de caneta oferecida; usando %2</translation>
    </message>
    <message>
        <source>settings file %1: %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 its problem.</extracomment>
        <translation>arquivo de configurações %1: %2</translation>
    </message>
    <message>
        <source>is a directory; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>é uma pasta; usando os padrões</translation>
    </message>
    <message>
        <source>is a link to nothing; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name.</extracomment>
        <translation>é um link para nada; usando os padrões</translation>
    </message>
    <message>
        <source>is not a regular file; using the defaults</source>
        <translation>não é um arquivo comum; usando os padrões</translation>
    </message>
    <message>
        <source>cannot be read (%1); using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %1 is the system&apos;s reason.</extracomment>
        <translation>não pode ser lido (%1); usando os padrões</translation>
    </message>
    <message>
        <source>settings file %1: cannot be written; changes last only until the program ends</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path.</extracomment>
        <translation>arquivo de configurações %1: não pode ser gravado; as mudanças só duram até o programa terminar</translation>
    </message>
    <message>
        <source>settings file %1: the program keeps the settings it has; the next change keeps this file as %1.bad</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path. The file was changed while the program runs and cannot be used at all.</extracomment>
        <translation>arquivo de configurações %1: o programa mantém as configurações atuais; a próxima mudança guarda este arquivo como %1.bad</translation>
    </message>
    <message numerus="yes">
        <source>%1 is longer than %n characters; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1 tem mais de %n caractere; usando o padrão</numerusform>
            <numerusform>%1 tem mais de %n caracteres; usando o padrão</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not texts of at most %2 characters</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1: %n entrada ignorada por não ser um texto de no máximo %2 caracteres</numerusform>
            <numerusform>%1: %n entradas ignoradas por não serem textos de no máximo %2 caracteres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries that are not colours such as &quot;#FF3B30&quot;</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>
            <numerusform>%1: %n entrada ignorada por não ser uma cor como &quot;#FF3B30&quot;</numerusform>
            <numerusform>%1: %n entradas ignoradas por não serem cores como &quot;#FF3B30&quot;</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n entries; using the first %2</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n and %2 numbers.</extracomment>
        <translation>
            <numerusform>%1 tem %n entrada; usando as primeiras %2</numerusform>
            <numerusform>%1 tem %n entradas; usando as primeiras %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds no colour; using the default colours</source>
        <extracomment>%1 is a setting&apos;s name in quotes.</extracomment>
        <translation>%1 não contém nenhuma cor; usando as cores padrão</translation>
    </message>
    <message>
        <source>%1 %2 is not a colour such as &quot;#FF3B30&quot;; using the default</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes; keep &quot;#FF3B30&quot; as it is.</extracomment>
        <translation>%1 %2 não é uma cor como &quot;#FF3B30&quot;; usando o padrão</translation>
    </message>
    <message>
        <source>%1 %2 is not one of &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; or &quot;Float&quot;; using %3</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %2 its value in quotes, %3 the default side. Keep the side names Left, Right, Top, Bottom and Float as they are: the file holds them.</extracomment>
        <translation>%1 %2 não é nenhum de &quot;Left&quot;, &quot;Right&quot;, &quot;Top&quot;, &quot;Bottom&quot; ou &quot;Float&quot;; usando %3</translation>
    </message>
    <message numerus="yes">
        <source>%1: left out %n entries for no action of this version</source>
        <extracomment>%1 is a setting&apos;s name in quotes, %n a number.</extracomment>
        <translation>
            <numerusform>%1: %n entrada ignorada, sem ação nesta versão</numerusform>
            <numerusform>%1: %n entradas ignoradas, sem ação nesta versão</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>is %n bytes, more than the %1 a settings file may have; using the defaults</source>
        <extracomment>A problem with the settings file; the line starts with the file&apos;s name. %n and %1 are numbers of bytes.</extracomment>
        <translation>
            <numerusform>tem %n byte, mais que os %1 que um arquivo de configurações pode ter; usando os padrões</numerusform>
            <numerusform>tem %n bytes, mais que os %1 que um arquivo de configurações pode ter; usando os padrões</numerusform>
        </translation>
    </message>
    <message>
        <source>settings file %1: the unusable file is kept as %2</source>
        <extracomment>Standard error: %1 is the settings file&apos;s path, %2 the path of the copy.</extracomment>
        <translation>arquivo de configurações %1: o arquivo inutilizável foi guardado como %2</translation>
    </message>
    <message>
        <source>&quot;laserFadeSeconds&quot; %1 is not between %2 and %3; using %4</source>
        <extracomment>&quot;laserFadeSeconds&quot; is the setting&apos;s name: keep it. %1 to %4 are seconds.</extracomment>
        <translation>&quot;laserFadeSeconds&quot; %1 não está entre %2 e %3; usando %4</translation>
    </message>
</context>
<context>
    <name>sv::SettingsView</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Atalhos de teclado</translation>
    </message>
    <message>
        <source>They work from any app, even while the toolbar is tucked away.</source>
        <extracomment>Under the title &quot;Keyboard shortcuts&quot;: the shortcuts are global.</extracomment>
        <translation>Funcionam em qualquer aplicativo, mesmo com a barra de ferramentas recolhida.</translation>
    </message>
    <message>
        <source>Change them in the desktop&apos;s settings…</source>
        <extracomment>Button: opens the desktop&apos;s own dialog for the shortcuts.</extracomment>
        <translation>Mudar nas configurações do ambiente…</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Tooltip of the x button beside a shortcut: removes that shortcut.</extracomment>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Restaurar padrões</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>The desktop uses: %1</source>
        <extracomment>Under an action: the key the desktop runs it with (a key name such as Meta+P).</extracomment>
        <translation>O ambiente usa: %1</translation>
    </message>
    <message>
        <source>The desktop uses: no key</source>
        <translation>O ambiente usa: nenhuma tecla</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;. Change or clear that one first.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.</extracomment>
        <translation>%1 já é usado por “%2”. Mude ou limpe aquele atalho primeiro.</translation>
    </message>
    <message>
        <source>Does not work: %1 %2.</source>
        <extracomment>%1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: &quot;is held by another program or has no key on this keyboard&quot; (the rest of a sentence whose subject is the shortcut).</extracomment>
        <translation>Não funciona: %1 %2.</translation>
    </message>
    <message>
        <source>In this session the desktop owns these shortcuts. Keys set here are only suggestions: the desktop may keep keys of its own, shown under each action. Its own shortcut settings change them. They work all the time, also in cursor mode.</source>
        <extracomment>A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.</extracomment>
        <translation>Nesta sessão o ambiente de trabalho controla estes atalhos. As teclas definidas aqui são só sugestões: o ambiente pode manter teclas próprias, mostradas sob cada ação. As configurações de atalhos dele é que as mudam. Eles funcionam sempre, também no modo cursor.</translation>
    </message>
    <message>
        <source>Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch and show/hide ink stay taken.</source>
        <extracomment>Under the rows: which keys the program takes when. &quot;Cursor mode&quot; lets clicks through to the apps.</extracomment>
        <translation>Fora do desenho (modo cursor, desenhos ocultos) só continuam com o programa as teclas das ferramentas, a de alternar desenho / cursor e a de mostrar / ocultar desenhos.</translation>
    </message>
</context>
<context>
    <name>sv::SettingsWindow</name>
    <message>
        <source>Sketchveil shortcuts</source>
        <extracomment>Title of the shortcut settings window.</extracomment>
        <translation>Atalhos do Sketchveil</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutBindings</name>
    <message>
        <source>does not name one key with a modifier</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>não indica uma tecla com um modificador</translation>
    </message>
    <message>
        <source>is already the shortcut of %1</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut. %1 is the label of another action (&quot;Undo&quot;).</extracomment>
        <translation>já é o atalho de %1</translation>
    </message>
    <message>
        <source>is held by another program or has no key on this keyboard</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>está ocupado por outro programa ou não tem tecla neste teclado</translation>
    </message>
    <message>
        <source>does not work now: no key gives it</source>
        <extracomment>Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.</extracomment>
        <translation>não funciona agora: nenhuma tecla o produz</translation>
    </message>
    <message>
        <source>shortcut &quot;%1&quot; of %2 %3</source>
        <extracomment>A message on standard error: %1 is a shortcut (&quot;Ctrl+Shift+Z&quot;), %2 the label of its action (&quot;Undo&quot;), %3 why it does not work (&quot;is held by another program…&quot;).</extracomment>
        <translation>o atalho “%1” de %2 %3</translation>
    </message>
</context>
<context>
    <name>sv::ShortcutSession</name>
    <message>
        <source>Shortcuts work only while an X window has the focus: Shortcuts… shows how to let the desktop run them</source>
        <extracomment>A line of the tray icon&apos;s tooltip. &quot;Shortcuts…&quot; is the tray menu&apos;s entry of that name.</extracomment>
        <translation>Os atalhos só funcionam enquanto uma janela X tem o foco: Atalhos… mostra como deixar o ambiente de trabalho executá-los</translation>
    </message>
</context>
<context>
    <name>sv::SingleInstance</name>
    <message>
        <source>cannot look into %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>não é possível consultar %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <extracomment>%1 is a path.</extracomment>
        <translation>%1 não é uma pasta</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>%1 pertence a outro usuário</translation>
    </message>
    <message>
        <source>other users can open %1</source>
        <extracomment>%1 is a folder&apos;s path.</extracomment>
        <translation>outros usuários podem abrir %1</translation>
    </message>
    <message>
        <source>%1, so a later start cannot find this Sketchveil and would start another one; running anyway. Remove %2 and start again to fix this</source>
        <extracomment>%1 says what went wrong (&quot;/tmp/sketchveil-1000 belongs to another user&quot;), %2 is a folder&apos;s path.</extracomment>
        <translation>%1, então uma inicialização posterior não encontrará este Sketchveil e iniciaria outro; executando mesmo assim. Remova %2 e inicie de novo para corrigir isso</translation>
    </message>
    <message>
        <source>cannot make the folder %1 (%2)</source>
        <extracomment>%1 is a folder&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>não é possível criar a pasta %1 (%2)</translation>
    </message>
    <message>
        <source>cannot open %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>não é possível abrir %1 (%2)</translation>
    </message>
    <message>
        <source>cannot lock %1 (%2)</source>
        <translation>não é possível bloquear %1 (%2)</translation>
    </message>
    <message>
        <source>cannot remove the leftover %1 (%2)</source>
        <extracomment>%1 is a file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>não é possível remover o resto %1 (%2)</translation>
    </message>
    <message>
        <source>cannot listen at %1 (%2)</source>
        <extracomment>%1 is the path of a local socket, %2 the system&apos;s reason.</extracomment>
        <translation>não é possível escutar em %1 (%2)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarModel</name>
    <message>
        <source>%1  (shortcut unavailable)</source>
        <extracomment>A toolbar tip: %1 is the button&apos;s label (&quot;Undo&quot;), which has a shortcut that does not work.</extracomment>
        <translation>%1  (atalho indisponível)</translation>
    </message>
</context>
<context>
    <name>sv::ToolbarRoot</name>
    <message>
        <source>Dock to the left edge</source>
        <translation>Encaixar na borda esquerda</translation>
    </message>
    <message>
        <source>Dock to the right edge</source>
        <translation>Encaixar na borda direita</translation>
    </message>
    <message>
        <source>Dock along the top (one bar)</source>
        <translation>Encaixar no topo (uma barra)</translation>
    </message>
    <message>
        <source>Dock along the bottom (one bar)</source>
        <translation>Encaixar embaixo (uma barra)</translation>
    </message>
    <message>
        <source>Undock: float anywhere</source>
        <translation>Desencaixar: flutuar em qualquer lugar</translation>
    </message>
    <message>
        <source>Cursor (click through to the app underneath)</source>
        <translation>Cursor (os cliques vão para o aplicativo embaixo)</translation>
    </message>
    <message>
        <source>Tuck the toolbar away</source>
        <translation>Recolher a barra de ferramentas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Clear all ink</source>
        <translation>Limpar todos os desenhos</translation>
    </message>
    <message>
        <source>Hide or show the ink (the toolbar stays)</source>
        <translation>Ocultar ou mostrar os desenhos (a barra fica)</translation>
    </message>
    <message>
        <source>Settings: keyboard shortcuts</source>
        <translation>Configurações: atalhos de teclado</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sair do Sketchveil</translation>
    </message>
    <message>
        <source>Drag to move. Drop near an edge to dock, or away from an edge to float.</source>
        <extracomment>Tip of the toolbar&apos;s grip (the dotted handle).</extracomment>
        <translation>Arraste para mover. Solte perto de uma borda para encaixar, ou longe das bordas para flutuar.</translation>
    </message>
    <message>
        <source>Show the toolbar (drag to move)</source>
        <extracomment>Tip of the round button the toolbar becomes when it is tucked away.</extracomment>
        <translation>Mostrar a barra de ferramentas (arraste para mover)</translation>
    </message>
    <message>
        <source>Color %1</source>
        <extracomment>Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).</extracomment>
        <translation>Cor %1</translation>
    </message>
    <message>
        <source>Pen size %1</source>
        <extracomment>Tip of a pen-size button; %1 is the size in pixels.</extracomment>
        <translation>Espessura da caneta %1</translation>
    </message>
</context>
<context>
    <name>sv::TrayIcon</name>
    <message>
        <source>Show toolbar and ink</source>
        <translation>Mostrar barra de ferramentas e desenhos</translation>
    </message>
    <message>
        <source>Hide / show ink</source>
        <translation>Ocultar / mostrar desenhos</translation>
    </message>
    <message>
        <source>Draw / cursor</source>
        <extracomment>Switches between drawing and the cursor mode (clicks pass through to the apps).</extracomment>
        <translation>Desenho / cursor</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Removes all ink.</extracomment>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Shortcuts…</source>
        <extracomment>Opens the shortcut settings window.</extracomment>
        <translation>Atalhos…</translation>
    </message>
    <message>
        <source>Quit Sketchveil</source>
        <translation>Sair do Sketchveil</translation>
    </message>
    <message>
        <source>Sketchveil: shortcut unavailable: %1</source>
        <extracomment>The tray icon&apos;s tooltip: %1 lists the labels of the actions whose shortcut does not work (&quot;Undo, Clear all&quot;).</extracomment>
        <translation>Sketchveil: atalho indisponível: %1</translation>
    </message>
</context>
</TS>
