#pragma once

#include <cstdint>

// Kind of a game-list entry, kept as the line's number.
enum EntryKind : std::int32_t { kRandomEntry = 0, kThemeEntry = 1, kFolderEntry = 2 };
