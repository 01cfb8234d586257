// SPDX-License-Identifier: MIT
// An ordinary one-line text box that takes input-method composition, for scripts/check-ime.sh
// to show that the input method of its session composes: Enter, once nothing is being
// composed, prints the box's text on standard output and ends the program.

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLineEdit box;
    box.setWindowTitle(QStringLiteral("ImeProbe"));
    box.resize(300, 40);
    QObject::connect(&box, &QLineEdit::returnPressed, &app, [&box] {
        std::fputs(box.text().toUtf8().constData(), stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    box.show();
    return QApplication::exec();
}
