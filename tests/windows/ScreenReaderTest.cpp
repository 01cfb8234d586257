// SPDX-License-Identifier: MIT
// What a screen reader learns from the windows, seen through Qt's accessibility events and
// interfaces in the test's own process: the notifications it would speak, the values it reads
// when it reviews the window, the access keys it names; and the keys typed while it listens,
// which Qt holds back and delivers again once the screen reader has seen them.

#include "TestServices.h"

#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::runtime::ProgramInfo;

namespace {

// The texts a screen reader would speak on its own, and the objects that carried them: with
// Qt 6.8 and later the announcements, before it the notifications that appeared.
struct Heard
{
    QStringList texts;
    std::vector<QPointer<QObject>> carriers;
};

Heard* g_heard = nullptr;

void hear(QAccessibleEvent* event)
{
    if (g_heard == nullptr)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() != QAccessible::Announcement)
        return;
    g_heard->texts << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface* shown = event->accessibleInterface();
    if (shown == nullptr || shown->role() != QAccessible::Notification)
        return;
    g_heard->texts << shown->text(QAccessible::Name);
#endif
    g_heard->carriers.emplace_back(event->object());
}

// Holds back each key press and release that the window system delivers, as Qt's
// accessibility bridge does while a screen reader listens, and delivers them again when told:
// copies, posted to the widget each was first addressed to, no longer spontaneous. Shortcuts
// and the menu bar's look at the keys still happen as the keys arrive, as they do there.
class KeyHolder : public QObject
{
public:
    KeyHolder() { qApp->installEventFilter(this); }
    ~KeyHolder() override
    {
        qApp->removeEventFilter(this);
        for (auto& [target, event] : m_held)
            delete event;
    }

    // Delivers what is held, in order, and everything it leads to.
    void release()
    {
        auto held = std::exchange(m_held, {});
        for (auto& [target, event] : held) {
            if (target != nullptr)
                QCoreApplication::postEvent(target, event);
            else
                delete event;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    int held() const { return int(m_held.size()); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        m_held.emplace_back(target, new QKeyEvent(key->type(), key->key(), key->modifiers(),
                                                  key->nativeScanCode(), key->nativeVirtualKey(),
                                                  key->nativeModifiers(), key->text(),
                                                  key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, QKeyEvent*>> m_held;
};

enum class Release { AfterEachKey, AtTheEnd };

// Types the steps as the X server delivers them from xdotool (a key in angle brackets, as
// QKeySequence writes it, or text): Alt goes down with the Alt modifier set, then the letter,
// and Alt comes up before the letter does. With a holder, what it holds is delivered after each
// step or after the last one.
void typeHeld(QWidget& window, const QStringList& steps, KeyHolder* holder, Release release)
{
    QWindow* handle = window.windowHandle();
    QVERIFY(handle != nullptr);
    const auto send = [handle](bool press, int code, Qt::KeyboardModifiers modifiers,
                               const QString& text) {
        QTest::simulateEvent(handle, press, code, modifiers, text, false);
    };
    const auto settle = [&] {
        if (holder != nullptr && release == Release::AfterEachKey)
            holder->release();
    };
    for (const QString& step : steps) {
        if (step.size() > 2 && step.startsWith(u'<') && step.endsWith(u'>')) {
            const QKeySequence sequence = QKeySequence::fromString(step.mid(1, step.size() - 2));
            QVERIFY2(sequence.count() == 1, qPrintable(step));
            const Qt::Key code = sequence[0].key();
            const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
            const bool alt = modifiers.testFlag(Qt::AltModifier);
            if (alt)
                send(true, Qt::Key_Alt, Qt::AltModifier, {});
            send(true, code, modifiers, {});
            if (alt) {
                send(false, Qt::Key_Alt, Qt::AltModifier, {});
                send(false, code, modifiers & ~Qt::AltModifier, {});
            } else {
                send(false, code, modifiers, {});
            }
        } else {
            for (const QChar character : step) {
                send(true, character.toUpper().unicode(), {}, character);
                send(false, character.toUpper().unicode(), {}, character);
            }
        }
        settle();
    }
    if (holder != nullptr)
        holder->release();
}

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void changesOfTheLabelsAreSpoken_data();
    void changesOfTheLabelsAreSpoken();
    void notificationsTakeNothingFromTheUser();
    void nothingIsSpokenForAHiddenWindow();
    void reviewReadsTheValues();
    void memoryKeysNameTheirAccessKeys();
    void aboutWindowReadsProductAndVersionOnce();

    void keysActInTheOrderTypedWhileHeldBack_data();
    void keysActInTheOrderTypedWhileHeldBack();
    void menuAccessKeysWhileHeldBack_data();
    void menuAccessKeysWhileHeldBack();

private:
    QString formula() const { return m_form->formula(); }

    std::unique_ptr<Session> m_session;
    Heard m_heard;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
    FormMain* m_form = nullptr;
    QPlainTextEdit* m_txtInput = nullptr;
    QLabel* m_lblOutput = nullptr;
    QLabel* m_lblMemory = nullptr;
};

void ScreenReaderTest::initTestCase()
{
    // Qt tells assistive technology of changes only while its accessibility bridge is active,
    // which it becomes once it has reached the accessibility bus (with-accessibility-bus.sh).
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus", 10000);
}

void ScreenReaderTest::init()
{
    m_heard = {};
    g_heard = &m_heard;
    m_previousHandler = QAccessible::installUpdateHandler(&hear);
    m_session = std::make_unique<Session>(ProgramInfo::fromBuild());
    m_form = &m_session->forms.show<FormMain>();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_txtInput = &control<QPlainTextEdit>(*m_form, "TxtInput");
    m_lblOutput = &control<QLabel>(*m_form, "LblOutput");
    m_lblMemory = &control<QLabel>(*m_form, "LblMemory");
}

void ScreenReaderTest::cleanup()
{
    m_session.reset();
    m_form = nullptr;
    QAccessible::installUpdateHandler(m_previousHandler);
    g_heard = nullptr;
}

void ScreenReaderTest::changesOfTheLabelsAreSpoken_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("spoken");

    QTest::newRow("= speaks the result") << QStringList{"1+2", "<Return>"} << QStringList{"3"};
    QTest::newRow("the same result again")
        << QStringList{"1+2", "<Return>", "<Return>"} << QStringList{"3", "3"};
    QTest::newRow("an error, exactly as shown")
        << QStringList{"1+", "<Return>"} << QStringList{"Input Error "};
    QTest::newRow("MS speaks the memory after its name")
        << QStringList{"1+2", "<Return>", "<Alt+M>"} << QStringList{"3", "メモリー 3"};
    QTest::newRow("MC, and C") << QStringList{"6/4", "<Return>", "<Alt+M>", "<Alt+L>", "<Esc>"}
                               << QStringList{"1.5", "メモリー 1.5", "メモリー", "0"};
    QTest::newRow("M+ speaks its result") << QStringList{"5", "<Return>", "<Alt+M>", "<Alt+P>"}
                                          << QStringList{"5", "メモリー 5", "10"};
    // Typing, MR and the up arrow change the formula only, which the formula box tells itself.
    QTest::newRow("typing, MR and Tab speak nothing")
        << QStringList{"7", "<Alt+R>", "<Tab>", "<Shift+Tab>"} << QStringList{};
}

void ScreenReaderTest::changesOfTheLabelsAreSpoken()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, spoken);

    typeKeys(*m_form, keys);
    QCOMPARE(m_heard.texts, spoken);
}

void ScreenReaderTest::notificationsTakeNothingFromTheUser()
{
    [[maybe_unused]] const QList<QWidget*> before = m_form->findChildren<QWidget*>();
    typeKeys(*m_form, {"12.5*(3+4)^2", "<Return>"});
    QCOMPARE(m_heard.texts, QStringList{"612.5"});
    QObject* carrier = m_heard.carriers.front();
    QVERIFY(carrier != nullptr);
    QCOMPARE(QApplication::focusWidget(), m_txtInput);
    QCOMPARE(formula(), QStringLiteral("12.5*(3+4)^2"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The window announces the text itself and gains no control for it.
    QCOMPARE(carrier, m_form);
    QCOMPARE(m_form->findChildren<QWidget*>(), before);
    QCOMPARE(m_heard.carriers.size(), std::size_t(1));
#else
    auto* notification = qobject_cast<QWidget*>(carrier);
    QVERIFY(notification != nullptr);
    // It belongs to the window, where a screen reader finds its application and window, but
    // takes no room on the screen, no focus and no mouse, and leaves the formula as it was;
    // so does the status bar that holds it, for which a screen reader leaves out the word
    // "notification".
    QCOMPARE(notification->window(), m_form);
    QWidget* bar = notification->parentWidget();
    QVERIFY(bar != nullptr && bar != m_form && bar->parentWidget() == m_form);
    for (QWidget* hidden : {notification, bar}) {
        QVERIFY(hidden->rect().isEmpty());
        QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
        QVERIFY(hidden->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QAccessibleInterface* found =
        findAccessible(QAccessible::queryAccessibleInterface(m_form), notification);
    QVERIFY(found != nullptr);
    QCOMPARE(found->role(), QAccessible::Notification);
    QVERIFY(found->parent() != nullptr);
    QCOMPARE(found->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(found->parent()->parent()->object(), m_form);
#endif
    // One object serves every text of the window.
    typeKeys(*m_form, {"<Alt+M>"});
    QCOMPARE(m_heard.carriers.size(), std::size_t(2));
    QCOMPARE(m_heard.carriers.back().data(), carrier);
}

void ScreenReaderTest::nothingIsSpokenForAHiddenWindow()
{
    // The window's Load shows "0" and an empty memory before the window is shown: that is not
    // spoken when the window appears, nor is anything changed while it is hidden.
    m_session.reset();
    m_heard = {};
    m_session = std::make_unique<Session>(ProgramInfo::fromBuild());
    FormMain& hidden = m_session->forms.get<FormMain>();
    control<QPushButton>(hidden, "CmdExec").click();
    QCOMPARE(m_heard.texts, QStringList{});
    m_form = &m_session->forms.show<FormMain>();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QCOMPARE(m_heard.texts, QStringList{});
}

// A screen reader reviewing the window line by line reads a label's text interface: there the
// labels show the result and the memory, while their names stay their tool tips.
void ScreenReaderTest::reviewReadsTheValues()
{
    typeKeys(*m_form, {"12.5*(3+4)^2", "<Return>", "<Alt+M>", "1+", "<Return>"});
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_form);
    struct Expected
    {
        QLabel* label;
        QString name;
        QString value;
    };
    const Expected labels[] = {{m_lblOutput, "計算結果を表示します", "Input Error "},
                               {m_lblMemory, "メモリー 内容", "612.5"}};
    for (const auto& [label, name, value] : labels) {
        QAccessibleInterface* found = findAccessible(window, label);
        QVERIFY(found != nullptr);
        QCOMPARE(found->role(), QAccessible::StaticText);
        QCOMPARE(found->text(QAccessible::Name), name);
        QCOMPARE(found->text(QAccessible::Description), value);
        QAccessibleTextInterface* text = found->textInterface();
        QVERIFY2(text != nullptr, qPrintable(name));
        QCOMPARE(text->characterCount(), value.size());
        QCOMPARE(text->text(0, text->characterCount()), value);
        QCOMPARE(text->text(2, 5), value.mid(2, 3));
        // Each character lies inside the label on the screen, the next to the right of it.
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        QRect previous;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect character = text->characterRect(offset);
            QVERIFY2(onScreen.contains(character), qPrintable(QString::number(offset)));
            QVERIFY(character.left() >= previous.right());
            QCOMPARE(text->offsetAtPoint(character.center()), offset);
            previous = character;
        }
        QVERIFY(text->characterRect(text->characterCount()).isNull());
    }
    // An empty memory is an empty text and description, not the tool tip again.
    typeKeys(*m_form, {"<Alt+L>"});
    QAccessibleInterface* memory = findAccessible(window, m_lblMemory);
    QCOMPARE(memory->text(QAccessible::Description), QString());
    QCOMPARE(memory->textInterface()->characterCount(), 0);
}

void ScreenReaderTest::memoryKeysNameTheirAccessKeys()
{
    const char* const shortcuts[] = {"Alt+L", "Alt+R", "Alt+M", "Alt+P"};
    typeKeys(*m_form, {"2*3", "<Return>"});
    for (int i = 0; i < FormMain::CmdMemoryCount; ++i) {
        auto& button = control<QPushButton>(*m_form, QStringLiteral("CmdMemory%1").arg(i));
        QAccessibleInterface* found =
            findAccessible(QAccessible::queryAccessibleInterface(m_form), &button);
        QVERIFY(found != nullptr);
        QCOMPARE(found->role(), QAccessible::Button);
        QCOMPARE(found->text(QAccessible::Name), button.accessibleName());
        QAccessibleActionInterface* actions = found->actionInterface();
        QVERIFY(actions != nullptr);
        const QString press = QAccessibleActionInterface::pressAction();
        QVERIFY(actions->actionNames().contains(press));
        // Access key, menu path and shortcut: the access key acts from anywhere in the window,
        // so it is the shortcut a screen reader says.
        QCOMPARE(actions->keyBindingsForAction(press),
                 QStringList({QString(), QString(), QLatin1String(shortcuts[i])}));
    }
    // Pressing through the interface runs the command, as a click does: MS here.
    auto& ms = control<QPushButton>(*m_form, "CmdMemory2");
    QAccessible::queryAccessibleInterface(&ms)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCOMPARE(m_lblMemory->text(), QStringLiteral("6"));
}

// A screen reader reads the dialog's labels that name no control as it opens, those of three
// words and more: the version line, named with the product, once; nothing in a description.
void ScreenReaderTest::aboutWindowReadsProductAndVersionOnce()
{
    FormVersion& version = m_session->forms.show<FormVersion>();
    QVERIFY(QTest::qWaitForWindowExposed(&version));
    const QString product = control<QLabel>(version, "LblProductName0").text();
    QLabel& lblVersion = control<QLabel>(version, "LblVersion");
    const QString line = lblVersion.text();
    QVERIFY(!product.isEmpty());
    QVERIFY(line.startsWith(QLatin1String("version ")));
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&version);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("バージョン情報"));
    QCOMPARE(dialog->text(QAccessible::Description), QString());
    QAccessibleInterface* label = findAccessible(dialog, &lblVersion);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(QAccessible::Name), product + u' ' + line);
    QCOMPARE(label->text(QAccessible::Description), QString());
    m_session->forms.unload<FormVersion>();
}

void ScreenReaderTest::keysActInTheOrderTypedWhileHeldBack_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("formulaAfter");

    // MS stores the result of the Enter before it; MR runs after the Escape before it.
    const QStringList storeClearRecall{"12.5*(3+4)^2", "<Return>", "<Alt+M>",
                                       "<Esc>",        "<Alt+R>",  "<Return>"};
    // MS stores the 5 shown, not the 8 of the "＝" typed after it.
    const QStringList storeBeforeNext{"2+3", "<Return>", "*2", "<Alt+M>", "<Return>"};
    // The memory keys leave the focus in the formula box, where the text typed next lands.
    const QStringList plusThenTyping{"7", "<Return>", "<Alt+M>", "<Alt+P>", "*2"};
    for (const Release release : {Release::AfterEachKey, Release::AtTheEnd}) {
        const char* const when =
            release == Release::AfterEachKey ? "released after each key" : "released at the end";
        QTest::addRow("MS, C, MR, =, %s", when) << storeClearRecall << "612.5"
                                                << "612.5"
                                                << "612.5";
        QTest::addRow("MS before the next =, %s", when) << storeBeforeNext << "8"
                                                        << "5"
                                                        << "2+3*2";
        QTest::addRow("M+ then typing, %s", when) << plusThenTyping << "14"
                                                  << "7"
                                                  << " 7+7*2";
    }
}

void ScreenReaderTest::keysActInTheOrderTypedWhileHeldBack()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, result);
    QFETCH(QString, memory);
    QFETCH(QString, formulaAfter);
    const Release release = QString(QTest::currentDataTag()).endsWith(QLatin1String("end"))
                                ? Release::AtTheEnd
                                : Release::AfterEachKey;

    // The same keys without a holder give the same window.
    for (const bool held : {false, true}) {
        cleanup();
        init();
        std::unique_ptr<KeyHolder> holder;
        if (held)
            holder = std::make_unique<KeyHolder>();
        typeHeld(*m_form, keys, holder.get(), release);
        // Each value is compared with the way the keys came, to tell the two runs apart.
        const QString how = QLatin1String(held ? "held back: " : "as typed: ");
        QCOMPARE(how + m_lblOutput->text(), how + result);
        QCOMPARE(how + m_lblMemory->text(), how + memory);
        QCOMPARE(how + formula(), how + formulaAfter);
        // The Alt of an access key leaves the menu bar alone: the focus is in the formula box.
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(how + (focus == nullptr ? QString() : focus->objectName()), how + "TxtInput");
        const QAction* active = m_form->findChild<QMenuBar*>()->activeAction();
        QCOMPARE(how + (active == nullptr ? QString() : active->text()), how);
    }
}

void ScreenReaderTest::menuAccessKeysWhileHeldBack_data()
{
    QTest::addColumn<bool>("releasedAtTheEnd");
    QTest::newRow("released after each key") << false;
    // The C arrives before the held Alt+E has opened the menu.
    QTest::newRow("released at the end") << true;
}

void ScreenReaderTest::menuAccessKeysWhileHeldBack()
{
    QFETCH(bool, releasedAtTheEnd);

    // Alt+E opens the Edit menu, and C chooses Copy from it, as without a screen reader.
    m_session->services.clearClipboard();
    KeyHolder holder;
    typeHeld(*m_form, {"6*7", "<Return>", "<Alt+E>", "c"}, &holder,
             releasedAtTheEnd ? Release::AtTheEnd : Release::AfterEachKey);
    QTRY_COMPARE(m_session->services.clipboardText(), QStringLiteral("42"));
    QTRY_VERIFY(!control<QMenu>(*m_form, "MnuEdit").isVisible());
    QCOMPARE(formula(), QStringLiteral("6*7"));
    QCOMPARE(QApplication::focusWidget(), m_txtInput);
    QCOMPARE(holder.held(), 0);
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
