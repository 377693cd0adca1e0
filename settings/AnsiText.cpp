#include "settings/AnsiText.h"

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

// One converter each way per thread, kept between uses: making one looks the
// code page up in the system's conversion library, which costs more than
// converting a whole settings file. Each use starts from a clean state, and a
// converter that met a character it cannot convert is made afresh, since
// resetting does not bring it back to its first state.
QStringEncoder& encoderOf() {
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace(kCodePage);
    else
        encoder->resetState();
    return *encoder;
}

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

} // namespace

QByteArray encodeAnsi(QStringView text) {
    if (isCommonText(text))
        return text.toLatin1();
    QStringEncoder& encoder = encoderOf();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The converter marks a character it cannot map with a control byte that
    // is also a real character of the code page, so the whole-text result
    // cannot tell the two apart: go again, one code point at a time.
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = codePointLength(text, i);
        QStringEncoder single(kCodePage);
        const QByteArray piece = single.encode(text.mid(i, length));
        if (single.hasError() || piece.size() != 1)
            bytes.append('?');
        else
            bytes.append(piece);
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
    // Every character the code page holds comes back unchanged, so a text that
    // encodes without error is its own answer.
    if (isCommonText(text))
        return text;
    QStringEncoder& encoder = encoderOf();
    [[maybe_unused]] const QByteArray bytes = encoder.encode(text); // converts here
    if (!encoder.hasError())
        return text;
    return decodeAnsi(encodeAnsi(text));
}

} // namespace settings
