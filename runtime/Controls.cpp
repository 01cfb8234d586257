// SPDX-License-Identifier: MIT
#include "runtime/Controls.h"

#include "runtime/Captions.h"
#include "runtime/Forms.h"

#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace zirazez::runtime {

namespace {

// The fonts of the controls, each size made once and shared by the controls that use it.
class ControlFonts
{
public:
    explicit ControlFonts(QFont windowFont) : m_windowFont(std::move(windowFont)) {}

    QFont get(const Font& font)
    {
        if (font.points == 0)
            return m_windowFont;
        for (const auto& [wanted, made] : m_made) {
            if (wanted.points == font.points && wanted.weight == font.weight)
                return made;
        }
        return m_made.emplace_back(font, gothicFont(font.points, font.weight)).second;
    }

private:
    QFont m_windowFont;
    std::vector<std::pair<Font, QFont>> m_made;
};

void setGround(QWidget& widget, QRgb ground)
{
    // Dark text on the control's own light ground, whatever the desktop's colours.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(ground));
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

QString controlName(const Control& row)
{
    QString name = row.name.toString();
    if (row.index != NoIndex)
        name += QString::number(row.index);
    return name;
}

void buildControls(Form& window, QWidget& client, std::span<const Control> layout)
{
    ControlFonts fonts(window.font());
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const Control& row : layout) {
        // A parent comes before the controls it holds.
        QWidget& parent = row.parent.isEmpty() ? client : built<QWidget>(client, row.parent);
        QWidget* widget = row.kind(window, parent, row);
        widget->setObjectName(controlName(row));
        placeTwips(*widget, row.rect);
        // A control that uses the window's font inherits it, except inside a frame with a
        // font of its own.
        if (const QFont font = fonts.get(row.font); widget->font() != font)
            widget->setFont(font);
        if (row.ground != SystemGround)
            setGround(*widget, row.ground);
        const QString toolTip = row.toolTip.toString();
        if (!toolTip.isEmpty())
            widget->setToolTip(toolTip);
        const QString name = !toolTip.isEmpty() || qobject_cast<QLabel*>(widget) == nullptr
                                 ? (toolTip.isEmpty() ? row.caption.toString() : toolTip)
                                 : QString();
        if (!name.isEmpty())
            widget->setAccessibleName(name);
        if (widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(row.tabIndex, widget);
        if (const Command command = row.command) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button == nullptr)
                qFatal("%s: the control %s has a command but is no button",
                       qPrintable(window.objectName()), qPrintable(controlName(row)));
            QObject::connect(button, &QAbstractButton::clicked, &window,
                             [&window, command, index = row.index] { command(window, index); });
        }
    }

    // The focus chain follows the tab positions; Tab itself stops only at the tab stops.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

void fixClientSize(QWidget& client, int width, int height)
{
    client.setFixedSize(pixelsFromTwips(width), pixelsFromTwips(height));
    // A window of fixed size offers no maximise: a window manager that draws the title bar
    // follows the flag, and a Wayland compositor the minimum and maximum size, which the
    // fixed size makes equal.
    client.window()->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void missingControl(const QWidget& client, QAnyStringView name)
{
    qFatal("%s: no control %s of the kind the window needs; its layout table lacks it",
           qPrintable(client.window()->objectName()), qPrintable(name.toString()));
}

QPushButton* makePushButton(QWidget& parent, const Control& row)
{
    auto* button = new QPushButton(row.caption.toString(), &parent);
    // A click gives a button the focus for a moment; only the tab stops take it from the
    // keyboard.
    button->setFocusPolicy(row.tabStop == TabStop::Yes ? Qt::StrongFocus : Qt::ClickFocus);
    return button;
}

QWidget* makeLabel(Form&, QWidget& parent, const Control& row)
{
    auto* label = new QLabel(&parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLabelCaption(*label, row.caption.toString());
    return label;
}

QWidget* makeButton(Form&, QWidget& parent, const Control& row)
{
    return makePushButton(parent, row);
}

QWidget* makeDefaultButton(Form& window, QWidget& parent, const Control& row)
{
    QPushButton* button = makePushButton(parent, row);
    // Drawn as the default button; Return reaches it through the window's default button.
    button->setAutoDefault(false);
    button->setDefault(true);
    window.setDefaultButton(button);
    return button;
}

QWidget* makeCancelButton(Form& window, QWidget& parent, const Control& row)
{
    QPushButton* button = makePushButton(parent, row);
    window.setCancelButton(button);
    return button;
}

QWidget* makeFrame(Form&, QWidget& parent, const Control& row)
{
    return new QGroupBox(row.caption.toString(), &parent);
}

} // namespace zirazez::runtime
