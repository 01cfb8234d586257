// SPDX-License-Identifier: MIT
#include "runtime/StartMessages.h"

#include "desktop/StartTexts.h"

#include <QLatin1Char>

#include <cstdlib>

namespace zirazez::runtime {

StartMessages::StartMessages(NoDisplayLine line)
{
    s_line = line;
    s_previous = qInstallMessageHandler(&StartMessages::hold);
}

StartMessages::~StartMessages()
{
    qInstallMessageHandler(s_previous);
    for (const Held& held : s_held) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        s_previous(held.type, context, held.message);
    }
    s_held.clear();
}

void StartMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray line =
            s_line(reason(message).section(QLatin1Char('\n'), 0, 0).trimmed()) + '\n';
        desktop::showNoWindow(line.toStdString());
        // Nothing is open yet that would need closing, and the half-made application object
        // must not be destroyed.
        std::_Exit(EXIT_FAILURE);
    }
    s_held.append({type, context.file, context.line, context.function, context.category, message});
}

// Qt's first word on why the connection failed: the platform plugin's own (category qt.qpa.*),
// else the first message held, else the fatal one. Other messages may come first: Qt 6.8 says
// that it switches a locale that is not UTF-8 (POSIX, for a login without a locale) to C.UTF-8.
QString StartMessages::reason(const QString& fatal)
{
    for (const Held& held : s_held) {
        if (held.category.startsWith("qt.qpa."))
            return held.message;
    }
    return s_held.isEmpty() ? fatal : s_held.first().message;
}

} // namespace zirazez::runtime
