#include "window_layout.h"

#include <QLineEdit>
#include <QStyleOptionFrame>

QSize ContentScrollArea::sizeHint() const
{
    QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(f, f);
}

void keepRoomWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

QString cutCaption(const QString &caption, const QFontMetrics &fm, int room)
{
    if (fm.horizontalAdvance(caption) <= room)
        return caption;
    const int cut = caption.indexOf(QStringLiteral(":   "));
    if (cut < 0)
        return fm.elidedText(caption, Qt::ElideRight, room);
    const QString tail = caption.mid(cut);
    const int headRoom = room - fm.horizontalAdvance(tail);
    if (headRoom < fm.horizontalAdvance(QStringLiteral("MM…")))
        return fm.elidedText(caption, Qt::ElideRight, room);
    return fm.elidedText(caption.left(cut), Qt::ElideRight, headRoom) + tail;
}

void fitTotalBox(QLineEdit *box, const QString &widest)
{
    // The box's frame and text margins around the text, as the style draws them.
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = QRect(0, 0, 100, 100);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins m = box->textMargins();
    const int around = 100 - text.width() + m.left() + m.right() + 2 * 2; // 2: the line edit's own inner margin
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + around + 1); // 1: the cursor
}
