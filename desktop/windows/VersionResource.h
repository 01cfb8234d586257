// SPDX-License-Identifier: MIT
#pragma once

// One executable's version resource, read from its file as Explorer reads it
// (GetFileVersionInfoW, VerQueryValueW): the fixed part's numbers, and the strings of the block
// that the resource's first translation names. The program reads its own through it
// (desktop::programVersionInfo); the tests read the built program's.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zirazez::desktop {

class VersionResource
{
public:
    // The resource of the executable or library at the path; none when the file carries none or
    // cannot be read.
    static std::optional<VersionResource> ofFile(const QString& path);
    // The resource of the running program's own executable.
    static std::optional<VersionResource> ofProgram();

    // The fixed part's file and product versions, most significant number first; zeros when
    // the fixed part is missing.
    std::array<quint16, 4> fileVersion() const;
    std::array<quint16, 4> productVersion() const;

    // The first translation's language and code page, in the form that names its string
    // block ("041104B0" for Japanese in UTF-16); empty when the resource names no translation.
    QString translation() const;

    // A value of the first translation's string block ("ProductName", "FileVersion", ...);
    // none when the block or the value is missing.
    std::optional<QString> string(const QString& name) const;

private:
    explicit VersionResource(std::vector<char> data) : m_data(std::move(data)) {}

    std::vector<char> m_data;
};

} // namespace zirazez::desktop
