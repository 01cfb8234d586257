// SPDX-License-Identifier: MIT
#pragma once

// Application services that the windows take from the platform: the clipboard as plain text,
// the alert sound and the program's information. The windows reach Qt's clipboard, beep and
// application data only through this class, so a test can count beeps or present another
// product name without touching the platform.

#include <QString>

class QWidget;

namespace zirazez::runtime {

struct ProgramInfo
{
    QString productName;
    QString title;
    quint16 versionMajor = 0;
    quint16 versionMinor = 0;
    quint16 versionRevision = 0;
    // The folder of the executable, without a trailing separator.
    QString folder;

    // The information this build was made with, and the running executable's folder.
    static ProgramInfo fromBuild();
    // The information the running executable carries where the platform keeps it there (its
    // version resource on Windows: desktop/VersionInfo.h), so that the About window tells what
    // the system's own views of the file tell; elsewhere, and where the executable carries
    // none, the build's.
    static ProgramInfo fromProgram();
};

class Services
{
public:
    // With the running program's information (ProgramInfo::fromProgram).
    Services();
    explicit Services(ProgramInfo info);
    virtual ~Services();

    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Removes whatever the clipboard holds, in any format.
    void clearClipboard();
    // Puts the text on the clipboard in the plain-text format.
    void setClipboardText(const QString& text);
    // The clipboard's plain text; empty when it holds none.
    QString clipboardText() const;

    // The desktop's alert sound, for the control's window, on X11 and on native Wayland
    // (desktop::ringBell).
    virtual void beep(QWidget& control);

    // Has a screen reader speak the text that the control now shows, or says of it, without
    // the focus moving: a notification of the control's window (runtime::announce).
    virtual void announce(QWidget& control, const QString& text);

    const ProgramInfo& programInfo() const { return m_info; }
    void setProgramInfo(ProgramInfo info) { m_info = std::move(info); }

private:
    ProgramInfo m_info;
};

} // namespace zirazez::runtime
