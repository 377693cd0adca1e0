/*
 * Loads the game's sound and speech module from beside the program and wraps what it gives.
 * loadMediaModule turns a plugin file into an IMediaModule, or into a French problem text, and
 * programMediaModule keeps that result once behind a mutex. moduleSpeechEngine and ModuleSound
 * take a source function returning that result, so the module is loaded only when an engine is
 * made or a sound is first needed. Without the module, speech gets an engine that reports the
 * problem, and sound has no output.
 */
#include "platform/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Stands in for the engine when the module is missing: the speech thread
// answers that there is no service, and why.
class UnloadedEngine final : public ISpeechEngine {
public:
    explicit UnloadedEngine(QString problem) : m_problem(std::move(problem)) {}
    // Reports itself unusable, so callers take problem() from it; every other member does nothing
    // or returns empty.
    bool usable() const override { return false; }
    QString problem() const override { return m_problem; }
    QList<QLocale> locales() const override { return {}; }
    QLocale locale() const override { return {}; }
    void setLocale(const QLocale&) override {}
    bool speaking() const override { return false; }
    void say(const QString&) override {}
    void stop() override {}

private:
    QString m_problem;
};

} // namespace

MediaModule loadMediaModule(const QString& path) {
    MediaModule loaded;
    if (!QFileInfo(path).isFile()) {
        loaded.problem = QStringLiteral("%1 est introuvable").arg(QDir::toNativeSeparators(path));
        return loaded;
    }
    // Never unloaded: the speech thread may still be inside the module's
    // engine when the program ends. The loader itself is kept as well.
    auto loader = std::make_unique<QPluginLoader>(path);
    // With this hint the library stays mapped even when a failed load destroys the loader at the
    // end of this function.
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    QObject* root = loader->instance();
    // A root of another type means some other plugin at that path; no root means the load failed,
    // and errorString says why.
    loaded.module = qobject_cast<IMediaModule*>(root);
    if (loaded.module)
        (void)loader.release();
    else if (root)
        loaded.problem = QStringLiteral("%1 n'est pas le module de son et de voix du jeu")
                             .arg(QDir::toNativeSeparators(path));
    else
        loaded.problem =
            QStringLiteral("%1 : %2").arg(QDir::toNativeSeparators(path), loader->errorString());
    return loaded;
}

const MediaModule& programMediaModule() {
    static QMutex mutex;
    static std::optional<MediaModule> loaded;
    QMutexLocker lock(&mutex);
    // A failed load is kept too, so a missing module is looked for only once.
    if (!loaded)
        loaded =
            loadMediaModule(QCoreApplication::applicationDirPath() + u'/' + kMediaModuleFileName);
    return *loaded;
}

SpeechEngineFactory moduleSpeechEngine(MediaModuleSource source) {
    return [source = std::move(source)]() -> std::unique_ptr<ISpeechEngine> {
        const MediaModule& loaded = source();
        if (!loaded.module)
            return std::make_unique<UnloadedEngine>(loaded.problem);
        return loaded.module->makeSpeechEngine();
    };
}

ModuleSound::ModuleSound(MediaModuleSource source) : m_source(std::move(source)) {}

ModuleSound::~ModuleSound() = default;

ISound* ModuleSound::output() {
    if (!m_loaded) {
        // Set before asking the source, so a missing module is tried once and later calls give
        // null at once.
        m_loaded = true;
        const MediaModule& loaded = m_source();
        if (loaded.module)
            m_sound = loaded.module->makeSound();
        else
            m_problem = loaded.problem;
    }
    return m_sound.get();
}

bool ModuleSound::hasOutput() {
    ISound* sound = output();
    return sound && sound->hasOutput();
}

void ModuleSound::play(const QByteArray& samples) {
    // Empty samples return before output(), so they never load the module.
    if (samples.isEmpty())
        return;
    if (ISound* sound = output())
        sound->play(samples);
}

void ModuleSound::stop() {
    // Nothing can be playing before the first sound.
    if (m_sound)
        m_sound->stop();
}

} // namespace platform
