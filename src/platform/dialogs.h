#pragma once
// Message box and input box. Windows show every message through this one
// interface: the program uses Qt's boxes, tests script the answers and
// read back every text that was shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button and no title.
    virtual void message(const QString &text) = 0;
    // The answer Enter gives to a Yes/No question (its default button).
    // Escape answers No whatever the default.
    enum class Default { Yes, No };
    // A Yes/No question with no title; true for Yes.
    virtual bool askYesNo(const QString &text, Default preset = Default::Yes) = 0;
    // An input box; Cancel reads as the empty text.
    virtual QString input(const QString &prompt, const QString &title = {},
                          const QString &defaultText = {}) = 0;
};

// Answers in the order they were queued and records every text shown.
// A question with no queued answer gets No (as Escape answers); an input
// box gets Cancel ("").
class ScriptedDialogs : public Dialogs {
public:
    void message(const QString &text) override;
    bool askYesNo(const QString &text, Default preset = Default::Yes) override;
    QString input(const QString &prompt, const QString &title = {},
                  const QString &defaultText = {}) override;

    void answerYes() { m_answers.push_back(QStringLiteral("\x01yes")); }
    void answerNo() { m_answers.push_back(QStringLiteral("\x01no")); }
    void answerText(const QString &text) { m_answers.push_back(text); }
    void answerCancel() { m_answers.push_back(QString()); }
    bool allAnswered() const { return m_answers.empty(); }

    // Every message, question and prompt, in the order shown.
    QStringList shown;
    // The messages (OK boxes) only.
    QStringList messages;
    // The questions whose default answer (Enter) is No.
    QStringList defaultNo;
    // The text each input box showed in its box when it opened.
    QStringList inputDefaults;
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    // Runs as each box opens, with its text, while the windows are as the
    // box finds them.
    std::function<void(const QString &text)> onOpen;
    void clear() { shown.clear(); messages.clear(); defaultNo.clear(); inputDefaults.clear(); m_answers.clear(); }

private:
    QString next();
    std::deque<QString> m_answers;
};
