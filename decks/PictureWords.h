#pragma once

#include <QString>

// The word a picture stands for, from its file name alone.
namespace decks {

// The file name without its extension and without the "_1" or "_2" that
// marks the two halves of a pair ("chat_1.jpg" and "chat.jpg" both give
// "chat"), its dashes and underscores read as blanks ("chat-noir_2.jpg" gives
// "chat noir"), accents and letter case as written.
QString PictureWord(const QString& fileName);

} // namespace decks
