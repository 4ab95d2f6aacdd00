#pragma once
// Letter case of ASCII bytes, which needs no knowledge of the text's encoding.

inline bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
