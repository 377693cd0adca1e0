#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The settings file is kept in the Windows ANSI code page (Windows-1252), so
// that a file written by the Windows version of the program reads byte for
// byte, and the other way round.
namespace settings {

// The text as bytes of the code page. A character the code page cannot hold
// becomes one "?", as the ANSI profile calls receive it on Windows.
QByteArray encodeAnsi(QStringView text);

// Every byte of the code page has a character, so decoding never fails.
QString decodeAnsi(QByteArrayView bytes);

// The text as it comes back from the file: characters the code page cannot
// hold replaced by "?".
QString toAnsi(const QString& text);

} // namespace settings
