// The program in each of its languages: the translations compiled in are found and chosen by
// the session's languages, and the toolbar's tips, the tray menu and the settings window show
// their texts, fitting at the default font size and at 1.25 times it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "app/app_controller.h"
#include "l10n/language.h"
#include "l10n/layout_checks.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {
namespace {

TEST(Language, EveryTranslationIsCompiledIn) {
    EXPECT_EQ(l10n::available(), (QStringList{"de", "es", "fr", "it", "pt_BR"}));
}

TEST(Language, TheFirstOfTheSessionsLanguagesThatWeHaveWins) {
    const QStringList have{"de", "es", "fr", "it", "pt_BR"};
    struct Row {
        QStringList ui;
        QString chosen;
    };
    const Row rows[] = {
        {{"de-DE", "en-US"}, "de"},
        {{"de-AT"}, "de"},              // the language without its country
        {{"fr_CA.UTF-8"}, "fr"},        // as LANG spells it
        {{"pt-BR"}, "pt_BR"},           // the country's own translation
        {{"pt-PT", "es"}, "es"},        // no European Portuguese: the next one
        {{"it@euro"}, "it"},            // a modifier
        {{"nl-NL", "eo", "it"}, "it"},  // languages we lack are passed over
        {{"xx", "es-MX"}, "es"},        // so is one nobody knows
        {{"en-US", "de-DE"}, ""},       // English first: English
        {{"en-GB"}, ""},                // English of any country
        {{"C"}, ""},                    // the untranslated locale
        {{"POSIX", "fr"}, ""},          // also as the first of several
        {{"nl-NL", "ja"}, ""},          // none we have: English
        {{}, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(l10n::choose(r.ui, have), r.chosen) << r.ui.join(',').toStdString();
}

// What each language shows in a few places; the rest must merely differ from nothing.
struct LanguageCase {
    const char* language;
    const char* undoTip;  // the toolbar's Undo button, with its shortcut as the keyboard names it
    const char* penTip;
    QStringList tray;  // the tray menu, "-" for the separator
    const char* windowTitle;
    const char* title;  // the settings window's heading
    const char* penLabel;
    const char* save;
    const char* cancel;  // also Qt's own Cancel button, from Qt's translations
};

const LanguageCase languages[] = {
    {"de",
     "Rückgängig  (Ctrl+Shift+Z)",
     "Stift  (Ctrl+Shift+1)",
     {"Werkzeugleiste und Zeichnung anzeigen", "Zeichnung ausblenden / anzeigen",
      "Zeichnen / Mauszeiger", "Alles löschen", "-", "Tastenkürzel …", "Sketchveil beenden"},
     "Sketchveil-Tastenkürzel",
     "Tastenkürzel",
     "Stift",
     "Speichern",
     "Abbrechen"},
    {"fr",
     "Annuler  (Ctrl+Shift+Z)",
     "Stylo  (Ctrl+Shift+1)",
     {"Afficher la barre d’outils et les dessins", "Masquer / afficher les dessins",
      "Dessin / curseur", "Tout effacer", "-", "Raccourcis…", "Quitter Sketchveil"},
     "Raccourcis de Sketchveil",
     "Raccourcis clavier",
     "Stylo",
     "Enregistrer",
     "Annuler"},
    {"es",
     "Deshacer  (Ctrl+Shift+Z)",
     "Lápiz  (Ctrl+Shift+1)",
     {"Mostrar barra de herramientas y dibujos", "Ocultar / mostrar dibujos", "Dibujo / cursor",
      "Borrar todo", "-", "Atajos…", "Salir de Sketchveil"},
     "Atajos de Sketchveil",
     "Atajos de teclado",
     "Lápiz",
     "Guardar",
     "Cancelar"},
    {"pt_BR",
     "Desfazer  (Ctrl+Shift+Z)",
     "Caneta  (Ctrl+Shift+1)",
     {"Mostrar barra de ferramentas e desenhos", "Ocultar / mostrar desenhos", "Desenho / cursor",
      "Limpar tudo", "-", "Atalhos…", "Sair do Sketchveil"},
     "Atalhos do Sketchveil",
     "Atalhos de teclado",
     "Caneta",
     "Salvar",
     "Cancelar"},
    {"it",
     "Annulla  (Ctrl+Shift+Z)",
     "Penna  (Ctrl+Shift+1)",
     {"Mostra barra degli strumenti e disegni", "Nascondi / mostra i disegni", "Disegno / cursore",
      "Cancella tutto", "-", "Scorciatoie…", "Esci da Sketchveil"},
     "Scorciatoie di Sketchveil",
     "Scorciatoie da tastiera",
     "Penna",
     "Salva",
     "Annulla"},
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.language;
}

class Translated : public test::ControllerFixture,
                   public testing::WithParamInterface<LanguageCase> {
protected:
    // The controller is made after the language is in place, as the program does.
    void SetUp() override {
        ASSERT_EQ(l10n::install(QLocale(QString::fromLatin1(GetParam().language))),
                  GetParam().language);
        make(/*start=*/true);
    }
    void TearDown() override {
        controller.reset();
        EXPECT_EQ(l10n::install(QLocale(QLocale::English)), "");
    }
};

TEST_P(Translated, ToolbarTrayAndSettingsShowTheLanguage) {
    const LanguageCase& c = GetParam();
    ToolbarRoot* root = controller->panel()->root();
    std::map<std::string, std::string> tips;
    for (int i = 0; i < root->controlCount(); ++i) {
        const auto& item = root->item(i);
        if (item.section == ToolbarLayout::Section::commands && item.index == 0)
            tips["undo"] = root->control(i).tip;
        if (item.section == ToolbarLayout::Section::tools && item.index == 0)
            tips["pen"] = root->control(i).tip;
    }
    EXPECT_EQ(tips["undo"], c.undoTip);
    EXPECT_EQ(tips["pen"], c.penTip);

    QStringList tray;
    for (QAction* a : controller->statusMenu()->actions())
        tray << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(tray.join(" | ").toStdString(), c.tray.join(" | ").toStdString());

    controller->openSettings();
    SettingsWindow* window = controller->settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.windowTitle));
    EXPECT_EQ(window->view()->label("pen")->text(), QString::fromUtf8(c.penLabel));
    EXPECT_EQ(window->view()->saveButton()->text(), QString::fromUtf8(c.save));
    EXPECT_EQ(window->view()->cancelButton()->text(), QString::fromUtf8(c.cancel));
    const auto labels = window->view()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
        return l->text() == QString::fromUtf8(c.title);
    }));
    // A conflict names the other action by its label in this language, the keys as they are.
    window->view()->set("redo", "Ctrl+Shift+Z");
    EXPECT_NE(window->view()->message().find("Ctrl+Shift+Z"), std::string::npos);
    EXPECT_EQ(window->view()->message().find("already used"), std::string::npos);
    window->close();
    QApplication::processEvents();

    // Qt's own dialogs follow the language too.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
}

TEST_P(Translated, EverythingFitsAtTheDefaultFontAndLarger) {
    test::expectLayoutsFit(*controller);
}

INSTANTIATE_TEST_SUITE_P(Languages, Translated, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<LanguageCase>& param) {
                             return std::string(param.param.language);
                         });

}  // namespace
}  // namespace sv
