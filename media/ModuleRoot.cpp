// The module the program loads at its first sound or voice: the only code of
// the game that links Qt Multimedia and Qt TextToSpeech.
#include "media/QtSound.h"
#include "media/QtSpeechEngine.h"
#include "platform/MediaModule.h"

#include <QObject>
#include <QtPlugin>

namespace media {

class MediaModuleRoot final : public QObject, public platform::IMediaModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CARTAPAREIL_MEDIA_MODULE_IID)
    Q_INTERFACES(platform::IMediaModule)
public:
    std::unique_ptr<platform::ISpeechEngine> makeSpeechEngine() override {
        return makeQtSpeechEngine();
    }
    std::unique_ptr<platform::ISound> makeSound() override { return std::make_unique<QtSound>(); }
};

} // namespace media

#include "ModuleRoot.moc"
