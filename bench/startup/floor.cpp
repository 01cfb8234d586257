// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the least a Qt Widgets program with the calculator's
// window needs to start. The same window size, menu bar and number and kinds of controls, in
// the default font, with no pictures, no layout table and no commands behind the controls.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* menuBar = new QMenuBar(&window);
    layout->setMenuBar(menuBar);
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Copy"));
    edit->addAction(QStringLiteral("&Paste"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Close"));
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Readme"));
    help->addSeparator();
    help->addAction(QStringLiteral("&About"));

    auto* client = new QWidget(&window);
    client->setFixedSize(281, 330);
    layout->addWidget(client);

    auto* input = new QPlainTextEdit(client);
    input->setGeometry(8, 0, 265, 49);
    auto* output = new QLabel(QStringLiteral("0"), client);
    output->setGeometry(8, 56, 201, 25);
    auto* up = new QPushButton(client);
    up->setGeometry(216, 56, 57, 25);
    auto* clear = new QPushButton(QStringLiteral("C"), client);
    clear->setGeometry(216, 88, 57, 57);
    auto* exec = new QPushButton(QStringLiteral("="), client);
    exec->setGeometry(216, 152, 57, 89);
    // BS and the nineteen keys, five rows of four.
    for (int i = 0; i < 20; ++i) {
        auto* key = new QPushButton(QString::number(i), client);
        key->setGeometry(8 + (i % 4) * 48, 88 + (i / 4) * 32, 41, 25);
    }
    auto* frame = new QGroupBox(QStringLiteral("Memory"), client);
    frame->setGeometry(8, 248, 265, 73);
    auto* memory = new QLabel(frame);
    memory->setGeometry(8, 16, 249, 17);
    for (int i = 0; i < 4; ++i) {
        auto* key = new QPushButton(QStringLiteral("M%1").arg(i), frame);
        key->setGeometry(8 + i * 64, 40, 57, 25);
    }

    window.show();
    return QApplication::exec();
}
