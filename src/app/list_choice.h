#pragma once
// Drop-down lists whose choice acts at once (a food goes into a slot, an
// example plan replaces the day, a listing goes into another window) act
// only on a choice made from their open list: over a closed list the mouse
// wheel scrolls the window, and the arrow, page and letter keys do nothing.
// Space, F4 and Alt+Down still open the list for the keyboard.
class QComboBox;

void ActOnlyOnListChoice(QComboBox *list);
