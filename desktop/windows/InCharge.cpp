// SPDX-License-Identifier: MIT
// The window in charge on Windows (desktop/InCharge.h). Windows keeps an owned window above its
// owner, so the window, transient for its owner, is never drawn under it; what is left is the
// activation of a disabled window, which Windows allows (a click on its task-bar button,
// Alt+Tab), handed on to the window, and the keyboard given back to the owner at the end.
#include "desktop/InCharge.h"

#include "desktop/windows/WindowHome.h"

#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace zirazez::desktop {

// The window's charge of the others, which the window's state owns: it follows the activations
// and clicks of the others and the window's own hiding through event filters.
class InCharge : public QObject
{
public:
    InCharge(QWidget& window, std::initializer_list<QWidget*> others) : m_window(window)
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window) {
            // Hidden by the program, not minimised: the window closes.
            if (event->type() == QEvent::Hide && !event->spontaneous())
                giveBack();
            return false;
        }
        // Activated, or clicked while active already (a click on a disabled control reaches
        // only the native window).
        const bool activated = event->type() == QEvent::WindowActivate;
        const bool clicked = event->type() == QEvent::MouseButtonPress && watched->isWindowType();
        if ((activated || clicked) && !m_done) {
            m_clicked = m_clicked || clicked;
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(this, &InCharge::takeCharge, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void takeCharge()
    {
        // Handled once the activation has run its course; a window hidden meanwhile has no
        // more charge.
        m_pending = false;
        const bool clicked = std::exchange(m_clicked, false);
        if (m_done || !m_window.isVisible())
            return;
        const bool otherActive = std::any_of(m_others.begin(), m_others.end(), [](QWidget* w) {
            return w != nullptr && w->isActiveWindow();
        });
        if (!clicked && !otherActive && m_window.isActiveWindow())
            return;
        if (m_window.isMinimized()) {
            m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
            m_window.show();
        }
        m_window.raise();
        m_window.activateWindow();
    }

    void giveBack()
    {
        m_done = true;
        QWidget* owner = m_others.isEmpty() ? nullptr : m_others.first().data();
        if (owner != nullptr && owner->isVisible() && owner->isEnabled()) {
            owner->activateWindow();
            if (m_ownerFocus != nullptr && m_ownerFocus->window() == owner)
                m_ownerFocus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    QWidget& m_window;
    QList<QPointer<QWidget>> m_others;
    QPointer<QWidget> m_ownerFocus;
    bool m_pending = false;
    bool m_clicked = false;
    bool m_done = false;
};

void WindowState::Home::Destroy::operator()(InCharge* inCharge) const
{
    delete inCharge;
}

void keepInCharge(WindowState& state, std::initializer_list<QWidget*> others)
{
    auto& inCharge = state.home().inCharge;
    inCharge.reset();
    inCharge.reset(new InCharge(state.window(), others));
}

} // namespace zirazez::desktop
