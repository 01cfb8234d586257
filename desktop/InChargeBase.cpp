// SPDX-License-Identifier: MIT
#include "desktop/InChargeBase.h"

#include "desktop/InCharge.h"
#include "desktop/WindowHome.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace zirazez::desktop {

InChargeBase::InChargeBase(QWidget& window, std::initializer_list<QWidget*> others)
    : m_window(window)
{
    for (QWidget* other : others) {
        if (other == nullptr)
            continue;
        m_others.append(other);
        other->installEventFilter(this);
        other->winId();
        if (QWindow* handle = other->windowHandle())
            handle->installEventFilter(this);
    }
    if (!m_others.isEmpty() && m_others.first()->focusWidget() != nullptr)
        m_ownerFocus = m_others.first()->focusWidget();
    m_window.installEventFilter(this);
}

bool InChargeBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window) {
        // Hidden by the program, not iconified: the window closes.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            giveBack();
        return false;
    }
    // Activated, or clicked while active already (a click on a disabled control reaches only
    // the native window).
    const bool activated = event->type() == QEvent::WindowActivate;
    const bool clicked = event->type() == QEvent::MouseButtonPress && watched->isWindowType();
    if ((activated || clicked) && !m_done) {
        m_clicked = m_clicked || clicked;
        if (!m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(this, &InChargeBase::takeCharge, Qt::QueuedConnection);
        }
    }
    return false;
}

bool InChargeBase::iconified() const
{
    return m_window.isMinimized();
}

void InChargeBase::restore()
{
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
}

void InChargeBase::takeCharge()
{
    // Handled once the activation has run its course; a window hidden meanwhile has no more
    // charge.
    m_pending = false;
    const bool clicked = std::exchange(m_clicked, false);
    if (m_done || !m_window.isVisible())
        return;
    // A click counts whatever Qt takes for the active window: where the keyboard follows the
    // pointer, it would go to the clicked window, which Qt does not count as active.
    const bool otherActive = std::any_of(m_others.begin(), m_others.end(), [](QWidget* w) {
        return w != nullptr && w->isActiveWindow();
    });
    if (!clicked && !otherActive && m_window.isActiveWindow())
        return;
    if (iconified())
        restore();
    m_window.raise();
    m_window.activateWindow();
}

void InChargeBase::giveBack()
{
    m_done = true;
    QWidget* owner = m_others.isEmpty() ? nullptr : m_others.first().data();
    if (owner != nullptr && owner->isVisible() && owner->isEnabled()) {
        owner->activateWindow();
        if (m_ownerFocus != nullptr && m_ownerFocus->window() == owner)
            m_ownerFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void keepInCharge(WindowState& state, std::initializer_list<QWidget*> others)
{
    // The charge before is given up before the new one watches the windows.
    auto& inCharge = state.home().inCharge;
    inCharge.reset();
    inCharge = makeInCharge(state.window(), others);
}

} // namespace zirazez::desktop
