// SPDX-License-Identifier: MIT
#pragma once

// What Qt says while the application object connects to the window system.
//
// Qt ends the program with a fatal message when no platform plugin can start, which on a
// desktop means that there is no display to connect to; its own report of that is several
// lines, advice to reinstall the application, and an abort. StartMessages holds Qt's messages
// back while the connection is made: a fatal one becomes one line and the exit status 1, the
// line shown where the platform shows the start's texts (desktop/StartTexts.h), and once the
// connection stands the held messages go on to the handler that was there before, as if they
// had never been held. The program and its window tests share it, each with the line of its
// own: the program's is the platform's (desktop::noWindowLine).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace zirazez::runtime {

class StartMessages
{
public:
    // The one line, without its line break, that says why no window can be opened, from the
    // first line of Qt's first message on the way.
    using NoDisplayLine = QByteArray (*)(const QString& reason);

    explicit StartMessages(NoDisplayLine line);
    ~StartMessages();
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString message;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static QString reason(const QString& fatal);

    static inline NoDisplayLine s_line = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<Held> s_held;
};

} // namespace zirazez::runtime
