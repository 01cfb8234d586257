// SPDX-License-Identifier: MIT
#include "runtime/Forms.h"

#include "runtime/Layout.h"
#include "runtime/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcutEvent>

#include <algorithm>

namespace zirazez::runtime {

Form::Form(Forms& forms) : QWidget(nullptr), m_forms(forms)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Key presses reach the focused control first, which may consume Return (a multi-line
    // text box does); the window sees them before any control does through the application.
    qApp->installEventFilter(this);
}

Form::~Form() = default;

Services& Form::services() const
{
    return m_forms.services();
}

void Form::setFixedClientSizeTwips(int width, int height)
{
    setFixedSize(pixelsFromTwips(width), pixelsFromTwips(height));
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::Shortcut) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && isEnabled()) {
        if (type == QEvent::KeyPress ? pressForKey(static_cast<QKeyEvent*>(event))
                                     : pressForAccessKey(static_cast<QWidget*>(watched),
                                                         static_cast<QShortcutEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::pressForAccessKey(QWidget* receiver, QShortcutEvent* event)
{
    // A button's access key would press it as an animated click, whose Click runs only when
    // the animation ends, after the keys typed behind it. The Click runs now instead, so that
    // keys are carried out in the order they were typed. A letter that several buttons share
    // is left to Qt, which moves the focus among them.
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (button == nullptr || event->isAmbiguous())
        return false;
    button->click();
    return true;
}

bool Form::pressForKey(QKeyEvent* event)
{
    // Shift changes neither Enter nor Escape; Ctrl and Alt make them keys of the focused
    // control (Ctrl+Enter is the formula box's line break).
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focused != nullptr && focused->window() != this)
        focused = nullptr;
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
    // A menu that rolls or fades open takes no keys until it is fully shown, and the keys
    // typed meanwhile would go to the window behind it: menus open at once, so that a menu's
    // access key and the item's letter typed right after it choose the item.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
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

bool Forms::isLoaded(const Form& form) const
{
    for (const auto& [type, loaded] : m_loaded) {
        if (loaded == &form)
            return true;
    }
    return false;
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
