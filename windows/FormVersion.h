// SPDX-License-Identifier: MIT
#pragma once

// The About window: the program's name with a shadow, its version, the copyright notice and
// three comment lines, beside a button that carries the calculator window's icon.
//
// The window is modal by hand: its Load disables the calculator window and the Readme window
// (loading the latter hidden when it is not loaded) and its Unload enables both again. OK,
// Enter, the icon button and the close box close it; Escape does not, as there is no cancel
// button. Every text is computed from the program's information at each load.

#include "runtime/Forms.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zirazez {

class FormVersion : public runtime::Form
{
    Q_OBJECT
public:
    explicit FormVersion(runtime::Forms& forms);

    void load() override;
    void unload() override;

    QPushButton* CmdOK() const { return m_cmdOK; }
    QPushButton* CmdIcon() const { return m_cmdIcon; }
    QGroupBox* Frame() const { return m_frame; }
    // Label 0 is the dark-blue product name in front, label 1 its grey shadow behind.
    QLabel* LblProductName(int index) const { return m_lblProductName.at(index); }
    QLabel* LblVersion() const { return m_lblVersion; }
    QLabel* LblCopyright() const { return m_lblCopyright; }
    QLabel* LblComments() const { return m_lblComments; }
    // The etched rule: line 0 in the button-shadow colour, line 1 in the highlight below it.
    QFrame* Line(int index) const { return m_line.at(index); }

    // The commands: OK unloads the window, and the icon button does what OK does.
    void CmdOK_Click();
    void CmdIcon_Click();

private:
    QPushButton* m_cmdOK = nullptr;
    QGroupBox* m_frame = nullptr;
    QPushButton* m_cmdIcon = nullptr;
    std::array<QLabel*, 2> m_lblProductName{};
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblCopyright = nullptr;
    QLabel* m_lblComments = nullptr;
    std::array<QFrame*, 2> m_line{};
};

} // namespace zirazez
