/*
 * Builds the French words the game speaks while played by ear and chooses how each is said. Small
 * text builders give a card's sight and place, the board's size, a control as the focus reaches it
 * and a box as it opens; spokenName strips access markers and trailing dots from written labels
 * first. EarSpeech turns a step and its facts into an EarSaying: the text, its language, an
 * optional follow-up said after it in another voice, and a verdict flag that keeps it from being
 * cut off.
 */
#include "game/EarTexts.h"

#include "themes/ThemeLanguages.h"

namespace game {

QString CardSightText(CardSight sight, const QString& faceName) {
    switch (sight) {
    case CardSight::FaceDown:
        return QStringLiteral("cachée");
    case CardSight::Turned:
        // A face without a name is told as turned, never left blank.
        return faceName.isEmpty() ? QStringLiteral("retournée") : faceName;
    case CardSight::Found:
        return QStringLiteral("trouvée");
    }
    // Reached only for a sight outside the three cases, which gives an empty text.
    return {};
}

QString CardPlaceText(int row, int column, CardSight sight, const QString& faceName) {
    // Rows and columns count from zero and are said from one: row 0, column 2, face down gives
    // "ligne 1, colonne 3, face cachée".
    QString text = QStringLiteral("ligne %1, colonne %2, ").arg(row + 1).arg(column + 1);
    // Said when asked for, so the face down is said in full.
    return text + (sight == CardSight::FaceDown ? QStringLiteral("face cachée")
                                                : CardSightText(sight, faceName));
}

QString BoardSizeText(int cards, int rows, int columns) {
    // 16, 4, 4 gives "16 cartes, 4 lignes de 4".
    return QStringLiteral("%1 cartes, %2 lignes de %3").arg(cards).arg(rows).arg(columns);
}

QString ReplayText() {
    return QStringLiteral("Pour rejouer, appuie sur Entrée.");
}

QString MenuOpenedText() {
    return QStringLiteral("Menu : les flèches pour choisir, Échap pour fermer.");
}

namespace {

// As written on the control: "&Annuler" is "Annuler", "Accès par
// contacteur…" is "Accès par contacteur".
QString spokenName(const QString& written) {
    QString name;
    name.reserve(written.size());
    // "&&Oui" gives "&Oui": the first "&" is skipped and the second appended as the marked
    // character; a lone "&" at the end is dropped by the break.
    for (qsizetype i = 0; i < written.size(); ++i) {
        // The marker goes; the letter it marks, or a doubled "&", stays.
        if (written[i] == u'&' && ++i == written.size())
            break;
        name += written[i];
    }
    name = name.trimmed();
    // Both the single ellipsis character and three dots are cut, then the spaces before them
    // trimmed: "Suite …" gives "Suite".
    for (const QString& dots : {QStringLiteral("…"), QStringLiteral("...")}) {
        if (name.endsWith(dots))
            name.chop(dots.size());
    }
    return name.trimmed();
}

bool endsASentence(const QString& text) {
    // A colon counts as an end, so a name such as "Prénom :" gets a single space before its value,
    // not a second colon.
    return text.endsWith(u'.') || text.endsWith(u'?') || text.endsWith(u'!') || text.endsWith(u':');
}

// "Prénom : Paul", "Qui est le joueur 1 ? Paul".
QString nameAndValue(const QString& name, const QString& value) {
    if (name.isEmpty())
        return value;
    return name + (endsASentence(name) ? QStringLiteral(" ") : QStringLiteral(" : ")) + value;
}

} // namespace

QString ControlText(const ControlView& control) {
    const QString name = spokenName(control.name);
    QString text;
    switch (control.kind) {
    case ControlKind::Button:
        text = name;
        // A checkable button says nothing more when unchecked; only its chosen state is told.
        if (control.checkable && control.checked)
            text += QStringLiteral(", choisi");
        break;
    case ControlKind::CheckBox:
        text = name + (control.checked ? QStringLiteral(", coché") : QStringLiteral(", pas coché"));
        break;
    case ControlKind::TextField: {
        // An unnamed field is still said as a field, and an empty one says "vide" instead of
        // leaving a bare name.
        const QString field = name.isEmpty() ? QStringLiteral("Case à écrire") : name;
        text = control.value.isEmpty() ? field + QStringLiteral(", vide")
                                       : nameAndValue(field, control.value);
        break;
    }
    case ControlKind::Choice:
        text = nameAndValue(name, control.value);
        break;
    case ControlKind::MenuItem:
        text = name;
        // Exclusive items say only that one is chosen; independent ones say either state.
        if (control.checkable && control.exclusive && control.checked)
            text += QStringLiteral(", choisi");
        else if (control.checkable && !control.exclusive)
            text += control.checked ? QStringLiteral(", coché") : QStringLiteral(", pas coché");
        break;
    case ControlKind::SubMenu:
        text = name + QStringLiteral(", menu");
        break;
    }
    // An empty text stays empty, so an unnamed control is never said as ", grisé" alone.
    if (text.isEmpty())
        return text;
    if (!control.enabled)
        text += QStringLiteral(", grisé");
    return text;
}

QString BoxOpenedText(const BoxView& box) {
    // simplified() folds line breaks and runs of spaces into single spaces before speaking.
    QString text = box.question.simplified();
    const auto sentence = [&text](const QString& more) {
        if (text.isEmpty())
            return more;
        return text + (endsASentence(text) ? QStringLiteral(" ") : QStringLiteral(". ")) + more;
    };
    // A box with a field tells what is already written instead of its Enter button.
    if (box.field)
        return sentence(box.written.isEmpty()
                            ? QStringLiteral("Rien n'est écrit.")
                            : QStringLiteral("Déjà écrit : %1.").arg(box.written));
    const QString button = spokenName(box.enterButton);
    if (!button.isEmpty())
        return sentence(QStringLiteral("Entrée : %1.").arg(button));
    return text;
}

namespace {
EarSaying said(const QString& text, const QString& language, bool kept = false) {
    EarSaying saying;
    saying.text = text;
    saying.language = language;
    // An empty text is never marked a verdict.
    saying.verdict = kept && !text.isEmpty();
    return saying;
}

bool isOtherLanguage(const QString& language) {
    // An empty language counts as French.
    return !language.isEmpty() && language != themes::kFrench;
}
} // namespace

EarSaying EarSpeech(EarStep step, const EarFacts& facts) {
    const QString french = themes::kFrench;
    switch (step) {
    case EarStep::StartPrompt:
    case EarStep::ListLine:
    case EarStep::Turn:
    case EarStep::Control:
    case EarStep::Focus:
    case EarStep::MenuOpened:
        return said(facts.text, french);
    case EarStep::State: {
        if (facts.place.isEmpty())
            return said(facts.text, french);
        // The card's place is said first, the state message following in the same voice.
        EarSaying saying = said(facts.place, french);
        saying.followText = facts.text;
        saying.followLanguage = french;
        return saying;
    }
    case EarStep::ListChosen:
        // Not cut off by the first card the deal brings the focus to.
        return said(facts.text.isEmpty() ? QString() : QStringLiteral("Jeu choisi : ") + facts.text,
                    french, true);
    case EarStep::BoardDealt:
    case EarStep::Replay:
    case EarStep::BoxOpened:
        // Each is what the next key is about: never cut off by it.
        return said(facts.text, french, true);
    case EarStep::CardReached:
        // A face of another language is read by its own voice.
        if (facts.sight == CardSight::Turned && isOtherLanguage(facts.language) &&
            !facts.text.isEmpty())
            return said(facts.text, facts.language);
        // Otherwise the French voice says the sight, giving a French or unnamed turned face by its
        // name.
        return said(CardSightText(facts.sight, facts.text), french);
    case EarStep::CardPlace:
        // A face of another language is read by its own voice, after the place.
        if (facts.sight == CardSight::Turned && isOtherLanguage(facts.language) &&
            !facts.text.isEmpty()) {
            // Unlike CardPlaceText, the place ends at the column, with no trailing comma, since
            // the face follows in its own voice.
            EarSaying saying = said(
                QStringLiteral("ligne %1, colonne %2").arg(facts.row + 1).arg(facts.column + 1),
                french);
            saying.followText = facts.text;
            saying.followLanguage = facts.language;
            return saying;
        }
        return said(CardPlaceText(facts.row, facts.column, facts.sight, facts.text), french);
    case EarStep::CardTurned:
        // A face without a language is read by the French voice.
        return said(facts.text, facts.language.isEmpty() ? french : facts.language);
    case EarStep::Verdict:
    case EarStep::Final:
        return said(facts.text, french, true);
    case EarStep::Switch:
        // "Rideau noir" switched on gives "Rideau noir : activé".
        return said(facts.text +
                        (facts.on ? QStringLiteral(" : activé") : QStringLiteral(" : désactivé")),
                    french);
    }
    // Reached only for a step outside the cases, giving an empty saying that is never spoken.
    return {};
}

} // namespace game
