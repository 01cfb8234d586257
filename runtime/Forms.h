// SPDX-License-Identifier: MIT
#pragma once

// Windows of the program and their lifetime.
//
// Every window is a Form, and each kind of Form exists at most once: the Forms registry
// reaches it by its type. Any use of a window that is not loaded, other than unloading it,
// loads it first: the registry creates it and runs its load(), and it stays hidden unless it
// is being shown. Unloading runs unload() and destroys the window; a later use loads it
// afresh. Closing a window by its title bar unloads it too, unless the window is disabled,
// which takes no input. When the last loaded window is unloaded the registry says so through
// allUnloaded(), which ends the program.
//
// A Form also has the default and cancel buttons that dialogs have: Return and the keypad's
// Enter press the default button, Escape presses the cancel button, each with or without
// Shift, and while the focus is on another command button Return, Enter and Space press that
// button instead. Every key that presses a button, its access key included, runs the
// button's Click before the next key is handled, so that keys act in the order typed. Access
// keys take Alt with or without Shift. An
// access key acts when its key press is delivered, as Return and Escape do, and not the moment
// it arrives as a shortcut: while a screen reader listens, Qt holds each key press back until
// the screen reader has seen it, and an access key taken at once would overtake the keys
// typed before it.

#include "desktop/WindowState.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <map>
#include <typeindex>
#include <vector>

class QAction;
class QMenuBar;

namespace zirazez::runtime {

class Forms;
class Services;

// Something that sees the events of a window's widgets before the window does: a helper of one
// of its controls. Every event of the application reaches the windows through the one event
// filter of the registry, which hands it to the window it belongs to.
class EventWatcher : public QObject
{
public:
    using QObject::QObject;
    // The event for the widget of the window, before the window sees it; true when the watcher
    // took it, and neither the window nor the widget gets it.
    virtual bool watch(QWidget& widget, QEvent& event) = 0;
};

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(Forms& forms);
    ~Form() override;

    Forms& forms() const { return m_forms; }
    Services& services() const;

    // What the desktop keeps for this window: its placement while the window manager frames
    // it, and its charge of other windows (desktop/Placement.h, desktop/InCharge.h).
    desktop::WindowState& desktopState() { return m_desktopState; }
    const desktop::WindowState& desktopState() const { return m_desktopState; }

    // Load and Unload handlers; the registry runs them.
    virtual void load() {}
    virtual void unload() {}

    // The button that Return presses, and the one that Escape presses; none by default.
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    QAbstractButton* defaultButton() const { return m_defaultButton; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }

    // An event for a widget of this window, or a key for a closed menu of it, before the
    // widget sees it; true when the window took it. The registry hands the events over.
    bool filterEvent(QWidget& widget, QEvent& event);

    // Has the watcher see each event for a widget of this window before the window's own
    // keys do, whether or not the window is enabled (runtime/Composer.h follows the keys typed
    // into a text box this way). Watchers see the events in the order they were added; one
    // that is destroyed is dropped.
    void watchEvents(EventWatcher& watcher);

signals:
    // After each change of the window's size.
    void resized();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What an access key of this window acts on: a button, or a menu of the menu bar; none
    // for any other key.
    struct AccessKey
    {
        QAbstractButton* button = nullptr;
        QMenuBar* menuBar = nullptr;
        QAction* menu = nullptr;
        explicit operator bool() const { return button != nullptr || menuBar != nullptr; }
    };

    bool pressForKey(QKeyEvent* event);
    void forwardKey(QKeyEvent& event);
    AccessKey accessKeyOf(const QKeyEvent& event) const;
    bool pressAccessKeyOf(const QKeyEvent& event);

    Forms& m_forms;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    std::vector<QPointer<EventWatcher>> m_watchers;
    desktop::WindowState m_desktopState{*this};
};

class Forms : public QObject
{
    Q_OBJECT
public:
    explicit Forms(Services& services);
    ~Forms() override;

    Services& services() const { return m_services; }

    // The window of type F, loaded hidden first when it is not loaded.
    template <class F>
    F& get()
    {
        if (F* form = find<F>())
            return *form;
        F* form = new F(*this);
        add(typeid(F), form);
        form->load();
        return *form;
    }

    // The window of type F when it is loaded; never loads it.
    template <class F>
    F* find() const
    {
        const auto it = m_loaded.find(typeid(F));
        return it == m_loaded.end() ? nullptr : static_cast<F*>(it->second.data());
    }

    // Shows the window of type F without waiting, loading it first when needed. Showing a
    // window that is loaded only makes it visible.
    template <class F>
    F& show()
    {
        F& form = get<F>();
        showForm(form);
        return form;
    }

    // Unloads the window of type F when it is loaded; does nothing otherwise.
    template <class F>
    void unload()
    {
        if (F* form = find<F>())
            unload(*form);
    }
    void unload(Form& form);

    bool anyLoaded() const { return !m_loaded.empty(); }

signals:
    // The last loaded window has been unloaded.
    void allUnloaded();

protected:
    // Hands each event to the window it belongs to (Form::filterEvent), and has the windows
    // follow a change of the desktop's font.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form* formOf(const QWidget& widget, const QEvent& event) const;
    void add(std::type_index type, Form* form);
    static void showForm(Form& form);

    Services& m_services;
    std::map<std::type_index, QPointer<Form>> m_loaded;
    int m_unloading = 0;
};

} // namespace zirazez::runtime
