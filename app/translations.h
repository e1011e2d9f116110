#pragma once

#include <QLocale>

namespace kolva {

// Loads Qt's own translation (dialog buttons, file and print dialogs) for the locale from Qt's translations folder
// and installs it in the application. False when there is none for the locale (English, C) or it cannot be read:
// Qt then speaks English, as it does without any translation.
bool installQtTranslation(const QLocale &locale);

// The program speaks Polish whatever the environment's locale: Polish dates and numbers (the default locale) and Qt's
// own dialogs in Polish. False when Qt's Polish translation is missing.
bool usePolishLocale();

} // namespace kolva
