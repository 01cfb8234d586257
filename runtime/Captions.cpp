// SPDX-License-Identifier: MIT
#include "runtime/Captions.h"

#include <QLabel>
#include <QVariant>

namespace zirazez::runtime {

namespace {

// The dynamic property that keeps a label's caption exactly as it was set.
constexpr char CaptionProperty[] = "caption";

} // namespace

QString labelCaption(const QLabel& label)
{
    return label.property(CaptionProperty).toString();
}

void setLabelCaption(QLabel& label, const QString& text)
{
    label.setProperty(CaptionProperty, text);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label.setText(shown);
}

} // namespace zirazez::runtime
