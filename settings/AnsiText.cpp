#include "settings/AnsiText.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace settings {

namespace {

constexpr const char* kCodePage = "windows-1252";

// Length of the code point that starts at i: two for a surrogate pair,
// otherwise one (a lone surrogate counts as one unrepresentable character).
qsizetype codePointLength(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

// One decoder per thread, kept between uses: making one looks the code page
// up in the system's conversion library, which costs more than converting a
// whole settings file. Each use starts from a clean state, and a converter
// that met a byte it cannot convert is made afresh, since resetting does not
// bring it back to its first state.
QStringDecoder& decoderOf() {
    thread_local std::optional<QStringDecoder> decoder;
    if (!decoder || decoder->hasError())
        decoder.emplace(kCodePage);
    else
        decoder->resetState();
    return *decoder;
}

// Windows-1252 gives the characters below 128 and from 160 to 255 the codes
// that Latin-1 gives them; only the codes 128 to 159 differ. Most texts of a
// settings file (names, lists of words with accents) lie in that common part
// and convert without the conversion library.
bool isLatin1Character(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

bool isCommonText(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isLatin1Character(c.unicode()); });
}

bool isCommonBytes(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char b) {
        const auto code = static_cast<unsigned char>(b);
        return code >= 0x80 && code < 0xA0;
    });
}

// The code of one character outside the common part, or nothing when the
// code page has none. Each character is asked of the conversion library once
// per thread and remembered: a converter that met a character it cannot map
// must be made afresh, and making one costs more than converting a whole file.
std::optional<char> codeOfRare(QStringView character) {
    thread_local QHash<char32_t, int> known; // -1: no code
    const char32_t point = character.size() == 2
                               ? QChar::surrogateToUcs4(character[0], character[1])
                               : character[0].unicode();
    auto found = known.constFind(point);
    if (found == known.cend()) {
        QStringEncoder single(kCodePage);
        const QByteArray piece = single.encode(character);
        found = known.insert(point, single.hasError() || piece.size() != 1
                                        ? -1
                                        : static_cast<unsigned char>(piece[0]));
    }
    if (*found < 0)
        return std::nullopt;
    return static_cast<char>(*found);
}

} // namespace

// The code page is one byte per character and keeps no state from one to the
// next, so a text converts as its characters do one by one.
QByteArray encodeAnsi(QStringView text) {
    if (isCommonText(text))
        return text.toLatin1();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = codePointLength(text, i);
        if (length == 1 && isLatin1Character(text[i].unicode()))
            bytes.append(static_cast<char>(text[i].unicode()));
        else
            bytes.append(codeOfRare(text.sliced(i, length)).value_or('?'));
        i += length;
    }
    return bytes;
}

QString decodeAnsi(QByteArrayView bytes) {
    if (isCommonBytes(bytes))
        return QString::fromLatin1(bytes);
    return decoderOf().decode(bytes);
}

QString toAnsi(const QString& text) {
    // Every character the code page holds comes back unchanged, so a text
    // whose every character has a code is its own answer.
    if (isCommonText(text))
        return text;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const qsizetype length = codePointLength(view, i);
        if (!(length == 1 && isLatin1Character(view[i].unicode())) &&
            !codeOfRare(view.sliced(i, length)))
            return decodeAnsi(encodeAnsi(text));
        i += length;
    }
    return text;
}

} // namespace settings
