// SPDX-License-Identifier: MIT
#include "runtime/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zirazez::runtime {

namespace {

// The dynamic property that says how a widget is exposed, and its values.
constexpr char ExposedAs[] = "zirazezExposedAs";
enum class Exposed { Notification = 1, CaptionText, AccessKeyButton, Dialog, StatusBar };

// The object names of a window's status bar and of the notification object in it.
constexpr char StatusBarName[] = "zirazezStatusBar";
constexpr char NotificationName[] = "zirazezNotification";

Exposed exposedAs(const QObject& object)
{
    return static_cast<Exposed>(object.property(ExposedAs).toInt());
}

// A notification that carries its text as its name.
class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {}
};

// The status bar that holds a window's notification object.
class StatusBarAccessible : public QAccessibleWidget
{
public:
    explicit StatusBarAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar)
    {}
};

// A window exposed as a dialog.
class DialogAccessible : public QAccessibleWidget
{
public:
    explicit DialogAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}
};

// A label read as static text: named by its accessible name, described by its caption, and
// reading the caption through the text interface, where a screen reader's review of the window
// looks for what a control shows.
class CaptionTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CaptionTextAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return caption();
        return QAccessibleWidget::text(kind);
    }

    // The caption is read, never selected or edited: there is no selection and no caret.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = caption();
        startOffset = std::clamp(startOffset, 0, int(shown.size()));
        endOffset = std::clamp(endOffset, startOffset, int(shown.size()));
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(caption().size()); }

    // Where the character is drawn, on the screen: the caption on one line, aligned in the
    // label as the label aligns it.
    QRect characterRect(int offset) const override
    {
        const QString shown = caption();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(label().font());
        const QRect line = captionLine();
        const int left = line.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect character(left, line.top(), metrics.horizontalAdvance(shown.at(offset)),
                              line.height());
        return QRect(label().mapToGlobal(character.topLeft()), character.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }

    void scrollToSubstring(int, int) override {}

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    const QLabel& label() const { return *static_cast<const QLabel*>(object()); }
    QString caption() const { return label().text(); }

    // The rectangle, in the label's pixels, of the caption's one line.
    QRect captionLine() const
    {
        const QLabel& shown = label();
        const QFontMetrics metrics(shown.font());
        const QSize size(metrics.horizontalAdvance(caption()), metrics.height());
        return QStyle::alignedRect(shown.layoutDirection(), shown.alignment(), size,
                                   shown.contentsRect());
    }
};

// A command button whose press action has the access key as its shortcut. A screen reader
// takes the third of the shortcuts separated by semicolons (access key, menu path, shortcut)
// as the one to say when the button gets the focus.
class AccessKeyButtonAccessible : public QAccessibleWidget
{
public:
    explicit AccessKeyButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button().isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && button().isEnabled())
            button().click();
        else
            QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName != pressAction() || button().shortcut().isEmpty())
            return QAccessibleWidget::keyBindingsForAction(actionName);
        return {QString(), QString(), button().shortcut().toString(QKeySequence::PortableText)};
    }

private:
    QAbstractButton& button() const { return *static_cast<QAbstractButton*>(object()); }
};

QAccessibleInterface* exposedInterface(const QString& /*className*/, QObject* object)
{
    // Asked once for each class of the object, most derived first: the first answer serves.
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    switch (exposedAs(*object)) {
    case Exposed::Notification:
        return new NotificationAccessible(static_cast<QWidget*>(object));
    case Exposed::CaptionText:
        if (auto* label = qobject_cast<QLabel*>(object))
            return new CaptionTextAccessible(label);
        return nullptr;
    case Exposed::AccessKeyButton:
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return new AccessKeyButtonAccessible(button);
        return nullptr;
    case Exposed::Dialog:
        return new DialogAccessible(static_cast<QWidget*>(object));
    case Exposed::StatusBar:
        return new StatusBarAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

void markExposed(QWidget& widget, Exposed as)
{
    static const bool installed = [] {
        QAccessible::installFactory(&exposedInterface);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(ExposedAs, static_cast<int>(as));
    // Qt makes a widget's interface as soon as the widget reports a change while assistive
    // technology is active, such as the caption set as the widget is made, and Qt 6.8 makes a
    // window's as soon as its title is set: one made before the mark is dropped, to be made
    // again as marked when it is next asked for.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    const bool marked = dynamic_cast<NotificationAccessible*>(made) != nullptr ||
                        dynamic_cast<CaptionTextAccessible*>(made) != nullptr ||
                        dynamic_cast<AccessKeyButtonAccessible*>(made) != nullptr ||
                        dynamic_cast<DialogAccessible*>(made) != nullptr ||
                        dynamic_cast<StatusBarAccessible*>(made) != nullptr;
    if (made != nullptr && !marked)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A hidden child of the parent, with the object name and exposed as marked: no size, no
// focus, nothing for the mouse.
QWidget* hiddenChild(QWidget& parent, const char* name, Exposed as)
{
    auto* child = new QWidget(&parent);
    child->setObjectName(QLatin1String(name));
    markExposed(*child, as);
    child->setFocusPolicy(Qt::NoFocus);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    child->setGeometry(0, 0, 0, 0);
    return child;
}
#endif

} // namespace

QWidget* notificationOf(const QWidget& window)
{
    const QWidget* bar =
        window.findChild<QWidget*>(QLatin1String(StatusBarName), Qt::FindDirectChildrenOnly);
    if (bar == nullptr)
        return nullptr;
    return bar->findChild<QWidget*>(QLatin1String(NotificationName), Qt::FindDirectChildrenOnly);
}

void announce(QWidget& window, const QString& text)
{
    if (!window.isVisible())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Polite, as a result is no alarm: the screen reader need not cut short what it says.
    QAccessibleAnnouncementEvent announcement(&window, text);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#else
    QWidget* notification = notificationOf(window);
    if (notification == nullptr) {
        QWidget* bar = hiddenChild(window, StatusBarName, Exposed::StatusBar);
        bar->show();
        notification = hiddenChild(*bar, NotificationName, Exposed::Notification);
    }
    // Appearing is what a screen reader speaks a notification for; the text is its name.
    notification->hide();
    notification->setAccessibleName(text);
    notification->show();
#endif
}

void exposeCaptionAsText(QLabel& label)
{
    markExposed(label, Exposed::CaptionText);
}

void exposeAccessKey(QAbstractButton& button)
{
    markExposed(button, Exposed::AccessKeyButton);
}

void exposeAsDialog(QWidget& window)
{
    markExposed(window, Exposed::Dialog);
}

} // namespace zirazez::runtime
