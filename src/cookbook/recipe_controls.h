#pragma once
// Controls the cookbook and the multi-recipe tool build and drive the same
// way: the entree choice, the ingredient list with its scroll bar, the
// multiplier box and the status line.
#include "recipe_lines.h"
#include "app/help_menu.h"
#include "app/window_layout.h"

#include <QEvent>
#include <QPalette>
#include <QString>
#include <array>

struct Catalogue;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QScrollBar;
class QWidget;

// The status line lblPopUp at the foot of the window. It keeps its room while
// hidden, so the controls above it do not move under the pointer when it
// comes and goes.
QLabel *NewPopUpLine(QWidget *parent);

// Background of the status line: the window colour while it shows a text,
// the button face when cleared.
void setPopUpBackground(QLabel *label, QPalette::ColorRole role);

// The recipe's title lblTitle, bold at pointSize, in room for two lines, so
// that a title that wraps moves nothing below it.
QLabel *NewTitleLabel(QWidget *parent, int pointSize);

// The entree choice, in grid rows 0 to 2 over `columns` columns of frame:
// options optEntreeList(1) "Show All Entrees" (chosen) and optEntreeList(2)
// "Show Entrees by Category", the category list cboCategory (hidden) and the
// entree list cboEntree. The options and the category list fill the lists
// (ChooseEntreeList, ChooseEntreeCategory); what choosing an entree does is
// the window's.
void AddEntreeChooser(QGroupBox *frame, QGridLayout *grid, int columns, const Catalogue &cat,
                      QComboBox *&cboCategory, QComboBox *&cboEntree);

// The labels lblingredient(1..12), element 0 unused.
using IngredientLabels = std::array<QLabel *, 13>;

// The frame fraIngredient "INGREDIENTS" in parent: the twelve ingredient
// labels and beside them the scroll bar vsb1 (from 1, hidden). The frame and
// the labels report the pointer's moves to watcher's event filter.
void AddIngredientFrame(QWidget *parent, QObject *watcher, QGroupBox *&frame, IngredientLabels &labels,
                        QScrollBar *&vsb1);

// Shows the first lines of a recipe of n lines: each shown label carries its
// line, changed lines painted red while all fit; more than twelve lines show
// the first twelve and the scroll bar (value 1, up to n - 10). Returns the
// first label left unused (13 when the scroll bar shows).
int WriteIngredientLines(const IngredientLabels &labels, QScrollBar *vsb1, const RecipeLines &lines, int n);

// Paints an ingredient label red, or back in its window's text colour.
void SetIngredientRed(QLabel *label, bool red);

// The line of entree id that ingredient label `label` shows, the scroll bar
// counted; 0 when the label shows none of its lines.
int ShownRecipeLine(const Catalogue &cat, int id, const QScrollBar *vsb1, int label);

// The multiplier box selects its text when it gets the focus and goes back
// to "1" when it loses the focus holding no usable multiplier for the
// entree at list position pos (UsableMultiplier).
void MultiplierBoxFocus(QLineEdit *box, QEvent::Type type, const Catalogue &cat, int pos);
