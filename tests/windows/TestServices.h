// SPDX-License-Identifier: MIT
#pragma once

// What window tests share: services with the real clipboard and program information, the beep
// counted instead of sounded (and sounded as well where a test asks) and what is announced to
// assistive technology kept; one run of the program's windows; controls found by their names;
// keys typed as the window system delivers them. A test program started where it finds no X server
// says in one line how to run it instead.

#include "runtime/ApplicationBehaviour.h"
#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "runtime/StartMessages.h"
#include "windows/FormBrowser.h"

#include <QAccessible>
#include <QAnyStringView>
#include <QApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <vector>

namespace detail {

// Until the application object has connected to the display, Qt's failure to reach one is
// told as one line saying how to run the test, in place of Qt's advice to reinstall the
// application; the messages held on the way go on once the connection stands.
inline QByteArray needsXServer(const QString&)
{
    return QCoreApplication::applicationName().toLocal8Bit() +
           " needs an X server: run it under scripts/with-x.sh, as in `bash scripts/with-x.sh -- " +
           QCoreApplication::applicationFilePath().toLocal8Bit() + "`";
}

inline zirazez::runtime::StartMessages* startMessages =
    new zirazez::runtime::StartMessages(&needsXServer);

// Runs as the application object is made, once it has connected to the display.
inline void connected()
{
    delete startMessages;
    startMessages = nullptr;
}
Q_COREAPP_STARTUP_FUNCTION(connected)

} // namespace detail

class TestServices : public zirazez::runtime::Services
{
public:
    using Services::Services;

    void beep(QWidget& control) override
    {
        ++beeps;
        if (sounded)
            Services::beep(control);
    }

    void announce(QWidget& control, const QString& text) override
    {
        announcements.push_back({control.objectName(), text});
        Services::announce(control, text);
    }

    struct Announcement
    {
        QString control;
        QString text;
    };

    int beeps = 0;
    // The beep goes to the desktop as well, as the program's does.
    bool sounded = false;
    std::vector<Announcement> announcements;
};

// This build's program information, with the program's folder moved to `folder`.
inline zirazez::runtime::ProgramInfo infoWithFolder(const QString& folder)
{
    zirazez::runtime::ProgramInfo info = zirazez::runtime::ProgramInfo::fromBuild();
    info.folder = folder;
    return info;
}

// The window's control of that object name and type. A test that names a control the window
// does not have stops at once, naming it, instead of failing later on a null pointer. The name
// is taken as a view, as it is only looked up: the control returned belongs to the window.
template <class T = QWidget>
T& control(const QWidget& window, QAnyStringView name)
{
    T* found = window.findChild<T*>(name.toString());
    if (found == nullptr)
        qFatal("%s has no control %s of the expected type", qPrintable(window.objectName()),
               qPrintable(name.toString()));
    return *found;
}

// Types into the window as the window system delivers a fast typist's keys: one after the
// other, with no pause and no event handled in between, each going where the keyboard focus
// or an open menu is at that moment. A step is either a key named in angle brackets, as
// QKeySequence writes it ("<Alt+M>", "<Shift+Return>", "<Esc>"), or text, typed character by
// character.
inline void typeKeys(QWidget& window, const QStringList& steps)
{
    QWindow* handle = window.windowHandle();
    if (handle == nullptr)
        qFatal("%s is not shown", qPrintable(window.objectName()));
    for (const QString& step : steps) {
        if (step.size() > 2 && step.startsWith(u'<') && step.endsWith(u'>')) {
            const QKeySequence sequence = QKeySequence::fromString(step.mid(1, step.size() - 2));
            if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
                qFatal("no such key: %s", qPrintable(step));
            QTest::keyClick(handle, sequence[0].key(), sequence[0].keyboardModifiers());
        } else {
            for (const QChar character : step)
                QTest::keyClick(handle, character.toLatin1());
        }
    }
}

// The accessible object of the control as a screen reader reaches it: down the accessible
// tree from `from`; null when the tree does not reach it.
inline QAccessibleInterface* findAccessible(QAccessibleInterface* from, const QObject* control)
{
    if (from == nullptr)
        return nullptr;
    if (from->object() == control)
        return from;
    for (int i = 0; i < from->childCount(); ++i) {
        if (QAccessibleInterface* found = findAccessible(from->child(i), control))
            return found;
    }
    return nullptr;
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

// One run of the program's windows, with its own services and registry, and the
// application-wide behaviour the program sets as it starts.
struct Session
{
    explicit Session(zirazez::runtime::ProgramInfo info)
        : services(std::move(info)), forms(services),
          ended(&forms, &zirazez::runtime::Forms::allUnloaded)
    {
        zirazez::runtime::setApplicationBehaviour();
    }
    ~Session() { destroyUnloaded(); }

    TestServices services;
    zirazez::runtime::Forms forms;
    // Each emission would end the program.
    QSignalSpy ended;
};
