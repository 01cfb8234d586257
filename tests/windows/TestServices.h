// SPDX-License-Identifier: MIT
#pragma once

// What window tests share: services with the real clipboard and program information and the
// beep counted instead of sounded, and one run of the program's windows.

#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "windows/FormBrowser.h"

#include <QApplication>
#include <QSignalSpy>

class TestServices : public zirazez::runtime::Services
{
public:
    using Services::Services;

    void beep() override { ++beeps; }

    int beeps = 0;
};

// This build's program information, with the program's folder moved to `folder`.
inline zirazez::runtime::ProgramInfo infoWithFolder(const QString& folder)
{
    zirazez::runtime::ProgramInfo info = zirazez::runtime::ProgramInfo::fromBuild();
    info.folder = folder;
    return info;
}

// The window's control of that object name and type. A test that names a control the window
// does not have stops at once, naming it, instead of failing later on a null pointer.
template <class T = QWidget>
T& control(const QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (found == nullptr)
        qFatal("%s has no control %s of the expected type", qPrintable(window.objectName()),
               qPrintable(name));
    return *found;
}

// The windows unloaded so far are destroyed once control is back in the event loop.
inline void destroyUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How many Readme windows exist, loaded or waiting to be destroyed.
inline int browserWindowCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<zirazez::FormBrowser*>(widget) != nullptr)
            ++count;
    }
    return count;
}

// One run of the program's windows, with its own services and registry.
struct Session
{
    explicit Session(zirazez::runtime::ProgramInfo info)
        : services(std::move(info)), forms(services),
          ended(&forms, &zirazez::runtime::Forms::allUnloaded)
    {}
    ~Session() { destroyUnloaded(); }

    TestServices services;
    zirazez::runtime::Forms forms;
    // Each emission would end the program.
    QSignalSpy ended;
};
