// SPDX-License-Identifier: MIT
// The windows' face on Windows: the desktop's face lookup (desktop/Desktop.h, through GDI) and
// the face that Qt then draws with agree, so that a face counted as installed is the one on the
// screen and not a font substitution's stand-in, and the bold captions are drawn bold. Under
// Wine with no Windows fonts, GDI lists the Unix fonts that Wine finds itself.

#include "desktop/Desktop.h"
#include "runtime/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <vector>

namespace {

// Each face of the windows' order of preference by all its names: Qt names a face by either.
const std::vector<QStringList> FaceNames{
    {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")},
    {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")},
    {QStringLiteral("IPAexGothic"), QStringLiteral("IPAexゴシック")},
    {QStringLiteral("Noto Sans CJK JP")},
    {QStringLiteral("VL PGothic"), QStringLiteral("VL Pゴシック")},
};

QStringList namesOf(const QString& family)
{
    for (const QStringList& names : FaceNames) {
        if (names.contains(family))
            return names;
    }
    return {family};
}

// The dark pixels of a caption drawn in the font, black on white.
int inkOf(const QFont& font, const QString& text)
{
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

class WindowsFontTest : public QObject
{
    Q_OBJECT

private slots:
    // GDI's answer by either of a face's names, and none for names that no face bears.
    void faceLookup_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("installed");

        QTest::newRow("no such face") << QStringLiteral("Zirazez No Such Face") << false;
        QTest::newRow("empty") << QString() << false;
        // GDI's face names hold 31 characters at most.
        QTest::newRow("longer than a face name") << QString(40, u'A') << false;
        // The machine's gothic face, installed with the program's dependencies
        // (fonts-ipafont-gothic), by its English and its Japanese name.
        QTest::newRow("IPAPGothic") << QStringLiteral("IPAPGothic") << true;
        QTest::newRow("IPA Pゴシック") << QStringLiteral("IPA Pゴシック") << true;
    }

    void faceLookup()
    {
        QFETCH(QString, family);
        QFETCH(bool, installed);
        QCOMPARE(zirazez::desktop::faceInstalled(family), installed);
    }

    // The windows name one face, and Qt draws with that face, in either weight.
    void chosenFaceIsDrawn_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold") << true;
    }

    void chosenFaceIsDrawn()
    {
        QFETCH(bool, bold);
        using zirazez::runtime::FontWeight;
        const QFont font =
            zirazez::runtime::gothicFont(9, bold ? FontWeight::Bold : FontWeight::Normal);
        QCOMPARE(font.families().size(), 1);
        const QString chosen = font.families().constFirst();
        qInfo("the windows' face: %s", qPrintable(chosen));
        const QString drawn = QFontInfo(font).family();
        QVERIFY2(namesOf(chosen).contains(drawn),
                 qPrintable(QStringLiteral("%1 asked for, %2 drawn").arg(chosen, drawn)));
    }

    // A bold caption carries more ink than the same caption regular: the face is made bold
    // where it has no bold of its own.
    void boldIsDrawnBold()
    {
        using zirazez::runtime::FontWeight;
        const QString caption = QStringLiteral("バージョン情報 Zirazez 1.01");
        const int regular = inkOf(zirazez::runtime::gothicFont(12, FontWeight::Normal), caption);
        const int bold = inkOf(zirazez::runtime::gothicFont(12, FontWeight::Bold), caption);
        QVERIFY(regular > 0);
        QVERIFY2(
            bold * 10 > regular * 11,
            qPrintable(QStringLiteral("regular %1, bold %2 dark pixels").arg(regular).arg(bold)));
    }
};

QTEST_MAIN(WindowsFontTest)
#include "WindowsFontTest.moc"
