// SPDX-License-Identifier: MIT
// The placement's watch as every home shares it (desktop/FramePlacementBase.h), and what the
// interface of desktop/Placement.h reads from a home's placement and its frames alone.
#include "desktop/FramePlacementBase.h"

#include "desktop/WindowHome.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace zirazez::desktop {

Q_LOGGING_CATEGORY(placementLog, "zirazez.placement", QtWarningMsg)

FramePlacementBase::FramePlacementBase(QWidget& window, OuterPlacement outer, FrameEdge edge)
    : m_window(window), m_outer(std::move(outer)), m_edge(edge)
{
    m_window.installEventFilter(this);
}

bool FramePlacementBase::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == &m_window)
            moved(*event);
        [[fallthrough]];
    case QEvent::Expose:
        checkSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FramePlacementBase::checkNow()
{
    m_checkPending = false;
    if (!m_done)
        check();
}

void FramePlacementBase::checkSoon()
{
    if (!m_checkPending && !m_done) {
        m_checkPending = true;
        QMetaObject::invokeMethod(this, &FramePlacementBase::checkNow, Qt::QueuedConnection);
    }
}

void FramePlacementBase::watchHandle()
{
    m_handle = m_window.windowHandle();
    if (m_handle != nullptr)
        m_handle->installEventFilter(this);
}

void FramePlacementBase::endWatch()
{
    if (m_done)
        return;
    m_done = true;
    m_look.stop();
    m_end.stop();
    m_window.removeEventFilter(this);
    if (m_handle != nullptr)
        m_handle->removeEventFilter(this);
}

QMargins frameMargins(const QWidget& window, FrameEdge edge)
{
    return knownFrame(window, edge).value_or(QMargins());
}

QRect outerGeometry(const QWidget& window, FrameEdge edge)
{
    // The client area as the program last placed it or the window system last reported it,
    // whichever came later, and the frame as the window manager reported it.
    return window.geometry().marginsAdded(frameMargins(window, edge));
}

bool beingPlaced(const WindowState& state)
{
    const auto& placement = state.home().placement;
    return placement != nullptr && !placement->done();
}

} // namespace zirazez::desktop
