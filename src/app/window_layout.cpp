#include "window_layout.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyle>

#include <algorithm>

QSize WindowScrollArea::sizeHint() const
{
    QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(f, f);
}

WindowScrollArea::WindowScrollArea(QWidget *parent) : QScrollArea(parent) { setFocusPolicy(Qt::NoFocus); }

bool WindowScrollArea::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::Resize)
        fitContent();
    return QScrollArea::viewportEvent(e);
}

bool WindowScrollArea::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == widget() && e->type() == QEvent::LayoutRequest)
        fitContent();
    return QScrollArea::eventFilter(watched, e);
}

void WindowScrollArea::keepRoomForBars(Qt::Orientations bars)
{
    m_keep = bars;
    fitContent();
}

void WindowScrollArea::fitContent()
{
    QWidget *content = widget();
    if (!content)
        return;
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    // The view without scroll bars, less those kept or needed.
    const QSize all = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool down = m_keep.testFlag(Qt::Vertical) || least.height() > all.height();
    const bool across = m_keep.testFlag(Qt::Horizontal) || least.width() > all.width() - (down ? bar : 0);
    down = down || (across && least.height() > all.height() - bar);
    const QSize room(all.width() - (down ? bar : 0), all.height() - (across ? bar : 0));
    const QSize size = room.expandedTo(least).boundedTo(content->maximumSize());
    if (content->size() != size)
        content->resize(size);
}

QFont captionFont(const QString &family)
{
    QStringList families{family};
    if (family == u"Comic Sans MS")
        families << QStringLiteral("Comic Neue"); // Debian's fonts-comic-neue
    for (const QString &sans : QGuiApplication::font().families()) // the desktop's, unless the program set one
        if (!families.contains(sans))
            families << sans;
    QFont f;
    f.setFamilies(families);
    // Where none of them is installed, the fallback is a sans serif.
    f.setStyleHint(QFont::SansSerif);
    return f;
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

// The width the text of a line edit has before it scrolls.
int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(box->textMargins());
    // A line edit keeps 2 pixels on each side of its text and room for the
    // cursor after it.
    return r.width() - 2 * 2 - 1;
}

void fitTextBox(QLineEdit *box, const QString &widest)
{
    const int around = box->width() - textRoom(box); // the frame and margins round the text
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + around);
}

void SizeToContentsLength(QComboBox *list, int chars)
{
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(chars);
}

void fitListPrompt(QComboBox *list)
{
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    const QSize text(list->fontMetrics().horizontalAdvance(list->placeholderText()), list->fontMetrics().height());
    const int wide = list->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, list).width();
    list->setMinimumWidth(std::max(list->minimumWidth(), wide));
}

namespace {

// The box's own font, and the text drawn smaller where it does not fit.
class TotalBoxFit : public QObject {
public:
    explicit TotalBoxFit(QLineEdit *box) : QObject(box), m_box(box), m_font(box->font())
    {
        box->installEventFilter(this);
        QObject::connect(box, &QLineEdit::textChanged, this, [this] { fit(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        const QString text = m_box->text();
        const int room = textRoom(m_box);
        QFont f = m_font;
        const int whole = QFontMetrics(f).horizontalAdvance(text);
        if (whole > room && room > 0) {
            const bool points = f.pointSizeF() > 0;
            qreal size = (points ? f.pointSizeF() : f.pixelSize()) * room / whole;
            for (;;) {
                if (points)
                    f.setPointSizeF(size);
                else
                    f.setPixelSize(std::max(1, int(size)));
                if (QFontMetrics(f).horizontalAdvance(text) <= room || size <= 1)
                    break;
                size -= points ? 0.25 : 1;
            }
        }
        if (f != m_box->font())
            m_box->setFont(f);
    }

    QLineEdit *m_box;
    QFont m_font;
};

} // namespace

void fitTotalBox(QLineEdit *box)
{
    // A total is read, not typed: the focus never moves on to it by itself
    // (by Tab, or off a control that is disabled or hidden); a click still
    // puts it there to copy the value.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFixedHeight(box->sizeHint().height());
    const int around = box->width() - textRoom(box); // the frame and margins round the text
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("8.888888E+88")) + around);
    new TotalBoxFit(box);
}

int titleBarWidth(const QString &title, const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int button = fm.height() + 12; // a square of the bar's height
    const int margins = 2 * 12;
    return fm.horizontalAdvance(title) + 4 * button + margins;
}

int titleBarWidth(const QString &title)
{
    return titleBarWidth(title, QFontDatabase::systemFont(QFontDatabase::TitleFont));
}
