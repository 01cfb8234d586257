// SPDX-License-Identifier: MIT
// The Linux desktop's answers to the runtime's questions (desktop/Desktop.h): font faces from
// fontconfig, requests through the X11 unit.
#include "desktop/Desktop.h"

#include "desktop/linux/X11.h"

#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace zirazez::desktop {

// The font system's list of the faces that bear the name asks the plain question, without the
// substitutions Qt's own check runs first.
bool faceInstalled(const QString& family)
{
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name.constData(),
                                        static_cast<const char*>(nullptr));
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, static_cast<const char*>(nullptr));
    bool found = false;
    if (pattern != nullptr && properties != nullptr) {
        FcFontSet* faces = FcFontList(nullptr, pattern, properties);
        found = faces != nullptr && faces->nfont > 0;
        if (faces != nullptr)
            FcFontSetDestroy(faces);
    }
    if (properties != nullptr)
        FcObjectSetDestroy(properties);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return found;
}

void sendRequests()
{
    x11::flush();
}

} // namespace zirazez::desktop
