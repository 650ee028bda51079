// Conversions between the core's UTF-8 texts and the controls' QString texts.
#pragma once

#include <QString>
#include <string>

namespace quelvane::ui {

inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
inline std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace quelvane::ui
