#pragma once

#include <QString>

#include <optional>

// The three languages of the tool and its devices. The device reports its language as a code in the
// identification answer and takes one in the language write (0 Chinese, 1 English, 2 Russian); the
// tool names a language in English ("Chinese", "English", "Russian"), as the interface language
// is stored, and the manual's file carries a two-letter code. Names compare exactly. A code or a
// name outside the table means English, the language a device has until it names its own.
namespace Languages {

enum Code : quint8
{
    Chinese = 0,
    English = 1,
    Russian = 2,
};

constexpr Code Fallback = English;

QString name(int code);
Code code(const QString& name);
// The code of a name in the table, nothing for any other text (no fallback).
std::optional<Code> find(const QString& name);
// "zh", "en" or "ru".
QString fileCode(const QString& name);

} // namespace Languages
