// SPDX-License-Identifier: MIT
#include "runtime/Composer.h"

#include "desktop/Compose.h"
#include "runtime/Forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace zirazez::runtime {

namespace {

// Follows the keys typed into one widget; a child of it. The window hands it its widgets'
// events before it takes keys of its own. The table is read when the first key with a keysym
// arrives, as the program's start needs none of it.
class Composer : public EventWatcher
{
public:
    explicit Composer(QWidget& widget) : EventWatcher(&widget), m_widget(&widget) {}

    bool watch(QWidget& widget, QEvent& event) override
    {
        switch (event.type()) {
        case QEvent::KeyPress:
            if (&widget == m_widget)
                return pressed(static_cast<QKeyEvent&>(event));
            break;
        case QEvent::FocusOut:
            if (&widget == m_widget)
                drop();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click anywhere in the window, on a button or in the widget itself. A click in
            // another window takes the focus out of the widget first.
            drop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool pressed(const QKeyEvent& event)
    {
        // Keys without a keysym (sent by the program itself, or by a test) are not followed.
        if (event.nativeVirtualKey() == 0)
            return false;
        if (!m_read) {
            m_read = true;
            m_table = desktop::ComposeTable::fromLocale();
        }
        if (m_table == nullptr)
            return false;
        const desktop::ComposeStep step =
            m_table->press(event.nativeVirtualKey(), event.modifiers());
        switch (step.action) {
        case desktop::ComposeStep::Action::PassOn:
            return false;
        case desktop::ComposeStep::Action::Hold:
            return true;
        case desktop::ComposeStep::Action::Type: {
            // The text goes in as a typed key's would, through the widget's own handling.
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, step.text);
            QCoreApplication::sendEvent(m_widget, &typed);
            return true;
        }
        }
        return false;
    }

    void drop()
    {
        if (m_table != nullptr)
            m_table->drop();
    }

    QWidget* const m_widget;
    bool m_read = false;
    std::unique_ptr<desktop::ComposeTable> m_table;
};

} // namespace

void composeKeysIn(Form& window, QWidget& widget)
{
    if (desktop::builtWithXkbcommon())
        window.watchEvents(*new Composer(widget));
}

} // namespace zirazez::runtime
