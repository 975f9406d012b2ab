#pragma once

#include "app/settingkey.h"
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
inline constexpr const char* kDefaultFont = SettingKeys::DefaultFont;
constexpr int kDefaultFontSize = SettingKeys::DefaultFontSize;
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
void installTranslators(
    QApplication& app, QTranslator& appTranslator, QTranslator& qtTranslator, const QString& language);

// Reads font family and size from the store, falls back to the defaults, writes both back.
QFont settleFont();

// Starts opening the session bus on a thread of its own and returns at once. The menu bar asks the
// bus, as it is made, whether the desktop shows menus in a bar of its own; opened meanwhile (or
// found missing, which can take a process of its own to find out), the bus answers at once.
void openSessionBusEarly();

} // namespace Startup
