// SPDX-License-Identifier: MIT
#pragma once

// The windows hold their texts as QString, the engine and the conversions take and give
// UTF-16 code units. Both are the same code units, so these adapters copy nothing on the way
// in and nothing but the units on the way out.

#include <QString>

#include <string>
#include <string_view>

namespace zirazez::runtime {

// A view of the text's code units; valid while the text is alive and unchanged.
inline std::u16string_view utf16View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString fromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zirazez::runtime
