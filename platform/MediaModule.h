#pragma once

#include "platform/Sound.h"
#include "platform/SpeechEngine.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Sound and speech reach Qt Multimedia and Qt TextToSpeech, which map the
// desktop's sound server and their plugins into the process: they live in a
// module of the program's own, beside it, loaded the first time a sound or a
// voice is needed, so that a game played without either never maps them.
namespace platform {

// What the module gives the program.
class IMediaModule {
public:
    virtual ~IMediaModule() = default;
    // Called in the speech thread.
    virtual std::unique_ptr<ISpeechEngine> makeSpeechEngine() = 0;
    // Called in the window's thread.
    virtual std::unique_ptr<ISound> makeSound() = 0;
};

// The module's file name, beside the program.
inline const QString kMediaModuleFileName = QStringLiteral("cartapareil-media.so");

struct MediaModule {
    IMediaModule* module = nullptr; // none when it could not be loaded
    QString problem;                // why, in French, naming the file
};

// Loads the module at that path; it stays loaded until the process ends.
MediaModule loadMediaModule(const QString& path);

// The module beside the program, loaded once, whichever thread asks first.
const MediaModule& programMediaModule();

using MediaModuleSource = std::function<const MediaModule&()>;

// Engines made by the module, or, without it, one that says why there is none.
SpeechEngineFactory moduleSpeechEngine(MediaModuleSource source = programMediaModule);

// The module's sound output, loaded at the first sound or question about the
// output; without the module there is no output, and problem() says why.
class ModuleSound final : public ISound {
public:
    explicit ModuleSound(MediaModuleSource source = programMediaModule);
    ~ModuleSound() override;

    bool hasOutput() override;
    void play(const QByteArray& samples) override;
    void stop() override;
    QString problem() const override { return m_problem; }

private:
    ISound* output();

    MediaModuleSource m_source;
    bool m_loaded = false;
    std::unique_ptr<ISound> m_sound;
    QString m_problem;
};

} // namespace platform

#define CARTAPAREIL_MEDIA_MODULE_IID "org.example.cartapareil.MediaModule/1"
Q_DECLARE_INTERFACE(platform::IMediaModule, CARTAPAREIL_MEDIA_MODULE_IID)
