/*
 * Answers each box from the queue, front first, and records its text; onOpen runs before the text
 * is recorded.
 */
#include "dialogs.h"

QString ScriptedDialogs::next()
{
    // An empty queue gives the empty text, which askYesNo reads as No and input as Cancel.
    if (m_answers.empty())
        return QString();
    QString a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void ScriptedDialogs::message(const QString &text)
{
    if (onOpen)
        onOpen(text);
    shown << text;
    messages << text;
}

bool ScriptedDialogs::askYesNo(const QString &text, Default preset)
{
    if (onOpen)
        onOpen(text);
    shown << text;
    if (preset == Default::No)
        defaultNo << text;
    // Only the marker answerYes queues reads as Yes; anything else is No.
    return next() == QLatin1String("\x01yes");
}

QString ScriptedDialogs::input(const QString &prompt, const QString &, const QString &defaultText)
{
    if (onOpen)
        onOpen(prompt);
    shown << prompt;
    inputDefaults << defaultText;
    return next();
}
