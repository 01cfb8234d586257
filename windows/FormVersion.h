// SPDX-License-Identifier: MIT
#pragma once

// The About window: the product name over its shadow, the version, the copyright notice and
// three comment lines, beside a button that carries the calculator window's icon.
//
// Data flow: Load takes the product name and the version numbers from the program
// information (runtime::Services), sets the label captions from them, and disables the
// calculator and Readme windows through the window registry (runtime::Forms). CmdOK and
// CmdIcon run one command, which unloads the window through the registry; Unload enables both
// windows again. The window is a modeless dialog that the window manager keeps above the
// calculator (desktop::setTransientFor).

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

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    // The commands: OK unloads the window, and the icon button does what OK does.
    void CmdOK_Click();
    void CmdIcon_Click();

    // The product name's colours: the design's dark blue over grey where the window's colour
    // lets the name stand out; otherwise a lighter or darker blue over a black or white shadow.
    void colourProductName();

    QPushButton* m_cmdOK = nullptr;
    QGroupBox* m_frame = nullptr;
    QPushButton* m_cmdIcon = nullptr;
    // Label 0 is the product name in front, label 1 its shadow behind.
    std::array<QLabel*, 2> m_lblProductName{};
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblCopyright = nullptr;
    QLabel* m_lblComments = nullptr;
    // The etched rule: line 0 in the button-shadow colour, line 1 in the highlight below it.
    std::array<QFrame*, 2> m_line{};
    bool m_placed = false;
};

} // namespace zirazez
