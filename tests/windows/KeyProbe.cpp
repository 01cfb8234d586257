// SPDX-License-Identifier: MIT
// An ordinary one-line text box with Qt's own handling of the keyboard, dead keys and Compose
// sequences included, for scripts/check-keyboards.sh to learn what a text box of the desktop
// makes of the keys it types: each Enter prints the box's text as a line of standard output
// and empties the box. It runs until it is ended.

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLineEdit box;
    box.setWindowTitle(QStringLiteral("KeyProbe"));
    box.resize(300, 40);
    QObject::connect(&box, &QLineEdit::returnPressed, &box, [&box] {
        std::fputs((box.text() + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
        box.clear();
    });
    box.show();
    return QApplication::exec();
}
