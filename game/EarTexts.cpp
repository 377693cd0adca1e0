#include "game/EarTexts.h"

#include "themes/ThemeLanguages.h"

namespace game {

QString CardPlaceText(int row, int column, CardSight sight, const QString& faceName) {
    QString text = QStringLiteral("ligne %1, colonne %2, ").arg(row + 1).arg(column + 1);
    switch (sight) {
    case CardSight::FaceDown:
        return text + QStringLiteral("face cachée");
    case CardSight::Turned:
        // A face without a name is told as turned, never left blank.
        return text + (faceName.isEmpty() ? QStringLiteral("retournée") : faceName);
    case CardSight::Found:
        return text + QStringLiteral("trouvée");
    }
    return text;
}

namespace {
EarSaying said(const QString& text, const QString& language, bool kept = false) {
    EarSaying saying;
    saying.text = text;
    saying.language = language;
    saying.verdict = kept;
    return saying;
}
} // namespace

EarSaying EarSpeech(EarStep step, const EarFacts& facts) {
    const QString french = themes::kFrench;
    switch (step) {
    case EarStep::StartPrompt:
    case EarStep::ListLine:
    case EarStep::Turn:
    case EarStep::State:
    case EarStep::Control:
        return said(facts.text, french);
    case EarStep::ListChosen:
        // Not cut off by the first card the deal brings the focus to.
        return said(facts.text.isEmpty() ? QString() : QStringLiteral("Jeu choisi : ") + facts.text,
                    french, !facts.text.isEmpty());
    case EarStep::CardReached:
        // A face of another language is read by its own voice, after the place.
        if (facts.sight == CardSight::Turned && !facts.language.isEmpty() &&
            facts.language != french && !facts.text.isEmpty()) {
            EarSaying saying = said(
                QStringLiteral("ligne %1, colonne %2").arg(facts.row + 1).arg(facts.column + 1),
                french);
            saying.followText = facts.text;
            saying.followLanguage = facts.language;
            return saying;
        }
        return said(CardPlaceText(facts.row, facts.column, facts.sight, facts.text), french);
    case EarStep::CardTurned:
        return said(facts.text, facts.language.isEmpty() ? french : facts.language);
    case EarStep::Verdict:
    case EarStep::Final:
        return said(facts.text, french, !facts.text.isEmpty());
    case EarStep::Switch:
        return said(facts.text +
                        (facts.on ? QStringLiteral(" : activé") : QStringLiteral(" : désactivé")),
                    french);
    }
    return {};
}

} // namespace game
