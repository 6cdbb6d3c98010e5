#pragma once

#include <QString>

// The JSON codec of the settings: Settings::decode and Settings::encode are declared with the
// record and defined in settings_codec.cpp, together with the lines they leave about a file.

namespace sv {

// A problem line of the settings file, in the session's language: the lines are read by the
// user. The codec's and the file's lines share the context "sv::SettingsFile", the one the
// translations hold them under.
QString translatedProblem(const char* english);
// The same for a line with a count, "%n": the language's plural form for `n`. `english` is the
// English plural; without a translation, one takes `englishOne`, the English singular.
QString translatedProblem(const char* english, const char* englishOne, qsizetype n);

}  // namespace sv
