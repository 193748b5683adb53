#pragma once
// Lists given a colour of their own (the picker's filtered and result lists,
// a field marked for the user) keep that colour off the highlighted entry of
// their open list: the entry is drawn in the system's highlight, made darker
// (or lighter) where needed, so that its text stands out from it by 7:1.
// Aiming there, not at the least readable 4.5:1, leaves room for styles that
// draw an item view's highlighted text slightly translucent (Fusion's open
// list of an editable drop-down does), which takes some of the contrast.
#include <QColor>
#include <QString>

class QPalette;
class QWidget;

// The contrast ratio of two colours by their relative luminance (WCAG):
// 1 for equal colours, 21 for black and white.
double ContrastRatio(const QColor &a, const QColor &b);

struct Highlight {
    QColor background, text;
};
inline constexpr double kHighlightContrast = 7.0;
// The palette's highlight and highlighted text, the highlight moved away
// from the text until the two reach kHighlightContrast.
Highlight ReadableHighlight(const QPalette &palette);

// The style sheet that gives w the background colour; a list's open list
// takes the colour too, while its highlighted entry keeps ReadableHighlight.
QString BackgroundStyle(const QWidget *w, const QColor &colour);

// For a list coloured through its palette: its open list's highlight
// becomes ReadableHighlight. Other widgets keep the palette as it is.
void KeepHighlightReadable(const QWidget *w, QPalette &palette);
