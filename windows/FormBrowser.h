// SPDX-License-Identifier: MIT
#pragma once

// The Readme window: the user guide readme.htm from the program's folder, in a view that
// covers the whole client area.
//
// The window is resizable and has no task-bar button. Its Load sizes it to one and a half
// times the calculator window, takes that window's icon and opens the guide; showing it again
// while it is loaded only makes it visible. The view shows the document and runs nothing in
// it: links to the web or to a mail address go to the desktop's browser or mail program, and
// links within the document scroll the view.

#include "runtime/Forms.h"

#include <QString>

class QTextBrowser;
class QUrl;

namespace zirazez {

class FormBrowser : public runtime::Form
{
    Q_OBJECT
public:
    explicit FormBrowser(runtime::Forms& forms);

    void load() override;

    QTextBrowser* WebBrowser() const { return m_webBrowser; }

    // Opens the local file at the path in the view. A file that cannot be read gives a short
    // message with its path in place of the document.
    void Navigate(const QString& path);

    // Places the view at the client area's top-left corner with the client area's size.
    void FitBrowser();

    // The guide's path: the program's folder followed by the file name.
    QString documentPath() const;

private:
    void followLink(const QUrl& url);

    QTextBrowser* m_webBrowser = nullptr;
};

} // namespace zirazez
