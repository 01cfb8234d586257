// SPDX-License-Identifier: MIT
// On Windows the program's information is its executable's own version resource. This test
// program is built with a resource of values of its own, none of them the project's
// (tests/runtime/CMakeLists.txt), so that information taken from the build's header instead
// of the resource fails here. The title is Japanese, as the program's texts are: the resource's
// strings are UTF-8 in its source and UTF-16 in the file.
#include "runtime/Services.h"

#include <QCoreApplication>
#include <QTest>

using zirazez::runtime::ProgramInfo;
using zirazez::runtime::Services;

class ProgramInfoTest : public QObject
{
    Q_OBJECT
private slots:
    // What the About window shows, through the services that every window is given, and the
    // information itself.
    void fromTheResource_data()
    {
        QTest::addColumn<bool>("throughServices");
        QTest::newRow("ProgramInfo::fromProgram") << false;
        QTest::newRow("Services") << true;
    }
    void fromTheResource()
    {
        QFETCH(bool, throughServices);
        const ProgramInfo info =
            throughServices ? Services().programInfo() : ProgramInfo::fromProgram();
        QCOMPARE(info.productName, QStringLiteral("Probe"));
        QCOMPARE(info.title, QStringLiteral("数式電卓の試験"));
        QCOMPARE(info.versionMajor, quint16(65535));
        QCOMPARE(info.versionMinor, quint16(0));
        QCOMPARE(info.versionRevision, quint16(1000));
        // The folder is still the executable's.
        QCOMPARE(info.folder, QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(ProgramInfoTest)
#include "ProgramInfoTest.moc"
