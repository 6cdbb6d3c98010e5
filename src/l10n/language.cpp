#include "l10n/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

namespace sv::l10n {

namespace {

const QString resourceDir = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("sketchveil_");

// The translators in use; an install replaces them. They live until the process ends and are
// never destroyed at exit, when Qt's own globals may already be gone.
QTranslator*& ours() {
    static QTranslator* t = nullptr;
    return t;
}

QTranslator*& qts() {
    static QTranslator* t = nullptr;
    return t;
}

void remove(QTranslator*& t) {
    if (t && QCoreApplication::instance()) QCoreApplication::removeTranslator(t);
    delete t;
    t = nullptr;
}

void use(QTranslator*& slot, std::unique_ptr<QTranslator> t) {
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(t.get());
    slot = t.release();
}

}  // namespace

QStringList available() {
    QStringList names;
    for (const QString& file :
         QDir(resourceDir).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name))
        names << file.mid(prefix.size(), file.size() - prefix.size() - 3);
    return names;
}

QString choose(const QStringList& uiLanguages, const QStringList& available) {
    for (const QString& entry : uiLanguages) {
        // "pt-BR", "pt_BR.UTF-8" and "de@euro" all name a language and maybe a territory; "C"
        // and "POSIX" are the untranslated texts.
        const QString code = entry.section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0);
        if (code == QLatin1String("C") || code == QLatin1String("POSIX")) return {};
        const QLocale locale(entry);
        if (locale.language() == QLocale::English) return {};
        // A language Qt does not know reads as "C": try the next.
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) continue;
        const QString full = locale.name();  // "pt_BR"
        if (available.contains(full)) return full;
        const QString language = full.section(QLatin1Char('_'), 0, 0);
        if (available.contains(language)) return language;
    }
    return {};
}

QString install(const QLocale& locale) {
    remove(ours());
    remove(qts());
    const QString chosen = choose(locale.uiLanguages(), available());
    if (chosen.isEmpty()) return {};
    auto own = std::make_unique<QTranslator>();
    if (!own->load(prefix + chosen, resourceDir)) return {};
    use(ours(), std::move(own));
    // Qt's texts for the same language; Brazilian Portuguese is "qtbase_pt_BR" there too.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + chosen,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        use(qts(), std::move(qt));
    return chosen;
}

QString translate(const char* context, const char* english) {
    if (QCoreApplication::instance()) return QCoreApplication::translate(context, english);
    QString text = ours() ? ours()->translate(context, english) : QString();
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

}  // namespace sv::l10n
