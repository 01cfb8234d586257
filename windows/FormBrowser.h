// SPDX-License-Identifier: MIT
#pragma once

// The Readme window: the user guide readme.htm from the program's folder, in a view that
// covers the whole client area.
//
// Data flow: Load takes the calculator window's outer size and icon from the window registry
// (runtime::Forms) and the program's folder from runtime::Services, sizes the window to one
// and a half times the calculator and opens the guide in the view. The view's links go to
// the desktop through QDesktopServices, or scroll the view. The first showing places the
// window beside the calculator, inside the screen (desktop::placeOuter), and every change of
// size fits the view to the client area again.

#include "runtime/Forms.h"

#include <QRect>
#include <QSize>
#include <QString>

class QTextBrowser;
class QUrl;

namespace zirazez {

class FormMain;

class FormBrowser : public runtime::Form
{
    Q_OBJECT
public:
    explicit FormBrowser(runtime::Forms& forms);

    void load() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Opens the local file at the path in the view. A file that cannot be read gives a short
    // message with its path in place of the document.
    void Navigate(const QString& path);

    // Places the view at the client area's top-left corner with the client area's size.
    void FitBrowser();

    // The guide's path: the program's folder followed by the file name.
    QString documentPath() const;

    void followLink(const QUrl& url);

    // The part of the calculator window, given its outer rectangle, that this window never
    // covers: from the frame's top down to the bottom of the formula box, across the frame.
    static QRect calculatorTop(const FormMain& main, const QRect& outer);

    QTextBrowser* m_webBrowser = nullptr;
    // The outer size that Load gave the window, frame included.
    QSize m_outerSize;
    bool m_placed = false;
};

} // namespace zirazez
