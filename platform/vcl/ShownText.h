#pragma once
// Byte text as the controls show it; for the controls' own code only. Bytes that are not UTF-8
// show as well as Qt can, so a control keeps the bytes beside what it shows.

#include <QString>

#include <string>

inline QString ShownText(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }
