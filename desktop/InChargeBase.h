// SPDX-License-Identifier: MIT
#pragma once

// The part of the window in charge (desktop/InCharge.h) that every platform's home shares: it
// follows the activations and clicks of the other windows and the window's own hiding through
// event filters, hands an activation of the others on to the window, restoring it first where
// it is iconified, and gives the keyboard back to the owner once the window is hidden. A home
// derives its InCharge from it and adds what its window system needs: how an iconified window
// is known and shown again, and any watch of its own. keepInCharge (desktop/InCharge.h) is the
// same in every home: it keeps the charge that the home makes (makeInCharge) in the window's
// state.

#include <QList>
#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <memory>

class QEvent;
class QWidget;

namespace zirazez::desktop {

class InChargeBase : public QObject
{
public:
    InChargeBase(QWidget& window, std::initializer_list<QWidget*> others);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the window is iconified, as far as the window system tells.
    virtual bool iconified() const;
    // Shows the iconified window again.
    virtual void restore();

    QWidget& m_window;
    QList<QPointer<QWidget>> m_others;

private:
    void takeCharge();
    void giveBack();

    QPointer<QWidget> m_ownerFocus;
    bool m_pending = false;
    bool m_clicked = false;
    bool m_done = false;
};

// The home's own charge of the window over `others`; each home defines it.
std::unique_ptr<InChargeBase> makeInCharge(QWidget& window, std::initializer_list<QWidget*> others);

} // namespace zirazez::desktop
