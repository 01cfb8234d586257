// SPDX-License-Identifier: MIT
#include "runtime/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zirazez::runtime {

bool loadJapaneseQtTexts()
{
    // The catalogue of Qt's own modules (Core, Gui, Widgets), read by its file name: a lookup
    // by locale would try a file for each of the locale's languages first, and qt_ja.qm only
    // names qtbase_ja.qm beside catalogues of modules the program does not use. The file is
    // mapped rather than read, so loading it costs the start next to nothing.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zirazez::runtime
