#pragma once
// Cutting texts where they must be shortened or split, always between two
// characters as the reader sees them: a cut never splits a surrogate pair
// (an emoji, say) nor a letter from the accents that combine with it.
#include <QString>
#include <QStringView>
#include <functional>

namespace textcut {

// What a text field of the database holds, counted as QString::size()
// counts (UTF-16 units), as the data's own text fields always did.
constexpr qsizetype kFieldLimit = 255;

// The end of the longest piece of text that starts at `from`, ends between
// two characters and satisfies `fits` (which must hold for every shorter
// piece when it holds for a longer one). A single character too long for
// any piece is cut between its code points instead. Returns `from` only
// when not even one code point fits.
qsizetype fittingEnd(QStringView text, qsizetype from, const std::function<bool(QStringView)> &fits);

// The character boundary before `pos` (0 at the start).
qsizetype previousBoundary(QStringView text, qsizetype pos);

} // namespace textcut
