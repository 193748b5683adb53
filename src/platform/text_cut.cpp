/*
 * Finds places where text may be cut. fittingEnd advances over grapheme boundaries while the
 * caller's predicate accepts the growing prefix, and falls back to code points when even the first
 * grapheme is rejected. previousBoundary steps back one grapheme.
 */
#include "text_cut.h"

#include <QTextBoundaryFinder>

namespace textcut {

namespace {
qsizetype nextCodePoint(QStringView text, qsizetype i)
{
    // A lone surrogate, or one at the end of the text, counts as one unit.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return i + (pair ? 2 : 1);
}
} // namespace

qsizetype fittingEnd(QStringView text, qsizetype from, const std::function<bool(QStringView)> &fits)
{
    if (from >= text.size())
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(from);
    qsizetype end = from;
    // toNextBoundary returns -1 at the end of the text, and b > end then stops the loop. The first
    // prefix that does not fit also stops it, because fits holds for every shorter prefix.
    for (qsizetype b = finder.toNextBoundary(); b > end; b = finder.toNextBoundary()) {
        if (!fits(text.sliced(from, b - from)))
            break;
        end = b;
    }
    if (end > from)
        return end;
    for (qsizetype i = from; i < text.size();) {
        const qsizetype next = nextCodePoint(text, i);
        if (!fits(text.sliced(from, next - from)))
            break;
        end = i = next;
    }
    return end;
}

qsizetype previousBoundary(QStringView text, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(pos);
    const qsizetype b = finder.toPreviousBoundary();
    return b < 0 ? 0 : b;
}

} // namespace textcut
