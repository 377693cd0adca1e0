#pragma once

#include "platform/Dialogs.h"
#include "platform/FontSmoothing.h"
#include "platform/Random.h"
#include "platform/ScreenReader.h"
#include "platform/Sound.h"
#include "platform/Speech.h"
#include "platform/UrlOpener.h"

// The platform services a window reaches; the program passes the real ones,
// tests pass fakes they script.
namespace platform {

struct Services {
    IDialogs& dialogs;
    IRandom& random;
    IFontSmoothing& smoothing;
    IUrlOpener& urls;
    // None: cards are never read aloud.
    ISpeech* speech = nullptr;
    // None: the game plays no sound of its own.
    ISound* sound = nullptr;
    // None: no screen reader is known to run.
    IScreenReader* screenReader = nullptr;
};

} // namespace platform
