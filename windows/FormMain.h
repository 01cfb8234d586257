// SPDX-License-Identifier: MIT
#pragma once

// The calculator window: a formula box, a result line, a keypad and a one-value memory.
//
// Data flow: every control is built from its row in the layout table in FormMain.cpp
// (runtime::buildControls), and the row names the command its Click runs (with the element's index
// for the keypad and the memory keys). A command works on the formula in TxtInput and the captions
// of LblOutput and LblMemory: "＝" hands the formula to a fresh Morvane and shows the text of its
// Answer, or beeps through runtime::Services and shows "Input Error "; M＋ builds a formula and
// runs "＝"; the menu commands reach the clipboard through runtime::Services and the other windows
// through runtime::Forms. Keys reach the commands through runtime::Form, which presses the
// default, cancel and access-key buttons.

#include "runtime/Forms.h"

#include <QFont>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace zirazez {

class Morvane;

class FormMain : public runtime::Form
{
    Q_OBJECT
public:
    // The elements of the control arrays CmdString and CmdMemory; the layout table must have
    // exactly these, which FormMain.cpp checks as it is compiled.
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

    // The formula exactly as it stands in TxtInput, a line break being one "\n".
    QString formula() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls(QWidget& client);
    void buildMenus(QMenuBar& menuBar);

    // The commands, one per control or control array, and one per menu item. Copy and Paste
    // leave the focus where it is.
    void CmdString_Click(int index);
    void CmdBS_Click();
    void CmdClear_Click();
    void CmdExec_Click();
    void CmdUp_Click();
    void CmdMemory_Click(int index);
    void MnuCopy_Click();
    void MnuPaste_Click();
    void MnuClose_Click();
    void MnuReadme_Click();
    void MnuVersion_Click();

    void setFormula(const QString& text);
    // Adds the text at the end of the formula, wherever the caret stands.
    void appendToFormula(const QString& text);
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
    std::array<QPushButton*, CmdStringCount> m_cmdString{};
};

} // namespace zirazez
