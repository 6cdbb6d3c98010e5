#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace sv::l10n {

// The languages the program has texts for besides English, as translation names ("de",
// "pt_BR"), from the translations compiled into it.
QStringList available();

// The translation to use for a user who prefers `uiLanguages` in that order (QLocale's
// uiLanguages(): "de-DE", "pt-BR", "en"...): the first language we have, by its full name or
// its language alone ("de-AT" takes "de"). Empty for English: when English comes first, or
// when none of them is there.
QString choose(const QStringList& uiLanguages, const QStringList& available);

// Loads the program's texts and Qt's own (standard buttons of Qt's dialogs) for `locale`,
// replacing what an earlier call loaded, and installs them in the running application if there
// is one. Returns the translation used, empty for English. The session's locale follows
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
QString install(const QLocale& locale = QLocale::system());

// QCoreApplication::translate, also before the application object exists (messages about the
// display the application would need).
QString translate(const char* context, const char* english);

}  // namespace sv::l10n
