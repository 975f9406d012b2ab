/*
 * Maps a language between its numeric code, its English name and its two-letter file code through
 * one constant table. Lookups by code and by name end at the Fallback row when nothing matches,
 * except find, which reports the miss.
 */
#include "protocol/languages.h"

namespace {

struct Language
{
    Languages::Code code;
    const char* name;
    const char* fileCode;
};

constexpr Language kLanguages[] = {
    { Languages::Chinese, "Chinese", "zh" },
    { Languages::English, "English", "en" },
    { Languages::Russian, "Russian", "ru" },
};

// Only the Fallback row is reached by index, the others by scanning, so this one position is all
// that must hold.
static_assert(kLanguages[Languages::Fallback].code == Languages::Fallback, "the table is in code order");

const Language& byCode(int code)
{
    for (const Language& language : kLanguages) {
        if (language.code == code)
            return language;
    }
    return kLanguages[Languages::Fallback];
}

// Null on a miss, so that byName can fall back while find returns nothing.
const Language* findByName(const QString& name)
{
    for (const Language& language : kLanguages) {
        if (name == QLatin1String(language.name))
            return &language;
    }
    return nullptr;
}

const Language& byName(const QString& name)
{
    const Language* language = findByName(name);
    return language ? *language : kLanguages[Languages::Fallback];
}

} // namespace

namespace Languages {

QString name(int code)
{
    return QLatin1String(byCode(code).name);
}

Code code(const QString& name)
{
    return byName(name).code;
}

std::optional<Code> find(const QString& name)
{
    const Language* language = findByName(name);
    return language ? std::optional<Code>(language->code) : std::nullopt;
}

QString fileCode(const QString& name)
{
    return QLatin1String(byName(name).fileCode);
}

} // namespace Languages
