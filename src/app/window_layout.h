#pragma once
// Layout pieces every window shares: a scroll area that asks for room for
// all it holds, room kept for a control while it is hidden, captions cut
// with "…" that offer their whole text as tooltip, total boxes that show
// their whole value, and the font of captions drawn in a named family.
#include <QCheckBox>
#include <QEvent>
#include <QHelpEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

#include <type_traits>

class QComboBox;
class QFont;
class QLineEdit;

// The font for captions drawn in family: that family where it is
// installed, else an installed look-alike ("Comic Neue" for "Comic Sans
// MS"), else the program's font (the desktop's sans serif), else any sans
// serif; never the face fontconfig hands out for a missing family, which
// for "Comic Sans MS" may be a narrow script. Only the family is set: the
// size comes from the widget, as with QFont(family).
QFont captionFont(const QString &family);

// The scroll area a window puts all it holds in where its screen is too
// small for it, or keeps it in from the start (a window whose panels may
// outgrow the screen); the window's first showing keeps room for the bars
// it needs. Its size hint is the whole of its content (Qt's own stops at a
// few dozen lines), so that the window opens showing everything it holds
// where the screen has room. The content takes the view's size, but never
// less than the least size of its layout, and scrolls where the view is
// smaller. As in the window itself, a word-wrapped label counts with its
// least height, not with the lines it would wrap to at that width.
class WindowScrollArea : public QScrollArea {
public:
    // The area itself never takes the keyboard: Tab and a hidden control
    // hand it on to the controls it holds.
    explicit WindowScrollArea(QWidget *parent = nullptr);
    // Room kept for the scroll bars of these directions whether they show
    // or not, so that nothing moves when the content grows and one comes.
    void keepRoomForBars(Qt::Orientations bars);
    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void fitContent();
    Qt::Orientations m_keep;
};

// The widget keeps its place in its layout while hidden, so that showing it
// moves nothing and hiding it leaves its room empty.
void keepRoomWhenHidden(QWidget *w);

// A label or button is at least as tall as it is showing `sample` (say
// "M", or "M\nM" for two lines), so that the text it is given later, or
// none, moves nothing below it.
template <typename Control> void keepHeightOfText(Control *c, const QString &sample)
{
    const QString text = c->text();
    c->setText(sample);
    c->setMinimumHeight(c->sizeHint().height());
    c->setText(text);
}

// The text a caption shows in room pixels: whole when it fits, else cut
// with "…". A caption "name:   amounts" keeps its amounts and shortens the
// name while the name keeps a few letters.
QString cutCaption(const QString &caption, const QFontMetrics &fm, int room);

// A check box or option button whose caption is cut with "…" where it
// does not fit; the tooltip of a cut caption is the whole caption.
template <typename Button> class CaptionButton : public Button {
    static_assert(std::is_same_v<Button, QCheckBox> || std::is_same_v<Button, QRadioButton>);
    static constexpr bool kCheck = std::is_same_v<Button, QCheckBox>;

public:
    using Button::Button;

    // What the button shows of its caption.
    QString shownText() const
    {
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        const auto contents = kCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        const int room = this->style()->subElementRect(contents, &opt, this).width() - 2;
        return cutCaption(this->text(), QFontMetrics(this->font()), room);
    }
    bool isCut() const { return shownText() != this->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        opt.text = shownText();
        painter.drawControl(kCheck ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, opt);
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip && isCut()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), this->text(), this);
            return true;
        }
        return Button::event(e);
    }
};
using CaptionCheckBox = CaptionButton<QCheckBox>;
using CaptionRadioButton = CaptionButton<QRadioButton>;

// The width the text of a line edit has before it scrolls.
int textRoom(const QLineEdit *box);

// A box that shows a text the program writes (a counter, say) is at least
// wide enough to show widest whole.
void fitTextBox(QLineEdit *box, const QString &widest);

// A list is at least wide enough to show its prompt (placeholder) whole.
void fitListPrompt(QComboBox *list);

// Sizes a list to show `chars` characters of its items, whatever their
// number and length (measuring every item of a long list would hold up the
// window's first showing; a longer item shows whole in the open list).
void SizeToContentsLength(QComboBox *list, int chars);

// A box that shows a total or a nutrition figure shows its whole value,
// never fewer digits: it is as wide as the widest total of up to seven
// significant digits, "8.888888E+88", and it draws a longer text (a
// double's fifteen digits, a sign) in a smaller font within that width, at
// the same height. The focus comes to it only by a click.
void fitTotalBox(QLineEdit *box);

// The width a window needs for the window manager to show its title whole:
// the title in the title bar's font (bold, as most window managers draw it;
// the desktop's title-bar font when none is given), and room for the
// window's icon and its minimise, maximise and close buttons, each about as
// wide as the bar is high.
int titleBarWidth(const QString &title, const QFont &font);
int titleBarWidth(const QString &title);
