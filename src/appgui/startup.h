#pragma once

#include "app/version.h"

#include <QFont>
#include <QString>

class QApplication;
class QTranslator;

// The steps of start-up that settle what the program runs with; main() calls them in order.
namespace Startup {

inline const char* const kInstanceKey = "Trosk#DUNX";
inline const char* const kOrganisation = "Varkel";
inline const char* const kApplication = "TORV";
inline const char* const kVersion = TORV_VERSION;
inline const char* const kCommit = "0a1b2c3";
inline const char* const kStyleSheet = ":/qss/style.qss";
inline const char* const kDefaultFont = "Microsoft YaHei UI";
constexpr int kDefaultFontSize = 11;
constexpr int kMinimumFontSize = 8;

struct TranslationPair
{
    QString application;
    QString qt;
};

// Sets the style sheet (":/qss/style.qss" unless told otherwise) as the application style sheet;
// false (and a warning) when it can't be read.
bool applyStyleSheet(QApplication& app, const QString& path = QString::fromLatin1(kStyleSheet));

// Reads the interface language from the store, falls back to "Chinese", writes it back.
QString settleLanguage();

// The translation files for a settled language (exact names; anything else takes the Chinese pair).
TranslationPair translationFiles(const QString& language);

// Loads and installs each translator whose file loads.
void installTranslators(QApplication& app, QTranslator& appTranslator, QTranslator& qtTranslator, const QString& language);

// Reads font family and size from the store, falls back to the defaults, writes both back.
QFont settleFont();

} // namespace Startup
