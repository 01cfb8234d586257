// SPDX-License-Identifier: MIT
// The version resource of an executable (desktop/windows/VersionResource.h), and the running
// program's version information taken from its own (desktop/VersionInfo.h).
#include "desktop/VersionInfo.h"
#include "desktop/windows/VersionResource.h"

#include <windows.h>

namespace zirazez::desktop {

namespace {

// The value at a path of the resource ("\\", "\\VarFileInfo\\Translation", ...) and its size;
// none when the resource has no such value.
struct Value
{
    const void* data = nullptr;
    UINT size = 0;
};

std::optional<Value> query(const std::vector<char>& resource, const QString& path)
{
    Value value;
    void* data = nullptr;
    if (!VerQueryValueW(resource.data(), reinterpret_cast<LPCWSTR>(path.utf16()), &data,
                        &value.size) ||
        data == nullptr)
        return std::nullopt;
    value.data = data;
    return value;
}

const VS_FIXEDFILEINFO* fixedPart(const std::vector<char>& resource)
{
    const std::optional<Value> value = query(resource, QStringLiteral("\\"));
    if (!value || value->size < sizeof(VS_FIXEDFILEINFO))
        return nullptr;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value->data);
    return fixed->dwSignature == VS_FFI_SIGNATURE ? fixed : nullptr;
}

std::array<quint16, 4> numbers(DWORD mostSignificant, DWORD leastSignificant)
{
    return {HIWORD(mostSignificant), LOWORD(mostSignificant), HIWORD(leastSignificant),
            LOWORD(leastSignificant)};
}

} // namespace

std::optional<VersionResource> VersionResource::ofFile(const QString& path)
{
    const auto* file = reinterpret_cast<LPCWSTR>(path.utf16());
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return std::nullopt;
    return VersionResource(std::move(data));
}

std::optional<VersionResource> VersionResource::ofProgram()
{
    // Room for the longest path that Windows has; a name cut short would fail to open.
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size())
        return std::nullopt;
    return ofFile(QString::fromWCharArray(path.data(), int(length)));
}

std::array<quint16, 4> VersionResource::fileVersion() const
{
    const VS_FIXEDFILEINFO* fixed = fixedPart(m_data);
    return fixed ? numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS)
                 : std::array<quint16, 4>{};
}

std::array<quint16, 4> VersionResource::productVersion() const
{
    const VS_FIXEDFILEINFO* fixed = fixedPart(m_data);
    return fixed ? numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS)
                 : std::array<quint16, 4>{};
}

QString VersionResource::translation() const
{
    // Each translation is a language and a code page, two 16-bit numbers.
    const std::optional<Value> value = query(m_data, QStringLiteral("\\VarFileInfo\\Translation"));
    if (!value || value->size < 2 * sizeof(WORD))
        return {};
    const auto* pair = static_cast<const WORD*>(value->data);
    return QStringLiteral("%1%2")
        .arg(pair[0], 4, 16, QLatin1Char('0'))
        .arg(pair[1], 4, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<QString> VersionResource::string(const QString& name) const
{
    const QString block = translation();
    if (block.isEmpty())
        return std::nullopt;
    const std::optional<Value> value =
        query(m_data, QStringLiteral("\\StringFileInfo\\") + block + u'\\' + name);
    if (!value)
        return std::nullopt;
    // The size counts characters, the terminating null among them where the resource has one.
    QString text =
        QString::fromWCharArray(static_cast<const wchar_t*>(value->data), int(value->size));
    while (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

std::optional<VersionInfo> programVersionInfo()
{
    const std::optional<VersionResource> resource = VersionResource::ofProgram();
    if (!resource)
        return std::nullopt;
    VersionInfo info;
    info.productName = resource->string(QStringLiteral("ProductName")).value_or(QString());
    info.title = resource->string(QStringLiteral("FileDescription")).value_or(QString());
    const std::array<quint16, 4> version = resource->fileVersion();
    info.major = version[0];
    info.minor = version[1];
    info.patch = version[2];
    info.revision = version[3];
    return info;
}

} // namespace zirazez::desktop
