/*
 * Computes WCAG relative luminance and contrast, and from them a readable highlight pair for a
 * coloured drop-down's open list. ReadableHighlight moves the highlight away from its text and,
 * failing that, falls back to black or white text. BackgroundStyle applies the pair through a
 * style sheet and KeepHighlightReadable through a palette, both only to combo boxes.
 */
#include "list_colour.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        // Each 0-255 channel is linearised: at or below 0.03928 it scales linearly, and above that
        // it follows the 2.4 power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

bool isList(const QWidget *w) { return qobject_cast<const QComboBox *>(w) != nullptr; }
} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double x = luminance(a), y = luminance(b);
    // The 0.05 offsets keep the ratio finite for black; black against white gives (1 + 0.05) / (0
    // + 0.05) = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

Highlight ReadableHighlight(const QPalette &palette)
{
    QColor back = palette.color(QPalette::Active, QPalette::Highlight);
    QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
    // Light text pushes the background darker and dark text pushes it lighter. Each step changes
    // it by 10 percent, for at most 60 steps.
    const bool lightText = luminance(text) >= luminance(back);
    for (int step = 0; step < 60 && ContrastRatio(back, text) < kHighlightContrast; ++step)
        back = lightText ? back.darker(110) : back.lighter(110);
    // A mid-grey text may stay short of it: black or white then, whichever
    // stands out more.
    if (ContrastRatio(back, text) < kHighlightContrast)
        text = ContrastRatio(back, Qt::black) > ContrastRatio(back, Qt::white) ? QColor(Qt::black)
                                                                               : QColor(Qt::white);
    return {back, text};
}

QString BackgroundStyle(const QWidget *w, const QColor &colour)
{
    QString sheet = QStringLiteral("background-color: %1;").arg(colour.name());
    if (isList(w)) {
        const Highlight h = ReadableHighlight(w->palette());
        sheet += QStringLiteral(" selection-background-color: %1; selection-color: %2;")
                     .arg(h.background.name(), h.text.name());
    }
    return sheet;
}

void KeepHighlightReadable(const QWidget *w, QPalette &palette)
{
    if (!isList(w))
        return;
    const Highlight h = ReadableHighlight(palette);
    palette.setColor(QPalette::Highlight, h.background);
    palette.setColor(QPalette::HighlightedText, h.text);
}
