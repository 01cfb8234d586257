// SPDX-License-Identifier: MIT
#include "runtime/Desktop.h"

#include "runtime/X11.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace zirazez::runtime {

void skipTaskBar(QWidget& window)
{
    // Qt's tool windows would skip the task bar as well, but they stay above the other
    // windows and have no minimise or maximise button.
    x11::skipTaskBar(window);
}

void setTransientFor(QWidget& window, QWidget& owner)
{
    // Both native windows must exist for the one to name the other.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

void exposeModalOnWayland(QWidget& window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window.setWindowModality(Qt::WindowModal);
}

namespace {

// The dynamic property that marks a window to be exposed as a dialog.
constexpr char DialogProperty[] = "zirazezAccessibleDialog";

QAccessibleInterface* dialogInterface(const QString& /*className*/, QObject* object)
{
    // Asked once for each class of the object, most derived first: the first answer serves.
    if (object == nullptr || !object->isWidgetType() || !object->property(DialogProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

} // namespace

void exposeAsDialog(QWidget& window)
{
    static const bool installed = [] {
        QAccessible::installFactory(dialogInterface);
        return true;
    }();
    Q_UNUSED(installed);
    window.setProperty(DialogProperty, true);
    // Qt may have made the window's interface already, with the role of any other window: Qt
    // 6.8 makes it as soon as the window's title is set. One made before the mark is dropped,
    // to be made again as a dialog when it is next asked for.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&window);
    if (made != nullptr && made->role() != QAccessible::Dialog)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace zirazez::runtime
