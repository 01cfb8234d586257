// SPDX-License-Identifier: MIT
#include "runtime/Services.h"

#include "desktop/Bell.h"
#include "desktop/VersionInfo.h"
#include "runtime/Accessibility.h"
#include "runtime/ProgramInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

namespace zirazez::runtime {

// Gives the windows the clipboard, the alert sound, spoken announcements and the program's
// identity. fromBuild() fills a ProgramInfo from the build's constants, fromProgram() lays the
// executable's own values over it where there are some, and Services keeps the result. The other
// methods hold no state and pass straight on to Qt or the desktop helpers.
ProgramInfo ProgramInfo::fromBuild()
{
    ProgramInfo info;
    info.productName = QString::fromUtf16(build::ProductName);
    info.title = QString::fromUtf16(build::Title);
    info.versionMajor = build::VersionMajor;
    info.versionMinor = build::VersionMinor;
    info.versionRevision = build::VersionRevision;
    // Needs the application object: before it exists Qt warns and returns an empty path.
    info.folder = QCoreApplication::applicationDirPath();
    return info;
}

ProgramInfo ProgramInfo::fromProgram()
{
    ProgramInfo info = fromBuild();
    // The folder is not replaced; it stays as fromBuild() set it.
    if (const std::optional<desktop::VersionInfo> own = desktop::programVersionInfo()) {
        info.productName = own->productName;
        info.title = own->title;
        info.versionMajor = own->major;
        info.versionMinor = own->minor;
        info.versionRevision = own->revision;
    }
    return info;
}

Services::Services() : m_info(ProgramInfo::fromProgram()) {}

Services::Services(ProgramInfo info) : m_info(std::move(info)) {}

Services::~Services() = default;

void Services::clearClipboard()
{
    QGuiApplication::clipboard()->clear();
}

void Services::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Services::clipboardText() const
{
    // The clipboard keeps ownership of the data, so it is not deleted here.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return {};
    return data->text();
}

void Services::beep(QWidget& control)
{
    // A child control usually has no native window of its own, so the handle is taken from its
    // top-level window.
    desktop::ringBell(control.window()->windowHandle());
}

void Services::announce(QWidget& control, const QString& text)
{
    runtime::announce(*control.window(), text);
}

} // namespace zirazez::runtime
