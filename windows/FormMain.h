// SPDX-License-Identifier: MIT
#pragma once

// The calculator window: a formula box, a result line, a keypad and a one-value memory.
//
// Data flow: every control is built from one layout table in FormMain.cpp. A click on a
// keypad button, BS, C or the arrow runs its command, which reads and sets the text of
// TxtInput and the captions of LblOutput and LblMemory. "＝" (CmdExec, also Return through
// the runtime's default button) puts a fresh Morvane into Engine, hands it the formula as
// UTF-16 code units and shows TextFromNumber of its Answer, or beeps through
// runtime::Services and shows "Input Error "; then Engine is emptied. The memory buttons work
// on MemoryValue and those texts, and M＋ builds a formula and runs "＝" on it. Every command
// that changes a text ends with the keyboard focus in TxtInput. The Edit menu copies the
// result to the clipboard and pastes the clipboard's text after the formula, both through
// runtime::Services and without moving the focus, or closes the window; the Help menu shows
// the Readme and About windows. Unloading this window unloads the Readme window too, so that
// closing it ends the program. The runtime supplies the window's lifetime (Forms), the
// default and cancel buttons, twips geometry, label captions, the gothic fonts, the
// clipboard, the beep, the announcement of each result to assistive technology and the
// product name; the conversions supply the number texts.

#include "runtime/Forms.h"

#include <QFont>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace zirazez {

class Morvane;

class FormMain : public runtime::Form
{
    Q_OBJECT
public:
    static constexpr int CmdStringCount = 19;
    static constexpr int CmdMemoryCount = 4;

    explicit FormMain(runtime::Forms& forms);
    ~FormMain() override;

    // Sets the title to the product name and the starting texts: an empty formula, "0" as
    // the result and an empty memory label.
    void load() override;
    // Takes the Readme window down with this one, shown or hidden; the program ends once no
    // window is left.
    void unload() override;

    QPlainTextEdit* TxtInput() const { return m_txtInput; }
    QLabel* LblOutput() const { return m_lblOutput; }
    QLabel* LblMemory() const { return m_lblMemory; }
    QPushButton* CmdUp() const { return m_cmdUp; }
    QPushButton* CmdBS() const { return m_cmdBS; }
    QPushButton* CmdClear() const { return m_cmdClear; }
    QPushButton* CmdExec() const { return m_cmdExec; }
    QPushButton* CmdString(int index) const { return m_cmdString.at(index); }
    QPushButton* CmdMemory(int index) const { return m_cmdMemory.at(index); }
    QGroupBox* FrameMemory() const { return m_frameMemory; }
    QMenu* MnuEdit() const { return m_mnuEdit; }
    QMenu* MnuHelp() const { return m_mnuHelp; }
    QAction* MnuCopy() const { return m_mnuCopy; }
    QAction* MnuPaste() const { return m_mnuPaste; }
    QAction* MnuClose() const { return m_mnuClose; }
    QAction* MnuReadme() const { return m_mnuReadme; }
    QAction* MnuVersion() const { return m_mnuVersion; }

    // The formula exactly as it stands in TxtInput, a line break being one "\n".
    QString formula() const;
    void setFormula(const QString& text);
    // Adds the text at the end of the formula, wherever the caret stands.
    void appendToFormula(const QString& text);

    // The commands, one per control or control array.
    void CmdString_Click(int index);
    void CmdBS_Click();
    void CmdClear_Click();
    void CmdExec_Click();
    void CmdUp_Click();
    void CmdMemory_Click(int index);
    // The menu commands. Copy and Paste leave the focus where it is.
    void MnuCopy_Click();
    void MnuPaste_Click();
    void MnuClose_Click();
    void MnuReadme_Click();
    void MnuVersion_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls(QWidget& client);
    void buildMenus(QMenuBar& menuBar);
    void setResult(const QString& text);
    void fitResult(const QString& text);
    void setMemoryCaption(const QString& text);

    // The engine of the evaluation that "＝" is running; empty at every other time.
    std::unique_ptr<Morvane> Engine;
    // The memory of MC, MR, MS and M＋; 0 when the window is created.
    double MemoryValue = 0;
    bool m_centred = false;
    // The result label's own font, which a result too wide for it shrinks.
    QFont m_resultFont;

    QPlainTextEdit* m_txtInput = nullptr;
    QLabel* m_lblOutput = nullptr;
    QLabel* m_lblMemory = nullptr;
    QPushButton* m_cmdUp = nullptr;
    QPushButton* m_cmdBS = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdExec = nullptr;
    std::array<QPushButton*, CmdStringCount> m_cmdString{};
    std::array<QPushButton*, CmdMemoryCount> m_cmdMemory{};
    QGroupBox* m_frameMemory = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QMenu* m_mnuHelp = nullptr;
    QAction* m_mnuCopy = nullptr;
    QAction* m_mnuPaste = nullptr;
    QAction* m_mnuClose = nullptr;
    QAction* m_mnuReadme = nullptr;
    QAction* m_mnuVersion = nullptr;
};

} // namespace zirazez
