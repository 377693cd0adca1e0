#include "settings/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

} // namespace

QByteArray encodeAnsi(QStringView text) {
    QStringEncoder encoder(kCodePage);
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
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QString toAnsi(const QString& text) {
    // Every character the code page holds comes back unchanged, so a text that
    // encodes without error is its own answer.
    QStringEncoder encoder(kCodePage);
    [[maybe_unused]] const QByteArray bytes = encoder.encode(text); // converts here
    if (!encoder.hasError())
        return text;
    return decodeAnsi(encodeAnsi(text));
}

} // namespace settings
