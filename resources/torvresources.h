#pragma once

// Registers the compiled resource bundle (":/icon/", ":/label/", ":/qss/", ":/sound/",
// ":/translations/" and the edition logos at the root). The bundle lives in a static library, whose
// static registration only runs when the linker keeps its objects; calling this once before the first
// resource is opened makes sure it does. Calling it again is harmless.
void initTorvResources();

namespace TorvResources {

// The edition logos at the bundle's root; the About dialog shows the standard one.
inline const char* const kLogoStandard = ":/logo.png";
inline const char* const kLogoEnglish = ":/logo-en.png";
inline const char* const kLogoRussian = ":/logo-ru.png";
inline const char* const kLogoPlain = ":/logo-plain.png";

} // namespace TorvResources
