// SPDX-License-Identifier: MIT
#pragma once

// Label captions: every window sets its labels' captions through this rule.
//
// A label's caption is kept exactly as it was set, while the label shows it as plain text,
// each carriage return, alone or before a line feed, starting a new line. A caption read back
// is the one set, every character included.

#include <QString>

class QLabel;

namespace zirazez::runtime {

// A label's caption exactly as it was set; and setting it.
QString labelCaption(const QLabel& label);
void setLabelCaption(QLabel& label, const QString& text);

} // namespace zirazez::runtime
