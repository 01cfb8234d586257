// SPDX-License-Identifier: MIT
#include "desktop/InChargeBase.h"

#include "desktop/linux/X11.h"

#include <QWidget>

namespace zirazez::desktop {

// The window's charge of the others, which the window's state owns: the shared charge, with the
// X server's word that the window is iconified before Qt may have heard of it, and its word
// that the window has been drawn over through a covering watch.
class InCharge : public InChargeBase
{
public:
    InCharge(QWidget& window, std::initializer_list<QWidget*> others)
        : InChargeBase(window, others), m_covering(window, [this] { raiseAboveOthers(); })
    {}

protected:
    bool iconified() const override
    {
        return InChargeBase::iconified() ||
               (x11::available() && !x11::viewable(x11::window(m_window)));
    }

    void restore() override
    {
        if (m_window.isMinimized()) {
            InChargeBase::restore();
        } else {
            // Qt has not heard of the iconifying yet; mapping the window again asks the window
            // manager to restore it.
            x11::mapWindow(x11::window(m_window));
        }
    }

private:
    void raiseAboveOthers()
    {
        if (!m_window.isVisible() || m_window.isMinimized())
            return;
        const x11::Window id = x11::window(m_window);
        for (QWidget* other : m_others) {
            if (other != nullptr && other->isVisible() &&
                x11::stackedAbove(x11::window(*other), id)) {
                m_window.raise();
                return;
            }
        }
    }

    x11::CoveringWatch m_covering;
};

std::unique_ptr<InChargeBase> makeInCharge(QWidget& window, std::initializer_list<QWidget*> others)
{
    return std::make_unique<InCharge>(window, others);
}

} // namespace zirazez::desktop
