// SPDX-License-Identifier: MIT
#include "runtime/Forms.h"

#include "runtime/Fonts.h"
#include "runtime/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>

#include <algorithm>
#include <memory>

namespace zirazez::runtime {

Form::Form(Forms& forms) : QWidget(nullptr), m_forms(forms)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() = default;

Services& Form::services() const
{
    return m_forms.services();
}

void Form::watchEvents(EventWatcher& watcher)
{
    std::erase_if(m_watchers, [](const QPointer<EventWatcher>& each) { return each.isNull(); });
    m_watchers.emplace_back(&watcher);
}

bool Form::filterEvent(QWidget& widget, QEvent& event)
{
    // By index: a watcher may send events of its own, which come back through here.
    for (std::size_t i = 0; widget.window() == this && i < m_watchers.size(); ++i) {
        EventWatcher* watcher = m_watchers[i].data();
        if (watcher != nullptr && watcher->watch(widget, event))
            return true;
    }
    if (!isEnabled())
        return false;
    const QEvent::Type type = event.type();
    if (widget.window() != this) {
        // A closed menu of this window; Forms hands only key events for it.
        forwardKey(static_cast<QKeyEvent&>(event));
        return true;
    }
    if (type == QEvent::ShortcutOverride && accessKeyOf(static_cast<QKeyEvent&>(event))) {
        // The key is not taken as a shortcut the moment it arrives: its key press presses the
        // button or opens the menu, in its turn among the keys typed before it.
        event.accept();
        return true;
    }
    if (type == QEvent::KeyPress) {
        auto& keyEvent = static_cast<QKeyEvent&>(event);
        if (pressForKey(&keyEvent) || pressAccessKeyOf(keyEvent))
            return true;
    }
    return false;
}

void Form::forwardKey(QKeyEvent& event)
{
    // An open menu holds the keyboard, so the window system addresses the keys typed right
    // behind a menu command to the menu's own window, and they arrive when the menu has
    // closed. They go where the focus is in this window, as if typed there. Qt would look for
    // shortcuts in the closed menu's window, so it is told that the key is not one there, and
    // the access keys are pressed here instead.
    if (event.type() == QEvent::ShortcutOverride) {
        event.accept();
        return;
    }
    QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
    if (event.type() == QEvent::KeyPress && pressAccessKeyOf(event))
        return;
    const std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(target, copy.get());
}

Form::AccessKey Form::accessKeyOf(const QKeyEvent& event) const
{
    if (!event.modifiers().testFlag(Qt::AltModifier))
        return {};
    // The access key's letter counts with or without Shift, as in the desktop's menus: a user
    // who holds Shift by habit presses the button rather than typing a capital.
    const QKeySequence key(
        QKeyCombination(event.modifiers() & ~Qt::ShiftModifier, Qt::Key(event.key())));
    AccessKey found;
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->shortcut() != key || !button->isVisible() || !button->isEnabled())
            continue;
        // A letter that several buttons share is left to Qt, which moves the focus among them.
        if (found.button != nullptr)
            return {};
        found.button = button;
    }
    if (found.button != nullptr)
        return found;
    for (QMenuBar* menuBar : findChildren<QMenuBar*>()) {
        for (QAction* action : menuBar->actions()) {
            if (action->menu() != nullptr && action->isEnabled() &&
                QKeySequence::mnemonic(action->text()) == key)
                return {nullptr, menuBar, action};
        }
    }
    return {};
}

bool Form::pressAccessKeyOf(const QKeyEvent& event)
{
    // The button's Click runs now, rather than as an animated click whose Click would run
    // only when the animation ends, after the keys typed behind it.
    const AccessKey key = accessKeyOf(event);
    if (key.button != nullptr)
        key.button->click();
    else if (key.menuBar != nullptr)
        key.menuBar->setActiveAction(key.menu);
    return bool(key);
}

bool Form::pressForKey(QKeyEvent* event)
{
    // Shift changes neither Enter nor Escape; Ctrl and Alt make them keys of the focused
    // control (Ctrl+Enter is the formula box's line break).
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    // This window's own focus, which a key forwarded from a closed menu finds too.
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QAbstractButton* target = focused != nullptr ? focused : m_defaultButton.data();
        if (target == nullptr || !target->isEnabled())
            return false;
        target->click();
        return true;
    }
    case Qt::Key_Escape:
        if (m_cancelButton == nullptr || !m_cancelButton->isEnabled())
            return false;
        m_cancelButton->click();
        return true;
    case Qt::Key_Space:
        // A button pressed by Space clicks when the key comes up, and a key typed while it
        // is still down would run first; the Click runs as the key goes down instead. Held
        // down, the key repeats nothing.
        if (focused == nullptr || !focused->isEnabled())
            return false;
        if (!event->isAutoRepeat())
            focused->click();
        return true;
    default:
        return false;
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    // A disabled window takes no input, its close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    m_forms.unload(*this);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

Forms::Forms(Services& services) : m_services(services)
{
    // Key presses reach the focused control first, which may consume Return (a multi-line
    // text box does); the window sees them before any control does through the application.
    qApp->installEventFilter(this);
}

bool Forms::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ThemeChange) {
        followDesktopFont();
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto& widget = static_cast<QWidget&>(*watched);
    Form* form = formOf(widget, *event);
    return form != nullptr && form->filterEvent(widget, *event);
}

Form* Forms::formOf(const QWidget& widget, const QEvent& event) const
{
    const QEvent::Type type = event.type();
    const bool key =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    const QWidget* owner = widget.parentWidget();
    // Keys addressed to a closed menu belong to the window of the menu.
    const bool closedMenu =
        widget.windowType() == Qt::Popup && !widget.isVisible() && owner != nullptr;
    if (closedMenu && !key)
        return nullptr;
    auto* form = qobject_cast<Form*>(closedMenu ? owner->window() : widget.window());
    return form != nullptr && &form->forms() == this ? form : nullptr;
}

Forms::~Forms()
{
    for (auto& [type, form] : m_loaded)
        delete form.data();
}

void Forms::add(std::type_index type, Form* form)
{
    m_loaded[type] = form;
}

void Forms::unload(Form& form)
{
    const auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                                 [&form](const auto& entry) { return entry.second == &form; });
    if (it == m_loaded.end())
        return;
    // The window leaves the registry before its handler runs, so that the handler's own
    // uses of other windows cannot reach it again.
    m_loaded.erase(it);
    ++m_unloading;
    form.unload();
    --m_unloading;
    form.hide();
    // A handler of the window itself may be running (its OK button's click): destroy it
    // once control is back in the event loop.
    form.deleteLater();
    // An Unload handler may unload other windows; the end is announced once, by the
    // outermost unload.
    if (m_unloading == 0 && m_loaded.empty())
        emit allUnloaded();
}

void Forms::showForm(Form& form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

} // namespace zirazez::runtime
