// SPDX-License-Identifier: MIT
// The executable's version resource as Windows reads it: this test program is built with the
// program's own resource, configured from the project's name and version as the program's is
// (resources/windows/zirazez.rc.in), and reads it back from its own file and from the built
// program's, through the reader the program uses. The values expected are the project's, as
// CMake gives them to this file, not the resource's.
#include "desktop/windows/VersionResource.h"
#include "desktop/VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using zirazez::desktop::VersionResource;

namespace {

// The files that carry the program's resource: this test program, and the program itself where
// the build made it.
QStringList filesWithTheResource()
{
    QStringList files{QCoreApplication::applicationFilePath()};
#ifdef ZIRAZEZ_PROGRAM_FROM_TEST
    files.append(QDir(QCoreApplication::applicationDirPath())
                     .absoluteFilePath(QStringLiteral(ZIRAZEZ_PROGRAM_FROM_TEST)));
#endif
    return files;
}

const std::array<quint16, 4> ProjectVersion{ZIRAZEZ_VERSION_MAJOR, ZIRAZEZ_VERSION_MINOR,
                                            ZIRAZEZ_VERSION_PATCH, ZIRAZEZ_VERSION_TWEAK};

} // namespace

class VersionResourceTest : public QObject
{
    Q_OBJECT
private slots:
    // Each string of the resource, read from the block its translation names.
    void strings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString version = QStringLiteral(ZIRAZEZ_VERSION);
        const struct
        {
            const char* name;
            QString expected;
        } values[] = {
            {"ProductName", QStringLiteral(ZIRAZEZ_PRODUCT_NAME)},
            {"FileDescription", QStringLiteral(ZIRAZEZ_TITLE)},
            {"FileVersion", version},
            {"ProductVersion", version},
            {"OriginalFilename", QStringLiteral("zirazez.exe")},
            {"InternalName", QStringLiteral("zirazez")},
            {"LegalCopyright", QStringLiteral(ZIRAZEZ_COPYRIGHT)},
        };
        for (const QString& file : filesWithTheResource()) {
            for (const auto& value : values) {
                QTest::addRow("%s %s", qPrintable(QFileInfo(file).fileName()), value.name)
                    << file << QString::fromLatin1(value.name) << value.expected;
            }
        }
    }
    void strings()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const std::optional<VersionResource> resource = VersionResource::ofFile(file);
        QVERIFY2(resource, qPrintable(file + QStringLiteral(" carries no version resource")));
        // Japanese in UTF-16: the language of the program's texts.
        QCOMPARE(resource->translation(), QStringLiteral("041104B0"));
        const std::optional<QString> value = resource->string(name);
        QVERIFY2(value, qPrintable(name + QStringLiteral(" is missing from the translation's "
                                                         "block")));
        QCOMPARE(*value, expected);
    }

    // The fixed part's numbers, which Windows compares when it replaces a file.
    void numbers_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : filesWithTheResource())
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }
    void numbers()
    {
        QFETCH(QString, file);
        const std::optional<VersionResource> resource = VersionResource::ofFile(file);
        QVERIFY(resource);
        QCOMPARE(resource->fileVersion(), ProjectVersion);
        QCOMPARE(resource->productVersion(), ProjectVersion);
    }

    // What the About window takes: the running program's own information.
    void programVersionInfo()
    {
        const std::optional<zirazez::desktop::VersionInfo> info =
            zirazez::desktop::programVersionInfo();
        QVERIFY(info);
        QCOMPARE(info->productName, QStringLiteral(ZIRAZEZ_PRODUCT_NAME));
        QCOMPARE(info->title, QStringLiteral(ZIRAZEZ_TITLE));
        const std::array<quint16, 4> numbers{info->major, info->minor, info->patch, info->revision};
        QCOMPARE(numbers, ProjectVersion);
    }

    // A file that is no executable, and one that does not exist, have no resource.
    void noResource()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString text = folder.filePath(QStringLiteral("readme.htm"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
        file.close();
        QVERIFY(!VersionResource::ofFile(text));
        QVERIFY(!VersionResource::ofFile(folder.filePath(QStringLiteral("missing.exe"))));
    }
};

QTEST_GUILESS_MAIN(VersionResourceTest)
#include "VersionResourceTest.moc"
