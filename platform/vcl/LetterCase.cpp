#include "platform/vcl/LetterCase.h"

#include "platform/rtl/AsciiCase.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>

#include <algorithm>

namespace {

bool IsUtf8(std::string_view s) { return QByteArrayView(s.data(), qsizetype(s.size())).isValidUtf8(); }

QUtf8StringView Utf8View(std::string_view s) { return QUtf8StringView(s.data(), qsizetype(s.size())); }

// The folded text as UTF-8, whose byte order is the order of its characters.
std::string FoldedKey(const std::string& text)
{
    std::string key(text);
    for (char& c : key) {
        if (!IsAscii(c))
            return QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded().toStdString();
        c = AsciiLower(c);
    }
    return key;
}

} // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Most text is ASCII, and an ASCII letter folds only to its lower case: a mismatch there
    // settles the answer without decoding. Folding keeps one character per character, so the
    // rest can be compared on its own.
    size_t i = 0;
    for (; i < a.size() && i < b.size() && IsAscii(a[i]) && IsAscii(b[i]); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    a.remove_prefix(i);
    b.remove_prefix(i);
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    if (!IsUtf8(a) || !IsUtf8(b))
        return false;
    return QAnyStringView::compare(Utf8View(a), Utf8View(b), Qt::CaseInsensitive) == 0;
}

void SortIgnoringCase(std::vector<std::string>& names)
{
    // The folded keys side by side in one buffer, and the order sorted as small records: a
    // folder of 100,000 names sorts without an allocation per name.
    struct Keyed {
        size_t offset;
        size_t size;
        size_t index;
    };
    std::string keys;
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string key = FoldedKey(names[i]);
        keyed.push_back({keys.size(), key.size(), i});
        keys += key;
    }
    const std::string_view all(keys);
    // Names equal but for case keep a fixed order: by their bytes.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& x, const Keyed& y) {
        if (const int order = all.substr(x.offset, x.size).compare(all.substr(y.offset, y.size)); order != 0)
            return order < 0;
        return names[x.index] < names[y.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(names[k.index]));
    names.swap(sorted);
}
