#pragma once

#include "platform/SpeechEngine.h"

#include <memory>

namespace media {

// The desktop's speech engine through Qt TextToSpeech.
std::unique_ptr<platform::ISpeechEngine> makeQtSpeechEngine();

} // namespace media
