#pragma once
// Opening a document, a folder or a web address with the desktop's default
// application. Tests put a RecordingShell in its place.
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class Shell {
public:
    // Told when the desktop did not open a target, with why, as one sentence
    // for the user ("The desktop has no PDF viewer to open it.").
    using Failed = std::function<void(const QString &reason)>;

    virtual ~Shell() = default;
    // target: a file path or an http(s) address; dir: the folder a relative
    // target lies in (empty when the target is absolute or an address).
    // Returns at once. `failed` runs when the target did not open: before
    // open returns where that is known at once, or later, from the event
    // loop, where the desktop's own answer is awaited; so it holds nothing
    // that may be gone by then.
    virtual void open(const QString &target, const QString &dir, Failed failed) = 0;
};

class RecordingShell : public Shell {
public:
    void open(const QString &target, const QString &dir, Failed failed) override
    {
        requests << (dir.isEmpty() ? target : dir + QLatin1Char('|') + target);
        targets << target;
        if (accept || !failed)
            return;
        if (later)
            m_unanswered.push_back(std::move(failed));
        else
            failed(refusal);
    }
    // Gives the refusals held back with `later`, as the desktop's late answer.
    void answer()
    {
        std::vector<Failed> due;
        due.swap(m_unanswered);
        for (const Failed &f : due)
            f(refusal);
    }
    QStringList requests; // "dir|target", or the target alone
    QStringList targets;
    bool accept = true;
    bool later = false; // a refusal comes with answer(), not during open
    QString refusal = QStringLiteral("The desktop has no program to open it.");

private:
    std::vector<Failed> m_unanswered;
};
