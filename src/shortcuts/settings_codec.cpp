#include "shortcuts/settings_codec.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "shortcuts/settings.h"
#include "toolbar/dock.h"

namespace sv {

// The words for the kinds of value, which fill "%1 is %2, not %3" and the like, go through it too.
QString translatedProblem(const char* english) {
    return QCoreApplication::translate("sv::SettingsFile", english);
}

QString translatedProblem(const char* english, const char* englishOne, qsizetype n) {
    const QString translated =
        QCoreApplication::translate("sv::SettingsFile", english, nullptr, int(n));
    // The English text is the source: a translator's plural rules never reach it.
    const QString count = QString::number(n);
    if (n == 1 && translated == QString::fromUtf8(english).replace(QLatin1String("%n"), count))
        return QString::fromUtf8(englishOne).replace(QLatin1String("%n"), count);
    return translated;
}

namespace {

// UTF-8 to QString keeping a leading U+FEFF as the character it is (fromUtf8 would drop it).
QString text(const std::string& utf8) {
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

const char* typeName(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool:
            //: A kind of value in the settings file (JSON true or false).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "true or false");
        case QJsonValue::Double:
            //: A kind of value in the settings file.
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a number");
        case QJsonValue::String:
            //: A kind of value in the settings file (a JSON string).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a text");
        case QJsonValue::Array:
            //: A kind of value in the settings file (a JSON array).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a list");
        case QJsonValue::Object:
            //: A kind of value in the settings file (a JSON object).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "an object");
        default:
            //: The JSON value null: keep it as it is.
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "null");
    }
}

QString quoted(const QString& s) {
    // Long or odd keys are shortened so that one problem stays one line.
    QString shown = s.left(40);
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (shown.size() < s.size()) shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Reads the members one by one; what cannot be used keeps its default and leaves a line.
class Reader {
public:
    Reader(const QJsonObject& o, std::vector<std::string>* problems) : o_(o), problems_(problems) {}

    void text(const char* key, std::string& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isString()) return wrongType(key, v, typeName(QJsonValue(QString())));
        if (tooLong(v.toString())) {
            //: %1 is a setting's name in quotes, %n a number.
            return note(translatedProblem(QT_TRANSLATE_N_NOOP(
                                              "sv::SettingsFile",
                                              "%1 is longer than %n characters; using the default"),
                                          "%1 is longer than %n character; using the default",
                                          qsizetype(Settings::maxTextLength))
                            .arg(quoted(key)));
        }
        out = v.toString().toStdString();
    }

    void number(const char* key, double& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isDouble()) return wrongType(key, v, typeName(QJsonValue(0.0)));
        // A number too large for a double would be saved back as something no reader accepts.
        if (!std::isfinite(v.toDouble())) {
            //: %1 is a setting's name in quotes.
            return note(
                translatedProblem(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                                    "%1 is too large a number; using the default"))
                    .arg(quoted(key)));
        }
        out = v.toDouble();
    }

    void boolean(const char* key, bool& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isBool()) return wrongType(key, v, typeName(QJsonValue(false)));
        out = v.toBool();
    }

    // A list of colours: entries that are no colour text are left out, and a list left with
    // none keeps the default, since a toolbar without colours offers no way to choose one.
    void palette(const char* key, std::vector<std::string>& out, std::size_t maxEntries) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        //: A kind of value in the settings file (a JSON array of strings).
        if (!v.isArray())
            return wrongType(key, v, QT_TRANSLATE_NOOP("sv::SettingsFile", "a list of texts"));
        const QJsonArray array = v.toArray();
        std::vector<std::string> list;
        std::size_t leftOut = 0;
        std::size_t notColours = 0;
        for (const QJsonValue e : array) {
            if (!e.isString() || tooLong(e.toString())) {
                ++leftOut;
                continue;
            }
            if (!isHexColour(e.toString())) {
                ++notColours;
                continue;
            }
            if (list.size() == maxEntries) break;
            list.push_back(e.toString().toStdString());
        }
        if (leftOut > 0) {
            //: %1 is a setting's name in quotes, %n and %2 numbers.
            note(translatedProblem(
                     QT_TRANSLATE_N_NOOP(
                         "sv::SettingsFile",
                         "%1: left out %n entries that are not texts of at most %2 characters"),
                     "%1: left out %n entry that is not a text of at most %2 characters",
                     qsizetype(leftOut))
                     .arg(quoted(key))
                     .arg(Settings::maxTextLength));
        }
        if (notColours > 0) {
            //: %1 is a setting's name in quotes, %n a number; keep "#FF3B30" as it is.
            note(translatedProblem(QT_TRANSLATE_N_NOOP("sv::SettingsFile",
                                                       "%1: left out %n entries that are not "
                                                       "colours such as \"#FF3B30\""),
                                   "%1: left out %n entry that is not a colour such as "
                                   "\"#FF3B30\"",
                                   qsizetype(notColours))
                     .arg(quoted(key)));
        }
        if (list.size() == maxEntries &&
            std::size_t(array.size()) - leftOut - notColours > maxEntries) {
            //: %1 is a setting's name in quotes, %n and %2 numbers.
            note(translatedProblem(QT_TRANSLATE_N_NOOP("sv::SettingsFile",
                                                       "%1 has %n entries; using the first %2"),
                                   "%1 has %n entry; using the first %2", array.size())
                     .arg(quoted(key))
                     .arg(maxEntries));
        }
        if (list.empty()) {
            //: %1 is a setting's name in quotes.
            return note(translatedProblem(
                            QT_TRANSLATE_NOOP("sv::SettingsFile",
                                              "%1 holds no colour; using the default colours"))
                            .arg(quoted(key)));
        }
        out = std::move(list);
    }

    // Hex colour text; anything else would draw in black.
    void colour(const char* key, std::string& out) {
        std::string read = out;
        text(key, read);
        if (isHexColour(QString::fromStdString(read))) {
            out = read;
            return;
        }
        //: %1 is a setting's name in quotes, %2 its value in quotes; keep "#FF3B30" as it is.
        note(translatedProblem(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                                 "%1 %2 is not a colour such as \"#FF3B30\"; "
                                                 "using the default"))
                 .arg(quoted(key), quoted(QString::fromStdString(read))));
    }

    // One of the toolbar's sides, spelled as the file stores them.
    void dockSide(const char* key, std::string& out) {
        std::string read = out;
        text(key, read);
        if (dockFromText(read)) {
            out = read;
            return;
        }
        //: %1 is a setting's name in quotes, %2 its value in quotes, %3 the default side. Keep
        //: the side names Left, Right, Top, Bottom and Float as they are: the file holds them.
        note(
            translatedProblem(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                                "%1 %2 is not one of \"Left\", \"Right\", \"Top\", "
                                                "\"Bottom\" or \"Float\"; using %3"))
                .arg(quoted(key), quoted(QString::fromStdString(read)),
                     quoted(QString::fromStdString(out))));
    }

    void shortcuts(const char* key, Settings::HotkeyMap& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        //: A kind of value in the settings file (a JSON object of strings).
        if (!v.isObject())
            return wrongType(key, v, QT_TRANSLATE_NOOP("sv::SettingsFile", "an object of texts"));
        Settings::HotkeyMap map;
        std::size_t unknown = 0;
        std::size_t unknownLeftOut = 0;
        const QJsonObject obj = v.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string id = it.key().toStdString();
            if (!it.value().isString() || tooLong(it.value().toString())) {
                //: %1 is a setting's name in quotes, %2 an entry's name in quotes, %3 a kind
                //: of value ("a text").
                const char* line =
                    it.value().isString()
                        ? QT_TRANSLATE_NOOP("sv::SettingsFile",
                                            "%1: %2 is %3 that is too long; using the default")
                        : QT_TRANSLATE_NOOP("sv::SettingsFile",
                                            "%1: %2 is %3, not a text; using the default");
                note(translatedProblem(line).arg(quoted(key), quoted(it.key()),
                                                 translatedProblem(typeName(it.value()))));
                continue;
            }
            if (!Settings::defaultHotkeys().contains(id)) {
                if (tooLong(it.key()) || unknown == Settings::maxUnknownHotkeys) {
                    ++unknownLeftOut;
                    continue;
                }
                ++unknown;
            }
            map[id] = it.value().toString().toStdString();
        }
        if (unknownLeftOut > 0) {
            //: %1 is a setting's name in quotes, %n a number.
            note(translatedProblem(
                     QT_TRANSLATE_N_NOOP("sv::SettingsFile",
                                         "%1: left out %n entries for no action of this version"),
                     "%1: left out %n entry for no action of this version",
                     qsizetype(unknownLeftOut))
                     .arg(quoted(key)));
        }
        out = std::move(map);
    }

private:
    // Absent and null both keep the default.
    QJsonValue value(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
    }

    static bool isHexColour(const QString& s) {
        static const QRegularExpression hex(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
        return hex.match(s).hasMatch();
    }

    static bool tooLong(const QString& s) {
        return std::size_t(s.size()) > Settings::maxTextLength;
    }

    void wrongType(const char* key, const QJsonValue& v, const char* wanted) {
        //: %1 is a setting's name in quotes, %2 and %3 kinds of value ("a number", "a text").
        note(translatedProblem(
                 QT_TRANSLATE_NOOP("sv::SettingsFile", "%1 is %2, not %3; using the default"))
                 .arg(quoted(key), translatedProblem(typeName(v)), translatedProblem(wanted)));
    }

    void note(const QString& line) {
        if (problems_) problems_->push_back(line.toStdString());
    }

    QJsonObject o_;
    std::vector<std::string>* problems_;
};

std::string shortNumber(double v) {
    return QString::number(v, 'g', 6).toStdString();
}

}  // namespace

std::optional<Settings> Settings::decode(const QByteArray& json,
                                         std::vector<std::string>* problems) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        if (problems) {
            //: %1 is a position in the file, %2 the JSON reader's own message.
            problems->push_back(
                translatedProblem(
                    QT_TRANSLATE_NOOP("sv::SettingsFile",
                                      "not valid JSON at byte %1 (%2); using the defaults"))
                    .arg(error.offset)
                    .arg(error.errorString())
                    .toStdString());
        }
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (problems)
            problems->push_back(
                translatedProblem(
                    QT_TRANSLATE_NOOP("sv::SettingsFile", "not a JSON object; using the defaults"))
                    .toStdString());
        return std::nullopt;
    }

    Settings s;
    Reader read(doc.object(), problems);
    read.palette("palette", s.palette, maxPaletteEntries);
    read.colour("color", s.color);
    read.number("size", s.size);
    read.dockSide("dockSide", s.dockSide);
    read.boolean("collapsed", s.collapsed);
    read.number("floatX", s.floatX);
    read.number("floatY", s.floatY);
    read.shortcuts("hotkeys", s.hotkeys);
    read.boolean("desktopBindingsOffered", s.desktopBindingsOffered);
    read.number("laserFadeSeconds", s.laserFadeSeconds);
    // The pen only draws with the offered sizes: anything else draws nothing or floods the
    // screen.
    const double offered = sizes[nearestSizeStep(s.size)];
    if (s.size != offered) {
        if (problems) {
            //: "size" is the setting's name: keep it. %1 and %2 are pen sizes.
            problems->push_back(
                translatedProblem(
                    QT_TRANSLATE_NOOP("sv::SettingsFile",
                                      "\"size\" %1 is not an offered pen size; using %2"))
                    .arg(QString::fromStdString(shortNumber(s.size)),
                         QString::fromStdString(shortNumber(offered)))
                    .toStdString());
        }
        s.size = offered;
    }
    const double fade = std::clamp(s.laserFadeSeconds, minLaserFadeSeconds, maxLaserFadeSeconds);
    if (s.laserFadeSeconds != fade) {
        if (problems) {
            //: "laserFadeSeconds" is the setting's name: keep it. %1 to %4 are seconds.
            problems->push_back(
                translatedProblem(
                    QT_TRANSLATE_NOOP("sv::SettingsFile",
                                      "\"laserFadeSeconds\" %1 is not between %2 and %3; using %4"))
                    .arg(QString::fromStdString(shortNumber(s.laserFadeSeconds)),
                         QString::fromStdString(shortNumber(minLaserFadeSeconds)),
                         QString::fromStdString(shortNumber(maxLaserFadeSeconds)),
                         QString::fromStdString(shortNumber(fade)))
                    .toStdString());
        }
        s.laserFadeSeconds = fade;
    }
    // Identifiers from a newer default set join an older file; present entries are kept as
    // they are, so a cleared shortcut stays cleared.
    for (const auto& [id, text] : defaultHotkeys())
        s.hotkeys.try_emplace(id, text);
    return s;
}

std::optional<QByteArray> Settings::encode() const {
    if (!std::isfinite(size) || !std::isfinite(floatX) || !std::isfinite(floatY) ||
        !std::isfinite(laserFadeSeconds))
        return std::nullopt;
    QJsonArray paletteArray;
    for (const auto& c : palette)
        paletteArray.append(text(c));
    QJsonObject keys;
    for (const auto& [id, shortcut] : hotkeys)
        keys.insert(text(id), text(shortcut));
    // QJsonObject keeps its keys sorted, which is the order the file is written in.
    QJsonObject o;
    o.insert("palette", paletteArray);
    o.insert("color", text(color));
    o.insert("size", size);
    o.insert("dockSide", text(dockSide));
    o.insert("collapsed", collapsed);
    o.insert("floatX", floatX);
    o.insert("floatY", floatY);
    o.insert("hotkeys", keys);
    o.insert("desktopBindingsOffered", desktopBindingsOffered);
    o.insert("laserFadeSeconds", laserFadeSeconds);
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    // Qt's reader drops a raw U+FEFF even inside a string; written as an escape it survives.
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    return json;
}

}  // namespace sv
