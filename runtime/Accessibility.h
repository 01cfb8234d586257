// SPDX-License-Identifier: MIT
#pragma once

// What the windows tell assistive technology beyond what Qt's widgets say of themselves: texts
// that a screen reader speaks without the focus moving, labels that a screen reader reads by
// the value they show, access keys that it names, and windows that it takes for dialogs. Each
// is a mark on the widget that one accessibility factory of the program reads as Qt asks for
// the widget's interface.

class QAbstractButton;
class QLabel;
class QString;
class QWidget;

namespace zirazez::runtime {

// Has a screen reader speak the text now, as it is, without a word for the kind of message.
// Where Qt has an announcement event (Qt 6.8 and later), the window announces the text with
// it. With an older Qt the window holds a hidden status bar, and in it a hidden object whose
// accessible role is a notification and whose name is the text: the object is shown again
// with each text, a screen reader speaks a notification as it appears, and it leaves out the
// role's name ("notification") for one that lies in a status bar. Neither takes the focus or
// room on the screen, nor changes a control; each call speaks, the same text again included.
// A window that is not shown has no one to tell: nothing is spoken, and nothing is kept to be
// spoken once it is shown.
void announce(QWidget& window, const QString& text);

// The window's notification object, once announce has made it; null before, and always null
// where the window announces with Qt's announcement event.
QWidget* notificationOf(const QWidget& window);

// Exposes the label to assistive technology as static text that reads the caption it shows,
// through the text interface, and is described by it; its name stays its accessible name
// (its tool tip). A screen reader reviewing the window line by line thus finds the label's
// value, not only its name. An empty caption is an empty description, where Qt would fall back
// on the tool tip and read the name twice. Call it before anything asks for the label's
// accessible interface.
void exposeCaptionAsText(QLabel& label);

// Exposes the button's access key (Alt and the underlined letter) to assistive technology as
// the shortcut of its press action, in the place where a screen reader reads a shortcut as the
// button gets the focus. Call it before anything asks for the button's accessible interface.
void exposeAccessKey(QAbstractButton& button);

// Exposes the window to assistive technology as a dialog. An interface that Qt made for the
// window before, as it does when the title is set, is replaced.
void exposeAsDialog(QWidget& window);

} // namespace zirazez::runtime
